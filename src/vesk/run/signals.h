// What the debugger does when the program gets a signal. For each signal the user decides whether the program stops,
// whether a message is printed and whether the signal is passed on; a signal the debugger neither stops for, prints,
// nor catches but passes may be delivered by the target without reporting it at all.
#pragma once

#include "vesk/support/signals.h"

#include <span>

namespace vesk {

/// The stop, print and program flags of a signal.
int signal_stop_state(int signo);
int signal_print_state(int signo);
int signal_pass_state(int signo);
/// Set one flag, recompute that signal's pass entry and return the old flag.
int signal_stop_update(int signo, int state);
int signal_print_update(int signo, int state);
int signal_pass_update(int signo, int state);
/// COUNTS has one entry per signal (`VESK_SIGNAL_LAST`): a nonzero count means a catchpoint watches it. Recomputes
/// every pass entry and hands the pass table to the target.
void signal_catch_update(std::span<const unsigned> counts);
/// Hands the program table to the target, as a new connection wants.
void update_signals_program_target();
/// The signals the target may deliver without reporting them, one flag per signal.
std::span<const unsigned char> signal_pass_table();
std::span<const unsigned char> signal_program_table();
/// 1 to 15 as the signal of that number; any other number is an error.
vesk_signal vesk_signal_from_command(int num);

/// `handle SIGNALS ACTIONS` and `info signals [SIGNAL]`.
void handle_command(const char *args, int from_tty);
void signals_info(const char *args, int from_tty);

/// Makes the tables with their defaults and registers `handle`, `info signals`, the single-letter forms and the
/// `$_siginfo` variable.
void _initialize_signal_handling();

} // namespace vesk
