// Watchpoints, ranged breakpoints and dynamic printf on a stand-in process: what is planted, when a stop is the
// watchpoint's, what it reports, how the kind falls back when the target lacks resources, and the parts the board
// cannot reach (masked watchpoints, range registers, the agent's printf).
#include "vesk/breakpoints/breakpoint.h"

#include "../arch/arch_fixture.h"
#include "../support/process_target_double.h"
#include "vesk/arch/default_methods.h"
#include "vesk/breakpoints/breakpoint_listing.h"
#include "vesk/breakpoints/breakpoint_settings.h"
#include "vesk/commands/command.h"
#include "vesk/commands/command_line.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/frame_initialise.h"
#include "vesk/frames/frame_services.h"
#include "vesk/languages/c/c_language.h"
#include "vesk/languages/language.h"
#include "vesk/run/inferior.h"
#include "vesk/run/run_target_context.h"
#include "vesk/run/thread.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"
#include "vesk/values/command_evaluation.h"
#include "vesk/values/parse.h"
#include "vesk/values/value_services.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// The watch expressions in the tests spell the data address out as 0x40001000, so a change to this
// constant must be made in their text too.
constexpr CORE_ADDR code = 0x40000000, data = 0x40001000;
constexpr ptid_t thread_one{42, 1, 0};

// Tells the frame code that the selected thread is stopped, whatever the process double is doing,
// so that registers and frames may be read. The thread itself comes from inferior_ptid() and so
// follows switch_to_thread().
class stopped_thread final : public frame_stack_services {
public:
  selected_thread_state thread_state() const override { return selected_thread_state::stopped; }
  ptid_t selected_ptid() const override { return inferior_ptid(); }
  regcache *current_regcache() const override { return &get_thread_arch_regcache(target_veskarch(), inferior_ptid()); }
};

// Sets up a stopped process with one thread before each test and takes it down afterwards.
// Breakpoints, threads, targets, output and services are program-wide, so whatever the constructor
// installs the destructor has to undo, or the next test would start from what this one left.
class watching : public testing::arch_test {
protected:
  watching() {
    // The registrations initialise a function-local static, so they run once in the program,
    // however many tests construct the fixture.
    [[maybe_unused]] static const bool registered = [] {
      _initialize_language();
      _initialize_parse();
      _initialize_c_language();
      _initialize_breakpoint_locations();
      _initialize_ranged_breakpoints();
      _initialize_watchpoints();
      return true;
    }();
    set_language(language_c);
    install_command_evaluator();
    install_run_target_context();
    install_memory_breakpoints();
    saved_frame_services_ = &frame_services();
    install_frame_value_services();
    install_stack_services(&services_);
    // An inferior list that already exists is used as it stands. Only a list made here is emptied
    // again by the destructor.
    made_inferiors_ = inferior_list().empty();
    if (made_inferiors_) initialize_inferiors(*current_program_space());
    current_inferior()->pid = 42;
    init_thread_list();
    add_thread_silent(thread_one);
    switch_to_thread(thread_one);
    // The stack pointer is one of SPARC's thirty-two general registers, so it has to be set after
    // this loop or it would be zeroed with the rest.
    for (int r = 0; r < 32; ++r) process_.set_register(r, 0);
    process_.set_register(SPARC_SP_REGNUM, 0x40002000);
    process_.set_register(SPARC32_PC_REGNUM, uint32_t(code));
    process_.set_register(SPARC32_NPC_REGNUM, uint32_t(code + 4));
    for (CORE_ADDR at = code; at < code + 0x20; at += 4) process_.write_word(at, 0x01000000);
    process_.write_word(data, 0);
    process_.write_word(data + 4, 0);
    process_.watchpoints = true;
    // With 1 a hardware kind is granted. The fallback test shows the other answers: 0 is taken as
    // no support and -1 as too few resources.
    process_.hardware_answer = 1;
    push_target(process_);
    registers_changed();
    reinit_frame_cache();
    trap.kind = TARGET_WAITKIND_STOPPED;
    trap.sig = VESK_SIGNAL_TRAP;
    saved_uiout_ = std::exchange(current_uiout(), &report_);
    set_breakpoint_count(0);
  }
  ~watching() override {
    // Must no longer point at report_, a member that dies right after this body.
    current_uiout() = saved_uiout_;
    breakpoint_options() = breakpoint_settings{};
    for (const auto &thread : thread_list()) thread->control.stop_bpstat = nullptr;
    // The local keeps the breakpoints alive to the end of this body. The global list is thus empty
    // when the locations are worked out again, while the objects that the old locations belong to
    // still exist.
    auto doomed = std::move(all_breakpoints());
    all_breakpoints().clear();
    update_global_location_list(false);
    reinit_frame_cache();
    registers_changed();
    pop_all_targets();
    switch_to_thread(null_ptid);
    init_thread_list();
    current_inferior()->pid = 0;
    if (made_inferiors_) {
      current_inferior() = nullptr;
      init_inferior_list();
    }
    install_stack_services(nullptr);
    set_frame_services(*saved_frame_services_);
    install_target_context(nullptr);
    arch_hooks() = saved_hooks_;
  }

