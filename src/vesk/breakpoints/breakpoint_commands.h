// The commands that act on breakpoints by number: their command lists, conditions, ignore counts, enabling,
// disabling and deleting; with the breakpoint numbering that names the breakpoints one command made.
#pragma once

#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/command_line.h"

#include <functional>

namespace vesk {

/// "rbreak" makes its breakpoints between these two calls, so that "commands" without argument names them all.
void start_rbreak_breakpoints();
void end_rbreak_breakpoints();

/// Runs EACH on every breakpoint that the number list ARGS names, warning of the numbers that name none.
void map_breakpoint_numbers(const char *args, const std::function<void(breakpoint &)> &each);

/// Checks a command list about to become breakpoint B's.
void validate_commands_for_breakpoint(const breakpoint &b, const command_lines &lines);

/// "break" and its relatives' command, which other commands that set a breakpoint run too.
void break_command(const char *arg, int from_tty);
/// Enables B with DISPOSITION for COUNT hits.
void enable_breakpoint_disp(breakpoint &b, bpdisp disposition, int count);

void _initialize_breakpoint_commands();

} // namespace vesk
