/*
 * Checks the evaluation of expressions stored as a flat sequence of elements in prefix order, each
 * operator ahead of its operands. A test appends elements through a builder, then evaluates the
 * result for its value or for its type alone. The evaluator walks the sequence with a moving
 * position, so an operand that is not wanted must still be stepped over. Many cases therefore
 * check both what is computed and what is left undone: no division, no store and no register read.
 * Tables of rows cover the plain operators and the error messages.
 */
#include "vesk/values/evaluate.h"

#include "../support/console_fixture.h"
#include "expression_builder.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_services.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vesk {
namespace {

using testing::expression_builder;

// Setting the current language to null for the life of the fixture keeps results and messages
// independent of the language in force; the member puts the old one back on destruction.
class evaluator : public testing::console_test {
protected:
  /// The generic printers and rules, which no language's own replace.
  scoped_restore<const language_defn *> no_language{current_language(), nullptr};
  const builtin_type &b = get_builtin_type(nullptr);
  type *i = b.builtin_int, *u = b.builtin_unsigned_int, *c = b.builtin_char, *uc = b.builtin_unsigned_char,
       *ll = b.builtin_long_long, *d = b.builtin_double, *boolean = b.builtin_bool;

  /// The error an evaluation raises, or "" when it succeeds.
  static std::string error_of(const std::function<void()> &body) {
    // Only errors are caught here. An empty string means the body ran to its end.
    auto caught = catch_exception(RETURN_MASK_ERROR, body);
    return caught ? caught->message : "";
  }
};

TEST_F(evaluator, CArithmeticFollowsTheUsualConversions) {
  struct row {
    const char *what;
    std::function<void(expression_builder &)> build;
    type *result_type;
    int64_t result;
  };
  // Types are compared by pointer, so each result must have exactly the named built-in type. Some
  // values traced: -7 / 2 is -3, which leaves -7 - (-3 * 2) = -1 as the remainder. 300 cast to
  // char keeps the low eight bits, 300 - 256 = 44. In -1 < 0u the left side becomes 4294967295, so
  // the answer is 0. The cast of 0.5 to bool first truncates to 0 and so is false.
  const row rows[] = {
      {"1 + 2", [&](auto &e) { e.op(BINOP_ADD).integer(i, 1).integer(i, 2); }, i, 3},
      // C 6.3.1.8: the signed operand converts to unsigned int.
      {"-1 + 0u", [&](auto &e) { e.op(BINOP_ADD).integer(i, -1).integer(u, 0); }, u, 4294967295},
      // Division truncates toward zero (C 6.5.5).
      {"-7 / 2", [&](auto &e) { e.op(BINOP_DIV).integer(i, -7).integer(i, 2); }, i, -3},
      {"-7 % 2", [&](auto &e) { e.op(BINOP_REM).integer(i, -7).integer(i, 2); }, i, -1},
      // Characters promote to int before the operator (C 6.3.1.1).
      {"'a' + 1", [&](auto &e) { e.op(BINOP_ADD).integer(c, 'a').integer(c, 1); }, i, 'b'},
      {"1 << 40 in long long", [&](auto &e) { e.op(BINOP_LSH).integer(ll, 1).integer(i, 40); }, ll, int64_t(1) << 40},
      {"2 < 3", [&](auto &e) { e.op(BINOP_LESS).integer(i, 2).integer(i, 3); }, i, 1},
      {"3 <= 2", [&](auto &e) { e.op(BINOP_LEQ).integer(i, 3).integer(i, 2); }, i, 0},
      {"-1 < 0u is false", [&](auto &e) { e.op(BINOP_LESS).integer(i, -1).integer(u, 0); }, i, 0},
      {"!0", [&](auto &e) { e.op(UNOP_LOGICAL_NOT).integer(i, 0); }, i, 1},
      {"~0u", [&](auto &e) { e.op(UNOP_COMPLEMENT).integer(u, 0); }, u, 4294967295},
      {"-(char) 5 promotes", [&](auto &e) { e.op(UNOP_NEG).integer(c, 5); }, i, -5},
      {"(char) 300", [&](auto &e) { e.cast(c).integer(i, 300); }, c, 44},
      {"(unsigned char) -1", [&](auto &e) { e.cast(uc).integer(i, -1); }, uc, 255},
      {"(int) 2.5", [&](auto &e) { e.cast(i).floating(d, 2.5); }, i, 2},
      {"(int) -2.5", [&](auto &e) { e.cast(i).floating(d, -2.5); }, i, -2},
      {"(bool) 0.5 tests the integer 0", [&](auto &e) { e.cast(boolean).floating(d, 0.5); }, boolean, 0},
      {"(bool) 1.5", [&](auto &e) { e.cast(boolean).floating(d, 1.5); }, boolean, 1},
      {"1 ? 2 : 3", [&](auto &e) { e.op(TERNOP_COND).integer(i, 1).integer(i, 2).integer(i, 3); }, i, 2},
      {"(1, 2)", [&](auto &e) { e.op(BINOP_COMMA).integer(i, 1).integer(i, 2); }, i, 2},
      {"2 && 3", [&](auto &e) { e.op(BINOP_LOGICAL_AND).integer(i, 2).integer(i, 3); }, i, 1},
      {"0 || 0", [&](auto &e) { e.op(BINOP_LOGICAL_OR).integer(i, 0).integer(i, 0); }, i, 0},
      {"sizeof (long long)", [&](auto &e) { e.op(UNOP_SIZEOF).op(OP_TYPE).type(ll).op(OP_TYPE); }, i, 8},
      {"sizeof 1.0", [&](auto &e) { e.op(UNOP_SIZEOF).floating(d, 1.0); }, i, 8},
      // The memory view's address is passed over, so that the comparison reads its own right operand.
      {"sizeof {long long} 0x1000 == 8",
       [&](auto &e) {
         // Read in prefix order: equality, whose left operand is sizeof of a memory view and whose
         // right operand is the final 8. If sizeof left the position at 0x1000, the comparison
         // would take that as its right side.
         e.op(BINOP_EQUAL).op(UNOP_SIZEOF).op(UNOP_MEMVAL).type(ll).op(UNOP_MEMVAL).integer(i, 0x1000).integer(i, 8);
       },
       i, 1},
      {"sizeof {1, 2, 3}",
       [&](auto &e) {
         // The two numbers are the array's lower and upper bounds, so 0 and 2 announce three
         // elements, and three 4-byte ints make 12.
         e.op(UNOP_SIZEOF).op(OP_ARRAY).number(0).number(2).op(OP_ARRAY).integer(i, 1).integer(i, 2).integer(i, 3);
       },
       i, 12},
  };
  for (const row &r : rows) {
    // A new builder for each row, since elements are only ever appended.
    expression_builder e;
    r.build(e);
    value_ref_ptr v = evaluate_expression(e.exp);
    EXPECT_EQ(v->type, r.result_type) << r.what;
    // The value is widened to 64 bits, which is why an unsigned int result can be expected as
    // 4294967295 and not as -1.
    EXPECT_EQ(value_as_long(*v), r.result) << r.what;
  }
}

TEST_F(evaluator, OperandsThatAreNotChosenAreNeverEvaluated) {
  // Each right-hand side divides by zero: reaching it would raise the error.
  const std::function<void(expression_builder &)> divide_by_zero = [&](expression_builder &e) {
    e.op(BINOP_DIV).integer(i, 1).integer(i, 0);
  };
  expression_builder and_, or_, cond;
  and_.op(BINOP_LOGICAL_AND).integer(i, 0);
  divide_by_zero(and_);
  or_.op(BINOP_LOGICAL_OR).integer(i, 7);
  divide_by_zero(or_);
  // The condition is 0, so the division in the middle is skipped. The evaluator must still step
  // over its elements to find the 9 that follows.
  cond.op(TERNOP_COND).integer(i, 0);
  divide_by_zero(cond);
  cond.integer(i, 9);
  EXPECT_EQ(value_as_long(*evaluate_expression(and_.exp)), 0);
  EXPECT_EQ(value_as_long(*evaluate_expression(or_.exp)), 1);
  EXPECT_EQ(value_as_long(*evaluate_expression(cond.exp)), 9);

  // The control case: evaluated by itself the same division does raise the error, so the results
  // above prove that it was skipped.
  expression_builder alone;
  divide_by_zero(alone);
  EXPECT_EQ(error_of([&] { evaluate_expression(alone.exp); }), "Division by zero");
  // `whatis 1/0` wants only the type.
  EXPECT_EQ(evaluate_type(alone.exp)->type, i);
}

TEST_F(evaluator, ErrorsNameWhatCannotBeDone) {
  struct row {
    const char *what;
    std::function<void(expression_builder &)> build;
    const char *message;
  };
  // Each row is a well-formed sequence, so the error comes from evaluating it. The row with sizeof
  // shows that an operand evaluated only for its type is still checked for being a pointer.
  const row rows[] = {
      {"int used as a value", [&](auto &e) { e.op(OP_TYPE).type(i).op(OP_TYPE); },
       "Attempt to use a type name as an expression"},
      {"&1", [&](auto &e) { e.op(UNOP_ADDR).integer(i, 1); },
       "Attempt to take address of value not located in memory."},
      {"*1.5", [&](auto &e) { e.op(UNOP_IND).floating(d, 1.5); }, "Attempt to take contents of a non-pointer value."},
      {"sizeof *1.5", [&](auto &e) { e.op(UNOP_SIZEOF).op(UNOP_IND).floating(d, 1.5); },
       "Attempt to take contents of a non-pointer value."},
      {"1[2]", [&](auto &e) { e.op(BINOP_SUBSCRIPT).integer(i, 1).integer(i, 2); },
       "cannot subscript something of type `int'"},
      {"1 @ 2", [&](auto &e) { e.op(BINOP_REPEAT).integer(i, 1).integer(i, 2); },
       "Only values in memory can be extended with '@'."},
      {"1 @ 0", [&](auto &e) { e.op(BINOP_REPEAT).integer(i, 1).integer(i, 0); }, "Invalid number 0 of repetitions."},
      {"1 @ 1.5", [&](auto &e) { e.op(BINOP_REPEAT).integer(i, 1).floating(d, 1.5); },
       "Non-integral right operand for \"@\" operator."},
      {"1.x", [&](auto &e) { e.member(STRUCTOP_STRUCT, "x").integer(i, 1); },
       "Attempt to extract a component of a value that is not a structure."},
      {"{1, 2.0}", [&](auto &e) { e.op(OP_ARRAY).number(0).number(1).op(OP_ARRAY).integer(i, 1).floating(d, 2.0); },
       "array elements must all be the same size"},
      {"(1 : 2)", [&](auto &e) { e.op(BINOP_RANGE).integer(i, 1).integer(i, 2); },
       "':' operator used in invalid context"},
      {"BINOP_MIN", [&](auto &e) { e.op(BINOP_MIN).integer(i, 1).integer(i, 2); },
       "VESK does not (yet) know how to evaluate that kind of expression"},
  };
  for (const row &r : rows) {
    expression_builder e;
    r.build(e);
    EXPECT_EQ(error_of([&] { evaluate_expression(e.exp); }), r.message) << r.what;
  }
}

TEST_F(evaluator, ConvenienceVariablesAreAssignedAndRead) {
  internalvar *v = lookup_internalvar("evaluator_test_v");
  expression_builder assign, twice;
  // An assignment yields the value stored, so it evaluates to 3; the product below then reads the
  // variable back as 3 * 2 = 6.
  assign.op(BINOP_ASSIGN).convenience(v).integer(i, 3);
  twice.op(BINOP_MUL).convenience(v).integer(i, 2);
  EXPECT_EQ(value_as_long(*evaluate_expression(assign.exp)), 3);
  EXPECT_EQ(value_as_long(*evaluate_expression(twice.exp)), 6);

  // `$v += 4`, then `$v++` gives the old value and leaves the new one.
  expression_builder modify, post;
  // The operator to apply sits between two copies of the assigning opcode, ahead of the variable
  // and the 4. With 3 already stored this gives 7, so the expressions must be evaluated in this
  // order.
  modify.op(BINOP_ASSIGN_MODIFY).op(BINOP_ADD).op(BINOP_ASSIGN_MODIFY).convenience(v).integer(i, 4);
  post.op(UNOP_POSTINCREMENT).convenience(v);
  EXPECT_EQ(value_as_long(*evaluate_expression(modify.exp)), 7);
  EXPECT_EQ(value_as_long(*evaluate_expression(post.exp)), 7);
  EXPECT_EQ(get_internalvar_integer(v), 8);

  // An assignment evaluated for its type stores nothing.
  expression_builder reset;
  reset.op(BINOP_ASSIGN).convenience(v).integer(i, 100);
  // The result is ignored; what matters is that the variable keeps its 8 and does not become 100.
  evaluate_type(reset.exp);
  EXPECT_EQ(get_internalvar_integer(v), 8);

  // A string assigned to a variable is stored whole, not as a pointer into a program that has none.
  internalvar *s = lookup_internalvar("evaluator_test_s");
  expression_builder text;
  text.op(BINOP_ASSIGN).convenience(s).string("hi");
  value_ref_ptr stored = evaluate_expression(text.exp);
  // The length is that of the two characters, with no terminating zero counted.
  EXPECT_EQ(check_typedef(stored->type)->length, 2u);
}

TEST_F(evaluator, RegistersNeedAFrameOnlyWhenTheyAreRead) {
  // A machine with the one register "pc" and no registers to read.
  struct one_register final : value_frame_services {
    int user_reg_map_name_to_regnum(veskarch *, std::string_view name) override { return name == "pc" ? 0 : -1; }
    int num_raw_and_pseudo_registers(veskarch *) override { return 1; }
    struct type *register_type(veskarch *, int) override { return get_builtin_type(nullptr).builtin_data_ptr; }
  } frames;
  // Keeps the services in force before this test so that they can be put back.
  value_frame_services &saved = frame_services();
  set_frame_services(frames);
  expression_builder pc, other;
  pc.op(OP_REGISTER).text("pc").op(OP_REGISTER);
  other.op(OP_REGISTER).text("nosuch").op(OP_REGISTER);
  // The same expression fails when its value is wanted and succeeds below when only its type is,
  // because the type comes from the register's number without a frame.
  EXPECT_EQ(error_of([&] { evaluate_expression(pc.exp); }), "No registers.");
  EXPECT_EQ(evaluate_type(pc.exp)->type, b.builtin_data_ptr);
  // The name is mapped to -1, so this fails on the name itself, with a message different from that
  // of a known register that cannot be read.
  EXPECT_EQ(error_of([&] { evaluate_expression(other.exp); }), "Register $nosuch not available.");
  // The replacement is a local object, so it must be taken out before the test returns and
  // destroys it. The expectations above do not return early.
  set_frame_services(saved);
}

TEST_F(evaluator, DecimalFloatsConvertToIntegersAndBack) {
  // 2.5 in the 8-byte densely packed format: coefficient 25, exponent -1 (biased 397), big-endian.
  uint8_t two_and_a_half[16] = {0x22, 0x34, 0, 0, 0, 0, 0, 0x25};
  expression_builder to_int, from_int;
  to_int.cast(i).decimal(b.builtin_decdouble, two_and_a_half);
  // Conversion to an integer drops the fraction, as it does for binary floating point, so 2.5
  // becomes 2.
  EXPECT_EQ(value_as_long(*evaluate_expression(to_int.exp)), 2);
  // The int 1 is cast to decimal before the addition. The sum 3.5 stays decimal, as the type check
  // shows, and reads as 3 once its fraction is dropped.
  from_int.op(BINOP_ADD).cast(b.builtin_decdouble).integer(i, 1).decimal(b.builtin_decdouble, two_and_a_half);
  value_ref_ptr sum = evaluate_expression(from_int.exp);
  EXPECT_EQ(check_typedef(sum->type)->code(), TYPE_CODE_DECFLOAT);
  EXPECT_EQ(value_as_long(*sum), 3);
}

TEST_F(evaluator, AFortranArrayCountsEveryArrayAmongItsTargets) {
  type *row = lookup_array_range_type(i, 1, 3);
  // An array of two rows of three ints. Counting follows the targets: matrix, then row, then int,
  // which ends it at 2. Wrapping a pointer to this matrix in one more array gives 1 + 2 = 3.
  type *matrix = lookup_array_range_type(row, 1, 2);
  EXPECT_EQ(calc_f77_array_dims(row), 1);
  EXPECT_EQ(calc_f77_array_dims(matrix), 2);
  // Arrays reached through a pointer count as well.
  EXPECT_EQ(calc_f77_array_dims(lookup_array_range_type(lookup_pointer_type(matrix), 0, 1)), 3);
  // At least one array is required: a type without one is an error, not a count of 0.
  EXPECT_EQ(error_of([&] { calc_f77_array_dims(i); }), "Can't get dimensions for a non-array type");
}

} // namespace
} // namespace vesk
