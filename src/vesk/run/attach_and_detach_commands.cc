// Stopping the program and ending the debugger's hold on it: "interrupt", "kill", "attach", "detach" and
// "disconnect", and taking over a program that the target found already running.

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/command.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/languages/language.h"
#include "vesk/readers/jit/jit.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/run/continuations.h"
#include "vesk/run/execution_commands_internal.h"
#include "vesk/run/inferior.h"
#include "vesk/run/inferior_events.h"
#include "vesk/run/infrun_engine.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/queries.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/value.h"
#include "vesk/values/value_history.h"

#include <cstring>

namespace vesk {

// The stop request goes to every thread or to the current one alone. In non-stop mode the same
// threads are also marked as stopped on request, since attach_command_post_wait leaves a thread
// with stop_requested set out of those it resumes.
void interrupt_target_1(bool all_threads) {
  const ptid_t ptid = all_threads ? minus_one_ptid : inferior_ptid();
  current_target().stop(ptid);
  if (non_stop()) set_stop_requested(ptid, true);
}

void interrupt_command(const char *args, int) {
  // This test comes first, so on a target without asynchronous execution the command does nothing,
  // and even a misplaced "-a" raises no error.
  if (!current_target().can_async_p()) return;
  dont_repeat();
  bool all_threads = false;
  if (args != nullptr && std::strncmp(args, "-a", 2) == 0) all_threads = true;
  if (!non_stop() && all_threads) error("-a is meaningless in all-stop mode.");
  interrupt_target_1(all_threads);
}

void kill_command(const char *, int) {
  if (inferior_ptid() == null_ptid) error("The program is not being run.");
  if (!query("Kill the program being debugged? ")) error("Not confirmed.");
  target_kill();
  // The thread list covers all inferiors, so it is reset only once none of them is live.
  if (!have_live_inferiors()) {
    init_thread_list();
    // Asked after the kill, so the frame printed comes from whatever the target still offers and
    // not from the process just ended.
    if (target_has_stack()) {
      printf_filtered("In %s,\n", std::string(current_target().longname()).c_str());
      print_stack_frame(get_selected_frame(nullptr), true, SRC_AND_LOC);
    }
  }
}

namespace {

// The second half of an attach, shared by attach_command and notice_new_inferior. It runs directly
// or, on an asynchronous target, as an inferior continuation. With async_exec it tries to let the
// program run on and returns without normal_stop; otherwise it ends in a reported stop.
void attach_command_post_wait(int from_tty, bool async_exec) {
  inferior *inf = current_inferior();
  // The callers set a quiet mode before they wait; it is cleared here so that later stops are
  // handled in the ordinary way.
  inf->stop_soon = NO_STOP_QUIETLY;
  // An executable that is already set is kept and only reread. The target is asked for the
  // process's file only when there is none, and if the source path search fails, its name is used
  // as given.
  if (get_exec_file_name() != nullptr) {
    if (program_loader().reopen_exec_file) program_loader().reopen_exec_file();
    reread_symbols();
  } else if (std::optional<std::string> exec_file = current_target().pid_to_exec_file(inferior_ptid().pid)) {
    std::string full_path = source_full_path_of(*exec_file).value_or(*exec_file);
    if (program_loader().exec_file_attach) program_loader().exec_file_attach(full_path, from_tty);
    if (program_loader().symbol_file_add_main) program_loader().symbol_file_add_main(full_path, from_tty);
  }
  current_target().post_attach(inferior_ptid().pid);
  post_create_inferior(&current_target(), from_tty);
  current_target().terminal_inferior();

  if (async_exec) {
    if (non_stop()) {
      scoped_restore_current_thread restore;
      // The identifiers are copied first, so the loop that resumes threads does not depend on
      // thread_list() staying unchanged. A thread that stopped with a signal is not resumed.
      std::vector<ptid_t> resumable;
      for (const auto &tp : thread_list())
        if (tp->ptid.pid == inf->pid && tp->state != THREAD_EXITED && !tp->executing && !tp->stop_requested &&
            tp->stop_signal == VESK_SIGNAL_0)
          resumable.push_back(tp->ptid);
      for (ptid_t each : resumable) {
        switch_to_thread(each);
        clear_proceed_status();
        proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 0);
      }
    } else if (inferior_thread().stop_signal == VESK_SIGNAL_0) {
      clear_proceed_status();
      proceed(~CORE_ADDR(0), VESK_SIGNAL_DEFAULT, 0);
    }
    return;
  }
  // attach_command may have disabled input and disarmed its guard before this runs, so input is
  // given back here.
  if (current_target().can_async_p()) async_enable_stdin();
  if (non_stop()) current_target().stop(ptid_t{inf->pid, 0, 0});
  normal_stop();
}

} // namespace

