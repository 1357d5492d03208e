#include "vesk/support/observable.h"

#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"

#include "libquarn/format.h"

unsigned &vesk::observer_debug() {
  static unsigned level = 0;
  return level;
}

void vesk::log_observer_notification(std::string_view name) {
  if (observer_debug() != 0) vesk_stdlog()->puts(::format("observer_notify_%s() called\n", name));
}

void vesk::warn_failed_detach() { warning("Failed to detach observer"); }
