#include "vesk/support/console_fixture.h"

#include "vesk/breakpoints/breakpoint.h"
#include "vesk/breakpoints/breakpoint_commands.h"
#include "vesk/breakpoints/breakpoint_creation.h"
#include "vesk/breakpoints/breakpoint_listing.h"
#include "vesk/commands/command_line.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/symbols/program_space.h"

namespace vesk {
namespace {

/// Breakpoints put straight into the chain, without a program: each at an address of the current program space.
class BreakpointCommands : public testing::console_test {
protected:
  BreakpointCommands() {
    if (current_program_space() == nullptr) initialize_progspace();
  }
  ~BreakpointCommands() override {
    all_breakpoints().clear();
    breakpoint_state().moribund_locations.clear();
  }

  breakpoint &add(int number, CORE_ADDR address, enable_state enable = bp_enabled, int thread = -1) {
    auto b = std::make_unique<bkpt_breakpoint>();
    b->type = bp_breakpoint;
    b->number = number;
    b->enable = enable;
    b->disposition = disp_donttouch;
    b->thread = thread;
    auto location = b->allocate_location();
    location->address = address;
    location->pspace = current_program_space();
    b->loc.push_back(location);
    all_breakpoints().push_back(std::move(b));
    return *all_breakpoints().back();
  }

