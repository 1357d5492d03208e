// Types. Each qualified variant of a type is a `type`; the variants that differ only in qualifiers share one
// `main_type` and form a ring through `chain`. A type belongs to an object file (and dies with its arena) or to an
// architecture (and lives as long as the program).
#pragma once

#include "vesk/types/compact_name.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

struct floatformat;

namespace vesk {

class objfile;
class veskarch;
struct symbol;
struct type;

enum type_instance_flag_value : int32_t {
  TYPE_INSTANCE_FLAG_CONST = 1,
  TYPE_INSTANCE_FLAG_VOLATILE = 2,
  TYPE_INSTANCE_FLAG_CODE_SPACE = 4,
  TYPE_INSTANCE_FLAG_DATA_SPACE = 8,
  TYPE_INSTANCE_FLAG_ADDRESS_CLASS_1 = 16,
  TYPE_INSTANCE_FLAG_ADDRESS_CLASS_2 = 32,
  /// An integer that is not printed as text.
  TYPE_INSTANCE_FLAG_NOTTEXT = 64,
  TYPE_INSTANCE_FLAG_RESTRICT = 128,
};

/// The flags argument of `init_type`; never equal to an instance flag.
enum type_flag_value : int32_t {
  TYPE_FLAG_MIN = 256,
  TYPE_FLAG_UNSIGNED = 256,
  TYPE_FLAG_NOSIGN = 512,
  TYPE_FLAG_STUB = 1024,
  TYPE_FLAG_TARGET_STUB = 2048,
  TYPE_FLAG_STATIC = 4096,
  TYPE_FLAG_PROTOTYPED = 8192,
  TYPE_FLAG_INCOMPLETE = 16384,
  TYPE_FLAG_VARARGS = 32768,
  TYPE_FLAG_VECTOR = 65536,
  TYPE_FLAG_FIXED_INSTANCE = 131072,
  TYPE_FLAG_STUB_SUPPORTED = 262144,
  TYPE_FLAG_GNU_IFUNC = 524288,
};

enum type_code : int8_t {
  TYPE_CODE_BITSTRING = -1,
  TYPE_CODE_UNDEF = 0,
  TYPE_CODE_PTR,
  TYPE_CODE_ARRAY,
  TYPE_CODE_STRUCT,
  TYPE_CODE_UNION,
  TYPE_CODE_ENUM,
  TYPE_CODE_FLAGS,
  TYPE_CODE_FUNC,
  TYPE_CODE_INT,
  TYPE_CODE_FLT,
  TYPE_CODE_VOID,
  TYPE_CODE_SET,
  TYPE_CODE_RANGE,
  TYPE_CODE_STRING,
  TYPE_CODE_ERROR,
  TYPE_CODE_METHOD,
  TYPE_CODE_METHODPTR,
  TYPE_CODE_MEMBERPTR,
  TYPE_CODE_REF,
  TYPE_CODE_CHAR,
  TYPE_CODE_BOOL,
  TYPE_CODE_COMPLEX,
  TYPE_CODE_TYPEDEF,
  TYPE_CODE_NAMESPACE,
  TYPE_CODE_DECFLOAT,
  TYPE_CODE_MODULE,
  TYPE_CODE_INTERNAL_FUNCTION,
  TYPE_CODE_CLASS = TYPE_CODE_STRUCT,
};

enum type_specific_kind : uint8_t {
  TYPE_SPECIFIC_NONE,
  TYPE_SPECIFIC_CPLUS_STUFF,
  TYPE_SPECIFIC_OMBRIN_STUFF,
  TYPE_SPECIFIC_FLOATFORMAT,
  TYPE_SPECIFIC_FUNC,
};

enum field_loc_kind : uint8_t {
  FIELD_LOC_KIND_BITPOS,
  FIELD_LOC_KIND_ENUMVAL,
  FIELD_LOC_KIND_PHYSADDR,
  FIELD_LOC_KIND_PHYSNAME,
  FIELD_LOC_KIND_DWARF_BLOCK,
};

/// A DWARF location block, for a field whose place is computed.
struct dwarf2_locexpr_baton;

/// The width of a field's bit size: a bit-field of 2^28 bits or more cannot be described.
inline constexpr unsigned field_bitsize_bits = 28;

/// The most numerous record of a loaded program, kept in 32 bytes: the flags and the bit size share a word, and the
/// name comes before the type so that nothing between them is padding.
struct field {
  union {
    /// Bits from the start of the object.
    int32_t bitpos;
    int64_t enumval;
    uint64_t physaddr;
    const char *physname;
    dwarf2_locexpr_baton *dwarf_block;
  } loc{.bitpos = 0};
  bool artificial : 1 = false;
  field_loc_kind loc_kind : 3 = FIELD_LOC_KIND_BITPOS;
  /// The size of a bit-field in bits; 0 otherwise.
  uint32_t bitsize : field_bitsize_bits = 0;
  /// Null or empty for an anonymous member.
  compact_name name;
  struct type *type = nullptr;
};
static_assert(sizeof(field) == 32);

/// The fields of a type: one array in the arena of the type's owner, replaced whole rather than grown in place
/// (`set_fields` and its kin in type_construction.h). Copying a list shares the array.
class [[gnu::packed, gnu::aligned(4)]] field_list {
public:
  using value_type = field;
  using iterator = field *;
  using const_iterator = field *;

