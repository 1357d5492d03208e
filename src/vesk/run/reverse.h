// Running backwards: the reverse execution commands, which run the ordinary ones with the execution direction
// reversed for one command, and bookmarks, numbered points of the execution history that the target can return to.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/symbols/symbol.h"

#include <string>
#include <vector>

namespace vesk {

struct bookmark {
  int number = 0;
  CORE_ADDR pc = 0;
  symtab_and_line sal;
  /// What the target gave for this point of the history.
  std::vector<uint8_t> opaque_data;
};

/// The bookmarks in ascending numbers, and the last number handed out.
struct bookmark_list {
  std::vector<bookmark> chain;
  int count = 0;
};
bookmark_list &bookmarks();

/// Runs COMMAND with ARGS once in reverse.
void exec_reverse_once(const char *command, const char *args, int from_tty);

/// Registers the reverse commands and the bookmark commands.
void _initialize_reverse();

} // namespace vesk
