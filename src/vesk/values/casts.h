// Casts: converting a value to another type, numerically, by reinterpreting its bits, by re-reading its memory, or
// by moving between a class and its bases; with C++'s reinterpret_cast and dynamic_cast.
#pragma once

#include "vesk/values/value.h"

namespace vesk {

struct type;

value_ref_ptr value_cast(struct type *t, value &v);
/// The base sub-object or the enclosing object of type T, or null when the classes are not related.
value_ref_ptr value_cast_structs(struct type *t, value &v);
value_ref_ptr value_cast_pointers(struct type *t, value &pointer, bool subclass_check);
value_ref_ptr value_literal_complex(value &real, value &imaginary, struct type *t);
value_ref_ptr value_reinterpret_cast(struct type *t, value &v);
value_ref_ptr value_dynamic_cast(struct type *t, value &v);

} // namespace vesk
