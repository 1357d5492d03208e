// How the dumper reports damage in what it reads by itself: DWARF and archive indexes. Neither kind stops the run or
// changes its status.
#pragma once

#include "libquarn/output_stream.h"
#include "libquarn/program.h"

namespace corvel {

template <class... Args> void warn(format_string<Args...> text, const Args &...arguments) {
  standard_error().print("%s: Warning: %s", program_name(), format<Args...>(text, arguments...));
}

template <class... Args> void error(format_string<Args...> text, const Args &...arguments) {
  standard_error().print("%s: Error: %s", program_name(), format<Args...>(text, arguments...));
}

} // namespace corvel