  field_list() = default;
  field_list(field *items, size_t count) : items_(count != 0 ? items : nullptr), count_(uint32_t(count)) {}

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  field *data() const { return items_; }
  field *begin() const { return items_; }
  field *end() const { return items_ + count_; }
  field &operator[](size_t index) const { return items_[index]; }
  field &at(size_t index) const {
    if (index >= count_) throw std::out_of_range("field_list::at");
    return items_[index];
  }
  field &front() const { return items_[0]; }
  field &back() const { return items_[count_ - 1]; }
  operator std::span<field>() const { return {items_, count_}; }
  operator std::span<const field>() const { return {items_, count_}; }

private:
  field *items_ = nullptr;
  uint32_t count_ = 0;
};
// Packed like a name, so that a main type's list follows its names with no padding.
static_assert(sizeof(field_list) == 12 && alignof(field_list) == 4);

struct range_bounds {
  int64_t low = 0, high = 0;
  bool low_undefined = false, high_undefined = false;
};

struct fn_field {
  std::string_view physname;
  struct type *type = nullptr;
  /// For a virtual method: the class whose virtual table holds it.
  struct type *fcontext = nullptr;
  bool is_const = false, is_volatile = false, is_private = false, is_protected = false, is_public = false,
       is_abstract = false, is_final = false, is_synchronized = false, is_native = false, is_artificial = false,
       is_stub = false, is_constructor = false;
  /// 0 for a non-virtual method, 1 for a static one, otherwise the virtual-table slot plus 2.
  uint16_t voffset = 0;
  /// A static method has no `this`: its type's parameters are only those the caller passes.
  bool static_method() const { return voffset == 1; }
};

struct fn_fieldlist {
  std::string_view name;
  std::vector<fn_field> fn_fields;
};

struct typedef_field {
  std::string_view name;
  struct type *type = nullptr;
};

/// The C++ part of a struct, union or namespace. Bit vectors are least significant bit first; a missing one is all
/// clear.
struct cplus_struct_type {
  int16_t n_baseclasses = 0;
  /// 0 not yet known, 1 the class has a virtual table, -1 it has none.
  int8_t is_dynamic = 0;
  bool is_java = false;
  std::vector<uint8_t> virtual_field_bits, private_field_bits, protected_field_bits, ignore_field_bits;
  std::vector<fn_fieldlist> fn_fieldlists;
  std::vector<typedef_field> typedef_fields;
  std::vector<symbol *> template_arguments;
};

/// The one shared, empty C++ part that every type reads until it gets one of its own.
extern const cplus_struct_type cplus_struct_default;

struct func_type {
  /// The DWARF calling-convention code; 0 when not given.
  unsigned calling_convention = 0;
  /// The call sites that tail-call from this function, owned by the object file.
  const void *tail_call_list = nullptr;
};

/// The virtual-table pointer's field number and the class that holds it, for a class whose field number is neither
/// -1 nor 0. Never changed once made: main types copied whole share it.
struct vptr_field {
  struct type *basetype = nullptr;
  int16_t fieldno = -1;
};

/// What the variants of one type share.
struct main_type {
  type_code code = TYPE_CODE_UNDEF;
  type_specific_kind type_specific_field : 3 = TYPE_SPECIFIC_NONE;

private:
  /// Where the virtual-table pointer's field number is: -1 and 0 need no room, any other number comes with the class
  /// in a `vptr_field` that the shared word points to.
  enum vptr_kind : uint8_t { vptr_unknown, vptr_first, vptr_apart };
  vptr_kind vptr_kind_ : 2 = vptr_unknown;

public:
  bool flag_unsigned : 1 = false, flag_nosign : 1 = false, flag_stub : 1 = false, flag_target_stub : 1 = false,
                       flag_static : 1 = false, flag_prototyped : 1 = false, flag_incomplete : 1 = false,
                       flag_varargs : 1 = false, flag_vector : 1 = false, flag_stub_supported : 1 = false,
                       flag_gnu_ifunc : 1 = false, flag_fixed_instance : 1 = false, flag_objfile_owned : 1 = false,
                       flag_declared_class : 1 = false, flag_flag_enum : 1 = false;

private:
  /// The shared word holds the bounds (`set_bounds`), not a class.
  bool holds_bounds_ : 1 = false;

public:
  compact_name name, tag_name;
  field_list fields;
  /// The owner: an object file when `flag_objfile_owned`, else an architecture.
  union {
    objfile *objfile;
    veskarch *arch;
  } owner{.objfile = nullptr};
  struct type *target_type = nullptr;

private:
  /// A range has bounds and no class, and every other type the reverse, so the two share a word: a program's types
  /// are its most numerous records after its fields.
  union {
    range_bounds *bounds;
    struct type *vptr_basetype;
    const vptr_field *vptr;
  } bounds_or_class_{.bounds = nullptr};

public:
  union {
    const cplus_struct_type *cplus_stuff;
    struct type *ombrin_descriptive_type;
    /// The two formats by byte order, big endian first; null chooses by length.
    const ::floatformat *const *floatformat;
    func_type *func_stuff;
  } type_specific{.cplus_stuff = &cplus_struct_default};

