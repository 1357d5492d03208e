// What the files of the execution commands share: the checks each command makes before it lets the program go,
// its argument text with the background marker, and the handlers that the commands' table registers.
#pragma once

#include "vesk/support/core_addr.h"

#include <string>

namespace vesk {

class frame_info;

/// Runs to LOCATION, or to the return from the current frame (defined with the breakpoint commands).
void until_break_command(const char *arg, int from_tty, bool anywhere);

// The checks that execution commands make, in this order.
void ensure_valid_thread();
void ensure_not_tfind_mode();
void ensure_not_running();
void ERROR_NO_INFERIOR();
void check_execution_preconditions();

/// The argument text with the background marker handled: the marker asks for a target that runs asynchronously;
/// without it, on such a target, command input waits for the stop.
struct command_text {
  std::string text;
  bool given = false;
  bool async_exec = false;
};

command_text take_args(const char *args);
/// The current program space's executable, or null.
const char *get_exec_file_name();

/// Lets the program go from the frame's pc to `start`, where the step begins, at full speed: the transfer's code on
/// the way belongs to no line of the step.
void run_to_step_start(frame_info *frame, CORE_ADDR start);
/// At a stop that shows a copy just left, shows the caller's code where the thread is, from which a command goes on;
/// the next stepping command sets out from the copy's frame, which its stop then is not in. Call it after
/// `clear_proceed_status`. False where the stop shows no such copy. `at_call`, where given, tells whether the caller
/// stands where it begins a call of another inlined copy, yet to be entered, other than at the copy's own transfer.
bool leave_left_copy(bool *at_call = nullptr);

// The handlers of the commands that the execution commands' files define apart.
void step_command(const char *args, int from_tty);
void next_command(const char *args, int from_tty);
void stepi_command(const char *args, int from_tty);
void nexti_command(const char *args, int from_tty);
void until_command(const char *args, int from_tty);
void advance_command(const char *args, int from_tty);
void finish_command(const char *args, int from_tty);
void interrupt_command(const char *args, int from_tty);
void kill_command(const char *args, int from_tty);
void attach_command(const char *args, int from_tty);
void disconnect_command(const char *args, int from_tty);

} // namespace vesk
