/*
 * Checks the choice of a library directory from tables of switches. The switches are first
 * translated through the matches, then weighed against exclusions, defaults and reuse rules, and
 * the outcome is up to three directories, any of which may be absent. Malformed tables must end in
 * a fatal error that quotes the faulty text.
 */
#include "pelk/search/library_variants.h"

#include "pelk/captured_run.h"
#include "pelk/diagnostics/diagnostic_context.h"

#include <gtest/gtest.h>

namespace pelk {
namespace {

// What only a specs file can ask for: defaults, exclusions, reuse and directories of system libraries.
constexpr variant_tables tables{.select = ".:../lib !a !b !x;\na a !b !x;b:../libb:arch !a b !x;bx !a b x;",
                                .reuse = "a !b x;",
                                .matches = "a a;b b;B b;x x;",
                                .defaults = "a",
                                .exclusions = "b x;",
                                .extra = "pic",
                                .options = "a/b x"};

TEST(library_variants, follow_defaults_exclusions_and_reuse) {
  // A dash stands for an absent directory. "B" is translated to b and selects the entry with all
  // three parts; x alone reaches directory a through the reuse rule; b together with x is
  // excluded.
  const std::pair<std::vector<std::string_view>, std::string_view> examples[] = {
      {{}, "- - -"}, {{"B"}, "b ../libb arch"}, {{"x"}, "a a -"}, {{"b", "x"}, "- - -"}};
  diagnostic_context diagnostics("prog");
  for (const auto &[switches, expected] : examples) {
    const auto [directory, system, multiarch] = select_library_variant(tables, switches, diagnostics);
    EXPECT_EQ(format("%s %s %s", directory.value_or("-"), system.value_or("-"), multiarch.value_or("-")), expected);
  }
  // The bx entry is missing from the list because the exclusion rules it out.
  EXPECT_EQ(captured_run([&] { print_multilib_info(tables, diagnostics); }).output, "b;@b@pic\n");
}

TEST(library_variants, refuse_malformed_tables) {
  // Each row fills in only the tables it needs and leaves the others at their defaults.
  const std::pair<variant_tables, std::string_view> faults[] = {
      {{.matches = "a;"}, "multilib spec 'a;' is invalid"},
      {{.exclusions = "a b"}, "multilib exclusions 'a b' is invalid"},
      {{.select = ". ;", .reuse = "dir;"}, "multilib select '. ;' 'dir;' is invalid"}};
  for (const auto &fault : faults) {
    diagnostic_context diagnostics("prog");
    EXPECT_EQ(captured_run([&] { select_library_variant(fault.first, {}, diagnostics); }).first_message(),
              format("prog: fatal error: %s", fault.second));
  }
}

} // namespace
} // namespace pelk
