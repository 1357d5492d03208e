#include "vesk/tui/terminal_fitness.h"

#include <curses.h>
// Kept to this file: the terminal description's header defines a macro for every capability's name.
#include <term.h>
#include <unistd.h>

namespace vesk {

terminal_fitness windows_terminal_fitness() {
  // The description is looked at on its own, and the one in use before (the line editor's) is put back.
  TERMINAL *const before = cur_term;
  int result = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &result) != OK) {
    set_curterm(before);
    return terminal_fitness::unknown_type;
  }
  const char *const move_cursor = tigetstr("cup");
  const bool addressable = move_cursor != nullptr && move_cursor != reinterpret_cast<const char *>(-1);
  del_curterm(set_curterm(before));
  return addressable ? terminal_fitness::fit : terminal_fitness::no_cursor_addressing;
}

} // namespace vesk
