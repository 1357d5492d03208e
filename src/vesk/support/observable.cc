#include "vesk/support/observable.h"

#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

unsigned &vesk::observer_debug() {
  static unsigned level = 0;
  return level;
}

void vesk::log_observer_notification(std::string_view name) {
  if (observer_debug() != 0) fprintf_unfiltered(*vesk_stdlog(), "observer_notify_%s() called\n", name);
}

void vesk::warn_failed_detach() { warning("Failed to detach observer"); }

uint64_t vesk::next_observer_id() {
  static uint64_t last = 0;
  return ++last;
}
