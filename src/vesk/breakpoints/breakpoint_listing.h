// The breakpoint table of "info breakpoints" and its relatives, the line that announces a new breakpoint, and the note
// that other breakpoints share an address. All of it goes through the structured output, so the console gets
// aligned columns and the machine interface named fields.
#pragma once

#include "vesk/breakpoints/breakpoint.h"

#include <functional>
#include <optional>
#include <string>

namespace vesk {

/// Which breakpoints a listing shows; an empty filter shows every kind.
using breakpoint_filter = std::function<bool(const breakpoint &)>;
/// Lists the breakpoints that ARGS names (all user breakpoints without it; internal ones too with ALL); the rows
/// printed.
int breakpoint_1(const char *args, bool all, const breakpoint_filter &filter);
/// One breakpoint's rows; LAST_LOCATION receives the location listed last.
void print_one_breakpoint(breakpoint &b, bp_location **last_location, bool all);
/// The "What" column of a code location.
void print_breakpoint_location(breakpoint &b, bp_location *location);

/// The line that announces a new breakpoint.
void mention(breakpoint &b);
/// The place part of that line: " at ADDRESS: file F, line L." and the like.
void say_where(breakpoint &b);
/// "Note: breakpoint N also set at pc ADDRESS." for the user breakpoints already there.
void describe_other_breakpoints(veskarch *arch, program_space *pspace, CORE_ADDR pc, obj_section *section, int thread);

/// The row of breakpoint NUMBER for the machine interface; false with the error's message when printing failed.
bool vesk_breakpoint_query(ui_out &out, int number, std::optional<std::string> *message);

void _initialize_breakpoint_listing();

} // namespace vesk
