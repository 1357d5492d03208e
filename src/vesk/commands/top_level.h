// The top level: where command lines come from, how one is executed, and what an empty line repeats. The console's
// terminal input builds on this; command files, user-defined commands and other interpreters use it directly.
#pragma once

#include "vesk/commands/command.h"
#include "vesk/support/errors.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

class ui_file;

/// A stream that commands are read from. A file is read ahead in blocks; the standard input byte by byte, so that
/// what a child process reads from it is still there.
class command_stream {
public:
  command_stream(ui_file &file, bool read_ahead) : file_(file), read_ahead_(read_ahead) {}
  command_stream(const command_stream &) = delete;
  command_stream &operator=(const command_stream &) = delete;

  /// The next line without its newline, one carriage return before it dropped; a last line without a newline still
  /// counts. Nothing at the end of input.
  std::optional<std::string> read_line();
  bool at_eof() const { return eof_; }
  ui_file &file() { return file_; }

private:
  int next_byte();
  ui_file &file_;
  bool read_ahead_;
  bool eof_ = false;
  std::string buffer_;
  size_t position_ = 0;
};

/// The state of the top level.
struct top_level_state {
  /// Where commands are read from: the standard input, or a command file while one is sourced.
  command_stream *instream = nullptr;
  /// The standard input's stream.
  command_stream *stdin_stream = nullptr;
  /// The line that an empty line repeats.
  std::string saved_command_line;
  /// The current line began with "server ".
  bool server_command = false;
  /// While set, `dont_repeat` does nothing.
  bool suppress_dont_repeat = false;
  /// An execution command runs in the foreground: the prompt is withheld and input stays disabled until it stops.
  bool sync_execution = false;
  /// Whether execution commands may run in the background; off while a user-defined command, a hook, a breakpoint's
  /// commands or `execute_command_to_string` runs commands.
  bool interpreter_async = false;
  /// The debugger has a terminal: its standard input is one.
  bool stdin_is_tty = false;
  /// Whether the debugger's standard input is a terminal it controls, which the terminal handling of run control
  /// decides ("set interactive-mode"); until it is installed, `stdin_is_tty` answers.
  std::function<bool()> has_a_terminal;
  /// Line editing for the synchronous reader.
  bool command_editing_p = true;
  /// Set by `source` while a file is read: its lines are counted.
  int source_line_number = 0;
  bool sourcing = false;
  /// The depth of user-defined commands running now.
  int user_call_depth = 0;
  /// Run after each command that the top level executes: the breakpoint actions of the program's last stop.
  std::function<void()> after_command;
  /// Run when a command line fails: the breakpoint actions still pending from the program's last stop are dropped.
  std::function<void()> clear_breakpoint_actions;
  /// The "prompt" setting.
  std::string top_prompt = "(vesk) ";
};
top_level_state &top_level();

/// Gives command input (and the terminal) back after a foreground execution command, and takes it away.
void async_enable_stdin();
void async_disable_stdin();

/// While it lives, a command waits for the program without reading input: what the user types meanwhile, even before
/// an interrupt, is kept for the prompt that follows.
class typed_ahead_guard {
public:
  typed_ahead_guard();
  ~typed_ahead_guard();
  typed_ahead_guard(const typed_ahead_guard &) = delete;
  typed_ahead_guard &operator=(const typed_ahead_guard &) = delete;

private:
  bool kept_;
};

/// While it lives, the terminal has the mode that it has between commands, not the one in which a command keeps what
/// is typed ahead: for saving the mode in which the terminal is given back.
class between_commands_guard {
public:
  between_commands_guard();
  ~between_commands_guard();
  between_commands_guard(const between_commands_guard &) = delete;
  between_commands_guard &operator=(const between_commands_guard &) = delete;

private:
  bool released_;
};

/// Whether `instream` is the standard input.
bool instream_is_stdin();
/// 0 in batch mode; whether the debugger has a terminal and reads the standard input; with no `instream`, true
/// unless a user-defined command runs.
bool input_from_terminal_p();
/// Keeps an empty line from repeating the current command, unless suppressed or the line came from "server ".
void dont_repeat();
/// Makes `dont_repeat` do nothing for as long as it lives.
class prevent_dont_repeat {
public:
  prevent_dont_repeat();
  ~prevent_dont_repeat();
  prevent_dont_repeat(const prevent_dont_repeat &) = delete;
  prevent_dont_repeat &operator=(const prevent_dont_repeat &) = delete;

private:
  bool saved_;
};

/// Runs one command line: finds the command, trims its argument, runs its hooks around it and dispatches it. A null
/// line does nothing.
void execute_command(const char *line, int from_tty);
/// Everything the command printed, as text; the error propagates, with every stream restored.
std::string execute_command_to_string(const char *line, int from_tty);
/// Hands the command to `execute_command` inside a catcher that prints what it caught, and gives back the exception.
std::optional<vesk_exception> safe_execute_command(class ui_out *builder, const char *command, int from_tty);

/// The plain line reader: writes `prompt`, then reads one line from `instream`. Nothing at the end of input.
std::optional<std::string> vesk_readline(std::string_view prompt);
/// The synchronous reader of command lines, with the input rules: continuation with a backslash, "server ",
/// repetition (when `repeat`), comments and history. Nothing at the end of input.
std::optional<std::string> command_line_input(std::string_view prompt, bool repeat, std::string_view annotation_suffix);
/// Reads and executes commands from `instream` until the end of its input.
void command_loop();
/// Makes `stream` the `instream` for a while and runs `command_loop`.
void read_command_file(command_stream &stream);

/// The top-level prompt as set, and setting it.
const std::string &get_prompt();
void set_prompt(std::string_view text);

/// Adds a check that runs after every command line, such as whether the current language still matches the selected
/// frame; the floors that know languages and frames add theirs.
void add_post_command_check(std::function<void()> check);
void check_frame_language_change();

// What the command scripts provide to `execute_command`: command tracing, the hooks around a command, and running a
// user-defined command's body.
void print_command_trace(const char *command);
void execute_cmd_pre_hook(cmd_list_element *command);
void execute_cmd_post_hook(cmd_list_element *command);
void execute_user_command(cmd_list_element *command, const char *args);

/// Asks, when programs are live, whether to quit anyway; true when there is nothing to ask.
bool quit_confirm();
/// Ends the process with the value of `args` (or the inferior's status with --return-child-result, or 0), after
/// killing or detaching the programs, closing the targets and saving the history. The console defines it.
[[noreturn]] void quit_force(const char *args, int from_tty);
/// What `quit_force` does short of ending the process: the session ends, and the status that the process is to exit
/// with comes back, for a caller that returns it to the program's end (the start's batch run).
int quit_session(const char *args, int from_tty);
/// The same with the exit status given: a script that asks to end the debugger.
[[noreturn]] void quit_force_with_status(int exit_code, int from_tty);
/// The same, and then the process ends by SIGNAL_NUMBER, as one that the signal killed.
[[noreturn]] void quit_force_by_signal(int signal_number, int from_tty);
/// Sets what the quit does first, before anything that it prints: the text windows leave their screen, so that the
/// lines of the end are left on the terminal's own. Empty to do nothing.
void set_leaving_windows_before_quit(std::function<void()> leave);

/// Hooks of the line editor that the console installs: adding a line to the history, and expanding one.
struct history_hooks {
  std::function<void(const std::string &line)> add;
  /// The expansion, and whether it failed (then the expansion is the message); nothing when it did not change.
  std::function<std::optional<std::pair<std::string, bool>>(const std::string &line)> expand;
  bool expansion_on = false;
};
history_hooks &history();

} // namespace vesk
