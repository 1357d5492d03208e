// Stored command lines: the bodies of user-defined commands, of `while` and `if`, of breakpoint commands and of
// `python` blocks, read once and executed later.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vesk {

enum command_control_type : int {
  simple_control,
  break_control,
  continue_control,
  while_control,
  if_control,
  commands_control,
  python_control,
  while_stepping_control,
  /// Only a result: reading or running failed.
  invalid_control
};

struct command_line;
/// A body: its lines in order.
using command_lines = std::vector<command_line>;

/// One stored line.
struct command_line {
  command_control_type control_type = simple_control;
  /// The command of a simple line; the condition of `while` and `if`; the whole line of `while-stepping`; the
  /// argument of `commands`; empty for `python`, `loop_break` and `loop_continue`.
  std::string line;
  /// One body for the control kinds, two for an `if` with an `else` part (the `if` part first), none otherwise.
  std::vector<command_lines> body_list;
};

} // namespace vesk
