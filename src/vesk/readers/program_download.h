// Writing a program into the target's memory: `load`, which re-reads changed symbol files and asks the target to
// load a file, and the download that writes every loadable section at its load address, sets the program counter
// to the entry point and reports how much was written and how fast.
#pragma once

#include "vesk/support/core_addr.h"

#include <cstdint>
#include <string_view>

namespace vesk {

class ui_out;

/// What a download needs of the floors above: the executable, the program counter, the breakpoints, and a machine
/// interface's progress reports. The defaults are those of a debugger without an executable target, breakpoints or
/// such an interface.
class program_download_hooks {
public:
  virtual ~program_download_hooks() = default;
  /// Sets the program counter of the current thread through its register cache; "No registers." without a thread.
  virtual void write_pc(CORE_ADDR pc);
  /// Opens the executable again when its file changed since it was opened.
  virtual void reopen_exec_file() {}
  /// Sets every breakpoint again, now that the program's code changed.
  virtual void breakpoint_re_set() {}
  /// Tells a front end how far the download is.
  virtual void progress(std::string_view /*section*/, uint64_t /*sent*/, uint64_t /*size*/, uint64_t /*total_sent*/,
                        uint64_t /*total_size*/) {}
};
program_download_hooks &download_hooks();
void install_download_hooks(program_download_hooks *hooks);

/// The interpreter's report of a download's progress, beside the hooks' own: the section, the bytes of it sent, its
/// size, the bytes sent in all and the total size. An interpreter that reports progress sets it when it resumes.
using load_progress_function = void (*)(std::string_view section, uint64_t sent, uint64_t size, uint64_t total_sent,
                                        uint64_t total_size);
load_progress_function &load_progress_hook();

/// The download itself: the remote target's load operation.
void generic_load(const char *args, int from_tty);

/// "Transfer rate: ..." for `bytes` written in `writes` calls over [start, end), both in microseconds.
void print_transfer_performance(ui_out &out, uint64_t bytes, uint64_t writes, int64_t start_us, int64_t end_us);

/// Registers load.
void _initialize_program_download();

} // namespace vesk
