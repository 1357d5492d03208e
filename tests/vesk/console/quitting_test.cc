#include "libquarn/program.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

/// The status the quit ends the run with.
int status_of_quit(const char *args) {
  try {
    quit_force(args, 0);
  } catch (const program_exit &end) {
    return end.status;
  }
  ADD_FAILURE() << "the quit came back";
  return -1;
}

TEST(Quit, TheWorkForTheEndOfTheSessionRunsEvenWhenSomeOfItFails) {
  string_file captured;
  scoped_restore_ui_file err(vesk_stderr(), &captured);
  std::string order;
  make_final_cleanup([&] { order += "a"; });
  make_final_cleanup([&] {
    order += "b";
    error("the log would not close");
  });
  EXPECT_EQ(status_of_quit(nullptr), 0);
  EXPECT_EQ(order, "b");
  EXPECT_EQ(captured.release(), "the log would not close\n");
  // What the failure left is still done by the next quit.
  EXPECT_EQ(status_of_quit(nullptr), 0);
  EXPECT_EQ(order, "ba");
}

} // namespace
} // namespace vesk
