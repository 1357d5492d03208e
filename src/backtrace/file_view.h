// A file mapped for reading, without the help of the heap.
#pragma once

#include "backtrace/callbacks.h"
#include "libquarn/bytes.h"

struct backtrace_view {
  enum class status {
    mapped,
    does_not_exist, ///< That is not reported.
    failed
  };

  status outcome = status::failed;
  byte_view bytes;
};

/// Only the pages that are then read cost anything. The mapping stays until it is released.
backtrace_view backtrace_get_view(const char *filename, backtrace_error_handler &errors);

void backtrace_release_view(const backtrace_view &view, backtrace_error_handler &errors);
