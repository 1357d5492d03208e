#include "vesk/run/inferior_events.h"

#include "vesk/commands/interpreter.h"
#include "vesk/commands/top_level.h"
#include "vesk/run/continuations.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"

namespace vesk {

inferior_event_hooks &inferior_events() {
  static inferior_event_hooks hooks;
  return hooks;
}

namespace {

void clear_breakpoint_actions() {
  if (inferior_events().clear_breakpoint_actions) inferior_events().clear_breakpoint_actions();
}

thread_info *selected_thread() {
  if (inferior_ptid() == null_ptid) return nullptr;
  return find_thread_ptid(inferior_ptid());
}

/// The intermediate continuations, then the others: of the selected thread alone in non-stop mode, else of all.
void run_continuations(bool intermediate_only) {
  thread_info *thread = inferior_events().non_stop ? selected_thread() : nullptr;
  if (thread != nullptr) {
    do_all_intermediate_continuations_thread(*thread, false);
    if (!intermediate_only) do_all_continuations_thread(*thread, false);
  } else {
    do_all_intermediate_continuations(false);
    if (!intermediate_only) do_all_continuations(false);
  }
}

} // namespace

void inferior_event_handler(inferior_event_type event_type) {
  // The pending breakpoint commands go if anything below fails.
  struct clear_on_failure {
    int exceptions = std::uncaught_exceptions();
    ~clear_on_failure() {
      if (std::uncaught_exceptions() > exceptions) clear_breakpoint_actions();
    }
  } guard;

  switch (event_type) {
  case INF_REG_EVENT: {
    const int fetched = catch_errors(
        [] {
          if (inferior_events().fetch_inferior_event) inferior_events().fetch_inferior_event();
          return 1;
        },
        "", RETURN_MASK_ALL);
    if (fetched == 0) {
      // The command that resumed the target is cancelled: its continuations learn of it and release what they hold.
      clear_breakpoint_actions();
      do_all_intermediate_continuations(true);
      do_all_continuations(true);
      async_enable_stdin();
      // The prompt is due only where a stop would show one: not while a script's or the batch's commands run.
      if (top_level().interpreter_async) display_top_level_prompt();
    }
    break;
  }
  case INF_EXEC_COMPLETE:
    if (!inferior_events().non_stop && current_target().has_execution(inferior_ptid())) current_target().async(false);
    if (inferior_ptid() != null_ptid) do_all_inferior_continuations(false);
    run_continuations(false);
    if (top_level().interpreter_async) {
      check_frame_language_change();
      if (auto caught = catch_exception(RETURN_MASK_ALL, [] {
            if (inferior_events().do_breakpoint_actions) inferior_events().do_breakpoint_actions();
          }))
        exception_print(*vesk_stderr(), *caught);
    }
    break;
  case INF_EXEC_CONTINUE: run_continuations(true); break;
  default: printf_unfiltered("Event type not recognized.\n"); break;
  }
}

} // namespace vesk
