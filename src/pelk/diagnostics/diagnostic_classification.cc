/*
 * Records which kind each option was given and finds the one in force at a place. Command-line
 * choices overwrite one slot per option; changes in the source are appended to a history that
 * `kind_at` reads backwards.
 */
#include "pelk/diagnostics/diagnostic_classification.h"

#include "preproc/line_maps.h"

#include <utility>

namespace pelk {

diagnostic_t diagnostic_classification::diagnostic_classify_diagnostic(int option, diagnostic_t kind,
                                                                       source_location where) {
  if (!is_classifiable(option) || kind >= DK_LAST_DIAGNOSTIC_KIND) return DK_UNSPECIFIED;
  if (where == unknown_location) return std::exchange(classify_diagnostic_[option], kind);

  diagnostic_t previous = classify_diagnostic_[option];
  for (const auto &change : history_)
    if (change.kind != DK_POP && change.option == option) previous = change.kind;
  history_.push_back({where, option, kind});
  return previous;
}

void diagnostic_classification::diagnostic_pop_diagnostics(source_location where) {
  history_.push_back({where, push_list_.empty() ? 0 : static_cast<int>(push_list_.back()), DK_POP});
  if (!push_list_.empty()) push_list_.pop_back();
}

diagnostic_t diagnostic_classification::kind_at(int option, source_location where, const line_maps *maps) const {
  for (size_t end = history_.size(); end > 0;) {
    const auto &change = history_[--end];
    if (maps ? maps->linemap_compare_locations(change.location, where) < 0 : change.location > where) continue;
    if (change.kind == DK_POP) {
      // Skips everything since the push. With a push at length 2, changes at 2 and 3 and the pop
      // at 4, `end` becomes 2 and entry 1 is read next.
      end = change.option;
    } else if (change.option == option) {
      // An unspecified change stops the search and brings back the command-line kind.
      if (change.kind != DK_UNSPECIFIED) return change.kind;
      break;
    }
  }
  return is_classifiable(option) ? classify_diagnostic_[option] : DK_UNSPECIFIED;
}

} // namespace pelk
