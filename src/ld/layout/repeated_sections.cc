#include "ld/layout/repeated_sections.h"

#include "ld/linker.h"

namespace ld {
namespace {

/// What one of the script's entries of an output section did.
struct entry_summary {
  /// Some wild statement of it took an input section.
  bool places = false;
  /// Some wild statement of it selected input sections, and the output section held them all already.
  bool finds_all_placed = false;
  /// The symbols that it sets, with where.
  std::vector<std::pair<std::string_view, script_position>> assigned;
};

void summarise(statement &each, const lang_output_section_statement_type &os, entry_summary &entry) {
  if (const wild_statement *wild = each.as<wild_statement>()) {
    entry.places = entry.places || !wild->children.empty();
    const auto held = [&os](const wild_match &match) { return match.section->output_section == os.orx_section; };
    if (!wild->matches.empty() && std::ranges::all_of(wild->matches, held)) entry.finds_all_placed = true;
  } else if (const assignment_statement *assignment = each.as<assignment_statement>()) {
    if (const etree_assign *assign = assignment->exp->as<etree_assign>(); assign && assign->dst != ".")
      entry.assigned.emplace_back(assign->dst, assignment->exp->position);
  }
}

std::vector<entry_summary> summarise_entries(lang_output_section_statement_type &os) {
  std::vector<entry_summary> entries(os.entry_starts.size());
  size_t index = 0;
  for (statement &each : os.children) {
    // What a phase added before any entry, such as a section given to the statement, belongs to none.
    const auto next_start = std::ranges::upper_bound(os.entry_starts, index++);
    if (next_start != os.entry_starts.begin())
      summarise(each, os, entries[std::distance(os.entry_starts.begin(), next_start) - 1]);
  }
  return entries;
}

void check(linker &link, lang_output_section_statement_type &os) {
  const std::vector<entry_summary> entries = summarise_entries(os);
  std::vector<std::string_view> set_before;
  for (const entry_summary &entry : entries) {
    if (&entry != &entries.front() && entry.finds_all_placed && !entry.places)
      for (const auto &[symbol, position] : entry.assigned)
        if (std::ranges::find(set_before, symbol) != set_before.end()) {
          link.report.einfo("%X%P:%S: error: output section `%s' is named again and finds all its input sections "
                            "placed, so `%s' would be set behind them\n",
                            position, os.name, symbol);
          break;
        }
    for (const auto &[symbol, position] : entry.assigned) set_before.push_back(symbol);
  }
}

} // namespace

void check_repeated_output_sections(linker &link) {
  for (lang_output_section_statement_type &os : link.tree.output_sections)
    if (os.entry_starts.size() > 1 && os.orx_section && os.active()) check(link, os);
}

} // namespace ld
