// Ada value operations: components, dereference, subscripts, assignment and actual parameters.

#include "vesk/languages/ada/ada_values.h"

#include "vesk/support/errors.h"

namespace vesk {

type *ada_lookup_struct_elt_type(type *, const char *, bool, bool, int *) {
  error("ada_lookup_struct_elt_type is not available yet"); // pending-body
}
bool find_struct_field(const char *, type *, int, type **, int *, int *, int *, int *) {
  error("find_struct_field is not available yet"); // pending-body
}
int num_visible_fields(type *) { error("num_visible_fields is not available yet"); } // pending-body
value_ref_ptr ada_search_struct_field(const char *, value &, int, type *) {
  error("ada_search_struct_field is not available yet"); // pending-body
}
value_ref_ptr ada_index_struct_field(int, value &, int, type *) {
  error("ada_index_struct_field is not available yet"); // pending-body
}
value_ref_ptr ada_value_struct_elt(value &, const char *, bool) {
  error("ada_value_struct_elt is not available yet"); // pending-body
}
value_ref_ptr ada_value_ind(value &) { error("ada_value_ind is not available yet"); }   // pending-body
value_ref_ptr ada_coerce_ref(value &) { error("ada_coerce_ref is not available yet"); } // pending-body
value_ref_ptr ada_value_subscript(value &, std::span<value *const>) {
  error("ada_value_subscript is not available yet"); // pending-body
}
value_ref_ptr ada_value_ptr_subscript(value &, type *, std::span<value *const>) {
  error("ada_value_ptr_subscript is not available yet"); // pending-body
}
value_ref_ptr ada_value_assign(value &, value &) { error("ada_value_assign is not available yet"); }  // pending-body
value_ref_ptr coerce_for_assign(type *, value &) { error("coerce_for_assign is not available yet"); } // pending-body
value_ref_ptr ada_convert_actual(value &, type *) {
  error("ada_convert_actual is not available yet"); // pending-body
}
value_ref_ptr value_pointer(value &, type *) { error("value_pointer is not available yet"); } // pending-body
value_ref_ptr ensure_lval(value &) { error("ensure_lval is not available yet"); }             // pending-body
value_ref_ptr assign_aggregate(value &, value &, const expression &, int *, noside) {
  error("assign_aggregate is not available yet"); // pending-body
}
void add_component_interval(int64_t, int64_t, std::span<int64_t>, int *, int) {
  error("add_component_interval is not available yet"); // pending-body
}

} // namespace vesk
