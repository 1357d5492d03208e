// The orderly quit: the confirmation when programs are live, and the end of the process.
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/evaluation.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/startup.h"
#include "vesk/console/terminal.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/queries.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"
#include "vesk/values/command_evaluation.h"

#include <csignal>
#include <functional>
#include <utility>

namespace vesk {
namespace {

std::function<void()> &leaving_windows() {
  static std::function<void()> leave;
  return leave;
}

/// What went wrong on the way out. A wait that the termination request ended is what the request asked for, not a
/// failure to tell of.
void report(const vesk_exception &caught) {
  if (caught.reason == RETURN_QUIT && termination_requested()) return;
  exception_print(*vesk_stderr(), caught);
}

} // namespace

void set_leaving_windows_before_quit(std::function<void()> leave) { leaving_windows() = std::move(leave); }

bool quit_confirm() {
  bool live = false;
  for (const auto &inf : inferior_list()) live = live || inf->pid != 0;
  if (!live) return true;
  string_file question;
  question.puts("A debugging session is active.\n\n");
  for (const auto &inf : inferior_list())
    if (inf->pid != 0) {
      const std::string process = current_target().pid_to_str(ptid_t{inf->pid, 0, 0});
      question.puts(inf->attach_flag ? ::format("\tInferior %d [%s] will be detached.\n", inf->num, process)
                                     : ::format("\tInferior %d [%s] will be killed.\n", inf->num, process));
    }
  question.puts("\nQuit anyway? ");
  return query("%s", question.string()) != 0;
}

namespace {

void end_session(int from_tty);

} // namespace

int quit_session(const char *args, int from_tty) {
  int exit_code = 0;
  if (args != nullptr)
    exit_code = int(evaluator().parse_and_eval_long(args));
  else if (startup().return_child_result)
    exit_code = run_state().return_child_result_value;
  end_session(from_tty);
  return exit_code;
}

void quit_force(const char *args, int from_tty) { xexit(quit_session(args, from_tty)); }

namespace {

/// Ends the session as a quit does, short of ending the process: the programs are killed or detached, the targets
/// closed and the history saved.
void end_session(int from_tty) {
  // What the end prints, a detach's message and the program's last output with it, comes after the session on the
  // terminal's own screen, not on the windows' screen that is erased when they close.
  if (const std::function<void()> leave = std::exchange(leaving_windows(), nullptr))
    if (auto caught = catch_exception(RETURN_MASK_ALL, leave)) report(*caught);
  // Each step in its own catcher, so that one failure does not keep the others from running.
  if (auto caught = catch_exception(RETURN_MASK_ALL, [] { disconnect_tracing(); })) report(*caught);
  if (auto caught = catch_exception(RETURN_MASK_ALL, [&] {
        for (const auto &inf : inferior_list()) {
          if (inf->pid == 0) continue;
          // The target detaches or kills the current process: each in turn is made current.
          if (thread_info *thread = any_thread_of_process(inf->pid)) switch_to_thread(thread->ptid);
          if (!current_target().has_execution(ptid_t{inf->pid, 0, 0})) continue;
          // The argument of `quit` is the exit status, which no target takes for a detach.
          if (inf->attach_flag)
            current_target().detach(nullptr, from_tty);
          else
            current_target().kill();
        }
      }))
    report(*caught);
  // Every layer above the dummy one at the bottom.
  if (auto caught = catch_exception(RETURN_MASK_ALL, [] { pop_all_targets(); })) report(*caught);
  if (auto caught = catch_exception(RETURN_MASK_ALL, [] { write_history_if_wanted(); })) report(*caught);
  if (auto caught = catch_exception(RETURN_MASK_ALL, [] { do_final_cleanups(); })) report(*caught);
  if (ui_file *out = vesk_stdout()) out->flush();
  if (ui_file *err = vesk_stderr()) err->flush();
}

} // namespace

void quit_force_with_status(int exit_code, int from_tty) {
  end_session(from_tty);
  xexit(exit_code);
}

void quit_force_by_signal(int signal_number, int from_tty) {
  end_session(from_tty);
  // The process ends as the signal ends one that does not catch it, and its parent learns of that signal.
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
  xexit(128 + signal_number);
}

} // namespace vesk
