/*
 * Checks that catch_exception hands back what it caught as an optional, and lets a reason outside
 * its mask travel on to the next catcher outward.
 */
#include "vesk/support/errors.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(Exceptions, ACatcherTakesOnlyTheReasonsInItsMask) {
  auto caught = catch_exception(RETURN_MASK_ERROR, [] { throw_error(NOT_FOUND_ERROR, "No symbol \"%s\".", "x"); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->reason, RETURN_ERROR);
  EXPECT_EQ(caught->error, NOT_FOUND_ERROR);
  EXPECT_EQ(caught->message, "No symbol \"x\".");

  // fatal raises RETURN_QUIT, which the inner error mask does not cover.
  auto outer = catch_exception(RETURN_MASK_QUIT, [] {
    (void)catch_exception(RETURN_MASK_ERROR, [] { fatal("Quit"); });
    ADD_FAILURE() << "the inner catcher took a quit";
  });
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->reason, RETURN_QUIT);
}

} // namespace
} // namespace vesk
