// The machine interface's commands that are the console's: the line after the command's options is handed to the
// console command named here.

#include "vesk/mi/command_groups.h"
#include "vesk/mi/command_table.h"

namespace vesk {

void _initialize_mi_cmd_forwarded() {
  struct row {
    const char *name, *cli;
    bool args_p;
    bool mi_suppress_notification::*suppress;
  };
  static constexpr row rows[] = {
      {"break-after", "ignore", true, &mi_suppress_notification::breakpoint},
      {"break-condition", "cond", true, &mi_suppress_notification::breakpoint},
      {"break-delete", "delete breakpoint", true, &mi_suppress_notification::breakpoint},
      {"break-disable", "disable breakpoint", true, &mi_suppress_notification::breakpoint},
      {"break-enable", "enable breakpoint", true, &mi_suppress_notification::breakpoint},
      {"break-info", "info break", true, nullptr},
      {"break-list", "info break", false, nullptr},
      {"exec-arguments", "set args", true, &mi_suppress_notification::cmd_param_changed},
      {"exec-until", "until", true, nullptr},
      {"file-exec-and-symbols", "file", true, nullptr},
      {"file-exec-file", "exec-file", true, nullptr},
      {"file-symbol-file", "symbol-file", true, nullptr},
      {"vesk-set", "set", true, &mi_suppress_notification::cmd_param_changed},
      {"vesk-show", "show", true, nullptr},
      {"vesk-version", "show version", false, nullptr},
      {"target-attach", "attach", true, nullptr},
      {"target-disconnect", "disconnect", false, nullptr},
      {"target-download", "load", true, nullptr},
      {"target-select", "target", true, nullptr},
  };
  for (const row &r : rows) mi_add_cli_command(r.name, r.cli, r.args_p, r.suppress);
}

} // namespace vesk
