/*
 * Tests general helpers for restoring variables, sorting, comparing file times, handling paths,
 * matching patterns, parsing process ids, waiting for children and reading from descriptors. Many
 * tests run a table of inputs and expected results through one loop, and the sorting tests join
 * the sorted tags into a string so that one comparison checks the whole order. The path and
 * process tests touch real system state (a temporary link, a forked child, a pipe) and clean it up
 * themselves, in an order that matters.
 */
#include "console_fixture.h"

#include "vesk/commands/attach_argument.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_names.h"
#include "vesk/support/file_stamp.h"
#include "vesk/support/processes.h"
#include "vesk/support/producer.h"
#include "vesk/support/regex.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/sort_by_keys.h"

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fnmatch.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace vesk {
namespace {

class SmallUtilities : public testing::console_test {};

TEST_F(SmallUtilities, ARestoredVariableGetsItsOldValueBack) {
  int value = 5;
  {
    // The old value comes back when the guard goes out of scope, hence the inner braces. This form
    // only remembers the value; the one with a second argument also assigns it.
    scoped_restore saved(value);
    value = 7;
  }
  EXPECT_EQ(value, 5);
  unsigned limit = 1;
  {
    scoped_restore raised(limit, 9u);
    EXPECT_EQ(limit, 9u);
  }
  EXPECT_EQ(limit, 1u);
}

TEST_F(SmallUtilities, SortingByKeysMovesEachRecordToItsPlaceAndKeepsEqualKeysInTheirOrder) {
  struct record {
    int key;
    std::string tag;
  };
  const auto by_key = [](const record &r) { return r.key; };
  const auto compare = [](int a, int b) { return a <=> b; };
  struct sample {
    std::vector<record> input;
    std::string sorted;
  };
  const sample cases[] = {
      {{}, ""},
      {{{1, "a"}}, "a"},
      // One cycle through every place, two cycles, and a run of equal keys that an unstable sort would reorder.
      {{{2, "c"}, {0, "a"}, {1, "b"}}, "abc"},
      {{{1, "b"}, {0, "a"}, {3, "d"}, {2, "c"}}, "abcd"},
      {{{5, "e1"}, {5, "e2"}, {1, "a"}, {5, "e3"}, {5, "e4"}, {0, "z"}, {5, "e5"}}, "z a e1 e2 e3 e4 e5"},
  };
  for (const sample &c : cases) {
    std::vector<record> records = c.input;
    sort_by_keys(std::span(records), by_key, compare);
    std::string got;
    // Tags are joined with spaces only if the expected text has one, so the rows expecting "abc"
    // and "abcd" join them directly.
    for (const record &r : records) got += (got.empty() || c.sorted.find(' ') == std::string::npos ? "" : " ") + r.tag;
    EXPECT_EQ(got, c.sorted);
  }
}

TEST_F(SmallUtilities, TextsComparedByTheirPrefixesFirstOrderAsTheirBytesDo) {
  using namespace std::string_view_literals;
  // The sv suffix keeps embedded zero bytes, so "a", "a\0" and "a\0b" are three different texts in
  // ascending order. "\x80" and "\xff" must come after "\x7f", which fails if bytes are compared
  // as signed characters.
  const std::string_view texts[] = {
      std::string_view(), ""sv, "\0"sv, "\0\0"sv, "a"sv, "a\0"sv, "a\0b"sv, "ab"sv, "b"sv, "\x7f"sv, "\x80"sv, "\xff"sv,
      // Alike in their first sixteen bytes, or in all but their last, or one the other's beginning.
      "foo_1234_value"sv, "foo_1234_t"sv, "foo_1234"sv, "foo_12345"sv, "abcdefghijklmnop"sv, "abcdefghijklmnoq"sv,
      "abcdefghijklmnopq"sv, "abcdefghijklmnop\0"sv, "abcdefghijklmnopr"sv, "abcdefgh\xff"sv, "abcdefgh"sv};
  // Each text meets every other in both orders, and itself, so a result that is right one way
  // round but not the other is caught.
  for (const std::string_view a : texts)
    for (const std::string_view b : texts)
      EXPECT_EQ(compare_texts(text_prefix(a), a, text_prefix(b), b), a <=> b)
          << ::testing::PrintToString(std::string(a)) << " against " << ::testing::PrintToString(std::string(b));
}

TEST_F(SmallUtilities, SortingByNumberBreaksTiesOnlyAmongEqualKeysAndKeepsAlikeItemsInTheirOrder) {
  struct record {
    uint64_t key;
    std::string tag;
  };
  const auto by_key = [](const record &r) { return r.key; };
  // By the tag's first letter only, so that "b1" and "b2" are alike.
  const auto by_letter = [](const record &a, const record &b) { return a.tag[0] <=> b.tag[0]; };
  struct sample {
    std::vector<record> input;
    std::string sorted;
  };
  // Cut to 32 bits, the wide keys would become 0 and 1 and sort ahead of the key 4.
  const uint64_t wide = uint64_t(1) << 40;
  const sample cases[] = {
      {{}, ""},
      {{{7, "a"}}, "a"},
      {{{3, "c"}, {1, "a"}, {2, "b"}}, "a b c"},
      // Equal keys are ordered by the tie-break, alike items in the order they came.
      {{{5, "d"}, {5, "b2"}, {1, "z"}, {5, "b1"}, {5, "a"}, {9, "a"}}, "z a b2 b1 d a"},
      // A key past 32 bits sorts as a number all the same.
      {{{wide + 1, "w2"}, {4, "y"}, {wide, "w1"}, {4, "x"}}, "x y w1 w2"},
  };
  for (const sample &c : cases) {
    std::vector<record> records = c.input;
    sort_by_number(std::span(records), by_key, by_letter);
    std::string got;
    for (const record &r : records) got += (got.empty() ? "" : " ") + r.tag;
    EXPECT_EQ(got, c.sorted);
  }
}

// Since a time in whole seconds is unordered against finer ones in the same second, while those
// are ordered among themselves, this relation cannot serve as the comparison of a sort.
TEST_F(SmallUtilities, TimesAreComparedToTheNanosecondOnlyWhereBothHaveIt) {
  const auto fine = [](int64_t nanoseconds) {
    return file_stamp{.seconds = 100, .nanoseconds = nanoseconds, .to_the_nanosecond = true};
  };
  // Both leave the nanosecond flag at its default, so only their seconds count: even 100 s and
  // 999,999,999 ns is before the coarse 101 s.
  const file_stamp coarse{.seconds = 100}, second_later{.seconds = 101},
      fine_second_later{.seconds = 101, .to_the_nanosecond = true};
  struct order {
    file_stamp first, second;
    bool before;
  };
  const std::vector<order> cases{
      {fine(100), fine(200), true},
      {fine(200), fine(100), false},
      {fine(100), fine(100), false},
      // Within one second, a time in seconds alone is neither before nor after a finer one.
      {coarse, fine(200), false},
      {fine(200), coarse, false},
      {coarse, coarse, false},
      {coarse, fine_second_later, true},
      {fine(999'999'999), second_later, true},
      {second_later, fine(0), false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].first.modified_before(cases[i].second), cases[i].before);
  }
}

TEST_F(SmallUtilities, DirectoryPartsAndComponents) {
  EXPECT_EQ(ldirname("a/b"), "a");
  EXPECT_EQ(ldirname("a//b"), "a");
  EXPECT_EQ(ldirname("dir/sub/file"), "dir/sub");
  EXPECT_EQ(ldirname("ab/c"), "ab");
  // No directory part and a file directly under the root give the same empty result, so a caller
  // cannot tell them apart by it.
  EXPECT_EQ(ldirname("file"), std::nullopt);
  EXPECT_EQ(ldirname("/file"), std::nullopt);

  std::string text = "dir/a:b/dir";
  // A component ends at a slash, a colon or the end of the text, and it is replaced only when
  // whole, which is why "dirt" stays below.
  substitute_path_component(text, "dir", "X");
  EXPECT_EQ(text, "X/a:b/X");
  text = "dirt/a:/dir";
  // The replacement contains the name being replaced, so the search has to go on after the
  // inserted text; starting over from it would never end.
  substitute_path_component(text, "dir", "dir/dir");
  EXPECT_EQ(text, "dirt/a:/dir/dir");
}

TEST_F(SmallUtilities, AbsoluteAndCanonicalNames) {
  EXPECT_EQ(vesk_abspath("/x/y"), "/x/y");
  // In the root directory the separator is already there, and adding another would give "//y".
  EXPECT_EQ(vesk_abspath("y"), hooks.current_directory() + (hooks.current_directory() == "/" ? "y" : "/y"));
  if (const char *home = std::getenv("HOME")) EXPECT_EQ(vesk_abspath("~/z"), std::string(home) + "/z");

  // An array rather than a pointer to a literal, because mkdtemp writes the chosen name over the
  // X's.
  char directory[] = "/tmp/vesk-names-XXXXXX";
  ASSERT_TRUE(mkdtemp(directory));
  // The temporary directory may itself be reached through a link, so expected names are built from
  // its resolved form.
  const std::string base = vesk_realpath(directory);
  const std::string target = base + "/target", link = base + "/link";
  // The target is never created. The link's own name must survive while the directory before it is
  // resolved.
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  EXPECT_EQ(vesk_realpath_keepfile(std::string(directory) + "/./link"), base + "/link");
  EXPECT_EQ(vesk_realpath(base + "/missing/x"), base + "/missing/x");
  // The link goes first, since rmdir removes only an empty directory.
  unlink(link.c_str());
  rmdir(directory);
}

TEST_F(SmallUtilities, RegularExpressionsExplainWhyTheyFail) {
  compiled_regex pattern = compile_rx_or_error("^ab*c$", "Invalid regexp");
  EXPECT_TRUE(pattern.matches("abbc"));
  EXPECT_FALSE(pattern.matches("abd"));
  auto caught = catch_exception(RETURN_MASK_ERROR, [] { (void)compile_rx_or_error("a[", "Invalid regexp"); });
  ASSERT_TRUE(caught);
  EXPECT_TRUE(caught->message.starts_with("Invalid regexp: ")) << caught->message;
  // The wording of the reason belongs to the regex library, so the test asks only that there is
  // one.
  EXPECT_GT(caught->message.size(), std::string_view("Invalid regexp: ").size());
  // With FNM_FILE_NAME a star does not match a slash, so a pattern has to spell out the directory
  // part.
  EXPECT_EQ(vesk_filename_fnmatch("*.c", "dir/a.c", FNM_FILE_NAME | FNM_NOESCAPE), FNM_NOMATCH);
  EXPECT_EQ(vesk_filename_fnmatch("*/a.c", "dir/a.c", FNM_FILE_NAME | FNM_NOESCAPE), 0);
}

TEST_F(SmallUtilities, ProcessIdsAndProducers) {
  // The base follows the prefix as in C: 0x10 is 16 and 010 is octal 8.
  EXPECT_EQ(parse_pid_to_attach("0x10"), 16);
  EXPECT_EQ(parse_pid_to_attach("010"), 8);
  EXPECT_EQ(parse_pid_to_attach("0"), 0);
  for (const char *bad : {"12abc", ""}) {
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] { parse_pid_to_attach(bad); });
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught->message, ::format("Illegal process-id: %s.", bad));
  }
  EXPECT_TRUE(catch_exception(RETURN_MASK_ERROR, [] { parse_pid_to_attach(nullptr); }));

  // For major version 4 the result is the minor version, here 9; a later major gives INT_MAX, so a
  // test for "at least minor N" holds for it too. An older or different producer, or none, gives
  // -1.
  EXPECT_EQ(producer_is_pelk_ge_4("Ostrel C 4.9.2 -g"), 9);
  EXPECT_EQ(producer_is_pelk_ge_4("Ostrel C 3.4.6"), -1);
  EXPECT_EQ(producer_is_pelk_ge_4("Ostrel C++ 5.1"), INT_MAX);
  EXPECT_EQ(producer_is_pelk_ge_4("Other C 5.1"), -1);
  EXPECT_EQ(producer_is_pelk_ge_4(nullptr), -1);
}

