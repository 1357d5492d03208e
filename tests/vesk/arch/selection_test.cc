// Choosing the current architecture with set architecture, and what show architecture then says.
#include "arch_fixture.h"

#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/support/observers.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Drives the real set and show commands and compares what they print on the captured console.
class architecture_selection : public testing::arch_test {
protected:
  /// Runs `set architecture WORD`, whose handler ends by showing the setting; what it printed.
  std::string set_architecture(const char *word) {
    const char *name = "architecture";
    cmd_list_element *set = lookup_cmd(name, tables().setlist, "set ", 0, true);
    do_set_command(word, 0, set);
    return out.release();
  }
  std::string show_architecture() {
    const char *name = "architecture";
    cmd_list_element *show = lookup_cmd(name, tables().showlist, "show ", 0, true);
    do_show_command(nullptr, 0, show);
    return out.release();
  }
};

// `plugin` is a known name, but the back end the fixture registers for it returns no architecture,
// so selection fails late. Both the explicit and the automatic setting must survive that. The test
// ends on `auto`, which leaves no explicit choice to later tests.
TEST_F(architecture_selection, ARejectedArchitectureLeavesTheSettingAsItWas) {
  EXPECT_EQ(set_architecture("sparc:v8plus"), "The target architecture is assumed to be sparc:v8plus\n");
  EXPECT_EQ(set_architecture("plugin"),
            "Architecture `plugin' not recognized.\nThe target architecture is assumed to be sparc:v8plus\n");
  EXPECT_EQ(show_architecture(), "The target architecture is assumed to be sparc:v8plus\n");
  EXPECT_EQ(set_architecture("auto"), "The target architecture is set automatically (currently sparc)\n");
  EXPECT_EQ(set_architecture("plugin"),
            "Architecture `plugin' not recognized.\nThe target architecture is set automatically (currently sparc)\n");
  EXPECT_EQ(show_architecture(), "The target architecture is set automatically (currently sparc)\n");
}

TEST_F(architecture_selection, SwitchingTellsTheObserversAndDropsTheRegisters) {
  veskarch *before = target_veskarch();
  veskarch_info request;
  request.arch_info = orx_lookup_arch(orx_arch_sparc, orx_mach_sparc_sparclet);
  veskarch *sparclet = veskarch_find_by_info(request);
  // Stops here on null, before the pointer could be made current.
  ASSERT_NE(sparclet, nullptr);
  EXPECT_NE(sparclet, before);
  std::vector<veskarch *> told;
  // The callback holds a reference to the local `told`, so it must be detached before the test
  // returns.
  const auto token = observers().architecture_changed.attach([&](veskarch *arch) { told.push_back(arch); });
  regcache &kept = get_thread_arch_regcache(before, {1, 1, 0});
  const uint8_t one[4] = {0, 0, 0, 1};
  // Supplying a value by hand makes register 1 valid without a target to fetch from.
  regcache_raw_supply(kept, 1, one);
  set_target_veskarch(sparclet);
  EXPECT_EQ(told, std::vector<veskarch *>{sparclet});
  EXPECT_EQ(target_veskarch(), sparclet);
  // The lookup uses the earlier architecture on purpose: its caches must be gone too, not just
  // unused.
  EXPECT_EQ(regcache_register_status(get_thread_arch_regcache(before, {1, 1, 0}), 1), REG_UNKNOWN);
  EXPECT_TRUE(observers().architecture_changed.detach(token));
  // The current architecture belongs to the whole program and is chosen just once at start-up, so
  // the switch has to be undone for the tests that follow.
  set_target_veskarch(before);
  registers_changed();
}

} // namespace
} // namespace vesk
