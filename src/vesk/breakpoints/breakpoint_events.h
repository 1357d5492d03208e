// The breakpoints' part of the program's events and of the symbols' coming and going.
#pragma once

namespace vesk {

/// Attaches the handlers of library unloads, freed object files, exiting threads and the proceed hook.
void attach_breakpoint_observers();

} // namespace vesk
