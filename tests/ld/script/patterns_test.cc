/*
 * Compares name_matches with the platform's fnmatch for all short patterns and names over a tiny
 * alphabet, and pins down how backslashes are treated.
 */
#include "ld/script/patterns.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

namespace ld {
namespace {

/// All texts of up to `length` of these letters.
std::vector<std::string> words(std::string_view letters, size_t length) {
  std::vector<std::string> all = {""};
  // The list grows while it is walked, so it is indexed afresh each time. Words appear shortest
  // first, which lets the loop stop at the first one of full length.
  for (size_t i = 0; all[i].size() < length; ++i)
    for (const char letter : letters) all.push_back(all[i] + letter);
  return all;
}

TEST(Patterns, TheShortCutForStarsAgreesWithThePlatform) {
  const std::vector<std::string> names = words("ab", 5);
  for (const std::string &pattern : words("ab*", 6))
    for (const std::string &name : names)
      ASSERT_EQ(name_matches(pattern, name), fnmatch(pattern.c_str(), name.c_str(), 0) == 0) << pattern << " " << name;
}

TEST(Patterns, ABackslashEscapesOnlyInAPatternWithWildcards) {
  EXPECT_TRUE(name_matches("a\\b", "a\\b"));
  EXPECT_TRUE(name_matches("a\\*?", "a*b"));
  EXPECT_EQ(literal_prefix("a\\*?"), "a");
}

} // namespace
} // namespace ld
