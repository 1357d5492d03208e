// What the debugger's ground needs from the floors above it: the console's input and its top level, the target's
// terminal and the architecture's address width. The console derives from `ground_hooks` and installs itself; until
// something does, the defaults describe a debugger with no console, no terminal and no target.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vesk {

class veskarch;

class ground_hooks {
public:
  ground_hooks() = default;
  ground_hooks(const ground_hooks &) = delete;
  ground_hooks &operator=(const ground_hooks &) = delete;
  virtual ~ground_hooks() = default;

  /// Whether commands come from the user at a terminal (never in batch mode).
  virtual bool input_from_terminal() { return false; }
  /// Whether the current line began with "server ", whose commands ask no questions.
  virtual bool server_command() { return false; }
  /// Keeps an empty line from repeating the current command.
  virtual void dont_repeat() {}
  /// The modal read of one line after `prompt`; nothing at the end of input. Without a console, a plain line from
  /// the input stream.
  virtual std::optional<std::string> read_line(std::string_view prompt);
  /// Whether there is a top-level interpreter whose output is paged, which a machine interface's is not.
  virtual bool top_level_is_paged() { return false; }
  /// The text windows' command window, as width and height, when the windows are active.
  virtual std::optional<std::pair<int, int>> text_window_size() { return std::nullopt; }
  /// Gives the terminal back to the debugger from the program being debugged.
  virtual void terminal_ours() {}
  /// Hands a command line about to run to the target, which may keep a log of them.
  virtual void log_command(std::string_view /*line*/) {}
  /// Whether a quit must warn that the program will see the interrupt: the host has no job control and the target
  /// can switch the terminal.
  virtual bool quit_reaches_program() { return false; }
  /// Whether the target runs asynchronously while no foreground command executes.
  virtual bool target_runs_in_background() { return false; }
  /// The width of an address of `arch` in bits; 64 when no architecture is known.
  virtual int address_bits(const veskarch * /*arch*/) { return 64; }
  /// The debugger's current directory, which `cd` changes.
  virtual std::string current_directory();
  /// Whether names are compared with their case, as the current language's setting says.
  virtual bool names_case_sensitive() { return true; }
  /// The host's byte for one byte of the target's character set of `arch`, when there is exactly one; and that
  /// character set's name. Without an architecture that says otherwise, the target is big-endian, as SPARC is.
  virtual std::optional<char> target_char_to_host(const veskarch *arch, char c);
  virtual std::string target_charset_name(const veskarch *arch);
};

/// The hooks in force.
ground_hooks &hooks();
/// Installs `installed`, or the defaults again when null; returns what was installed before.
ground_hooks *install_hooks(ground_hooks *installed);

} // namespace vesk
