/*
 * Checks how commands read numbers, ranges, convenience variables, words and options from their
 * argument text. A range list is walked through a state object: init_number_or_range() sets it on
 * the text, then get_number_or_range() hands out one number per call until finished is set. The
 * readers that take a pointer move it past what they used, so the tests check both the result and
 * where the pointer stands. Errors are caught as text, while milder complaints are read from the
 * captured output.
 */
#include "vesk/commands/argument_parsing.h"

#include "vesk/commands/captured_output.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/values/internalvar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

// Joins the numbers a list yields. A word that is no number gives 0 and the walk goes on, so "4x
// 2" reads as 0 and 2.
std::string walk(const char *list) {
  get_number_or_range_state state;
  init_number_or_range(state, list);
  std::string numbers;
  while (!state.finished) numbers += std::to_string(get_number_or_range(state)) + " ";
  return numbers;
}

TEST(NumberLists, WalkRangesAndReportTheirFaults) {
  captured_output output;
  const std::vector<std::pair<const char *, const char *>> cases{
      {"1 3-5 7", "1 3 4 5 7 "}, {"3-3", "3 "}, {"1 - 3", "1 2 3 "}, {"8", "8 "}, {"4x 2", "0 2 "}};
  for (const auto &[list, numbers] : cases) EXPECT_EQ(walk(list), numbers) << list;
  EXPECT_EQ(error_of([] { walk("5-3"); }), "inverted range");
  EXPECT_EQ(error_of([] { walk("-2"); }), "negative value");
}

// A range of millions, as "delete display 1-2000000000" walks, ends at an interrupt like any long loop; a pending
// interrupt does not stop a list that has no range left to walk.
TEST(NumberLists, AnInterruptEndsTheWalkOfARange) {
  captured_output output;
  get_number_or_range_state state;
  init_number_or_range(state, "7 1-2000000000");
  // Raised before the first call, yet 7 and the range's opening 1 still come out. The step to 2 is
  // what throws, so last_retval stays at 1.
  set_quit_flag();
  EXPECT_EQ(get_number_or_range(state), 7);
  EXPECT_EQ(get_number_or_range(state), 1);
  try {
    while (!state.finished) get_number_or_range(state);
    ADD_FAILURE() << "the walk reached " << state.last_retval;
  } catch (const vesk_exception &quit) {
    EXPECT_EQ(quit.reason, RETURN_QUIT);
    EXPECT_EQ(state.last_retval, 1);
  }
  clear_quit_flag();
}

TEST(NumberLists, MembershipNeedsGoodNumbers) {
  captured_output output;
  // No list, or an empty one, holds every number.
  EXPECT_TRUE(number_is_in_list(nullptr, 9));
  EXPECT_TRUE(number_is_in_list("", 9));
  EXPECT_TRUE(number_is_in_list("1 3-5", 4));
  EXPECT_FALSE(number_is_in_list("1 3-5", 6));
  EXPECT_EQ(error_of([] { number_is_in_list("4x", 4); }), "Args must be numbers or '$' variables.");
  // A number too large for an int is as bad as junk, not its low bits.
  EXPECT_EQ(error_of([] { number_is_in_list("4294967297", 1); }), "Args must be numbers or '$' variables.");
}

TEST(NumberLists, ANumberThatDoesNotFitIsABadNumber) {
  captured_output output;
  set_internalvar_integer(lookup_internalvar("huge"), 4294967297LL);
  const std::vector<std::pair<const char *, int>> cases{{"2147483647", 2147483647},
                                                        {"-2147483648", -2147483647 - 1},
                                                        {"2147483648", 0},
                                                        {"4294967297", 0},
                                                        {"-4294967297", 0},
                                                        {"-", 0},
                                                        {"$huge", 0}};
  for (const auto &[text, number] : cases) {
    const char *p = text;
    EXPECT_EQ(get_number(p), number) << text;
    // The pointer passes the whole word even when the number is refused, so a caller reading on
    // does not meet it again.
    EXPECT_STREQ(p, "") << text;
  }
  EXPECT_EQ(output.take(), "");
}

TEST(NumberLists, TakeConvenienceVariablesAndComplainOfOtherValues) {
  captured_output output;
  set_internalvar_integer(lookup_internalvar("seven"), 7);
  set_internalvar_string(lookup_internalvar("text"), "abc");
  EXPECT_EQ(walk("$seven"), "7 ");
  const char *text = "$text rest";
  EXPECT_EQ(get_number(text), 0);
  EXPECT_STREQ(text, "rest");
  EXPECT_EQ(output.take(), "Convenience variable must have integer value.\n");
  // A lone $ means the last value in the history, and there is none here.
  text = "$";
  EXPECT_EQ(error_of([&] { get_number(text); }), "The history is empty.");
}

TEST(Arguments, WordsAndOptionWords) {
  const char *text = "   ";
  EXPECT_FALSE(extract_arg_const(text));
  EXPECT_STREQ(text, "");
  text = "  first second";
  EXPECT_EQ(extract_arg_const(text), "first");
  EXPECT_STREQ(text, " second");

  const std::vector<std::pair<const char *, bool>> cases{{"-r", true}, {"-r file", true}, {"-rf", false}, {"r", false}};
  for (const auto &[option, accepted] : cases) {
    const char *p = option;
    EXPECT_EQ(check_for_argument(p, "-r", 2), accepted) << option;
    // The option must be followed by a blank or the end of the text, which is why -rf is refused.
    // A refusal leaves the pointer where it was, and this compares addresses, not text.
    EXPECT_EQ(p, accepted ? option + 2 : option) << option;
  }
  const char *blanks = "abc  \t";
  EXPECT_EQ(remove_trailing_whitespace(blanks, blanks + 6), blanks + 3);
  EXPECT_EQ(skip_spaces_const(nullptr), nullptr);
}

} // namespace
} // namespace vesk
