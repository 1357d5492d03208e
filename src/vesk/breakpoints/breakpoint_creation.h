// The commands that make code breakpoints ("break", "tbreak", "hbreak", "thbreak") and what their kinds share.
#pragma once

namespace vesk {

struct breakpoint;
class ui_file;

/// "break": an ordinary breakpoint at the location that ARG names.
void break_command(const char *arg, int from_tty);
/// The end of a saved creation line: the thread and task a breakpoint is restricted to, and the newline.
void print_recreate_thread(const breakpoint &b, ui_file &stream);
/// Whether the text starts with a static-probe modifier ("-p", "-probe", "-pstap", "-probe-stap").
bool starts_with_probe_modifier(const char *text);
/// Makes PSPACE current, with a live thread of its program when it has one.
void switch_to_program_space_and_thread(class program_space *pspace);

void _initialize_breakpoint_creation();

} // namespace vesk
