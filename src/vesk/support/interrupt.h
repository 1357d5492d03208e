// The pending interrupt. The interrupt signal's handler only raises the flag; ordinary code tests it at safe places
// and turns it into a quit there.
#pragma once

#include <functional>
#include <optional>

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
/// Takes back the interpreter's interrupt that the request raised and leaves the request itself raised: the debugger
/// ends on it, and every wait on its way out, for the user or for a target, ends at once.
void keep_termination_for_the_end();
/// Takes the request back as the debugger begins to end on it: it then leaves as `quit` does, so that a program on a
/// board is detached from and runs on, and the waits on its way out for a target's answer are those of `quit`, each
/// with its time limit. No wait for the user is made on the way (`leaving_on_request`); a second request ends the
/// target's waits as well.
void leave_on_termination_request();
/// Whether the debugger is ending on a termination request: the pager and the questions wait for no one.
bool leaving_on_request();

/// The interrupt check of every long loop: a quit when an interrupt or the termination is pending; then the
/// interactive hook, when set.
void quit_if_interrupted();
/// Called by every interrupt check that did not quit, for front ends that must keep their windows alive.
void set_interactive_hook(std::function<void()> hook);

/// Raised around blocking waits that an interrupt is to end at once: the reads that the waits make return when a
/// signal arrives, and test the flag then. Every throw sets it back to 0.
int &immediate_quit();

/// Raises `immediate_quit` for as long as it lives. A throw on the way may have set it back to 0 already, and then
/// it is left there.
class scoped_immediate_quit {
public:
  scoped_immediate_quit() { ++immediate_quit(); }
  ~scoped_immediate_quit() {
    if (immediate_quit() > 0) --immediate_quit();
  }
  scoped_immediate_quit(const scoped_immediate_quit &) = delete;
  scoped_immediate_quit &operator=(const scoped_immediate_quit &) = delete;
};

/// The interrupt key as a wait counts it that acts on each press itself instead of quitting (the wait for a remote
/// program, whose handler counts): the presses since the wait began. `count_interrupt` is safe in a signal handler.
void count_interrupt();
int counted_interrupts();
void set_counted_interrupts(int presses);

/// The presses that such a wait has acted on, or nothing outside one. A press may come while the wait acts on the
/// one before (it stops the program, which writes), and is then one more than those acted on.
void set_presses_acted_on(std::optional<int> presses);
/// What a write counts its presses from: those acted on in such a wait, else those counted when the write began.
int presses_to_count_from();

/// Whether the user asked to end what is being waited for since `presses` were counted: an interrupt is pending, a
/// press was counted, or the debugger is to end. What ends a write that the far side does not take.
bool interrupted_since(int presses);
/// Whether a pending interrupt is to end a wait to read at once: `immediate_quit` is raised.
bool interrupt_ends_reads();
/// Whether the user asked to end a wait to read that a signal broke off: the debugger is to end, or such an interrupt
/// is pending. Any other signal's break is no reason to stop waiting.
bool read_interrupted();

} // namespace vesk
