#include "orx/fixture.h"

namespace {

using format_detection = orx_fixture;

TEST_F(format_detection, ties_are_broken_by_name_default_and_priority) {
  const toy_target usual({.name = "usual", .match_priority = 1}, "abcd"),
      generic({.name = "generic", .match_priority = 2}, "ab"), first({.name = "first"}, "abc"),
      second({.name = "second"}, "abc"), left({.name = "left"}, "x"), right({.name = "right"}, "x");
  orx_library rivals({&usual, &generic, &first, &second, &left, &right}, {}, orx_generic_archive_format());
  const struct {
    std::string_view text;
    orx_target_name named;
    std::string_view winner;
  } cases[] = {{"abcd", {}, "usual"},   {"ab", {}, "generic"},      {"abc", {}, "first"},
               {"x", "right", "right"}, {"ab", "right", "generic"}, {"abcd", "generic", "generic"}};
  for (const auto &[text, named, winner] : cases) {
    const auto file = recognise(rivals, text, orx_object, named);
    ASSERT_TRUE(file) << text;
    EXPECT_EQ(file->xvec->name, winner);
    // Nothing of the other trials is left.
    EXPECT_TRUE(file->sections.size() == 1 && orx_get_section_by_name(*file, winner)) << text;
  }

  auto file = orx_openr_memory(rivals, "in", bytes_of("x"));
  std::vector<std::string_view> matching;
  EXPECT_FALSE(orx_check_format_matches(*file, orx_object, matching));
  EXPECT_EQ(orx_get_error(), orx_error_file_ambiguously_recognized);
  EXPECT_EQ(matching, (std::vector<std::string_view>{"left", "right"}));
  EXPECT_TRUE(file->format == orx_unknown && file->xvec == &usual && file->sections.empty());
}

TEST_F(format_detection, raw_binary_is_never_guessed) {
  EXPECT_FALSE(recognise(library, "anything"));
  EXPECT_EQ(orx_get_error(), orx_error_file_not_recognized);
  EXPECT_TRUE(recognise(library, "anything", orx_object, "binary"));
  EXPECT_FALSE(recognise(library, "!<arch>\n", orx_archive, "binary"));
  EXPECT_TRUE(recognise(library, "!<arch>\n", orx_archive, "srec"));
}

TEST_F(format_detection, the_environment_can_name_the_target) {
  ::setenv("DAVEZUZOZUZA", "binary", 1);
  const bool as_named = recognise(library, "anything") != nullptr;
  const bool as_default = recognise(library, "anything", orx_object, "default") != nullptr;
  ::unsetenv("DAVEZUZOZUZA");
  EXPECT_TRUE(as_named && !as_default);
}

} // namespace
