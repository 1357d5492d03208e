/*
 * Chooses an output section for the location counter from the neighbours of the current place: the
 * following statement if that is preferred, else the current section, then what lies before and
 * after it in the output. Sections that are unallocated or thread-local are passed over, and the
 * absolute section is the last resort.
 */
#include "ld/script/dot_context.h"

#include "ld/script/statement_tree.h"

#include <algorithm>

namespace ld {
namespace {

bool holds_addresses(const asection &section) {
  return section.flags.any(SEC_ALLOC) && section.flags.none(SEC_THREAD_LOCAL);
}

bool is_output(const asection *section, const orx &output) {
  return section && section->flags.none(SEC_EXCLUDE) && output.sections.contains(*section);
}

/// The first output section statement behind `position` that is output, or lies beyond the program's end.
const lang_output_section_statement_type *next_section(statement_position position, const statement_tree &tree,
                                                       const orx &output) {
  if (!position.list) return nullptr;
  const auto next = std::find_if(position.at, position.list->end(), [](statement &s) { return s.as_output_section(); });
  if (next == position.list->end()) return nullptr;
  for (auto os = next->as_output_section()->in_chain; os != tree.output_sections.end(); ++os)
    if (os->after_end || is_output(os->orx_section, output)) return &*os;
  return nullptr;
}

} // namespace

asection &dot_context::section_for_dot(const statement_tree &tree, const orx &output) const {
  if (!current_section || prefer_next_section) {
    const lang_output_section_statement_type *next = next_section(current_assign, tree, output);
    // A next statement beyond the program's end is no better than the current section, so that
    // case falls through to the search below.
    if (!current_section || !next || !next->after_end) {
      asection *section = next ? next->orx_section : output.sections.last();
      while (section && !holds_addresses(*section)) section = section->prev;
      return section ? *section : *orx_abs_section_ptr;
    }
  }
  asection *section = current_section->orx_section;
  while (section && !(holds_addresses(*section) && is_output(section, output))) section = section->prev;
  // Nothing fits at or before the current section, so the search restarts at the front, now
  // without asking `is_output`.
  if (!section) section = output.sections.first();
  while (section && !holds_addresses(*section)) section = section->next;
  return section ? *section : *orx_abs_section_ptr;
}

} // namespace ld
