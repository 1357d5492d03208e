// The other half of asynchronous execution: when the target reports an event, it is fetched and handled, and when the
// command that resumed the target completes, its continuations, the breakpoint commands and the language check run
// and command input comes back.
#pragma once

#include <functional>

namespace vesk {

enum inferior_event_type : int {
  /// The target has an event to fetch.
  INF_REG_EVENT = 0,
  INF_TIMER = 1,
  /// The execution command finished.
  INF_EXEC_COMPLETE = 2,
  /// An intermediate step of a multi-step command finished.
  INF_EXEC_CONTINUE = 3,
};

/// What run control and the breakpoints give the handler; each is empty until its floor installs it.
struct inferior_event_hooks {
  /// Fetches and handles one target event.
  std::function<void()> fetch_inferior_event;
  /// The pending commands of the breakpoints the program stopped at: dropping them, and running them.
  std::function<void()> clear_breakpoint_actions, do_breakpoint_actions;
  bool non_stop = false;
};
inferior_event_hooks &inferior_events();

/// The handler of target events that the target layer calls.
void inferior_event_handler(inferior_event_type event_type);

} // namespace vesk
