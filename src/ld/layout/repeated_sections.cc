#include "ld/layout/repeated_sections.h"

#include "ld/linker.h"

#include <unordered_set>

namespace ld {
namespace {

/// What one statement of an entry of an output section does.
struct statement_summary {
  /// It is a wild statement that took an input section.
  bool places = false;
  /// It is a wild statement that selected input sections, and the output section held them all already.
  bool finds_all_placed = false;
  /// The symbol that it sets, with where.
  std::optional<std::pair<std::string_view, script_position>> assigned;
};

/// What one of the script's entries of an output section did: all that its statements did.
struct entry_summary {
  bool places = false;
  bool finds_all_placed = false;
  std::vector<std::pair<std::string_view, script_position>> assigned;

  void add(const statement_summary &part) {
    places = places || part.places;
    finds_all_placed = finds_all_placed || part.finds_all_placed;
    if (part.assigned) assigned.push_back(*part.assigned);
  }
};

statement_summary summarise(statement &each, const lang_output_section_statement_type &os) {
  statement_summary part;
  if (const wild_statement *wild = each.as<wild_statement>()) {
    part.places = !wild->children.empty();
    const auto held = [&os](const wild_match &match) { return match.section->output_section == os.orx_section; };
    part.finds_all_placed = !wild->matches.empty() && std::ranges::all_of(wild->matches, held);
  } else if (const assignment_statement *assignment = each.as<assignment_statement>()) {
    if (const etree_assign *assign = assignment->exp->as<etree_assign>(); assign && assign->dst != ".")
      part.assigned.emplace(assign->dst, assignment->exp->position);
  }
  return part;
}

std::vector<entry_summary> summarise_entries(lang_output_section_statement_type &os) {
  std::vector<entry_summary> entries(os.entry_starts.size());
  size_t index = 0;
  for (statement &each : os.children) {
    // What a phase added before any entry, such as a section given to the statement, belongs to none.
    const auto next_start = std::ranges::upper_bound(os.entry_starts, index++);
    if (next_start != os.entry_starts.begin())
      entries[std::distance(os.entry_starts.begin(), next_start) - 1].add(summarise(each, os));
  }
  return entries;
}

void refuse_symbols_set_behind_inputs(linker &link, lang_output_section_statement_type &os) {
  const std::vector<entry_summary> entries = summarise_entries(os);
  std::unordered_set<std::string_view> set_before;
  for (const entry_summary &entry : entries) {
    if (&entry != &entries.front() && entry.finds_all_placed && !entry.places)
      for (const auto &[symbol, position] : entry.assigned)
        if (set_before.contains(symbol)) {
          link.report.einfo("%X%P:%S: error: output section `%s' is named again and finds all its input sections "
                            "placed, so `%s' would be set behind them\n",
                            position, os.name, symbol);
          break;
        }
    for (const auto &[symbol, position] : entry.assigned) set_before.insert(symbol);
  }
}

} // namespace

void check_repeated_output_sections(linker &link) {
  for (lang_output_section_statement_type &os : link.tree.output_sections)
    if (os.entry_starts.size() > 1 && os.orx_section && os.active()) refuse_symbols_set_behind_inputs(link, os);
}

} // namespace ld
