// The terminal that the debugger shares with a program it runs as a local child process: whether the debugger's
// standard input is a terminal at all, the terminal state each inferior last had, and the switching of modes, file
// status flags, foreground process group and keyboard signals between the debugger and the program. Also the
// routines that start a freshly forked program on a terminal of its own, "info terminal" and "interactive-mode".
#pragma once

#include "vesk/commands/command.h"

#include <memory>
#include <optional>
#include <string>

namespace vesk {

class inferior;
class serial;
class serial_ttystate;

/// What the debugger keeps of one inferior's terminal, and of its own.
struct terminal_info {
  /// The terminal the program was started on when it is not the debugger's; while set, the debugger never
  /// switches the terminal for it.
  std::optional<std::string> run_terminal;
  /// The program's saved terminal modes.
  std::unique_ptr<serial_ttystate> ttystate;
  int process_group = 0;
  /// The saved file status flags of standard input.
  int tflags = 0;
};

/// The module's state.
struct inferior_terminal_state {
  /// The debugger's own modes, process group and status flags.
  terminal_info ours;
  /// The debugger holds the terminal.
  bool terminal_is_ours = true;
  /// The host has job control: the foreground process group is switched rather than the keyboard signals ignored.
  bool job_control = true;
  /// The cached answer of the terminal probe; none until probed.
  std::optional<bool> has_a_terminal;
  /// The descriptor of standard input, and standard input as a serial device.
  int stdin_fd = 0;
  serial *stdin_serial = nullptr;
  using handler = void (*)(int);
  /// The debugger's interrupt and quit handlers while the program holds the terminal without job control.
  handler sigint_ours = nullptr, sigquit_ours = nullptr;
  /// The terminal of the run being started, between the fork routines.
  std::optional<std::string> inferior_thisrun_terminal;
  /// The interrupt handler that `set_sigint_trap` replaced.
  handler osig = nullptr;
  bool osig_set = false;
  /// "set interactive-mode".
  auto_boolean interactive_mode = AUTO_BOOLEAN_AUTO;
};
inferior_terminal_state &inferior_terminal();

/// The saved terminal state of INF, made empty on first use.
terminal_info &get_inflow_inferior_data(inferior &inf);

/// Whether the debugger's standard input is a terminal, as "interactive-mode" says or, by default, as probed once.
bool vesk_has_a_terminal();
/// Opens standard input as a serial device.
void initialize_stdin_serial();
/// Sets up the current inferior's saved state for a new process of process group PGRP, or of the current thread.
void terminal_init_inferior_with_pgrp(int pgrp);
void terminal_init_inferior();
/// Gives the terminal to the program, and takes it back.
void terminal_inferior();
void terminal_ours();
void terminal_ours_for_output();
/// Reads the debugger's own terminal modes again.
void terminal_save_ours();
/// Prints the current inferior's saved state.
void child_terminal_info(const char *args, int from_tty);
/// Copies one inferior's saved state to another.
void copy_terminal_info(inferior &to, inferior &from);
/// The current inferior's saved process group.
int inferior_process_group();

/// Around the fork of a local child, in this order: the parent names the terminal of the run (none for the
/// debugger's own), the child moves to it, and the parent records it as the inferior's.
void new_tty_prefork(const char *name);
void new_tty();
void new_tty_postfork();
/// A new session for a child on a terminal of its own: the session, -1 on failure, 0 when not wanted.
int create_tty_session();
/// A process group of its own for a new child, with job control.
int vesk_setpgid();
/// While waiting for a program that does not share the terminal, the interrupt key is passed on to it.
void set_sigint_trap();
void clear_sigint_trap();

/// Registers "info terminal" and "set/show interactive-mode", and opens standard input.
void _initialize_inferior_terminal();

} // namespace vesk
