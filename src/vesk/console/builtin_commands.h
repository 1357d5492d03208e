// The console's built-in commands: the help classes, help and apropos, the info, show and debug prefixes, the working
// directory, echo, the shell and make, aliases, sourcing, and the settings of scripts.
#pragma once

#include "vesk/commands/command.h"

namespace vesk {

/// Registers them all; start-up calls it among the modules' initialisers.
void _initialize_cli_cmds();
/// Sets up what the tables need before any module registers: the limit of user-command nesting.
void init_cmd_lists();
/// Registers `source`, which start-up wants before the init files are read.
void init_cli_cmds();

/// Runs the shell, with COMMAND when given; the child closes what the debugger opened.
void shell_escape(const char *command, int from_tty);
/// Whether the element is the `complete` command, whose argument keeps its trailing blanks.
bool is_complete_command(const cmd_list_element *command);

// The parts, each in the file named for what it holds.
void register_help_commands();
void register_prefix_commands();
void register_directory_commands();
void register_shell_commands();
void register_echo_and_quit_commands();
void register_script_commands();

} // namespace vesk
