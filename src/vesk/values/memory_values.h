// Values tied to places: a type at an address, indirection and address-of, references, slices and repeats, the
// value of a variable in its frame, and assignment to every kind of lvalue.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/values/value.h"

#include <cstdint>

namespace vesk {

class language_defn;
struct block;
struct symbol;
struct type;

value_ref_ptr value_at(struct type *t, CORE_ADDR address);
value_ref_ptr value_at_lazy(struct type *t, CORE_ADDR address);
/// Fills BUFFER with LENGTH bytes at ADDRESS for V; under a trace frame, bytes that were not collected are marked
/// unavailable in V at EMBEDDED_OFFSET on.
void read_value_memory(value &v, int embedded_offset, bool stack, CORE_ADDR address, uint8_t *buffer, size_t length);
/// Any lvalue kind but `lval_computed`, which gives `not_lval`.
value_ref_ptr value_zero(struct type *t, lval_type kind);
value_ref_ptr value_one(struct type *t);
/// The `@` operator.
value_ref_ptr value_repeat(value &v, int count);
value_ref_ptr value_slice(value &array, int64_t low, int64_t length);
value_ref_ptr value_of_variable(const symbol *var, const block *b);
value_ref_ptr address_of_variable(const symbol *var, const block *b);
value_ref_ptr value_addr(value &v);
value_ref_ptr value_ref(value &v);
value_ref_ptr value_ind(value &v);
value_ref_ptr value_of_this(const language_defn &language);
/// Null instead of an error.
value_ref_ptr value_of_this_silent(const language_defn &language);
value_ref_ptr value_assign(value &to, value &from);
/// The value read through a pointer takes the pointer's target type and pointed-to offset, and is widened to the
/// complete object when the run-time type says so.
value_ref_ptr readjust_indirect_value_type(value &v, struct type *enclosing_type, struct type *original_type,
                                           value &original);

/// Called with -1 after each assignment to a register.
extern void (*deprecated_register_changed_hook)(int regnum);

} // namespace vesk
