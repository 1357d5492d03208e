/*
 * Compares the text construct_inferior_arguments builds from lists of words with the expected
 * shell quoting.
 */
#include "vesk/run/inferior.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

TEST(InferiorArguments, WordsReachTheShellAsTheyWereGiven) {
  struct row {
    std::vector<std::string> words;
    const char *text;
  };
  // An empty word needs the two quotes or the shell would drop it; a newline is quoted because the
  // shell removes a backslash followed by one.
  const row rows[] = {
      {{}, ""},
      {{"plain", "words"}, "plain words"},
      {{"two words"}, "two\\ words"},
      {{"", "x"}, "'' x"},
      {{"$HOME", "a;b", "*.c", "it's"}, "\\$HOME a\\;b \\*.c it\\'s"},
      {{"tab\there", "line\nbreak"}, "tab\\\there line'\n'break"},
      {{"plain-_.,:=@%+/"}, "plain-_.,:=@%+/"},
  };
  for (const row &r : rows) EXPECT_EQ(construct_inferior_arguments(r.words), r.text);
}

} // namespace
} // namespace vesk
