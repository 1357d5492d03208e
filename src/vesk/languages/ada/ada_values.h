// Operations on Ada values that follow the Ada encodings: record components through wrapper fields and variant parts,
// dereference with the object's real type, subscripts of ordinary and packed arrays, assignment, actual parameters of
// calls, and the assignment of aggregates into arrays and records.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/values/expression.h"
#include "vesk/values/value.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace vesk {

struct type;

/// The type (after `ada_check_typedef`) of the component NAME of T, looking through references and pointers when
/// `refok`; `*dispp`, when given, grows by the component's byte offset. Null when `noerr` and there is none.
struct type *ada_lookup_struct_elt_type(struct type *t, const char *name, bool refok, bool noerr, int *dispp);

/// Locates the component NAME (or, with a null name, counts the visible components into `*index_p`) in T at byte
/// OFFSET; true when found. Every out argument may be null.
bool find_struct_field(const char *name, struct type *t, int offset, struct type **field_type_p, int *byte_offset_p,
                       int *bit_offset_p, int *bit_size_p, int *index_p);
/// The visible components of a record, counted inside wrappers and every variant.
int num_visible_fields(struct type *t);

/// The component NAME of the record value ARG whose type is T, at byte OFFSET; null when there is none.
value_ref_ptr ada_search_struct_field(const char *name, value &arg, int offset, struct type *t);
/// The visible component number INDEX (0 first) of ARG; null past the last.
value_ref_ptr ada_index_struct_field(int index, value &arg, int offset, struct type *t);
/// The component NAME of a record, a reference to one, or a chain of pointers to one; null only when `no_err`.
value_ref_ptr ada_value_struct_elt(value &arg, const char *name, bool no_err);

/// Dereferences, moving to the whole of a tagged object and fixing the result.
value_ref_ptr ada_value_ind(value &pointer);
/// The referenced value, as `ada_value_ind` gives it; any other value itself.
value_ref_ptr ada_coerce_ref(value &v);

value_ref_ptr ada_value_subscript(value &arr, std::span<value *const> ind);
value_ref_ptr ada_value_ptr_subscript(value &p, struct type *t, std::span<value *const> ind);

value_ref_ptr ada_value_assign(value &toval, value &fromval);
/// The conversion of FROMVAL that assigning it to an object of type T needs.
value_ref_ptr coerce_for_assign(struct type *t, value &fromval);

/// The actual parameter to pass for a formal of type FORMAL_TYPE0.
value_ref_ptr ada_convert_actual(value &actual, struct type *formal_type0);
/// The address of V as a value of pointer type T.
value_ref_ptr value_pointer(value &v, struct type *t);
/// V in target memory: not-lvalues and internal variables are copied into space allocated in the program.
value_ref_ptr ensure_lval(value &v);

/// Assigns the aggregate at `*pos` into LHS, a part of CONTAINER, and returns the container; in any mode but normal
/// only steps over the aggregate.
value_ref_ptr assign_aggregate(value &container, value &lhs, const expression &exp, int *pos, noside mode);
/// Records the closed interval [low, high] in INDICES (pairs, `*size` entries used of `max_size`).
void add_component_interval(int64_t low, int64_t high, std::span<int64_t> indices, int *size, int max_size);

} // namespace vesk
