#include "vesk/support/interrupt.h"

#include "vesk/support/errors.h"
#include "vesk/support/extension.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t quit_flag = 0;
volatile std::sig_atomic_t termination_flag = 0;
bool leaving_flag = false;
volatile std::sig_atomic_t interrupt_presses = 0;

struct interrupt_state {
  int immediate_quit = 0;
  std::optional<int> presses_acted_on;
  std::function<void()> interactive_hook;
};
interrupt_state &state() {
  static interrupt_state state;
  return state;
}
} // namespace

// The interpreter's interrupt flag is raised and taken with the debugger's own, so an interrupt during a script stops
// the script and one during a command is seen by both.
void vesk::set_quit_flag() {
  quit_flag = 1;
  extension().raise_interrupt();
}
void vesk::clear_quit_flag() {
  if (quit_flag == 0) return;
  quit_flag = 0;
  extension().take_interrupt();
}

bool vesk::check_quit_flag() {
  // The interpreter's flag is raised only with this one, so the interpreter is asked only when this one is up.
  if (quit_flag == 0) return false;
  quit_flag = 0;
  extension().take_interrupt();
  return true;
}

bool vesk::quit_flag_pending() { return quit_flag != 0; }

// A termination request also interrupts a script, so that a script that never ends does not keep the debugger from
// ending; the interpreter's flag is taken back with the request.
void vesk::set_termination_flag() {
  termination_flag = 1;
  extension().raise_interrupt();
}
bool vesk::termination_requested() { return termination_flag != 0; }
void vesk::clear_termination_flag() {
  if (termination_flag == 0) return;
  termination_flag = 0;
  extension().take_interrupt();
}

void vesk::keep_termination_for_the_end() {
  if (termination_flag != 0) extension().take_interrupt();
}

void vesk::leave_on_termination_request() {
  leaving_flag = true;
  clear_termination_flag();
}
bool vesk::leaving_on_request() { return leaving_flag; }

void vesk::quit_if_interrupted() {
  if (check_quit_flag() || termination_requested()) quit();
  if (state().interactive_hook) state().interactive_hook();
}

void vesk::set_interactive_hook(std::function<void()> hook) { state().interactive_hook = std::move(hook); }

int &vesk::immediate_quit() { return state().immediate_quit; }

void vesk::count_interrupt() { interrupt_presses = interrupt_presses + 1; }
int vesk::counted_interrupts() { return interrupt_presses; }
void vesk::set_counted_interrupts(int presses) { interrupt_presses = presses; }

void vesk::set_presses_acted_on(std::optional<int> presses) { state().presses_acted_on = presses; }
int vesk::presses_to_count_from() { return state().presses_acted_on.value_or(int(interrupt_presses)); }

bool vesk::interrupted_since(int presses) {
  return quit_flag != 0 || termination_flag != 0 || interrupt_presses != presses;
}

bool vesk::interrupt_ends_reads() { return state().immediate_quit > 0 && quit_flag != 0; }

bool vesk::read_interrupted() { return termination_flag != 0 || interrupt_ends_reads(); }
