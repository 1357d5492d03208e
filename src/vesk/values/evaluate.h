// The expression evaluator: walks a parsed expression from a position, in one of three modes, and computes its value
// with the value operations. Languages with opcodes of their own evaluate those and hand the rest to the standard
// evaluator here.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/values/expression.h"
#include "vesk/values/value.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vesk {

class language_defn;
class veskarch;
struct type;

/// Through the expression language's `evaluate_exp`; POS moves past the subexpression.
value_ref_ptr evaluate_subexp(struct type *expect_type, const expression &exp, int *pos, noside mode);
value_ref_ptr evaluate_expression(const expression &exp);
/// Evaluated without side effects: the value has the result's type.
value_ref_ptr evaluate_type(const expression &exp);
value_ref_ptr evaluate_subexpression_type(const expression &exp, int subexp);

value_ref_ptr parse_and_eval(std::string_view text);
CORE_ADDR parse_and_eval_address(std::string_view text);
int64_t parse_and_eval_long(std::string_view text);
struct type *parse_and_eval_type(std::string_view text);
/// The number of dimensions of a Fortran array: itself and each array among the types it is made of.
int calc_f77_array_dims(struct type *array_type);

/// For watchpoints: the value (when it could be fetched), the result, and the values the evaluation made.
struct fetched_subexp {
  value_ref_ptr value, result;
  std::vector<value_ref_ptr> chain;
};
fetched_subexp fetch_subexp_value(const expression &exp, int *pos, bool preserve_errors);
/// The member name of a `.` or `->` at POS, advancing past its header; empty and POS unchanged otherwise.
std::string_view extract_field_op(const expression &exp, int *pos);

void unop_promote(const language_defn *language, veskarch *arch, value_ref_ptr &v);
void binop_promote(const language_defn *language, veskarch *arch, value_ref_ptr &a, value_ref_ptr &b);
bool ptrmath_type_p(const language_defn *language, struct type *t);

value_ref_ptr evaluate_subexp_for_address(const expression &exp, int *pos, noside mode);
/// The object operand of a member pointer as a pointer: for `.*' (OP STRUCTOP_MEMBER) OBJECT is a class object (or
/// a reference to one) and its address is given, for `->*' it is a pointer (an array or a reference to one does as
/// well).
value_ref_ptr member_pointer_object(value &object, exp_opcode op, noside mode);
/// The member that the data-member pointer MEMBER selects in the operand OBJECT of `.*' or `->*' (OP), as above.
value_ref_ptr data_member_value(value &object, value &member, exp_opcode op, noside mode);
/// The member operand of `.*' or `->*' at POS. A qualified name there without `&' is the member written after an
/// object (obj.Class::member): its member pointer, which for a virtual method points at that class's own method.
value_ref_ptr evaluate_member_operand(const expression &exp, int *pos, noside mode);
value_ref_ptr evaluate_subexp_for_sizeof(const expression &exp, int *pos);
/// The length that `sizeof` gives for a type of `language`: in C++, that of the type a reference refers to.
uint64_t sizeof_length(struct type *t, const language_defn *language);
value_ref_ptr evaluate_subexp_with_coercion(const expression &exp, int *pos, noside mode);

/// The inline text of an element run that starts with its length at POS.
std::string_view expression_text(const expression &exp, int pos);
/// The number of elements a text run of LENGTH bytes takes, its two lengths included.
inline int text_run_elements(int64_t length) { return int((length + 1 + 15) / 16) + 2; }

} // namespace vesk
