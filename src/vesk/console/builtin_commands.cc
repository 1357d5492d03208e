#include "vesk/console/builtin_commands.h"

#include "vesk/commands/script.h"
#include "vesk/console/startup.h"

namespace vesk {

void init_cmd_lists() { scripts().max_user_call_depth = 1024; }

void _initialize_cli_cmds() {
  register_echo_and_quit_commands();
  register_help_commands();
  register_prefix_commands();
  register_directory_commands();
  register_shell_commands();
  register_script_commands();
}

} // namespace vesk
