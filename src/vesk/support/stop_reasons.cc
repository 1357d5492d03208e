/*
 * Turns a stop reason into its machine interface text by using the enumerator's value as an index
 * into a fixed array.
 */
#include "vesk/support/stop_reasons.h"

#include "vesk/support/errors.h"

namespace vesk {

const char *async_reason_lookup(async_reply_reason reason) {
  static const char *const texts[] = {
      "breakpoint-hit",
      "watchpoint-trigger",
      "read-watchpoint-trigger",
      "access-watchpoint-trigger",
      "function-finished",
      "location-reached",
      "watchpoint-scope",
      "end-stepping-range",
      "exited-signalled",
      "exited",
      "exited-normally",
      "signal-received",
      "solib-event",
      "fork",
      "vfork",
      "syscall-entry",
      "syscall-return",
      "exec",
  };
  // This checks the count, not the order: a new reason needs its text at the same position, as
  // EXEC_ASYNC_EXITED, 9, finds "exited".
  static_assert(sizeof texts / sizeof texts[0] == EXEC_ASYNC_LAST);
  if (reason < 0 || reason >= EXEC_ASYNC_LAST) internal_error(__FILE__, __LINE__, "%s", "reason < EXEC_ASYNC_LAST");
  return texts[reason];
}

} // namespace vesk