  /// For a range, its bounds; null for any other type.
  range_bounds *bounds() const { return holds_bounds_ ? bounds_or_class_.bounds : nullptr; }
  /// Makes the type's bounds `given`, in place of any class it had; a field number kept with the class goes too.
  void set_bounds(range_bounds *given) {
    if (vptr_kind_ == vptr_apart) vptr_kind_ = vptr_unknown;
    bounds_or_class_.bounds = given;
    holds_bounds_ = true;
  }
  /// For classes, the class holding the virtual-table pointer; for methods and member pointers, the class. Null for a
  /// range.
  struct type *vptr_basetype() const {
    if (holds_bounds_) return nullptr;
    return vptr_kind_ == vptr_apart ? bounds_or_class_.vptr->basetype : bounds_or_class_.vptr_basetype;
  }
  /// The field number of the virtual-table pointer in `vptr_basetype`; -1 when not yet known.
  int vptr_fieldno() const {
    switch (vptr_kind_) {
    case vptr_first: return 0;
    case vptr_apart: return bounds_or_class_.vptr->fieldno;
    default: return -1;
    }
  }
  /// Records the class; a type that holds bounds is a range and keeps them.
  void set_vptr_basetype(struct type *given) { set_vptr(given, vptr_fieldno()); }
  /// Records the field number, kept as a 16-bit number. A range has no class, and keeps only -1 and 0.
  void set_vptr_fieldno(int fieldno) { set_vptr(vptr_basetype(), fieldno); }

private:
  /// Any number but -1 and 0 takes a new `vptr_field` of the owner's storage (type_construction.cc).
  void set_vptr(struct type *basetype, int fieldno);
};
static_assert(sizeof(main_type) == 72);

struct array_type_table;

/// The pointer and reference types made to one variant, and its arrays and strings over the built-in int. Few
/// variants have any, so they are kept apart from it, in the storage of the variant's owner.
struct derived_types {
  struct type *pointer_type = nullptr, *reference_type = nullptr;
  /// Null until `lookup_array_range_type` or `lookup_string_range_type` makes one (type_construction.h).
  array_type_table *arrays = nullptr;
};

struct type {
  /// The next variant of the ring; a lone type points to itself.
  type *chain = this;
  int32_t instance_flags = 0;
  /// The size of an object of the type in bytes.
  uint32_t length = 0;
  struct main_type *main_type = nullptr;
  /// Null until a pointer or reference type to this variant is made (type_construction.h).
  derived_types *derived = nullptr;

  /// The cached pointer and reference types to this variant; null until made.
  type *pointer_type() const { return derived != nullptr ? derived->pointer_type : nullptr; }
  type *reference_type() const { return derived != nullptr ? derived->reference_type : nullptr; }
  type_code code() const { return main_type->code; }
  std::string_view name() const { return main_type->name; }
  type *target() const { return main_type->target_type; }
  const field_list &fields() const { return main_type->fields; }
  bool is_unsigned() const { return main_type->flag_unsigned; }
  objfile *owner_objfile() const { return main_type->flag_objfile_owned ? main_type->owner.objfile : nullptr; }
};

// Types die with their arena, which runs no destructors for them.
static_assert(std::is_trivially_destructible_v<main_type> && std::is_trivially_destructible_v<type>);
static_assert(sizeof(type) == 32);

/// The type with its typedefs stripped and a stub resolved where its full definition can be found.
type *check_typedef(type *t);

} // namespace vesk
