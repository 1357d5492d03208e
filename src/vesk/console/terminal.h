// Terminal input: the line editor in callback mode inside the event loop, the input rules of a typed line, the
// prompt, the command history and its settings, and the debugger's signal handlers, which only mark asynchronous
// handlers of the event loop.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk {

/// Gives the ground the console's answers: input from a terminal, the modal read and the like.
void install_console_hooks();
/// Points the well-known streams at the standard ones, and makes the standard input the command stream.
void setup_standard_streams();
/// Chooses the line reader for the standard input and registers it with the event loop; called when the console
/// interpreter resumes.
void vesk_setup_readline();
void vesk_disable_readline();
/// Shows the prompt: `new_prompt` as given (shown, not set), or the top-level prompt when null.
void display_vesk_prompt(const char *new_prompt);
/// The top-level prompt with its annotations.
std::string top_level_prompt();
/// The modal read of one line through the event loop, for questions and the page prompt.
std::optional<std::string> vesk_readline_wrapper(std::string_view prompt);
/// The console's command loop: the prompt, then the event loop.
void cli_command_loop();
/// Runs the interpreter's command loop, then quits; a declined or failed quit returns, and start-up runs it again.
void captured_command_loop();
/// Installs the signal handlers.
void async_init_signals();
/// After the termination signal, ends the debugger as quit does; otherwise returns. Code that runs commands outside
/// the event loop calls it after each one.
void quit_if_terminated();
/// Reads the history file; start-up calls this last.
void init_history();
/// Writes the history file when saving is on; the quit does this.
void write_history_if_wanted();
/// The settings "editing" and "history save", "history size" and "history filename", and "show commands".
void register_terminal_settings();

} // namespace vesk
