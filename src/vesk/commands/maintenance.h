// The maintenance commands: the prefixes that every module hangs its own maintenance commands on, the commands of the
// ground (provoked internal problems, a core dump, command deprecation, per-command statistics, profiling, the
// watchdog) and the statistics that the top level reports after each command.
#pragma once

#include "vesk/commands/command.h"

#include <chrono>
#include <functional>
#include <sys/time.h>

namespace vesk {

/// The tables under "maintenance set" and "maintenance show", and those under their "per-command".
struct maintenance_tables {
  command_table maintenance_set_cmdlist, maintenance_show_cmdlist, per_command_setlist, per_command_showlist;
};
maintenance_tables &maint_tables();

/// The settings of per-command statistics and of the watchdog.
struct maintenance_settings {
  /// Booleans, but "maintenance time" and "maintenance space" store any integer.
  int per_command_time = 0, per_command_space = 0;
  /// What the two settings show: whether the integers are non-zero.
  bool time_setting = false, space_setting = false;
  bool per_command_symtab = false;
  int watchdog = 0;
  bool maintenance_profile_p = false;
  bool profiling_state = false;
};
maintenance_settings &maint_settings();
void set_per_command_time(int value);
void set_per_command_space(int value);

/// The symbol-table counts of the current program space, which the floor of symbols supplies.
struct symtab_counts {
  int nr_symtabs = 0, nr_primary_symtabs = 0, nr_blocks = 0;
};
std::function<symtab_counts()> &symtab_counter();

/// The top of the heap when the debugger started, from which space is measured.
void record_heap_at_start();

/// A snapshot of time, space and symbol tables taken when it is made and reported, as the per-command settings ask,
/// when it goes: `msg_type` 0 reports start-up, 1 a command. With every setting off it records nothing.
class command_stats {
public:
  explicit command_stats(int msg_type);
  ~command_stats();
  command_stats(const command_stats &) = delete;
  command_stats &operator=(const command_stats &) = delete;

  /// The lines the report prints now, for a test to read without waiting for the end.
  void report() const;

private:
  int msg_type_;
  bool time_enabled_ = false, space_enabled_ = false, symtab_enabled_ = false;
  long start_cpu_time_ = 0;
  timeval start_wall_time_{};
  long start_space_ = 0;
  symtab_counts start_{};
};

/// Whether `word` is in `text` as a whole word: at its start or after a blank or tab, and at its end or before one.
bool match_substring(std::string_view text, std::string_view word);

void _initialize_maint_cmds();

} // namespace vesk