  /// The newest breakpoint, as the commands just made it.
  static breakpoint &newest() { return *all_breakpoints().back(); }
  // The cast is unchecked: the newest breakpoint has to be one that a watch command made.
  static watchpoint &newest_watchpoint() { return static_cast<watchpoint &>(newest()); }

  /// The program stopped: by a watchpoint at DATA_ADDRESS (when given), else by a plain trap.
  bpstat stop(std::optional<CORE_ADDR> data_address, bool by_watchpoint = true) {
    process_.stopped_by_watch = by_watchpoint;
    process_.watch_data_address = data_address;
    registers_changed();
    reinit_frame_cache();
    (void)watchpoints_triggered(trap);
    // Comes after watchpoints_triggered(), which sets the watchpoint_triggered marks from the
    // target's answer. The program counter given is the fixed address code, since a hardware
    // watchpoint is told by its data address.
    return bpstat_stop_status(current_program_space()->aspace, code, inferior_ptid(), trap);
  }
  std::string report(const bpstat &chain) {
    (void)bpstat_print(chain.get(), TARGET_WAITKIND_STOPPED);
    // Taking the text empties out, so a test has to release the command's own announcement first
    // or it would stand before the report.
    return out.release();
  }

  target_waitstatus trap;
  value_frame_services *saved_frame_services_ = nullptr;
  stopped_thread services_;
  testing::process_target_double process_;
  cli_ui_out report_{out};
  ui_out *saved_uiout_ = nullptr;
  bool made_inferiors_ = false;
  const arch_services saved_hooks_ = arch_hooks();
};

TEST_F(watching, AHardwareWatchpointStopsWhenTheWatchedWordChangesAndNotOtherwise) {
  watch_command_wrapper("*(int *) 0x40001000", 0, 0);
  EXPECT_EQ(out.release(), "Hardware watchpoint 1: *(int *) 0x40001000\n");
  watchpoint &w = newest_watchpoint();
  ASSERT_EQ(w.type, bp_hardware_watchpoint);
  ASSERT_EQ(w.loc.size(), 1u);
  EXPECT_EQ(w.loc[0]->loc_type, bp_loc_hardware_watchpoint);
  insert_breakpoints();
  // The request is address, length and kind: an int is four bytes, and a plain watch asks for
  // writes only.
  EXPECT_EQ(process_.watch_insertions,
            (std::vector<testing::process_target_double::watch_request>{{data, 4, hw_write}}));

  // A write of the same value, then a hit of another word, are not this watchpoint's.
  EXPECT_FALSE(bpstat_causes_stop(stop(data).get()));
  process_.write_word(data, 5);
  // The word now holds 5, but the hit is named at 0x40001004, past the four watched bytes, so no
  // change is reported. The old value stays 0, which the next stop relies on to report 0 and 5.
  EXPECT_FALSE(bpstat_causes_stop(stop(data + 4).get()));
  EXPECT_EQ(w.watchpoint_triggered, watch_triggered_no);

  bpstat chain = stop(data);
  ASSERT_TRUE(bpstat_causes_stop(chain.get()));
  EXPECT_EQ(bpstat_what(chain.get()).main_action, BPSTAT_WHAT_STOP_NOISY);
  EXPECT_EQ(report(chain), "Hardware watchpoint 1: *(int *) 0x40001000\n\nOld value = 0\nNew value = 5\n");
  EXPECT_EQ(w.hit_count, 1);

  // A stop that names no data address: every hardware watchpoint is looked at, and this one has not changed.
  EXPECT_FALSE(bpstat_causes_stop(stop(std::nullopt).get()));
  EXPECT_EQ(w.watchpoint_triggered, watch_triggered_unknown);

  string_file saved;
  w.print_recreate(saved);
  EXPECT_EQ(saved.release(), "watch *(int *) 0x40001000\n");
}

