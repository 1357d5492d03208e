// The breakpoints' command lists, run once the stop was reported, until one of them resumes the program.

#include "vesk/breakpoints/breakpoint.h"

#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"

#include "vesk/commands/command_line.h"
#include "vesk/commands/script.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/run/infrun.h"
#include "vesk/run/register_info.h"
#include "vesk/run/thread.h"
#include "vesk/support/observers.h"
#include "vesk/target/target.h"

namespace vesk {
namespace {

/// Runs the commands of one stop's chain; true when the program stopped again meanwhile and the new stop's commands
/// are due.
bool do_actions_of(bpstat chain) {
  breakpoint_globals &state = breakpoint_state();
  // A command list may source a script that comes back here.
  if (state.executing_breakpoint_commands) return false;
  state.executing_breakpoint_commands = true;
  struct restore_flag {
    ~restore_flag() { breakpoint_state().executing_breakpoint_commands = false; }
  } restore;
  // The commands of a list leave alone what an empty line repeats: the user's last command, which ran the program
  // to this stop, or the one that looked at it after the stop.
  const prevent_dont_repeat keep_repetition;
  state.breakpoint_proceeded = false;
  if (!chain) return false;

  for (bpstat_entry &entry : chain->entries) {
    // Taken: they run once.
    const counted_command_line commands = std::exchange(entry.commands, nullptr);
    if (commands) {
      const command_lines &lines = *commands;
      for (size_t i = command_line_is_silent(lines) ? 1 : 0; i < lines.size(); ++i) {
        execute_control_command(lines[i]);
        if (state.breakpoint_proceeded) break;
      }
    }
    // The program was resumed: an asynchronous target is running it now; a synchronous one has stopped again,
    // and that stop's commands come next.
    if (state.breakpoint_proceeded) return !target_is_async_p();
  }
  return false;
}

} // namespace

void bpstat_do_actions() {
  try {
    while (inferior_ptid() != null_ptid && target_has_execution_current() && !is_exited(inferior_ptid()) &&
           !is_running(inferior_ptid())) {
      // The chain stays alive while its commands run, even when a new stop replaces it.
      if (!do_actions_of(inferior_thread().control.stop_bpstat)) break;
    }
  } catch (...) {
    // What did not run must not run later.
    bpstat_clear_actions();
    throw;
  }
}

void bpstat_clear_actions() {
  if (inferior_ptid() == null_ptid) return;
  thread_info *thread = find_thread_ptid(inferior_ptid());
  if (!thread || !thread->control.stop_bpstat) return;
  for (bpstat_entry &entry : thread->control.stop_bpstat->entries) {
    entry.commands.reset();
    entry.old_val = value_ref_ptr();
  }
}

void breakpoint_about_to_proceed() {
  if (inferior_ptid() != null_ptid) {
    thread_info *thread = find_thread_ptid(inferior_ptid());
    // A call into the program resumes it without ending the commands that made the call.
    if (thread && thread->control.in_infcall) return;
  }
  breakpoint_state().breakpoint_proceeded = true;
}

} // namespace vesk
