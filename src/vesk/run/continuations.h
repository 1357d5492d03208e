// Continuations: delayed actions attached to a thread or an inferior, run with an error flag when an asynchronous
// execution command completes, or discarded when it cannot.
#pragma once

#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"

namespace vesk {

void add_continuation(thread_info &thread, continuation action);
void add_intermediate_continuation(thread_info &thread, continuation action);
/// On the current inferior.
void add_inferior_continuation(continuation action);

/// Runs the thread's continuations newest first, with the thread selected meanwhile. The list is taken from the
/// thread before the first runs, so that one may add more for the next completion.
void do_all_continuations_thread(thread_info &thread, bool error);
void do_all_intermediate_continuations_thread(thread_info &thread, bool error);
/// The same for every thread, in the thread list's order.
void do_all_continuations(bool error);
void do_all_intermediate_continuations(bool error);
/// Runs the current inferior's continuations, without a switch of thread.
void do_all_inferior_continuations(bool error);

void discard_all_continuations_thread(thread_info &thread);
void discard_all_intermediate_continuations_thread(thread_info &thread);
void discard_all_continuations();
void discard_all_intermediate_continuations();
void discard_all_inferior_continuations(inferior &inferior);

} // namespace vesk
