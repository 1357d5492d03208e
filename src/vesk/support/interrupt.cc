#include "vesk/support/interrupt.h"

#include "vesk/support/errors.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t quit_flag = 0;
} // namespace

void vesk::set_quit_flag() { quit_flag = 1; }
void vesk::clear_quit_flag() { quit_flag = 0; }

bool vesk::check_quit_flag() {
  const bool pending = quit_flag != 0;
  quit_flag = 0;
  return pending;
}

void vesk::quit_if_interrupted() {
  if (check_quit_flag()) quit();
}
