// What the parts of the evaluator share.
#pragma once

#include "vesk/values/expression.h"
#include "vesk/values/value.h"

namespace vesk {

class language_defn;
struct block;
struct builtin_type;
struct symbol;
struct type;

namespace evaluation {

const builtin_type &builtins(const expression &exp);
/// What a subexpression evaluated in skip mode gives: the `int` 1, which no caller uses.
value_ref_ptr skip_result(const expression &exp);
const language_defn *language_of(const expression &exp);
bool is_c_family(const language_defn *language);
struct type *language_bool_type(const expression &exp);
struct type *language_string_char_type(const expression &exp);
value_ref_ptr boolean(const expression &exp, bool truth);
/// The value of a variable that an expression names; without side effects, a zero of its type when it cannot be
/// read.
value_ref_ptr variable_value(const symbol *sym, const block *b, noside mode);

value_ref_ptr evaluate_funcall(struct type *expect_type, const expression &exp, int *pos, noside mode);
value_ref_ptr evaluate_f77_arglist(const expression &exp, int *pos, noside mode);
value_ref_ptr evaluate_array_literal(struct type *expect_type, const expression &exp, int *pos, noside mode);
value_ref_ptr evaluate_type_instance(struct type *expect_type, const expression &exp, int *pos, noside mode);

} // namespace evaluation
} // namespace vesk
