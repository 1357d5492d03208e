// The value history: every value that `print` shows is numbered ($1, $2, ...) and stays reachable, absolutely or
// counted back from the newest. Entries are never removed.
#pragma once

#include "vesk/values/value.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vesk {

class objfile;
struct copied_types;

/// A history reference at the start of a text ("$", "$N", "$$", "$$N"), with the text after it.
struct history_reference {
  value_ref_ptr entry;
  std::string_view rest;
};

class value_history {
public:
  /// Fetches the value, makes it unmodifiable and keeps it; its number in the history.
  int record_latest_value(const value_ref_ptr &v);
  /// The number of values recorded.
  int count() const { return int(entries_.size()); }
  /// A copy of entry NUMBER; 0 and below count back from the newest (0 the newest itself).
  value_ref_ptr access_value_history(int number) const;
  /// Nothing when TEXT does not start with a reference (a "$" followed by a name is a convenience variable).
  std::optional<history_reference> value_from_history_ref(std::string_view text) const;
  /// Every entry, oldest first.
  const std::vector<value_ref_ptr> &entries() const { return entries_; }

private:
  std::vector<value_ref_ptr> entries_;
};

/// Before OWNER is freed: the types it owns that the history's values and the convenience variables' values use
/// are replaced by copies that belong to their architecture.
void preserve_values(objfile *owner);
/// The same for one value that something else holds.
void preserve_one_value(value &v, objfile *owner, copied_types &table);

/// The debugger's history, which `print` records in.
value_history &current_value_history();
inline int record_latest_value(const value_ref_ptr &v) { return current_value_history().record_latest_value(v); }
inline value_ref_ptr access_value_history(int number) { return current_value_history().access_value_history(number); }
inline std::optional<history_reference> value_from_history_ref(std::string_view text) {
  return current_value_history().value_from_history_ref(text);
}

} // namespace vesk
