// The profiler's options.
#pragma once

#include "libquarn/program.h"
#include "okal/settings.h"

namespace okal {

/// Ends the run after --help, --version or a wrong option. `arguments` must outlive the result.
settings decode_command_line(const argument_vector &arguments);

} // namespace okal
