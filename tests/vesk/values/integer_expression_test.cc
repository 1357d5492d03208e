/*
 * Checks integer expression evaluation through its visible results: texts that yield a value,
 * assignments that later evaluations read back, and texts that must raise an error with an exact
 * message.
 */
#include "vesk/values/integer_expression.h"

#include "vesk/support/errors.h"
#include "vesk/values/internalvar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

TEST(IntegerExpressions, FollowCsPrecedenceAndLiterals) {
  // Several rows change if operators group wrongly: 10 - 4 - 3 is (10 - 4) - 3 = 3, not 9, and 6 ^
  // 3 & 1 is 6 ^ (3 & 1) = 7, not 1.
  const std::vector<std::pair<const char *, int64_t>> cases{
      {"1 + 2 * 3", 7},
      {"(1 + 2) * 3", 9},
      {"10 - 4 - 3", 3},
      {"1 << 4 | 1", 17},
      {"7 / 2", 3},
      {"-7 % 3", -1},
      {"!0 + !5", 1},
      {"~0", -1},
      {"0x10 + 010", 24},
      {"'a'", 97},
      {"'\\n'", 10},
      {"'\\101'", 65},
      {"3 > 2 && 2 >= 2", 1},
      {"1 ? 5 : 6", 5},
      {"0 || 0", 0},
      {"2 == 2 != 0", 1},
      {"1, 2", 2},
      {"-(3)", -3},
      {"100u + 1L", 101},
      {"6 ^ 3 & 1", 7},
  };
  for (const auto &[text, value] : cases) EXPECT_EQ(parse_and_eval_integer(text), value) << text;
}

TEST(IntegerExpressions, AssignToConvenienceVariablesAndReadThemBack) {
  // The order matters, since $count keeps its value between calls: 4, then 4 + 2 = 6, then 6 * 6 =
  // 36.
  EXPECT_EQ(parse_and_eval_integer("$count = 4"), 4);
  EXPECT_EQ(parse_and_eval_integer("$count += 2"), 6);
  EXPECT_EQ(get_internalvar_integer(lookup_internalvar("count")), 6);
  EXPECT_EQ(parse_and_eval_integer("$count * $count"), 36);
  evaluate_integer_expression("$name = \"abc\"");
  EXPECT_EQ(std::get<std::string>(lookup_internalvar("name")->content), "abc");
}

TEST(IntegerExpressions, RefuseWhatTheyCannotEvaluate) {
  const std::vector<std::pair<const char *, const char *>> cases{
      {"1 +", "A syntax error in expression, near `'."},
      {"", "A syntax error in expression, near `'."},
      {"1 2", "A syntax error in expression, near `2'."},
      {"5 / 0", "Division by zero"},
      {"3 = 4", "Left operand of assignment is not an lvalue."},
      {"$never_set + 1", "Argument to arithmetic operation not a number or boolean."},
      {"09", "Invalid number \"09\"."},
      {"'a", "Unmatched single quote."},
      {"$1", "History has not yet reached $1."},
      {"$", "The history is empty."},
  };
  for (const auto &[text, message] : cases) {
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] { parse_and_eval_integer(text); });
    // Ends the test when nothing was thrown, because the next line dereferences caught.
    ASSERT_TRUE(caught) << text;
    EXPECT_EQ(caught->message, message) << text;
  }
  // The closing parentheses are missing too, yet the depth message is expected, so nesting must be
  // refused before the text's end is reported.
  auto deep = catch_exception(RETURN_MASK_ERROR, [] { parse_and_eval_integer(std::string(5000, '(') + "1"); });
  ASSERT_TRUE(deep);
  EXPECT_EQ(deep->message, "Expression too complex.");
}

} // namespace
} // namespace vesk