// A change of value can be found by comparing after each step, but a read leaves no trace in
// memory. So watch can become a software watchpoint, while rwatch and awatch have to fail when the
// hardware is refused.
TEST_F(watching, TheKindFallsBackToSoftwareOnlyWhereSoftwareCanDoIt) {
  const struct {
    int answer;
    const char *command;
    bptype kind;
    const char *refusal;
  } cases[] = {
      {0, "watch", bp_watchpoint, nullptr},
      {-1, "watch", bp_watchpoint, nullptr},
      {0, "rwatch", bp_none, "Target does not support this type of hardware watchpoint."},
      {-1, "awatch", bp_none, "There are not enough available hardware resources for this watchpoint."},
      {1, "rwatch", bp_read_watchpoint, nullptr},
  };
  for (const auto &c : cases) {
    process_.hardware_answer = c.answer;
    const auto made = [&] {
      const char *expression = "*(int *) 0x40001000";
      if (std::string_view(c.command) == "watch")
        watch_command_wrapper(expression, 0, 0);
      else if (std::string_view(c.command) == "rwatch")
        rwatch_command_wrapper(expression, 0, 0);
      else
        awatch_command_wrapper(expression, 0, 0);
    };
    const size_t before = all_breakpoints().size();
    const auto failure = catch_exception(RETURN_MASK_ERROR, made);
    if (c.refusal) {
      ASSERT_TRUE(failure) << c.command << " " << c.answer;
      EXPECT_EQ(failure->message, c.refusal);
      // Nothing is left of it.
      EXPECT_EQ(all_breakpoints().size(), before);
    } else {
      ASSERT_FALSE(failure) << failure->message;
      EXPECT_EQ(newest().type, c.kind) << c.command << " " << c.answer;
      if (c.kind == bp_watchpoint) EXPECT_TRUE(bpstat_should_step());
    }
    all_breakpoints().clear();
    update_global_location_list(false);
  }
  out.release();
}

TEST_F(watching, ASoftwareWatchpointComparesAtEveryStepAndExplainsOnlyTraps) {
  breakpoint_options().can_use_hw_watchpoints = 0;
  watch_command_wrapper("*(int *) 0x40001000", 0, 0);
  EXPECT_EQ(out.release(), "Watchpoint 1: *(int *) 0x40001000\n");
  watchpoint &w = newest_watchpoint();
  EXPECT_EQ(w.loc[0]->loc_type, bp_loc_other);
  // False says that the target did not see a watchpoint hit, as after a single step. The value is
  // compared all the same, and it is still 0.
  EXPECT_FALSE(bpstat_causes_stop(stop(std::nullopt, false).get()));
  process_.write_word(data, 9);
  bpstat chain = stop(std::nullopt, false);
  ASSERT_TRUE(bpstat_causes_stop(chain.get()));
  EXPECT_TRUE(bpstat_explains_signal(chain.get(), VESK_SIGNAL_TRAP));
  // A fault that arrives together with a change is still a fault: the watchpoint may account for
  // the trap of a step but not for this other signal.
  EXPECT_FALSE(bpstat_explains_signal(chain.get(), VESK_SIGNAL_SEGV));
  EXPECT_EQ(report(chain), "Watchpoint 1: *(int *) 0x40001000\n\nOld value = 0\nNew value = 9\n");
}

