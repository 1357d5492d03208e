/*
 * Keeps the statements of a link in nested lists, along with chains and name indexes for output
 * sections and input files. New statements go to the list on top of a stack, onto which
 * `lang_enter_group` pushes the list of its group. Output sections and inputs live in `std::list`
 * nodes, whose addresses do not change as others are added, so statements and indexes can hold
 * plain pointers to them. Output sections of one name are linked through `next_of_name`, starting
 * from `first_of_name_`.
 */
#include "ld/script/statement_tree.h"

#include "ld/script/patterns.h"

#include <utility>

namespace ld {

statement_tree::statement_tree() : open_lists_{&statements} {
  lang_add_input_file({}, input_file_kind::marker);
  // Added without the lookup, so this section is not in `first_of_name_` and cannot be found by
  // name.
  add_output_section(orx_abs_section_ptr->name, section_constraint::none).orx_section = orx_abs_section_ptr;
  // Adding the marker has set this, though no file has been named yet.
  lang_has_input_file = false;
}

void statement_tree::lang_add_wild(wild_statement wild) {
  // An empty name and "*" both mean all files; later phases see just the empty form.
  if (wild.filename == "*") wild.filename.reset();
  if (wild.filename && !has_wildcards(*wild.filename)) lang_has_input_file = true;
  add(std::move(wild));
}

void statement_tree::lang_enter_group() {
  auto children = std::make_unique<statement_list>();
  // The reference outlives the move below, as the list is on the heap and only its owner changes.
  // The matching `lang_leave_group` pops it again.
  statement_list &inside = *children;
  add(group_statement{std::move(children)});
  push_stat_ptr(inside);
}

void statement_tree::move_statements(statement_position before, statement_list &from, statement_list::iterator first,
                                     statement_list::iterator last) {
  // Splicing keeps the iterators valid, so `position.at` still holds and just the list must be
  // updated. This has to come first: after the splice, `last` can no longer be reached from
  // `first`. `before` must not lie inside the moved range.
  for (auto moved = first; moved != last; ++moved)
    if (auto *os = moved->as_output_section()) os->position.list = before.list;
  before.list->splice(before.at, from, first, last);
}

lang_input_statement_type &statement_tree::lang_add_input_file(std::string_view name, input_file_kind kind) {
  lang_input_statement_type &input = new_afile(without_sysroot(name), kind);
  add(&input);
  return input;
}

lang_input_statement_type &statement_tree::new_afile(std::string_view name, input_file_kind kind) {
  lang_has_input_file = true;
  lang_input_statement_type &input = input_file_chain.emplace_back();
  input.mode = input_flags;
  input.named_by = implicit_script;
  input.maybe_archive = kind == input_file_kind::library;
  // For a library given as ":libx.a", `filename` is "libx.a" and `local_sym_name` is "-l:libx.a".
  // A lone ":" is not taken as a full name.
  input.full_name_provided = input.maybe_archive && name.size() > 1 && name[0] == ':';
  input.filename = name.substr(input.full_name_provided ? 1 : 0);
  input.local_sym_name = (input.maybe_archive ? "-l" : "") + std::string(name);
  input.just_syms = kind == input_file_kind::symbols_only;
  input.real = kind != input_file_kind::marker;
  input.search_dirs = kind != input_file_kind::file && !input.just_syms;
  // The first input of a name keeps the entry. The key is a view of `local_sym_name`, which must
  // not change from here on.
  if (input.real) input_of_name_.try_emplace(input.local_sym_name, &input);
  return input;
}

bool statement_tree::lang_startup(std::string_view name) {
  lang_input_statement_type &first = input_file_chain.front();
  if (first.real) return false;
  first.filename = first.local_sym_name = name;
  first.real = true;
  // Unlike `new_afile`, this replaces an existing entry, since the startup file comes before the
  // other inputs.
  input_of_name_[first.local_sym_name] = &first;
  return true;
}

lang_input_statement_type *statement_tree::find_input(std::string_view name) const {
  const auto found = input_of_name_.find(name);
  return found == input_of_name_.end() ? nullptr : found->second;
}

lang_output_section_statement_type *statement_tree::lang_output_section_find(std::string_view name) const {
  const auto found = first_of_name_.find(name);
  if (found == first_of_name_.end()) return nullptr;
  return found->second->active() ? found->second : next_matching_output_section_statement(*found->second);
}

lang_output_section_statement_type *
statement_tree::next_matching_output_section_statement(const lang_output_section_statement_type &os) {
  lang_output_section_statement_type *next = os.next_of_name;
  while (next && !next->active()) next = next->next_of_name;
  return next;
}

lang_output_section_statement_type &
statement_tree::lang_output_section_statement_lookup(std::string_view name, section_constraint constraint) {
  // `link` ends up where a new statement belongs: after the first of its name if SPECIAL, else after the last.
  lang_output_section_statement_type **link = &first_of_name_[name];
  if (*link && constraint == section_constraint::SPECIAL) {
    link = &(*link)->next_of_name;
  } else {
    // Inactive statements are passed over but stay in the chain. Without a constraint, the first
    // active statement fits, whatever its own constraint.
    for (; *link; link = &(*link)->next_of_name)
      if ((*link)->active() && (constraint == section_constraint::none || constraint == (*link)->constraint))
        return **link;
  }
  lang_output_section_statement_type &os = add_output_section(name, constraint);
  // With A and B in the chain, a SPECIAL statement yields A, new, B. In the other case `*link` is
  // null and the new one becomes the last. The map key and `os.name` are views, so the text of
  // `name` must outlive the tree.
  os.next_of_name = std::exchange(*link, &os);
  return os;
}

lang_output_section_statement_type &statement_tree::add_output_section(std::string_view name,
                                                                       section_constraint constraint) {
  lang_output_section_statement_type &os = output_sections.emplace_back();
  os.name = name;
  os.constraint = constraint;
  os.in_chain = std::prev(output_sections.end());
  add(&os);
  // Taken after `add`, when the new statement is the last of the open list.
  os.position = {&stat_ptr(), std::prev(stat_ptr().end())};
  return os;
}

statement_list *statement_tree::children_of(statement &parent) {
  if (auto *os = parent.as_output_section()) return os->dropped ? nullptr : &os->children;
  if (auto *group = parent.as<group_statement>()) return group->children.get();
  // Each CONSTRUCTORS statement leads to the same list, so a walk visits that list once for each
  // of them.
  return parent.as<constructors_statement>() ? &constructor_list : nullptr;
}

} // namespace ld
