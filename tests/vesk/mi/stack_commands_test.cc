// The stack listings of the machine interface hand the work to the frame filters once a front end turned them on:
// each listing asks with its own flags, print values and bounds, a listing can refuse them, and when no filter is
// registered the listing is the debugger's own.
#include "../breakpoints/stopped_process_fixture.h"
#include "libquarn/format.h"
#include "vesk/mi/command_groups.h"
#include "vesk/mi/command_table.h"
#include "vesk/mi/output.h"
#include "vesk/support/extension.h"
#include "vesk/support/scoped_restore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

/// Frame filters that note how they were asked and answer as told.
class noted_filters final : public extension_language {
public:
  frame_filter_status apply_frame_filter(frame_info *, int flags, int args_type, ui_out &out, int frame_low,
                                         int frame_high) override {
    asked.push_back(::format("flags=%d values=%d low=%d high=%d", flags, args_type, frame_low, frame_high));
    if (answer != PY_BT_NO_FILTERS) out.field_string("", "filtered");
    return answer;
  }
  std::vector<std::string> asked;
  frame_filter_status answer = PY_BT_OK;
};

class mi_stack_listings : public testing::stopped_frame_test {
protected:
  mi_stack_listings() : stopped_frame_test(0x10) {
    [[maybe_unused]] static const bool registered = [] {
      if (mi_lookup("stack-list-frames") == nullptr) _initialize_mi_cmd_stack();
      return true;
    }();
    set_extension(filters_);
    hooks.address_width = 32;
    current_uiout() = &out_;
  }
  ~mi_stack_listings() override { set_extension(saved_extension_); }

  /// The results of one command, or its error message.
  std::string run(std::string_view name, mi_arguments argv) {
    const mi_cmd *row = mi_lookup(name);
    EXPECT_NE(row, nullptr) << name;
    std::string text;
    if (auto caught = catch_exception(RETURN_MASK_ALL, [&] { row->argv_func(name, argv); }))
      text = caught->message;
    else
      text = out_.contents();
    out_.rewind();
    return text;
  }

  noted_filters filters_;
  extension_language &saved_extension_ = extension();
  mi_ui_out out_{2};
  scoped_restore<ui_out *> restore_uiout_{current_uiout()};
  // A front end turns the filters on for the rest of the session: each test begins with them off.
  scoped_restore<bool> restore_filters_{frame_filters(), false};
};

TEST_F(mi_stack_listings, FrameFiltersAreAskedOnlyOnceTurnedOnAndNotRefused) {
  struct {
    const char *name;
    mi_arguments argv;
    const char *asked;
  } cases[] = {
      {"stack-list-frames", {}, "flags=3 values=0 low=0 high=-1"},
      {"stack-list-frames", {"0", "4"}, "flags=3 values=0 low=0 high=4"},
      {"stack-list-frames", {"--no-frame-filters"}, nullptr},
      {"stack-list-arguments", {"2", "0", "0"}, "flags=5 values=2 low=0 high=0"},
      {"stack-list-arguments", {"--no-frame-filters", "1"}, nullptr},
      {"stack-list-locals", {"--all-values"}, "flags=9 values=1 low=0 high=0"},
      {"stack-list-variables", {"0"}, "flags=13 values=0 low=0 high=0"},
      {"stack-list-variables", {"--no-frame-filters", "--skip-unavailable", "1"}, nullptr},
  };
  // Off at first: the listing is the debugger's own.
  EXPECT_EQ(run("stack-list-frames", {}).find("filtered"), std::string::npos);
  EXPECT_TRUE(filters_.asked.empty());
  EXPECT_EQ(run("enable-frame-filters", {"now"}), "-enable-frame-filters: no arguments allowed");
  EXPECT_EQ(run("enable-frame-filters", {}), "");
  for (const auto &c : cases) {
    filters_.asked.clear();
    const std::string results = run(c.name, c.argv);
    if (c.asked == nullptr) {
      EXPECT_TRUE(filters_.asked.empty()) << c.name;
      EXPECT_EQ(results.find("filtered"), std::string::npos) << c.name;
    } else {
      EXPECT_EQ(filters_.asked, std::vector<std::string>{c.asked}) << c.name;
      EXPECT_NE(results.find("filtered"), std::string::npos) << c.name;
    }
  }
}

TEST_F(mi_stack_listings, WithoutFiltersTheListingIsTheDebuggersOwn) {
  (void)run("enable-frame-filters", {});
  filters_.answer = extension_language::PY_BT_NO_FILTERS;
  const std::string frames = run("stack-list-frames", {});
  EXPECT_EQ(filters_.asked.size(), 1u);
  EXPECT_EQ(frames, ",stack=[frame={level=\"0\",addr=\"0x40000000\",func=\"??\"}]");
  EXPECT_EQ(run("stack-list-arguments", {"1"}), ",stack-args=[frame={level=\"0\",args=[]}]");
}

} // namespace
} // namespace vesk
