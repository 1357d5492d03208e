// The commands that make code breakpoints ("break", "tbreak", "hbreak", "thbreak") and what their kinds share.
#pragma once

#include "vesk/symbols/symbol.h"

#include <string>

namespace vesk {

struct breakpoint;
struct linespec_result;
class ui_file;

/// "break": an ordinary breakpoint at the location that ARG names.
void break_command(const char *arg, int from_tty);
/// The end of a saved creation line: the thread and task a breakpoint is restricted to, and the newline.
void print_recreate_thread(const breakpoint &b, ui_file &stream);
/// Whether the text starts with a static-probe modifier ("-p", "-probe", "-pstap", "-probe-stap") and white space.
bool starts_with_probe_modifier(const char *text);
/// The places of a probe location, shared by breakpoints and tracepoints on probes: the set of places and its
/// canonical text, which is also the breakpoint's location text; and the places found again.
void create_sals_from_probe(const char **text, linespec_result &canonical, std::string &copy);
void decode_probe_linespec(const char **text, symtabs_and_lines &sals);
/// Makes PSPACE current, with a live thread of its program when it has one.
void switch_to_program_space_and_thread(class program_space *pspace);

void _initialize_breakpoint_creation();

} // namespace vesk