TEST_F(watching, AReadWatchpointPlantedAsAnAccessOneTakesAChangeForAWrite) {
  rwatch_command_wrapper("*(int *) 0x40001000", 0, 0);
  watchpoint &w = newest_watchpoint();
  out.release();
  bpstat chain = stop(data);
  ASSERT_TRUE(bpstat_causes_stop(chain.get()));
  EXPECT_EQ(report(chain), "Hardware read watchpoint 1: *(int *) 0x40001000\n\nValue = 0\n");

  // The target had only access watchpoints: what changed was written, not read.
  w.loc[0]->watchpoint_type = hw_access;
  // The change from 0 to 3 shows that the access was a write, which an access watchpoint traps as
  // well as a read, so the stop is not the read watchpoint's.
  process_.write_word(data, 3);
  EXPECT_FALSE(bpstat_causes_stop(stop(data).get()));
}

TEST_F(watching, AnAccessWatchpointShowsBothValuesOnlyWhenTheValueChanged) {
  awatch_command_wrapper("*(int *) 0x40001000", 0, 0);
  out.release();
  bpstat chain = stop(data);
  EXPECT_EQ(report(chain), "Hardware access (read/write) watchpoint 1: *(int *) 0x40001000\n\nValue = 0\n");
  process_.write_word(data, 4);
  chain = stop(data);
  EXPECT_EQ(report(chain),
            "Hardware access (read/write) watchpoint 1: *(int *) 0x40001000\n\nOld value = 0\nNew value = 4\n");
}

TEST_F(watching, AMaskedWatchpointWatchesTheRegionItsMaskLeavesFree) {
  EXPECT_EQ(
      catch_exception(RETURN_MASK_ERROR, [] { watch_command_wrapper("*(int *) 0x40001000 mask 0xff", 0, 0); })->message,
      "This target does not support masked watchpoints.");
  process_.masked_registers = -2;
  EXPECT_EQ(
      catch_exception(RETURN_MASK_ERROR, [] { watch_command_wrapper("*(int *) 0x40001000 mask 0xff", 0, 0); })->message,
      "Invalid mask or memory region.");
  EXPECT_TRUE(all_breakpoints().empty());

  process_.masked_registers = 1;
  // The mask fixes the upper 24 bits and leaves the low 8 free, so the region is 0x40001000 to
  // 0x400010ff.
  watch_command_wrapper("*(int *) 0x40001000 mask 0xffffff00", 0, 0);
  EXPECT_EQ(out.release(), "Masked hardware watchpoint 1: -location *(int *) 0x40001000\n");
  watchpoint &w = newest_watchpoint();
  // A mask makes it a location watchpoint: global, read again through the address it named.
  EXPECT_EQ(w.exp_string_reparse, "* (int *) 0x0000000040001000");
  EXPECT_EQ(w.exp_valid_block, nullptr);
  EXPECT_EQ(w.related_breakpoint, &w);
  w.re_set();
  ASSERT_EQ(w.loc.size(), 1u);
  EXPECT_EQ(w.loc[0]->address, data);
  // For a masked watchpoint the request's second field carries the mask, where a plain one carries
  // the length.
  insert_breakpoints();
  EXPECT_EQ(process_.watch_insertions,
            (std::vector<testing::process_target_double::watch_request>{{data, 0xffffff00, hw_write}}));
  // Any address the mask leaves free is the watchpoint's; it reports without values.
  EXPECT_FALSE(bpstat_causes_stop(stop(0x40002000).get()));
  // 0x40001040 under the mask is 0x40001000, the watched address, so this hit counts. 0x40002000
  // under it stays 0x40002000 and did not.
  bpstat chain = stop(data + 0x40);
  ASSERT_TRUE(bpstat_causes_stop(chain.get()));
  EXPECT_EQ(report(chain), "Masked hardware watchpoint 1: -location *(int *) 0x40001000\n\nCheck the underlying "
                           "instruction at PC for the memory\naddress and value which triggered this watchpoint.\n\n");
  string_file saved;
  w.print_recreate(saved);
  EXPECT_EQ(saved.release(), "watch -location *(int *) 0x40001000 mask 0x00000000ffffff00\n");
}

TEST_F(watching, UserWritesToWatchedMemoryAreNotReportedAsChanges) {
  watch_command_wrapper("*(int *) 0x40001000", 0, 0);
  out.release();
  const uint8_t bytes[] = {0, 0, 0, 7};
  write_memory_with_notification(data, bytes, 4);
  // The old value was read again at the write: the stop that follows sees no change.
  EXPECT_FALSE(newest_watchpoint().val_valid);
  // Had the write not dropped the kept value, the stop below would compare 7 with the 0 read when
  // the command was given and report the user's own change.
  insert_breakpoints();
  EXPECT_FALSE(bpstat_causes_stop(stop(data).get()));
}

