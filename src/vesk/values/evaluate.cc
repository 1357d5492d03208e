/*
 * Evaluation is a recursive walk over an expression's flat element array, with a position that
 * moves past each part as it is read. The entry points open a value mark, start the walk at an
 * element and choose the mode: normal for a value, side-effect-free for a type. Every level passes
 * through evaluate_subexp, which hands the work to the expression language's evaluator or to the
 * standard one. The text-based calls parse first and then use the same path. The promotion
 * functions at the end replace operands in place, so that arithmetic sees both in a common type.
 */
#include "vesk/values/evaluate.h"

#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/stack_room.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/casts.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/evaluate_internal.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/members.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/parse.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/user_operators.h"
#include "vesk/values/value_arithmetic.h"
#include "vesk/values/value_history.h"
#include "vesk/values/value_services.h"

#include <map>
#include <utility>

namespace vesk {

std::string_view expression_text(const expression &exp, int pos) { return exp.text(pos); }

namespace evaluation {

const builtin_type &builtins(const expression &exp) { return get_builtin_type(exp.veskarch); }

// Gives callers a non-null value for a subexpression that was only stepped over; the int 1 carries
// no information about it.
value_ref_ptr skip_result(const expression &exp) { return value_from_longest(builtins(exp).builtin_int, 1); }

// The expression's own language wins; the current language is only the fallback, and even that may
// be null, which callers here test for.
const language_defn *language_of(const expression &exp) {
  return exp.language_defn ? exp.language_defn : current_language();
}

// A null language counts as C, while OpenCL falls under the default and does not.
bool is_c_family(const language_defn *language) {
  if (language == nullptr) return true;
  switch (language->la_language) {
  case language_c:
  case language_cplus:
  case language_objc:
  case language_asm: return true;
  default: return false;
  }
}

// Falls back to int both when there is no language and when the language supplies no boolean type,
// so the result follows the expression's architecture either way.
struct type *language_bool_type(const expression &exp) {
  const language_defn *language = language_of(exp);
  if (language == nullptr) return builtins(exp).builtin_int;
  struct type *t = ::vesk::language_bool_type(language, exp.veskarch);
  return t != nullptr ? t : builtins(exp).builtin_int;
}

struct type *language_string_char_type(const expression &exp) {
  const language_defn *language = language_of(exp);
  struct type *t = language != nullptr ? ::vesk::language_string_char_type(language, exp.veskarch) : nullptr;
  return t != nullptr ? t : builtins(exp).builtin_char;
}

value_ref_ptr boolean(const expression &exp, bool truth) { return value_from_longest(language_bool_type(exp), truth); }

} // namespace evaluation

using namespace evaluation;

// The test is on the expression's own language, not on language_of: an expression without one goes
// to the standard evaluator, whatever the current language is.
value_ref_ptr evaluate_subexp(struct type *expect_type, const expression &exp, int *pos, noside mode) {
  // Every language's evaluator recurses through here once for each level of the expression.
  check_expression_stack_room();
  if (exp.language_defn) return exp.language_defn->la_exp_desc().evaluate_exp(expect_type, exp, pos, mode);
  return evaluate_subexp_standard(expect_type, exp, pos, mode);
}

value_ref_ptr evaluate_expression(const expression &exp) {
  value_mark mark;
  int pos = 0;
  return evaluate_subexp(nullptr, exp, &pos, EVAL_NORMAL);
}

value_ref_ptr evaluate_type(const expression &exp) {
  value_mark mark;
  int pos = 0;
  return evaluate_subexp(nullptr, exp, &pos, EVAL_AVOID_SIDE_EFFECTS);
}

// The start index is a by-value parameter whose address doubles as the moving position, so the
// caller's index stays as it was.
value_ref_ptr evaluate_subexpression_type(const expression &exp, int subexp) {
  value_mark mark;
  return evaluate_subexp(nullptr, exp, &subexp, EVAL_AVOID_SIDE_EFFECTS);
}

namespace {

expression_up parse_text(std::string_view text) { return parse_expression(text); }

} // namespace

value_ref_ptr parse_and_eval(std::string_view text) {
  expression_up exp = parse_text(text);
  return evaluate_expression(*exp);
}

CORE_ADDR parse_and_eval_address(std::string_view text) {
  value_ref_ptr v = parse_and_eval(text);
  return value_as_address(*v);
}

int64_t parse_and_eval_long(std::string_view text) {
  value_ref_ptr v = parse_and_eval(text);
  return value_as_long(*v);
}

// The text is wrapped as a cast of zero to make the parser read it as a type: "unsigned int" is
// parsed as "(unsigned int)0". A plain cast holds its type in element 1.
struct type *parse_and_eval_type(std::string_view text) {
  expression_up exp = parse_text("(" + std::string(text) + ")0");
  if (exp->elts.empty()) error("Internal error in eval_type.");
  if (exp->elts[0].opcode == UNOP_CAST) return exp->elts[1].type;
  // The C family writes a cast whose type is an expression of its own: its value's type is the one named.
  if (exp->elts[0].opcode != UNOP_CAST_TYPE) error("Internal error in eval_type.");
  // Position 1 is just past the cast opcode, where the type operand starts. Only that operand is
  // walked, and only its type is used, so the 0 is never reached.
  int pos = 1;
  return evaluate_subexp(nullptr, *exp, &pos, EVAL_AVOID_SIDE_EFFECTS)->type;
}

// Separates three outcomes for a watchpoint: a readable value, a result whose contents could not
// be read, and no result at all. The chain is filled in the last case too if values were made
// before the failure.
fetched_subexp fetch_subexp_value(const expression &exp, int *pos, bool preserve_errors) {
  fetched_subexp fetched;
  value_mark mark;
  value_ref_ptr result;
  try {
    result = evaluate_subexp(nullptr, exp, pos, EVAL_NORMAL);
  } catch (const vesk_exception &e) {
    // Only a memory error is swallowed, and only if the caller did not ask to keep it; anything
    // else, a user's interruption included, goes on up.
    if (e.reason != RETURN_ERROR || e.error != MEMORY_ERROR || preserve_errors) throw;
  }
  if (!mark.any_since() && !result) return fetched;
  fetched.result = result;
  if (result) {
    // A lazy result has not read its contents yet. If reading them fails, `result` stays set while
    // `value` stays null, which tells the caller that the location is known but unreadable.
    if (!result->lazy)
      fetched.value = result;
    else if (!catch_exception(RETURN_MASK_ERROR, [&] { value_fetch_lazy(*result); }))
      fetched.value = result;
  }
  // Taken after the lazy fetch, so that values made during the fetch belong to the chain as well.
  fetched.chain = mark.release();
  return fetched;
}

// The step covers the opcode, the text run and one closing element. For a five-letter name the run
// takes (5 + 1 + 15) / 16 + 2 = 3 elements, so the position moves by 5, to the object operand.
std::string_view extract_field_op(const expression &exp, int *pos) {
  const exp_opcode op = exp.elts[size_t(*pos)].opcode;
  if (op != STRUCTOP_STRUCT && op != STRUCTOP_PTR) return {};
  const std::string_view name = expression_text(exp, *pos + 1);
  *pos += 2 + text_run_elements(int64_t(name.size()));
  return name;
}

// Looks through one reference before deciding. Vectors are arrays by type code but do not count as
// pointers, and a null language is taken to have C-style arrays.
bool ptrmath_type_p(const language_defn *language, struct type *t) {
  t = check_typedef(t);
  if (t->code() == TYPE_CODE_REF) t = check_typedef(t->target());
  switch (t->code()) {
  case TYPE_CODE_PTR:
  case TYPE_CODE_FUNC: return true;
  case TYPE_CODE_ARRAY: return !t->main_type->flag_vector && (language == nullptr || language->c_style_arrays);
  default: return false;
  }
}

// With a 4-byte int, a 2-byte integer becomes int while a 4-byte unsigned one keeps its type. The
// reference is removed even if no cast follows.
void unop_promote(const language_defn *, veskarch *arch, value_ref_ptr &v) {
  v = coerce_ref(*v);
  struct type *t = check_typedef(v->type);
  struct type *int_type = get_builtin_type(arch).builtin_int;
  if (is_integral_type(t) && t->length < int_type->length) v = value_cast(int_type, *v);
}

void binop_promote(const language_defn *language, veskarch *arch, value_ref_ptr &a, value_ref_ptr &b) {
  a = coerce_ref(*a), b = coerce_ref(*b);
  struct type *t1 = check_typedef(a->type), *t2 = check_typedef(b->type);
  auto numeric = [](struct type *t) {
    return t->code() == TYPE_CODE_FLT || t->code() == TYPE_CODE_DECFLOAT || is_integral_type(t);
  };
  if (!numeric(t1) || !numeric(t2)) return;
  if (t1->code() == TYPE_CODE_DECFLOAT || t2->code() == TYPE_CODE_DECFLOAT) return;
  const builtin_type &builtin = get_builtin_type(arch);
  const type_layout &layout = get_type_layout(arch);
  const enum language code = language ? language->la_language : language_c;
  struct type *promoted = nullptr;
  if (t1->code() == TYPE_CODE_FLT || t2->code() == TYPE_CODE_FLT) {
    // In these languages a floating operand leaves both values uncast; the arithmetic receives
    // their different types.
    if (code == language_c || code == language_cplus || code == language_objc || code == language_asm ||
        code == language_opencl)
      return;
    // Lengths are in bytes and the limit in bits: 8 bytes give 64, which does not exceed a 64-bit
    // double, while 16 bytes give 128 and select long double.
    promoted =
        std::max(t1->length, t2->length) * 8 > layout.double_bit ? builtin.builtin_long_double : builtin.builtin_double;
  } else if (t1->code() == TYPE_CODE_BOOL && t2->code() == TYPE_CODE_BOOL) {
    return;
  } else {
    const unsigned int_length = builtin.builtin_int->length;
    unsigned length1 = t1->length, length2 = t2->length;
    bool unsigned1 = t1->is_unsigned(), unsigned2 = t2->is_unsigned();
    // Anything narrower than int counts as a signed int from here on, so a 2-byte unsigned operand
    // does not make the result unsigned.
    if (length1 < int_length) length1 = int_length, unsigned1 = false;
    if (length2 < int_length) length2 = int_length, unsigned2 = false;
    const unsigned result_length = std::max(length1, length2);
    // The longer operand decides the sign; at equal length one unsigned operand is enough. A
    // 4-byte unsigned with an 8-byte signed gives a signed result.
    bool is_unsigned = length1 > length2 ? unsigned1 : length2 > length1 ? unsigned2 : (unsigned1 || unsigned2);
    // Modula-2 mixes INTEGER and CARDINAL only where a literal, a whole number of both types, meets one of them:
    // -3 * 4 is -12, not a CARDINAL that wrapped.
    if (code == language_m2 && length1 == length2) is_unsigned = unsigned1 && unsigned2;
    switch (code) {
    case language_c:
    case language_cplus:
    case language_objc:
    case language_asm:
    case language_unknown:
    case language_auto:
    case language_minimal:
      if (result_length <= int_length)
        promoted = is_unsigned ? builtin.builtin_unsigned_int : builtin.builtin_int;
      else if (result_length <= builtin.builtin_long->length)
        promoted = is_unsigned ? builtin.builtin_unsigned_long : builtin.builtin_long;
      else
        promoted = is_unsigned ? builtin.builtin_unsigned_long_long : builtin.builtin_long_long;
      break;
    // A length beyond long selects nothing here, and the operands then keep their own types.
    case language_opencl:
      if (result_length <= int_length)
        promoted = is_unsigned ? builtin.builtin_unsigned_int : builtin.builtin_int;
      else if (result_length <= builtin.builtin_long->length)
        promoted = is_unsigned ? builtin.builtin_unsigned_long : builtin.builtin_long;
      break;
    default:
      // The remaining languages never promote to int: the smallest choice is long, even for two
      // int operands.
      if (result_length > layout.long_bit / 8)
        promoted = is_unsigned ? builtin.builtin_unsigned_long_long : builtin.builtin_long_long;
      else
        promoted = is_unsigned ? builtin.builtin_unsigned_long : builtin.builtin_long;
      break;
    }
  }
  if (promoted) {
    a = value_cast(promoted, *a);
    b = value_cast(promoted, *b);
  }
}

} // namespace vesk
