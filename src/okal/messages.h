// The profiler's complaints, and the traces that -d asks for.
#pragma once

#include "libquarn/flag_set.h"
#include "libquarn/output_stream.h"
#include "libquarn/program.h"

#include <cerrno>

namespace okal {

/// Prints a line on standard error, after the program's name.
template <class... Args> void complain(format_string<Args...> text, const Args &...arguments) {
  standard_error().print("%s: %s\n", program_name(), format<Args...>(text, arguments...));
}

template <class... Args> [[noreturn]] void fatal(format_string<Args...> text, const Args &...arguments) {
  complain<Args...>(text, arguments...);
  xexit(1);
}

/// Ends the run with a line that opens with the name of the file at fault.
[[noreturn]] inline void fatal_in_file(std::string_view name, std::string_view problem) {
  standard_error().print("%s: %s\n", name, problem);
  xexit(1);
}

/// Prints `name` and the system's reason for a failure.
inline void report_system_error(std::string_view name, int error = errno) {
  standard_error().print("%s: %s\n", name, xstrerror(error));
}

[[noreturn]] inline void fatal_system_error(std::string_view name) { fatal_in_file(name, xstrerror(errno)); }

using trace_areas = flag_set<struct trace_area_tag>;
inline constexpr trace_areas trace_anything{0x1};
inline constexpr trace_areas trace_numbering{0x2};
inline constexpr trace_areas trace_cycles{0x4};
inline constexpr trace_areas trace_tally{0x10};
inline constexpr trace_areas trace_arc_order{0x20};
inline constexpr trace_areas trace_samples{0x40};
inline constexpr trace_areas trace_symbols{0x80};
inline constexpr trace_areas trace_calls{0x100};
inline constexpr trace_areas trace_lookups{0x200};
inline constexpr trace_areas trace_propagation{0x400};
inline constexpr trace_areas trace_blocks{0x800};
inline constexpr trace_areas trace_selections{0x1000};
inline constexpr trace_areas trace_sources{0x2000};

/// Prints on standard output what belongs to the areas that are switched on.
struct tracer {
  bool shows(trace_areas areas) const { return debug_level.any(areas); }

  template <class... Args>
  void operator()(trace_areas areas, format_string<Args...> text, const Args &...arguments) const {
    if (shows(areas)) standard_output().print<Args...>(text, arguments...);
  }

  trace_areas debug_level;
};

} // namespace okal
