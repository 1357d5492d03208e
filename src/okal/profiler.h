// One run of the profiler: read the executable and the data, share the time out, print the reports.
#pragma once

#include "libquarn/program.h"
#include "okal/settings.h"

namespace okal {

class profiler {
public:
  profiler(const target_configuration &configuration, argument_vector arguments)
      : configuration_(configuration), arguments_(std::move(arguments)) {}

  int run();

private:
  const target_configuration &configuration_;
  argument_vector arguments_;
  settings options_;
};

} // namespace okal
