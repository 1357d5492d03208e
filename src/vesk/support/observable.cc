#include "vesk/support/observable.h"

#include "libquarn/output_stream.h"

namespace vesk {
unsigned observer_debug = 0;
} // namespace vesk

void vesk::log_observer_notification(std::string_view name) {
  if (observer_debug != 0) standard_error().print("observer_notify_%s() called\n", name);
}