TEST_F(watching, AnExpressionThatNoLongerParsesLeavesNothingToEvaluate) {
  watch_command_wrapper("*(int *) 0x40001000", 0, 0);
  out.release();
  watchpoint &w = newest_watchpoint();
  // As after the symbols it named were read again without it.
  w.exp_string = "no_such_variable";
  EXPECT_TRUE(catch_exception(RETURN_MASK_ERROR, [&] { w.re_set(); }));
  // The error leaves re_set() only after the old expression and its locations are gone, so no
  // later stop can evaluate something built on symbols that no longer exist.
  EXPECT_EQ(w.exp, nullptr);
  EXPECT_TRUE(w.loc.empty());
  insert_breakpoints();
  EXPECT_EQ(stop(data), nullptr);
}

TEST_F(watching, DeletingAWatchpointTakesItsScopeBreakpointAtTheNextStop) {
  watch_command_wrapper("*(int *) 0x40001000", 0, 0);
  out.release();
  watchpoint &w = newest_watchpoint();
  // Made by hand, as a watch on a fixed address has no scope to leave and gets no such partner.
  // The two are then linked into a ring of two, each naming the other.
  breakpoint *scope =
      create_internal_breakpoint(target_veskarch(), code + 8, bp_watchpoint_scope, momentary_breakpoint_ops);
  w.related_breakpoint = scope;
  scope->related_breakpoint = &w;
  // Ends the watchpoint, so w must not be used after this. Its partner is linked back to itself
  // and only marked, to go at the next stop.
  delete_breakpoint(&w);
  EXPECT_EQ(scope->related_breakpoint, scope);
  EXPECT_EQ(scope->disposition, disp_del_at_next_stop);
  // A null chain names no breakpoint that was hit, but the list is still swept for those marked to
  // go at the next stop.
  breakpoint_auto_delete(nullptr);
  EXPECT_TRUE(all_breakpoints().empty());
}

TEST_F(watching, ParameterPairsAndConditionsAreTakenFromTheEnd) {
  const struct {
    const char *argument;
    const char *refusal;
  } cases[] = {
      {"*(int *) 0x40001000 thread 1 thread 1", "You can specify only one thread."},
      {"*(int *) 0x40001000 thread 1x", "Invalid thread ID specification 1x."},
      {"*(int *) 0x40001000 thread 7", "Unknown thread 7."},
      {"*(int *) 0x40001000 mask 1 mask 2", "You can specify only one mask."},
      {"3 + 4", "Cannot watch constant value `3 + 4'."},
      {"(char) 3 ", "Cannot watch constant value `(char) 3'."},
      {"*(int *) 0x40001000 if", "Argument required (expression to compute)."},
  };
  for (const auto &c : cases) {
    const auto failure = catch_exception(RETURN_MASK_ERROR, [&] { watch_command_wrapper(c.argument, 0, 0); });
    ASSERT_TRUE(failure) << c.argument;
    EXPECT_EQ(failure->message, c.refusal) << c.argument;
  }
  EXPECT_TRUE(all_breakpoints().empty());

  // The thread pair stands after the condition and still is not part of it: pairs are cut from the
  // end of the text, and what is left is split at the word if.
  watch_command_wrapper("*(int *) 0x40001000 if *(int *) 0x40001004 == 2 thread 1", 0, 0);
  watchpoint &w = newest_watchpoint();
  EXPECT_EQ(w.exp_string, "*(int *) 0x40001000");
  EXPECT_EQ(w.cond_string, "*(int *) 0x40001004 == 2");
  EXPECT_EQ(w.thread, 1);
  out.release();
  // The condition is the watchpoint's own, not its locations'.
  process_.write_word(data, 1);
  EXPECT_FALSE(bpstat_causes_stop(stop(data).get()));
  process_.write_word(data + 4, 2);
  // With the condition now true, 2 differs from both 0 and 1, so the result does not hang on
  // whether the refused stop kept the newer value.
  process_.write_word(data, 2);
  EXPECT_TRUE(bpstat_causes_stop(stop(data).get()));
}

