// Makes and owns the types of a model.
#pragma once

#include "corvel/debuginfo/model/types.h"
#include "libquarn/objalloc.h"

namespace corvel {

/// A basic type as a reader's table describes it.
struct debug_basic_type {
  std::string_view name;
  debug_type_kind kind = DEBUG_KIND_VOID;
  unsigned size = 0;
  bool unsignedp = false;
};

/// Each call makes a fresh type, except that a type has only one pointer type. Only a method's domain may be null.
class debug_type_factory {
public:
  /// An empty place for a type that is referred to before its definition. It lives as long as the types do.
  debug_type *make_slot() { return arena.make<debug_type>(nullptr); }
  /// A copy of `text` that lives as long as the types do. Names are never copied unasked.
  std::string_view savestring(std::string_view text) { return arena.copy(text); }

  debug_type debug_make_indirect_type(const debug_type *slot, std::string_view tag = {});
  debug_type debug_make_void_type();
  debug_type debug_make_int_type(unsigned size, bool unsignedp);
  debug_type debug_make_float_type(unsigned size);
  debug_type debug_make_bool_type(unsigned size);
  debug_type debug_make_complex_type(unsigned size);
  /// One of the five above, without its name.
  debug_type debug_make_basic_type(const debug_basic_type &basic);

  debug_type debug_make_struct_type(bool structp, unsigned size, std::vector<debug_field> fields);
  /// With `ownvptr`, the new class becomes its own `vptrbase`.
  debug_type debug_make_object_type(bool structp, unsigned size, debug_class_type members, bool ownvptr);
  /// Takes nothing when the members are not known.
  debug_type debug_make_enum_type(std::optional<std::vector<debug_enumerator>> members);

  debug_type debug_make_pointer_type(debug_type type);
  debug_type debug_make_reference_type(debug_type type);
  debug_type debug_make_const_type(debug_type type);
  debug_type debug_make_volatile_type(debug_type type);
  debug_type debug_make_function_type(debug_type return_type, std::optional<debug_arguments> arguments = {});
  debug_type debug_make_method_type(debug_type return_type, debug_type domain_type,
                                    std::optional<debug_arguments> arguments);
  debug_type debug_make_range_type(debug_type type, orx_signed_vma lower, orx_signed_vma upper);
  debug_type debug_make_array_type(debug_type element_type, debug_type range_type, orx_signed_vma lower,
                                   orx_signed_vma upper, bool stringp);
  debug_type debug_make_set_type(debug_type type, bool bitstringp);
  debug_type debug_make_offset_type(debug_type base_type, debug_type target_type);

protected:
  debug_type make(debug_type_kind kind, unsigned size, debug_type_s::payload_type payload = {});

  objalloc arena;
};

} // namespace corvel
