// Reading one line of the machine interface: the optional token, then an MI command with its global options and its
// arguments, or a line for the console; the option reader that every MI command uses for its own options, and the
// reader of the PRINT_VALUES argument.
#pragma once

#include "vesk/mi/command_table.h"
#include "vesk/symbols/symbol.h"

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vesk {

enum mi_command_type : int { MI_COMMAND, CLI_COMMAND };

/// When a command started: the wall clock and the process's user and system time.
struct mi_timestamp {
  std::chrono::microseconds wallclock{0}, utime{0}, stime{0};
};
mi_timestamp timestamp_now();

/// One parsed line. Parsing throws on a malformed line; the token is known by then (`token` of the error).
struct mi_parse {
  /// Parses `line`; `token` receives the line's token before anything can fail.
  mi_parse(std::string_view line, std::string &token);

  mi_command_type op = MI_COMMAND;
  /// The MI command's name without its "-", or the whole console line.
  std::string command;
  std::string token;
  const mi_cmd *cmd = nullptr;
  std::optional<mi_timestamp> cmd_start;
  /// The rest of the line after the global options, for rows that forward to the console.
  std::string args;
  mi_arguments argv;
  bool all = false;
  int thread_group = -1, thread = -1, frame = -1;
  enum language language = language_unknown;
};

/// The escape after a backslash, moving `text` past it: the byte's value (a signed byte), -2 for an escaped newline
/// and 0 at the end of the text (which is not passed).
int mi_parse_escape(const char *&text);

/// One option of an MI command: its text without the first "-", what the reader returns when it matches, and whether
/// it takes the next argument as its value.
struct mi_opt {
  const char *name;
  int index;
  bool arg_p;
};

/// The next option of `argv` from `oind` on (which it moves past it): its index, or -1 when the options end (an
/// argument that does not begin with "-", or "--", or the end). `oarg` is the option's value or null. An unknown
/// option is an error; with `mi_getopt_allow_unknown`, it ends the options instead.
int mi_getopt(std::string_view prefix, const mi_arguments &argv, std::span<const mi_opt> opts, int &oind,
              const char *&oarg);
int mi_getopt_allow_unknown(std::string_view prefix, const mi_arguments &argv, std::span<const mi_opt> opts, int &oind,
                            const char *&oarg);
/// True when `argv` holds nothing that looks like an option (which is the unknown-option error).
bool mi_valid_noargs(std::string_view prefix, const mi_arguments &argv);

enum print_values : int { PRINT_NO_VALUES, PRINT_ALL_VALUES, PRINT_SIMPLE_VALUES };
/// "0" or "--no-values", "1" or "--all-values", "2" or "--simple-values".
print_values mi_parse_print_values(std::string_view name);

} // namespace vesk
