// Running one line of the machine interface: parsing it, choosing the thread group, thread, frame and language its
// options name, running the command and writing exactly one result record for it (none when the command resumed
// the program and the running record already went out), and the state that the records of a command share.
#pragma once

#include "vesk/mi/parse.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesk {

class ui_file;
class mi_ui_out;
class vesk_exception;

/// The state of the command running now and of the machine interface's output.
struct mi_state_record {
  /// The running command's token (empty when it has none).
  std::string current_token;
  /// The running command's parse; null between commands.
  const mi_parse *current_context = nullptr;
  /// The "^running" record of the current command has been written.
  bool running_result_record_printed = false;
  /// The current command asked the program to resume.
  bool mi_proceeded = false;
  bool do_timings = false;
  /// When the current command started, while timings are on.
  std::optional<mi_timestamp> current_command_ts;
  /// Where every record goes: the standard output, or a tee while logging.
  ui_file *raw_stdout = nullptr;
  ui_file *saved_raw_stdout = nullptr;
};
mi_state_record &mi_state();

/// Runs one input line; null (the end of the input) quits the debugger.
void mi_execute_command(const char *cmd, int from_tty);
/// Runs `cmd`, or `cmd`, a blank and `args` when `args_p`, as a console command; nothing when `cmd` is empty.
void mi_execute_cli_command(std::string_view cmd, bool args_p, std::string_view args);
/// Writes the error record of `exception` after `token`.
void mi_print_exception(std::string_view token, const vesk_exception &exception);
/// Appends the timing result to `out` when timings are on.
void mi_print_timing_maybe(ui_file &out);

/// Registers -enable-timings.
void _initialize_mi_main();

} // namespace vesk
