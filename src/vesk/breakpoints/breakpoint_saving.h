// "save breakpoints": the user's breakpoints written as a command script that "source" replays in a later run.
#pragma once

#include "vesk/breakpoints/breakpoint_listing.h"

namespace vesk {

/// Writes the user breakpoints that FILTER accepts (all with an empty one) to FILENAME.
void save_breakpoints(const char *filename, int from_tty, const breakpoint_filter &filter);

void _initialize_breakpoint_saving();

} // namespace vesk
