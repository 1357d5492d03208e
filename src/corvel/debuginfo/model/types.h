// The types of a program, in a form that belongs to no debugging format, and the questions that can be asked of them.
#pragma once

#include "orx/core/types.h"

#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace corvel {

enum debug_type_kind : uint8_t {
  DEBUG_KIND_ILLEGAL,  ///< No type has it; it stands for "not known".
  DEBUG_KIND_INDIRECT, ///< A reference to a type that had not been read yet.
  DEBUG_KIND_VOID,
  DEBUG_KIND_INT,
  DEBUG_KIND_FLOAT,
  DEBUG_KIND_COMPLEX,
  DEBUG_KIND_BOOL,
  DEBUG_KIND_STRUCT,
  DEBUG_KIND_UNION,
  DEBUG_KIND_CLASS,       ///< A structure with more in it than data members.
  DEBUG_KIND_UNION_CLASS, ///< Such a union.
  DEBUG_KIND_ENUM,
  DEBUG_KIND_POINTER,
  DEBUG_KIND_FUNCTION,
  DEBUG_KIND_REFERENCE,
  DEBUG_KIND_RANGE,
  DEBUG_KIND_ARRAY,
  DEBUG_KIND_SET,
  DEBUG_KIND_OFFSET, ///< A pointer to a data member.
  DEBUG_KIND_METHOD,
  DEBUG_KIND_CONST,
  DEBUG_KIND_VOLATILE,
  DEBUG_KIND_NAMED,  ///< Wraps a type in the name that a typedef gave it.
  DEBUG_KIND_TAGGED, ///< Wraps a type in its tag.
};

enum debug_visibility : uint8_t {
  DEBUG_VISIBILITY_PUBLIC,
  DEBUG_VISIBILITY_PROTECTED,
  DEBUG_VISIBILITY_PRIVATE,
  DEBUG_VISIBILITY_IGNORE,
};

inline constexpr unsigned bits_per_byte = 8;

/// A type, owned by its model; null for none.
using debug_type = struct debug_type_s *;

/// A data member.
struct debug_field {
  std::string_view name;
  debug_type type = nullptr;
  unsigned bitpos = 0;
  unsigned bitsize = 0; ///< 0 when it takes the size of its type.
  debug_visibility visibility = DEBUG_VISIBILITY_PUBLIC;
  std::optional<std::string_view> physname = {}; ///< The symbol of a static member, which has no position.
};

struct debug_baseclass {
  debug_type type = nullptr;
  unsigned bitpos = 0;
  bool is_virtual = false;
  debug_visibility visibility = DEBUG_VISIBILITY_PUBLIC;
};

/// One of the overloads of a method.
struct debug_method_variant {
  std::string_view physname;
  debug_type type = nullptr;
  debug_visibility visibility = DEBUG_VISIBILITY_PUBLIC;
  bool constp = false;
  bool volatilep = false;
  bool is_static = false;
  orx_vma voffset = 0;          ///< Its index in the virtual table.
  debug_type context = nullptr; ///< The class that declares a virtual method.
};

struct debug_method {
  std::string_view name;
  std::vector<debug_method_variant> variants;
};

struct debug_enumerator {
  std::string_view name;
  orx_signed_vma value = 0;

  bool operator==(const debug_enumerator &) const = default;
};

struct debug_arguments {
  std::vector<debug_type> types;
  bool varargs = false;
};

// What the kinds of type consist of.

struct debug_indirect_type {
  const debug_type *slot; ///< Filled by the reader, if ever, when it meets the definition.
  std::string_view tag;   ///< For messages; may be empty.
};

struct debug_int_type {
  bool unsignedp;
};

/// The members of a structure, union or class.
struct debug_class_type {
  std::vector<debug_field> fields;
  std::vector<debug_baseclass> baseclasses = {};
  std::vector<debug_method> methods = {};
  debug_type vptrbase = nullptr; ///< The class that holds the virtual-table pointer: this one, or a base.
};

struct debug_enum_type {
  std::vector<debug_enumerator> members;
};

/// A pointer, a reference, or a const or volatile type.
struct debug_derived_type {
  debug_type target;
};

/// A function or a method.
struct debug_function_type {
  debug_type return_type;
  std::optional<debug_arguments> arguments; ///< Nothing when they are not known.
  debug_type domain_type;                   ///< The class of a method, when it is known.
};

struct debug_range_type {
  debug_type type;
  orx_signed_vma lower, upper;
};

struct debug_array_type {
  debug_type element_type;
  debug_type range_type;
  orx_signed_vma lower, upper;
  bool stringp;
};

struct debug_set_type {
  debug_type type;
  bool bitstringp;
};

struct debug_offset_type {
  debug_type base_type;
  debug_type target_type;
};

/// A typedef name or a tag.
struct debug_named_type {
  std::string_view name;
  debug_type type;
};

struct debug_type_s {
  /// Empty where the size says all, and for an aggregate or enumeration whose members are not known.
  using payload_type = std::variant<std::monostate, debug_indirect_type, debug_int_type, debug_class_type,
                                    debug_enum_type, debug_derived_type, debug_function_type, debug_range_type,
                                    debug_array_type, debug_set_type, debug_offset_type, debug_named_type>;

  debug_type_kind kind;
  unsigned size; ///< In bytes; 0 when it is not known.
  payload_type payload;
  debug_type pointer = nullptr; ///< The pointer to this type, once it has been made.

  template <class Payload> const Payload &as() const { return std::get<Payload>(payload); }
  /// Null when the type holds something else.
  template <class Payload> const Payload *find() const { return std::get_if<Payload>(&payload); }
};

/// Warns when the type had another size.
void debug_record_type_size(debug_type type, unsigned size);

// All of these accept null.

/// The type behind all names, tags and filled slots. Null, after a message, when they lead in a circle.
debug_type debug_get_real_type(debug_type type);
debug_type_kind debug_get_type_kind(debug_type type);
/// The outermost typedef name or tag; empty when there is none.
std::string_view debug_get_type_name(debug_type type);
/// The outermost size that is known, so that one recorded on a name counts.
unsigned debug_get_type_size(debug_type type);
debug_type debug_get_return_type(debug_type type);
/// Null unless the type is a function or method whose arguments are known.
const debug_arguments *debug_get_parameter_types(debug_type type);
debug_type debug_get_target_type(debug_type type);
std::span<const debug_field> debug_get_fields(debug_type type);

} // namespace corvel