void attach_command(const char *args, int from_tty) {
  dont_repeat();
  // A target that cannot attach is told before the program being debugged is killed for the attach.
  if (!current_target().provides_attach() && find_default_run_target(nullptr) == nullptr)
    (void)find_default_run_target("attach");
  veskarch *arch = get_current_arch();
  // With an architecture whose library list is global, the running program is neither asked about
  // nor killed.
  if ((arch == nullptr || !veskarch_has_global_solist(arch)) && target_has_execution_current()) {
    if (!query("A program is being debugged already.  Kill it? ")) error("Not killed.");
    target_kill();
  }
  target_pre_inferior(from_tty);
  if (non_stop() && !current_target().supports_non_stop()) error("Cannot attach to this target in non-stop mode");

  std::string text = args ? args : "";
  const bool async_exec = strip_bg_char(text);
  if (async_exec && !current_target().can_async_p()) error("Asynchronous execution not supported on this target.");
  // The destructor acts only when an exception is leaving the scope: with a count of 0 at
  // construction, an error() thrown by attach makes it 1, and input is enabled again. A normal
  // return leaves input as it is.
  struct enable_stdin_on_error {
    bool armed;
    int exceptions = std::uncaught_exceptions();
    ~enable_stdin_on_error() {
      if (armed && std::uncaught_exceptions() > exceptions) async_enable_stdin();
    }
  } guard{!async_exec && current_target().can_async_p()};
  if (guard.armed) async_disable_stdin();

  current_target().attach(text.empty() ? nullptr : text.c_str(), from_tty);
  current_target().terminal_init();
  init_wait_for_inferior();
  clear_proceed_status();

  if (non_stop()) {
    if (async_exec)
      current_target().stop(inferior_ptid());
    else
      current_target().stop(ptid_t{inferior_ptid().pid, 0, 0});
  }

  if (!current_target().attach_no_wait()) {
    current_inferior()->stop_soon = STOP_QUIETLY_NO_SIGSTOP;
    if (current_target().can_async_p()) {
      // Both flags are captured by value because the command has returned by the time the
      // continuation runs. If it is passed an error, the second half is skipped.
      add_inferior_continuation([from_tty, async_exec](bool error) {
        if (!error) attach_command_post_wait(from_tty, async_exec);
      });
      // From here the continuation is responsible for input, so the guard must not act.
      guard.armed = false;
      return;
    }
    wait_for_inferior();
  }
  guard.armed = false;
  attach_command_post_wait(from_tty, async_exec);
}

void notice_new_inferior(ptid_t ptid, bool leave_running, int from_tty) {
  // The caller's thread is put back on every exit, including the early return below, but only if
  // one was selected on entry.
  std::optional<scoped_restore_current_thread> restore;
  if (inferior_ptid() != null_ptid) restore.emplace();
  switch_to_thread(ptid);
  if (is_executing(inferior_ptid())) {
    current_target().stop(inferior_ptid());
    current_inferior()->stop_soon = STOP_QUIETLY_REMOTE;
    if (current_target().can_async_p()) {
      // On this path the mode decides, not leave_running: in non-stop mode the threads stopped
      // here are resumed, in all-stop mode the stop is reported.
      const bool async_exec = non_stop();
      add_inferior_continuation([from_tty, async_exec](bool error) {
        if (!error) attach_command_post_wait(from_tty, async_exec);
      });
      return;
    }
    wait_for_inferior();
  }
  attach_command_post_wait(from_tty, leave_running);
}

void detach_command(const char *args, int from_tty) {
  dont_repeat();
  if (inferior_ptid() == null_ptid) error("The program is not being run.");
  query_if_trace_running(from_tty);
  // Tracing is ended before the detach, while the target is still connected to the program.
  disconnect_tracing();
  current_target().detach(args, from_tty);
  veskarch *arch = get_current_arch();
  // A global library list also serves other inferiors, so detaching from one must not clear it.
  if (arch == nullptr || !veskarch_has_global_solist(arch)) no_shared_libraries(nullptr, from_tty);
  if (!have_inferiors()) init_thread_list();
}

// Unlike detach_command, this needs no running program, and it clears the shared libraries and the
// thread list unconditionally.
void disconnect_command(const char *args, int from_tty) {
  dont_repeat();
  query_if_trace_running(from_tty);
  disconnect_tracing();
  current_target().disconnect(args, from_tty);
  no_shared_libraries(nullptr, from_tty);
  init_thread_list();
}

} // namespace vesk
