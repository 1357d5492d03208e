// Command scripts: reading bodies of lines into stored command lines, running them with the arguments of user-defined
// commands substituted, `define`, `document`, `while` and `if`, the hooks around commands, and sourcing files.
#pragma once

#include "vesk/commands/command.h"
#include "vesk/commands/command_line.h"
#include "vesk/support/open_inputs.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

class ui_file;
class ui_out;

/// What the scripting machinery keeps while it reads and runs.
struct script_state {
  /// How deep the body being read nests; it sets the prompt.
  int control_level = 0;
  /// How deep the line being run nests, for the trace; the prompt sets it back to 1.
  int command_nest_depth = 1;
  bool suppress_next_print_command_trace = false;
  /// The "max-user-call-depth" and "trace-commands" settings, and whether `source -v` runs.
  unsigned max_user_call_depth = 1024;
  bool trace_commands = false;
  bool source_verbose = false;
  /// The script being read, for its error messages; its line is the top level's.
  std::string source_file_name;
  /// The "script-extension" setting: one of `script_ext_enums`.
  const char *script_ext_mode;
};
script_state &scripts();

extern const char script_ext_off[], script_ext_soft[], script_ext_strict[];
extern const char *const script_ext_enums[];

/// What the floors above give scripts: breakpoint command lists, and the scripting extension's blocks and files.
/// Each is empty until its floor installs it.
struct script_extension_hooks {
  std::function<command_control_type(const char *arguments, const command_line &line)> commands_from_control_command;
  std::function<void(const command_line &line)> eval_python_from_control_command;
  std::function<void(ui_file &stream, const std::string &file)> source_python_script;
  /// Whether the scripting extension's interpreter has started.
  std::function<bool()> python_initialized;
};
script_extension_hooks &script_extensions();

/// One more level of user-defined commands running, for as long as it lives: those of `define` and those that
/// scripts add, which may call one another. Beyond "max-user-call-depth" levels, or when the stack has too little
/// room left for another, "Max user call depth exceeded -- command aborted.".
class user_call_level {
public:
  user_call_level();
  ~user_call_level();
  user_call_level(const user_call_level &) = delete;
  user_call_level &operator=(const user_call_level &) = delete;
};

/// Where the reader takes its lines from: nothing at the end of input.
using line_source = std::function<std::optional<std::string>()>;
/// Called with each line read; it may refuse the line with an error.
using line_validator = std::function<void(const std::string &line)>;

/// Reads a body from the current input up to "end"; empty when it is empty or could not be read.
command_lines read_command_lines(std::string_view prompt, int from_tty, bool parse_commands,
                                 const line_validator &validator);
command_lines read_command_lines_1(const line_source &read_line, bool parse_commands, const line_validator &validator);
/// Builds one control line and reads its body; nothing after a reading failure.
std::optional<command_line> get_command_line(command_control_type type, const char *argument);

command_control_type execute_control_command(const command_line &line);
command_control_type execute_control_command_untraced(const command_line &line);
/// The text with `$argc` and `$argN` of the innermost running user command replaced.
std::string insert_args(std::string_view line);

/// Prints a stored body, indented by two blanks a level.
void print_command_lines(ui_out &out, const command_lines &lines, int depth);

/// Runs the script that STREAM reads; errors are reported with NAME and the line.
void script_from_file(ui_file &stream, const std::string &name);
/// Opens a script, searching the source path too with SEARCH; its full name beside it.
struct opened_script {
  std::unique_ptr<ui_file> stream;
  std::string full_path;
  /// No command writes over the script while it runs.
  held_input hold;
};
std::optional<opened_script> find_and_open_script(const char *file, bool search);
/// Runs a script without searching: the init files and the command line's files.
void source_script(const char *file, int from_tty);

/// The commands of this module's own: `source` and the show user command are registered with the console's.
void source_command(command_args args, int from_tty);
void show_user(command_args args, int from_tty);
void _initialize_cli_script();

} // namespace vesk