  std::string failure(const std::function<void()> &body) {
    const auto caught = catch_exception(RETURN_MASK_ALL, body);
    return caught ? caught->message : std::string();
  }
};

TEST_F(BreakpointCommands, TheNoteNamesTheOtherUserBreakpointsAtTheAddress) {
  const struct {
    std::vector<int> numbers;
    int thread;
    const char *note;
  } cases[] = {
      {{}, -1, ""},
      {{4}, -1, "Note: breakpoint 4 also set at pc 0x1000.\n"},
      {{1, 2}, -1, "Note: breakpoints 1 and 2 also set at pc 0x1000.\n"},
      {{1, 2, 3}, -1, "Note: breakpoints 1, 2 and 3 also set at pc 0x1000.\n"},
      // A breakpoint for every thread is marked so when the new one is for one thread.
      {{7}, 2, "Note: breakpoint 7 (all threads) also set at pc 0x1000.\n"},
  };
  for (const auto &c : cases) {
    all_breakpoints().clear();
    out.rewind();
    for (int n : c.numbers) add(n, 0x1000);
    add(-1, 0x1000);
    add(9, 0x2000);
    describe_other_breakpoints(nullptr, current_program_space(), 0x1000, nullptr, c.thread);
    EXPECT_EQ(out.string(), c.note);
  }
}

TEST_F(BreakpointCommands, TheNoteTellsThreadsAndStatesOfEachBreakpoint) {
  add(1, 0x1000, bp_disabled);
  add(2, 0x1000, bp_enabled, 3);
  add(3, 0x1000, bp_permanent);
  add(4, 0x1000, bp_call_disabled);
  describe_other_breakpoints(nullptr, current_program_space(), 0x1000, nullptr, -1);
  EXPECT_EQ(out.string(), "Note: breakpoints 1 (disabled), 2 (thread 3), 3 (permanent) and 4 (disabled) also set at "
                          "pc 0x1000.\n");
}

TEST_F(BreakpointCommands, AnIgnoreCountSaysHowManyCrossingsAreIgnored) {
  add(5, 0x1000);
  const struct {
    int count;
    int stored;
    const char *said;
  } cases[] = {
      {0, 0, "Will stop next time breakpoint 5 is reached."},
      {-5, 0, "Will stop next time breakpoint 5 is reached."},
      {1, 1, "Will ignore next crossing of breakpoint 5."},
      {3, 3, "Will ignore next 3 crossings of breakpoint 5."},
  };
  for (const auto &c : cases) {
    out.rewind();
    set_ignore_count(5, c.count, 1);
    EXPECT_EQ(all_breakpoints().back()->ignore_count, c.stored);
    EXPECT_EQ(out.string(), c.said);
  }
  out.rewind();
  set_ignore_count(5, 2, 0);
  EXPECT_EQ(out.string(), "");
  EXPECT_EQ(failure([] { set_ignore_count(6, 1, 1); }), "No breakpoint number 6.");
}

TEST_F(BreakpointCommands, NumberListsRunOnEachBreakpointAndWarnOfTheRest) {
  add(1, 0x1000);
  add(2, 0x1004);
  add(4, 0x1008);
  std::vector<int> seen;
  map_breakpoint_numbers("1-3 0 4", [&](breakpoint &b) { seen.push_back(b.number); });
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(out.string(), "No breakpoint number 3.\n");
  EXPECT_NE(err.string().find("bad breakpoint number at or near '0 4'"), std::string::npos) << err.string();
  EXPECT_EQ(failure([] { map_breakpoint_numbers("", [](breakpoint &) {}); }),
            "Argument required (one or more breakpoint numbers).");
  // A range of millions of numbers that name nothing stops at an interrupt.
  out.rewind();
  set_quit_flag();
  const auto caught =
      catch_exception(RETURN_MASK_ALL, [] { map_breakpoint_numbers("1-2000000000", [](breakpoint &) {}); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->reason, RETURN_QUIT);
  EXPECT_EQ(out.string(), "");
}

command_line simple(const char *text) { return command_line{.line = text}; }

TEST_F(BreakpointCommands, OnlyTracepointsTakeTracepointActions) {
  add(1, 0x1000);
  const breakpoint &b = *all_breakpoints().back();
  command_line stepping{.control_type = while_stepping_control, .line = "while-stepping 3", .body_list = {{}}};
  command_line nested{.control_type = if_control, .line = "1", .body_list = {{simple("collect $regs")}}};
  const struct {
    command_lines lines;
    const char *refusal;
  } cases[] = {
      {{simple("print 1"), simple("continue")}, ""},
      {{stepping}, "The 'while-stepping' command can only be used for tracepoints"},
      {{simple("collect x")}, "The 'collect' command can only be used for tracepoints"},
      {{simple("teval x")}, "The 'teval' command can only be used for tracepoints"},
      {{nested}, "The 'collect' command can only be used for tracepoints"},
  };
  for (const auto &c : cases) EXPECT_EQ(failure([&] { validate_commands_for_breakpoint(b, c.lines); }), c.refusal);

  breakpoint trace;
  trace.type = bp_fast_tracepoint;
  EXPECT_EQ(failure([&] { validate_commands_for_breakpoint(trace, {stepping}); }),
            "The 'while-stepping' command cannot be used for fast tracepoint");
  trace.type = bp_tracepoint;
  EXPECT_EQ(failure([&] { validate_commands_for_breakpoint(trace, {stepping, stepping}); }),
            "The 'while-stepping' command can be used only once");
  command_line twice = stepping;
  twice.body_list.front().push_back(stepping);
  EXPECT_EQ(failure([&] { validate_commands_for_breakpoint(trace, {twice}); }),
            "The 'while-stepping' command cannot be nested");
  EXPECT_EQ(failure([&] { validate_commands_for_breakpoint(trace, {stepping, simple("collect x")}); }), "");
}

TEST_F(BreakpointCommands, SilentIsTheFirstLineOnly) {
  EXPECT_TRUE(command_line_is_silent({simple("silent"), simple("print 1")}));
  EXPECT_FALSE(command_line_is_silent({simple("print 1"), simple("silent")}));
  EXPECT_FALSE(command_line_is_silent({}));
  EXPECT_FALSE(command_line_is_silent({simple("Q")}));
}

TEST_F(BreakpointCommands, MoribundLocationsRetireWhenTheirEventsRunOut) {
  auto &moribund = breakpoint_state().moribund_locations;
  for (int events : {1, 3, 2}) {
    auto location = std::make_shared<bp_location>();
    location->events_till_retirement = events;
    location->address = CORE_ADDR(events);
    moribund.push_back(location);
  }
  breakpoint_retire_moribund();
  // The first retired; the last entry took its place.
  ASSERT_EQ(moribund.size(), 2u);
  EXPECT_EQ(moribund[0]->address, 2u);
  EXPECT_EQ(moribund[1]->address, 3u);
  breakpoint_retire_moribund();
  ASSERT_EQ(moribund.size(), 1u);
  EXPECT_EQ(moribund[0]->address, 3u);
  breakpoint_retire_moribund();
  EXPECT_TRUE(moribund.empty());
}

TEST_F(BreakpointCommands, ARestrictedBreakpointRecreatesItsThread) {
  breakpoint &b = add(1, 0x1000, bp_enabled, 2);
  string_file file;
  b.addr_string = "add";
  b.print_recreate(file);
  b.disposition = disp_del;
  b.thread = -1;
  b.print_recreate(file);
  b.type = bp_hardware_breakpoint;
  b.print_recreate(file);
  b.disposition = disp_donttouch;
  b.print_recreate(file);
  EXPECT_EQ(file.string(), "break add thread 2\ntbreak add\nthbreak add\nhbreak add\n");
}

} // namespace
} // namespace vesk
