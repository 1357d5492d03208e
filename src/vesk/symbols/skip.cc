/*
 * Keeps one process-wide list of numbered entries and tells whether an enabled one matches a
 * function's name or the file it starts in. Enabling, disabling and deleting share one walk that
 * picks entries by number and raises an error when it picks none; the table filters the same list
 * itself and prints a message instead. Entries hold plain names, so matching is done afresh at
 * each query against the symtab that the caller passes.
 */
#include "vesk/symbols/skip.h"
#include "vesk/support/file_names.h"

#include "libquarn/file_name.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/names.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/symbol.h"

namespace vesk {
namespace {

struct skip_state {
  std::list<skiplist_entry> entries;
  // The last number given out. Deleting an entry does not lower it: with entries 1 to 3, deleting
  // 3 still makes the next one 4. A reset alone starts again from 1.
  int count = 0;
  bool basenames_may_differ = false;
};

skip_state &state() {
  static skip_state s;
  return s;
}

bool selected(const skiplist_entry &e, command_args args) { return number_is_in_list(args, e.number); }

/// Acts on each selected entry; `act` gives true when it removed the entry.
template <class Act> void for_each_selected(command_args args, Act act) {
  bool found = false;
  auto &entries = state().entries;
  for (auto it = entries.begin(); it != entries.end();) {
    // The iterator moves on before `act` runs, since `act` may erase the current entry; erasing
    // from a list leaves iterators to the other entries valid.
    auto current = it++;
    if (!selected(*current, args)) continue;
    found = true;
    act(current);
  }
  if (!found) {
    if (args && *args) error("No skiplist entries found with number %s.", args);
    error("Not skipping any files or functions.");
  }
}

} // namespace

void reset_skiplist() {
  state().entries.clear();
  state().count = 0;
}

std::list<skiplist_entry> &skiplist_entries() { return state().entries; }
bool &basenames_may_differ() { return state().basenames_may_differ; }

int add_skip_file(std::string filename) {
  auto &s = state();
  s.entries.push_back({.number = ++s.count, .filename = std::move(filename), .function_name = std::nullopt});
  return s.count;
}

int add_skip_function(std::string function_name) {
  auto &s = state();
  s.entries.push_back({.number = ++s.count, .filename = std::nullopt, .function_name = std::move(function_name)});
  return s.count;
}

void skip_enable(command_args args, int) {
  for_each_selected(args, [](auto e) { e->enabled = true; });
}

void skip_disable(command_args args, int) {
  for_each_selected(args, [](auto e) { e->enabled = false; });
}

void skip_delete(command_args args, int) {
  for_each_selected(args, [](auto e) { state().entries.erase(e); });
}

void skip_info(command_args args, int) {
  auto &entries = state().entries;
  int count = 0;
  // The table is given its row count when it is opened, so the selected entries are counted in a
  // pass of their own.
  for (const auto &e : entries) count += selected(e, args) ? 1 : 0;
  ui_out &out = *current_uiout();
  if (count == 0) {
    if (args && *args)
      out.message("No skiplist entries found with number %s.\n", args);
    else
      out.message("Not skipping any files or functions.\n");
    return;
  }
  ui_out_emit_table table(out, 4, count, "SkiplistTable");
  out.table_header(7, ui_left, "number", "Num");
  out.table_header(14, ui_left, "type", "Type");
  out.table_header(3, ui_left, "enabled", "Enb");
  out.table_header(40, ui_noalign, "what", "What");
  out.table_body();
  for (const auto &e : entries) {
    if (!selected(e, args)) continue;
    quit_if_interrupted();
    ui_out_emit_tuple row(out, "blklst-entry");
    out.field_int("number", e.number);
    if (e.function_name)
      out.field_string("type", "function");
    else if (e.filename)
      out.field_string("type", "file");
    else
      internal_error(__FILE__, __LINE__, "Skiplist entry should have either a filename or a function name.");
    out.field_string("enabled", e.enabled ? "y" : "n");
    out.field_string("what", e.function_name ? *e.function_name : *e.filename);
    out.text("\n");
  }
}

bool function_name_is_marked_for_skip(const char *name, const symtab_and_line &function_sal) {
  if (!name) return false;
  // Filled by the first file entry that needs it, then shared by the later ones in this call.
  std::optional<std::string> fullname;
  for (const auto &e : state().entries) {
    if (!e.enabled) continue;
    if (e.function_name) {
      if (strcmp_iw(name, *e.function_name) == 0) return true;
      // A function entry is settled by its name alone; going on would read its unset file name.
      continue;
    }
    const symtab *s = function_sal.symtab;
    if (s && compare_filenames_for_search(s->filename, *e.filename)) return true;
    // Unless base names may differ, one that differs spares the full-name lookup.
    if (!basenames_may_differ() && (!s || filename_cmp(lbasename(s->filename), lbasename(*e.filename)) != 0)) continue;
    if (s) {
      // Reads the cache without opening the file. When no full name was cached, the recorded name
      // stands in for it.
      const std::string &found = cached_source(*s).fullname;
      if (!fullname) fullname = found.empty() ? std::string(s->filename) : found;
      if (compare_fullnames_for_search(*fullname, *e.filename)) return true;
    }
  }
  return false;
}

} // namespace vesk