TEST_F(watching, ARangedBreakpointStopsAnywhereInItsRange) {
  const auto refusal = [](const std::string &argument) {
    const auto failure =
        catch_exception(RETURN_MASK_ERROR, [&] { execute_command(("break-range " + argument).c_str(), 0); });
    return failure ? failure->message : std::string("accepted");
  };
  EXPECT_EQ(refusal("*0x40000000, *0x4000000c"), "This target does not support hardware ranged breakpoints.");
  process_.ranged_registers = 1;
  process_.hardware_answer = -1;
  EXPECT_EQ(refusal("*0x40000000, *0x4000000c"), "Hardware breakpoints used exceeds limit.");
  process_.hardware_answer = 1;
  process_.hardware_breakpoints = true;
  EXPECT_EQ(refusal(""), "No address range specified.");
  EXPECT_EQ(refusal("*0x40000000"), "Too few arguments.");
  EXPECT_EQ(refusal("*0x4000000c, *0x40000000"), "Invalid address range, end precedes start.");
  // From 0x3fffffff to 0xfffffffe there are 0xc0000000 bytes, 3221225472, more than a signed
  // 32-bit length can hold.
  EXPECT_EQ(refusal("*0x3fffffff, *0xfffffffe"), "Address range too large.");
  EXPECT_TRUE(all_breakpoints().empty());

  EXPECT_EQ(refusal("*0x40000000, *0x4000000c"), "accepted");
  EXPECT_EQ(out.release(), "Hardware assisted ranged breakpoint 1 from 0x40000000 to 0x4000000c.\n");
  breakpoint &b = newest();
  ASSERT_EQ(b.loc.size(), 1u);
  // The end names the last address included: 0x4000000c - 0x40000000 + 1 is 13. That is why code +
  // 12 still stops below and code + 13 does not.
  EXPECT_EQ(b.loc[0]->length, 13);
  EXPECT_EQ(process_.hardware_insertions, std::vector<CORE_ADDR>{});
  insert_breakpoints();
  EXPECT_EQ(process_.hardware_insertions, std::vector<CORE_ADDR>{code});
  EXPECT_EQ(b.loc[0]->target_info.length, 13);

  const auto stops_at = [&](CORE_ADDR pc) {
    return bpstat_causes_stop(bpstat_stop_status(current_program_space()->aspace, pc, inferior_ptid(), trap).get());
  };
  EXPECT_TRUE(stops_at(code));
  EXPECT_TRUE(stops_at(code + 12));
  EXPECT_FALSE(stops_at(code + 13));
  EXPECT_FALSE(stops_at(code - 4));
  bpstat chain = bpstat_stop_status(current_program_space()->aspace, code + 8, inferior_ptid(), trap);
  EXPECT_EQ(report(chain), "\nRanged breakpoint 1, ");

  hooks.address_width = 32;
  bp_location *last = nullptr;
  print_one_breakpoint(b, &last, false);
  EXPECT_EQ(last, b.loc[0].get());
  const std::string listing = out.release();
  EXPECT_NE(listing.find("\taddress range: [0x40000000, 0x4000000c]\n"), std::string::npos) << listing;
  string_file saved;
  b.print_recreate(saved);
  EXPECT_EQ(saved.release(), "break-range *0x40000000, *0x4000000c\n");

  // One instruction is an ordinary hardware breakpoint.
  EXPECT_EQ(refusal("*0x40000010, *0x40000010"), "accepted");
  EXPECT_EQ(out.release(), "Hardware assisted breakpoint 2 at 0x40000010\n");
  EXPECT_EQ(newest().type, bp_hardware_breakpoint);
  // A start equal to its end makes no range, and the length stays 0 rather than 1.
  EXPECT_EQ(newest().loc[0]->length, 0);
}

