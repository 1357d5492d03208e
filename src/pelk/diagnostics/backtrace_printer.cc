#include "pelk/diagnostics/backtrace_printer.h"

#include "backtrace/backtrace.h"
#include "libquarn/demangle/current/current_abi.h"
#include "libquarn/file_name.h"
#include "libquarn/output_stream.h"
#include "libquarn/program.h"

namespace pelk {
namespace {

constexpr int max_frames = 20;
constexpr demangle_options full_names =
    DEMANGLE_OPT_OSTREL_V3 | DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI | DEMANGLE_OPT_VERBOSE;

/// The frames of reporting the error say nothing about its cause.
constexpr std::string_view reporting_files[] = {"backtrace_printer.cc", "diagnostic_context.cc",
                                                "diagnostic_context.h"};
/// Nor do these functions and their callers.
constexpr std::string_view outermost_functions[] = {"main", "toplev_main", "execute_one_pass", "compile_file"};

/// Leads a stack walk to a printer.
class printing_walk final : public backtrace_frame_handler {
public:
  int frame(const backtrace_frame &frame) override {
    std::string_view function = frame.function;
    // A build with line tables alone describes only the functions that have others inlined into them.
    if (function.empty() && !frame.filename.empty())
      if (const auto symbol = backtrace_syminfo(state, frame.pc, *this)) function = symbol->name;
    return printer.print_frame(frame.pc, frame.filename, frame.lineno, function) ? 0 : 1;
  }
  void error(std::string_view message, int errnum) override { backtrace_printer::print_error(message, errnum); }

  backtrace_state state;
  backtrace_printer printer;
};

} // namespace

bool backtrace_printer::print_frame(uintptr_t pc, std::string_view file, int line, std::string_view function) {
  if (file.empty() && function.empty()) return true;
  if (count_ == 0 && std::ranges::count(reporting_files, lbasename(file)) > 0) return true;
  if (count_ >= max_frames) return false;

  const std::string name = cplus_demangle_v3(function, full_names).value_or(std::string(function));
  if (std::ranges::count(outermost_functions, name.substr(0, name.find('('))) > 0) return false;
  standard_error().print("0x%lx %s\n\t%s:%d\n", pc, name.empty() ? "???" : name, file.empty() ? "???" : file, line);
  ++count_;
  return true;
}

void backtrace_printer::print_error(std::string_view message, int error_number) {
  if (error_number < 0) return;
  standard_error().print("%s%s\n", message, error_number == 0 ? "" : ": " + xstrerror(error_number));
}

int print_backtrace() {
  printing_walk walk;
  // The printer leaves out the frames of the diagnostics, however many the compiler has made of them.
  backtrace_full(walk.state, 0, walk);
  return walk.printer.count();
}

} // namespace pelk
