/*
 * Checks the resource report that command_stats prints when it is destroyed, and the whole-word
 * search of match_substring. Each statistics test sets global switches, opens a scope around a
 * command_stats object and reads the captured output after the scope closes; the fixture's
 * destructor turns the switches off again.
 */
#include "vesk/commands/maintenance.h"

#include "../support/console_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace vesk {
namespace {

class command_statistics : public testing::console_test {
protected:
  ~command_statistics() override {
    set_per_command_time(0);
    set_per_command_space(0);
    maint_settings().per_command_symtab = false;
    // A test's counter may capture its locals by reference, so it must not stay installed for
    // later tests.
    symtab_counter() = {};
  }
};

TEST_F(command_statistics, NothingIsReportedWithEverySettingOff) {
  {
    command_stats stats(1);
  }
  EXPECT_EQ(out.string(), "");
}

TEST_F(command_statistics, EachSettingAddsItsLine) {
  record_heap_at_start();
  set_per_command_time(5);
  set_per_command_space(1);
  maint_settings().per_command_symtab = true;
  int symtabs = 3;
  symtab_counter() = [&] { return symtab_counts{symtabs, 1, 7}; };
  {
    command_stats stats(1);
    // The counter reads this variable at each call: 3 at construction and 5 at destruction give "5
    // (+2)", while the constant counts give "+0".
    symtabs = 5;
  }
  // Taking the text also empties the buffer, so the second report can be checked from its first
  // character.
  const std::string report = out.release();
  EXPECT_TRUE(report.starts_with("Command execution time: ")) << report;
  EXPECT_NE(report.find("Space used: "), std::string::npos) << report;
  EXPECT_NE(report.find(" for this command)\n"), std::string::npos) << report;
  EXPECT_NE(report.find("#symtabs: 5 (+2), #primary symtabs: 1 (+0), #blocks: 7 (+0)\n"), std::string::npos) << report;
  {
    // An argument of 0 selects the startup wording instead of the command wording.
    command_stats stats(0);
  }
  EXPECT_TRUE(out.string().starts_with("Startup time: ")) << out.string();
  EXPECT_NE(out.string().find(" during startup)\n"), std::string::npos) << out.string();
}

TEST(MaintenanceWords, AWordMatchesOnlyWhole) {
  EXPECT_TRUE(match_substring(".text CODE", ".text"));
  EXPECT_TRUE(match_substring(".text CODE", "CODE"));
  EXPECT_TRUE(match_substring("a\t.data", ".data"));
  EXPECT_FALSE(match_substring(".text", ".tex"));
  EXPECT_FALSE(match_substring(".textual .text2", ".text"));
  // The search goes on after the partial hit in ".textual" and finds the whole word later.
  EXPECT_TRUE(match_substring(".textual .text", ".text"));
}

} // namespace
} // namespace vesk
