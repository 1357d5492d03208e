// The skip list: functions and source files that stepping steps over instead of into. Entries match by name only
// when a step asks, so an entry may name code that is not loaded yet.
#pragma once

#include "vesk/commands/command.h"

#include <list>
#include <optional>
#include <string>

namespace vesk {

struct symtab_and_line;
class ui_out;

struct skiplist_entry {
  /// From 1, never reused.
  int number;
  /// Exactly one of the two is set.
  std::optional<std::string> filename, function_name;
  bool enabled = true;
};

/// The entries in the order they were made.
std::list<skiplist_entry> &skiplist_entries();

/// Appends an entry for the file or the function, and gives its number.
int add_skip_file(std::string filename);
/// Deletes every entry and numbers the next one 1, as at start-up.
void reset_skiplist();
int add_skip_function(std::string function_name);

/// Applies `act` to every entry that `args` selects (all when it is empty), `remove` taking the entry away; the
/// errors "No skiplist entries found with number ARGS." and "Not skipping any files or functions." when none is.
void skip_enable(command_args args, int from_tty);
void skip_disable(command_args args, int from_tty);
void skip_delete(command_args args, int from_tty);

/// The table of "info skip", or the message that there is nothing to list.
void skip_info(command_args args, int from_tty);

/// Whether an enabled entry marks the function `name`, whose start is `function_sal`, to be stepped over.
bool function_name_is_marked_for_skip(const char *name, const symtab_and_line &function_sal);

/// Whether base names of files may differ from those the symbol tables record (the "basenames-may-differ"
/// setting); when they may not, a file entry with another base name is passed over without a full-name lookup.
bool &basenames_may_differ();

} // namespace vesk