TEST_F(watching, ADynamicPrintfsCommandFollowsTheStyle) {
  breakpoint_settings &settings = breakpoint_options();
  symtab_and_line sal;
  sal.pspace = current_program_space();
  sal.pc = code;
  sal.explicit_pc = true;
  breakpoint &b = *set_raw_breakpoint(target_veskarch(), sal, bp_dprintf, dprintf_breakpoint_ops);
  b.number = 1;
  // Kept as it would stand after the location in the command, comma included; the generated
  // commands must drop that comma.
  b.extra_string = ", \"x=%d\\n\", 4";
  // Rebuilds the commands of the dprintf breakpoint from the present settings and reads back the
  // first line. The changes of settings below reach the commands through this call.
  const auto command = [&] {
    update_dprintf_commands();
    return b.commands->front().line;
  };
  EXPECT_EQ(command(), "printf \"x=%d\\n\", 4");
  settings.dprintf_style = dprintf_style_call;
  EXPECT_EQ(command(), "call (void) printf (\"x=%d\\n\", 4)");
  settings.dprintf_channel = "stderr";
  settings.dprintf_function = "fprintf";
  EXPECT_EQ(command(), "call (void) fprintf (stderr,\"x=%d\\n\", 4)");
  settings.dprintf_function.clear();
  EXPECT_EQ(catch_exception(RETURN_MASK_ERROR, [] { update_dprintf_commands(); })->message,
            "No function supplied for dprintf call");
  // The board's stub runs no commands of its own: the agent style falls back to the debugger's printf.
  settings.dprintf_style = dprintf_style_agent;
  EXPECT_EQ(command(), "printf \"x=%d\\n\", 4");
  EXPECT_NE(err.release().find("warning: Target cannot run dprintf commands, falling back to VESK printf\n"),
            std::string::npos);
  b.extra_string = ",x=%d";
  EXPECT_EQ(catch_exception(RETURN_MASK_ERROR, [] { update_dprintf_commands(); })->message,
            "Bad format string, missing '\"'.");

  string_file saved;
  b.addr_string = "prog.c:7";
  b.print_recreate(saved);
  EXPECT_EQ(saved.release(), "dprintf prog.c:7,x=%d\n");
}

TEST_F(watching, ADynamicPrintfRunsItsCommandsOnceAndNeverStops) {
  std::vector<std::string> ran;
  // The command holds a reference to the local ran and the table outlives this test, so it is
  // removed at the end.
  add_com("zz-print", class_obscure, [&](const char *args, int) { ran.emplace_back(args ? args : ""); }, "Records.");
  symtab_and_line sal;
  sal.pspace = current_program_space();
  sal.pc = code;
  sal.explicit_pc = true;
  breakpoint &printing = *set_raw_breakpoint(target_veskarch(), sal, bp_dprintf, dprintf_breakpoint_ops);
  printing.number = 1;
  breakpoint_set_commands(printing, {command_line{simple_control, "zz-print here", {}}});
  breakpoint &stopping = *set_raw_breakpoint(target_veskarch(), sal, bp_breakpoint, bkpt_breakpoint_ops);
  stopping.number = 2;
  update_global_location_list(false);

  // Building the status runs the dprintf's commands itself, so "here" is recorded before any stop
  // has been acted on.
  bpstat chain = bpstat_stop_status(current_program_space()->aspace, code, inferior_ptid(), trap);
  EXPECT_EQ(ran, std::vector<std::string>{"here"});
  ASSERT_EQ(chain->entries.size(), 2u);
  EXPECT_FALSE(chain->entries[0].stop);
  // The entry gives up the commands it has run; otherwise bpstat_do_actions() below would run them
  // a second time.
  EXPECT_EQ(chain->entries[0].commands, nullptr);
  // The breakpoint beside it still stops, and the stop's commands do not print again.
  EXPECT_TRUE(bpstat_causes_stop(chain.get()));
  inferior_thread().control.stop_bpstat = chain;
  bpstat_do_actions();
  EXPECT_EQ(ran.size(), 1u);

  // Left alone at the address, the dprintf asks only to be stepped over, and its commands run
  // again for this second hit.
  stopping.enable = bp_disabled;
  chain = bpstat_stop_status(current_program_space()->aspace, code, inferior_ptid(), trap);
  EXPECT_EQ(bpstat_what(chain.get()).main_action, BPSTAT_WHAT_SINGLE);
  EXPECT_EQ(ran.size(), 2u);
  (void)tables().cmdlist.remove("zz-print");
}

} // namespace
} // namespace vesk
