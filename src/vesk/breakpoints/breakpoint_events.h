// The breakpoints' part of the program's events and of the symbols' coming and going.
#pragma once

namespace vesk {

struct breakpoint;
class thread_info;

/// Whether the breakpoint is still in the chain: a walk that deletes breakpoints may meet one already gone.
bool breakpoint_in_chain(const breakpoint *b);

/// A thread left the thread list: its user breakpoints go at the next stop, without an announcement.
void remove_threaded_breakpoints(thread_info *thread, int silent);

/// Attaches the handlers of library unloads, freed object files, exiting threads and the proceed hook.
void attach_breakpoint_observers();

} // namespace vesk
