// The register and program information commands.
#pragma once

#include "vesk/support/ptid.h"

#include <functional>
#include <vector>

namespace vesk {

class frame_info;
class thread_info;
class ui_file;
class value;
class veskarch;

/// The body of "info registers" (FPREGS clear) and "info all-registers": the registers, register groups and user
/// registers that TEXT names, or all of them.
void registers_info(const char *text, bool fpregs);
/// One register's line: its name padded to 15 columns, its value in hexadecimal and then in its natural format, or
/// for floating point the natural format and the raw bytes.
void default_print_one_register_info(ui_file &file, const char *name, value &v);
/// The architecture's default register printer: all registers of the group "general" ("all" with PRINT_ALL) when
/// REGNUM is -1, else that register.
void print_registers_info_default(veskarch *arch, ui_file &file, frame_info *frame, int regnum, int print_all);

/// Why a thread stopped, as run control and the breakpoints know it: the thread of the last target event, and the
/// numbers of the breakpoints it stopped at (negative for one since deleted).
struct program_stop_reasons {
  std::function<ptid_t()> last_event_ptid;
  std::function<std::vector<int>(thread_info &thread)> breakpoints;
};
program_stop_reasons &stop_reasons();

/// Registers "info registers", "info all-registers", "info float", "info vector", "info program" and "info proc".
void _initialize_register_info();

} // namespace vesk
