// The machine interface's command table. Each group of commands lives in a file of its own and enters its rows from
// its initialiser; a row either runs an implementation with the split arguments or forwards the line to a command
// of the console. The table is a hash of 227 buckets with linear probing, as the protocol has always looked names up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

/// The arguments of one command, split and unquoted.
using mi_arguments = std::vector<std::string>;
/// One command's implementation: its name (without the "-") and its arguments. It writes its results through the
/// current structured output and reports failure by raising an error.
using mi_cmd_argv_ftype = void (*)(std::string_view command, const mi_arguments &argv);

/// While one of these is set, the command running makes the change itself and the matching notification is not
/// also sent.
struct mi_suppress_notification {
  bool breakpoint = false;
  bool cmd_param_changed = false;
  bool traceframe = false;
  bool memory = false;
};
mi_suppress_notification &mi_suppressed();

/// One row of the table.
struct mi_cmd {
  std::string name;
  /// The console command the row forwards to, and whether the MI arguments are appended; empty for none.
  struct {
    std::string cmd;
    bool args_p = false;
  } cli;
  mi_cmd_argv_ftype argv_func = nullptr;
  /// The flag set while the command runs, or null.
  bool mi_suppress_notification::*suppress_notification = nullptr;
};

/// Enters a command with an implementation. A name entered twice is an internal error.
void mi_add_command(std::string_view name, mi_cmd_argv_ftype function,
                    bool mi_suppress_notification::*suppress = nullptr);
/// Enters a command that runs the console command `cli`, with the MI arguments after it when `args_p`.
void mi_add_cli_command(std::string_view name, std::string_view cli, bool args_p,
                        bool mi_suppress_notification::*suppress = nullptr);
/// The row of that name, or null.
const mi_cmd *mi_lookup(std::string_view name);

/// How the lookups went: kept for the maintainers, not shown.
struct mi_lookup_statistics {
  unsigned hit = 0, miss = 0, rehash = 0;
};
const mi_lookup_statistics &mi_table_statistics();

} // namespace vesk
