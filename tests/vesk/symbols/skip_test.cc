/*
 * Exercises the skip list through its commands and through the matching that decides whether a
 * function is stepped over. The entries and the current output stream are globals, so the fixture
 * empties the list and puts its own console in place before each test, then undoes both. Entry
 * numbers are compared relative to the first one a test adds, since clearing the entries is not
 * taken to restart the count.
 */
#include "vesk/symbols/skip.h"

#include "../support/console_fixture.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_names.h"
#include "vesk/symbols/symbol.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

class skip_list : public testing::console_test {
protected:
  skip_list() {
    skiplist_entries().clear();
    saved_ = current_uiout();
    current_uiout() = &console_;
  }
  ~skip_list() override {
    current_uiout() = saved_;
    skiplist_entries().clear();
  }
  // Gives the message of the error a command raises, or "no error", so that both outcomes compare
  // as text.
  std::string error_of(void (*command)(command_args, int), const char *args) {
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] { command(args, 0); });
    return caught ? caught->message : "no error";
  }

  cli_ui_out console_{out};
  ui_out *saved_ = nullptr;
};

TEST_F(skip_list, NumbersAreNeverReusedAndTheTableShowsEachEntry) {
  const int first = add_skip_function("foo");
  add_skip_file("util.c");
  // Removing the first entry does not free its number: util.c keeps first + 1 and bar gets first +
  // 2.
  skip_delete(std::to_string(first).c_str(), 0);
  const int third = add_skip_function("bar");
  EXPECT_EQ(third, first + 2);
  skip_disable(std::to_string(first + 1).c_str(), 0);
  skip_info(nullptr, 0);
  EXPECT_EQ(out.release(), ::format("Num     Type           Enb What\n"
                                    "%-7d file           n   util.c\n"
                                    "%-7d function       y   bar\n",
                                    first + 1, third));
}

// Delete and enable raise an error when nothing matches, whereas info prints its message as
// ordinary output.
TEST_F(skip_list, SelectingNothingIsAnError) {
  EXPECT_EQ(error_of(skip_delete, nullptr), "Not skipping any files or functions.");
  EXPECT_EQ(error_of(skip_enable, "9"), "No skiplist entries found with number 9.");
  skip_info("9", 0);
  EXPECT_EQ(out.release(), "No skiplist entries found with number 9.\n");
  skip_info(nullptr, 0);
  EXPECT_EQ(out.release(), "Not skipping any files or functions.\n");
}

TEST_F(skip_list, EntriesMatchFunctionsByNameAndFilesByTrailingPart) {
  add_skip_function("foo (int)");
  add_skip_file("util.c");
  symtab util{}, other{};
  util.filename = "src/util.c";
  other.filename = "src/myutil.c";
  symtab_and_line in_util{}, in_other{};
  in_util.symtab = &util;
  in_other.symtab = &other;
  // The name is matched against function entries and the line's symtab against file entries;
  // either is enough.
  struct row {
    const char *name;
    const symtab_and_line &sal;
    bool skipped;
  };
  const row rows[] = {
      {"foo(int)", in_other, true}, {"foo", in_other, false},  {"bar", in_util, true},
      {"bar", in_other, false},     {nullptr, in_util, false},
  };
  for (const row &r : rows)
    EXPECT_EQ(function_name_is_marked_for_skip(r.name, r.sal), r.skipped) << (r.name ? r.name : "null");
  // With no argument every entry is disabled, so the file entry that matched bar above no longer
  // does.
  skip_disable(nullptr, 0);
  EXPECT_FALSE(function_name_is_marked_for_skip("bar", in_util));
}

// The match is one way: the searched name may be shorter than the file's, not longer.
TEST_F(skip_list, ASearchNameMatchesAtADirectoryBoundary) {
  EXPECT_TRUE(compare_filenames_for_search("src/util.c", "util.c"));
  EXPECT_TRUE(compare_filenames_for_search("src/util.c", "src/util.c"));
  EXPECT_FALSE(compare_filenames_for_search("src/myutil.c", "util.c"));
  EXPECT_FALSE(compare_filenames_for_search("util.c", "src/util.c"));
}

} // namespace
} // namespace vesk
