// The pending interrupt. The interrupt signal's handler only raises the flag; ordinary code tests it at safe places
// and turns it into a quit there.
#pragma once

#include <functional>

namespace vesk {

/// Raises the flag; safe in a signal handler.
void set_quit_flag();
void clear_quit_flag();
/// Whether an interrupt is pending; clears it.
bool check_quit_flag();
/// Whether an interrupt is pending, leaving it so.
bool quit_flag_pending();

/// The termination signal's request that the debugger end; safe in a signal handler. Unlike the interrupt it stays
/// raised, so that a command that catches the quit still stops at its next interrupt check, until the debugger
/// ends.
void set_termination_flag();
bool termination_requested();
void clear_termination_flag();

/// The interrupt check of every long loop: a quit when an interrupt or the termination is pending; then the
/// interactive hook, when set.
void quit_if_interrupted();
/// Called by every interrupt check that did not quit, for front ends that must keep their windows alive.
void set_interactive_hook(std::function<void()> hook);

/// Raised around blocking waits that an interrupt is to end at once: the reads that the waits make return when a
/// signal arrives, and test the flag then. Every throw sets it back to 0.
int &immediate_quit();

} // namespace vesk
