/*
 * Allocates the types of a model in one arena and ties them together by plain pointers. The makers
 * all end in `make`, choosing a kind and the payload that goes with it. A part must exist before
 * the type that uses it, unless a slot stands in for it, which is also how a cycle can arise.
 */
#include "corvel/debuginfo/model/type_factory.h"

namespace corvel {

// `payload` must be the one that belongs to `kind`, as `type_traversal` decides by the kind alone
// which payload to read.
debug_type debug_type_factory::make(debug_type_kind kind, unsigned size, debug_type_s::payload_type payload) {
  return arena.make<debug_type_s>(kind, size, std::move(payload));
}

// Keeps the address of the slot and not its content, so the slot can be filled after this call. It
// must live as long as the type does.
debug_type debug_type_factory::debug_make_indirect_type(const debug_type *slot, std::string_view tag) {
  return make(DEBUG_KIND_INDIRECT, 0, debug_indirect_type{slot, tag});
}

debug_type debug_type_factory::debug_make_void_type() { return make(DEBUG_KIND_VOID, 0); }

debug_type debug_type_factory::debug_make_int_type(unsigned size, bool unsignedp) {
  return make(DEBUG_KIND_INT, size, debug_int_type{unsignedp});
}

debug_type debug_type_factory::debug_make_float_type(unsigned size) { return make(DEBUG_KIND_FLOAT, size); }

debug_type debug_type_factory::debug_make_bool_type(unsigned size) { return make(DEBUG_KIND_BOOL, size); }

debug_type debug_type_factory::debug_make_complex_type(unsigned size) { return make(DEBUG_KIND_COMPLEX, size); }

debug_type debug_type_factory::debug_make_basic_type(const debug_basic_type &basic) {
  // An integer needs a payload for its sign; for the other kinds only the size is passed on and
  // `unsignedp` is ignored.
  return basic.kind == DEBUG_KIND_INT ? debug_make_int_type(basic.size, basic.unsignedp) : make(basic.kind, basic.size);
}

debug_type debug_type_factory::debug_make_struct_type(bool structp, unsigned size, std::vector<debug_field> fields) {
  return make(structp ? DEBUG_KIND_STRUCT : DEBUG_KIND_UNION, size, debug_class_type{std::move(fields)});
}

debug_type debug_type_factory::debug_make_object_type(bool structp, unsigned size, debug_class_type members,
                                                      bool ownvptr) {
  // The type is made before its payload because its own address may have to go in as `vptrbase`.
  // `type_traversal` compares that pointer with the type itself to tell an own vptr from one in a
  // base.
  const debug_type type = make(structp ? DEBUG_KIND_CLASS : DEBUG_KIND_UNION_CLASS, size);
  if (ownvptr) members.vptrbase = type;
  type->payload = std::move(members);
  return type;
}

debug_type debug_type_factory::debug_make_enum_type(std::optional<std::vector<debug_enumerator>> members) {
  // An empty list still gives a payload and means an enum without members; no list means that they
  // are unknown.
  return members ? make(DEBUG_KIND_ENUM, 0, debug_enum_type{std::move(*members)}) : make(DEBUG_KIND_ENUM, 0);
}

debug_type debug_type_factory::debug_make_pointer_type(debug_type type) {
  // The pointer type is kept in its target, so a second call for the same target gives the same
  // address.
  if (!type->pointer) type->pointer = make(DEBUG_KIND_POINTER, 0, debug_derived_type{type});
  return type->pointer;
}

debug_type debug_type_factory::debug_make_reference_type(debug_type type) {
  return make(DEBUG_KIND_REFERENCE, 0, debug_derived_type{type});
}

debug_type debug_type_factory::debug_make_const_type(debug_type type) {
  return make(DEBUG_KIND_CONST, 0, debug_derived_type{type});
}

debug_type debug_type_factory::debug_make_volatile_type(debug_type type) {
  return make(DEBUG_KIND_VOLATILE, 0, debug_derived_type{type});
}

debug_type debug_type_factory::debug_make_function_type(debug_type return_type,
                                                        std::optional<debug_arguments> arguments) {
  // Absent arguments are unknown, while an empty list says that there are none. Methods share this
  // payload, and the domain stays null here.
  return make(DEBUG_KIND_FUNCTION, 0, debug_function_type{return_type, std::move(arguments), nullptr});
}

debug_type debug_type_factory::debug_make_method_type(debug_type return_type, debug_type domain_type,
                                                      std::optional<debug_arguments> arguments) {
  return make(DEBUG_KIND_METHOD, 0, debug_function_type{return_type, std::move(arguments), domain_type});
}

debug_type debug_type_factory::debug_make_range_type(debug_type type, orx_signed_vma lower, orx_signed_vma upper) {
  return make(DEBUG_KIND_RANGE, 0, debug_range_type{type, lower, upper});
}

debug_type debug_type_factory::debug_make_array_type(debug_type element_type, debug_type range_type,
                                                     orx_signed_vma lower, orx_signed_vma upper, bool stringp) {
  // The bounds are stored beside the index type and are not compared with it or with each other.
  return make(DEBUG_KIND_ARRAY, 0, debug_array_type{element_type, range_type, lower, upper, stringp});
}

debug_type debug_type_factory::debug_make_set_type(debug_type type, bool bitstringp) {
  return make(DEBUG_KIND_SET, 0, debug_set_type{type, bitstringp});
}

debug_type debug_type_factory::debug_make_offset_type(debug_type base_type, debug_type target_type) {
  return make(DEBUG_KIND_OFFSET, 0, debug_offset_type{base_type, target_type});
}

} // namespace corvel