TEST_F(SmallUtilities, WaitingForAChildThatDoesNotExitTimesOut) {
  struct sigaction previous{};
  // A null new action only reads the current one. It is kept to show that the waits leave the
  // SIGALRM handler as they found it.
  sigaction(SIGALRM, nullptr, &previous);
  const pid_t child = fork();
  if (child == 0) {
    pause();
    // Leaves without running the exit handlers or flushing the buffers copied from the parent.
    _exit(0);
  }
  int status = 0;
  // A timeout of 0 does not wait for the child.
  EXPECT_EQ(wait_to_die_with_timeout(child, &status, 0), -1);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(wait_to_die_with_timeout(child, &status, 1), -1);
  // A little under the full second, to allow for coarse timing.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));
  struct sigaction after{};
  sigaction(SIGALRM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, previous.sa_handler);
  // Without the kill the last wait would time out as well, since the child sleeps until a signal
  // comes. That wait also reaps it, so no zombie is left.
  kill(child, SIGKILL);
  EXPECT_EQ(wait_to_die_with_timeout(child, &status, 5), child);
  EXPECT_TRUE(WIFSIGNALED(status));
}

TEST_F(SmallUtilities, ReadingGoesOnUntilTheCountOrTheEnd) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  ASSERT_EQ(write(pipe_ends[1], "abc", 3), 3);
  ASSERT_EQ(write(pipe_ends[1], "de", 2), 2);
  // With the write end still open, the second read would block for more data instead of seeing the
  // end.
  close(pipe_ends[1]);
  char buffer[8] = {};
  // Five bytes came in two writes: the first call collects "abcd" across both, and the second
  // returns the one byte left, "e", at the start of the buffer.
  EXPECT_EQ(myread(pipe_ends[0], buffer, 4), 4);
  EXPECT_EQ(myread(pipe_ends[0], buffer, 4), 1);
  EXPECT_EQ(buffer[0], 'e');
  close(pipe_ends[0]);
}

} // namespace
} // namespace vesk
