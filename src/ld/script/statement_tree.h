// All the statements of a link, with the chains of output sections and of input files that run through them.
#pragma once

#include "ld/script/statements.h"

#include <deque>
#include <unordered_map>

namespace ld {

enum class input_file_kind : uint8_t {
  library,      ///< -lNAME or -l:FILE
  symbols_only, ///< -R
  marker,       ///< The place of the STARTUP file.
  search_file,  ///< Named in a script, and so looked for in the library directories too.
  file,
};

class statement_tree {
public:
  /// The list begins with the marker for the STARTUP file and the statement of the absolute section.
  statement_tree();
  statement_tree(const statement_tree &) = delete;
  statement_tree &operator=(const statement_tree &) = delete;

  // ---- Adding statements.

  /// The list that receives new statements.
  statement_list &stat_ptr() { return *open_lists_.back(); }
  void push_stat_ptr(statement_list &list) { open_lists_.push_back(&list); }
  void pop_stat_ptr() { open_lists_.pop_back(); }

  template <class Kind> void add(Kind kind) { stat_ptr().push_back({std::move(kind)}); }
  void lang_add_assignment(etree_type *exp) { add(assignment_statement{exp}); }
  void lang_add_wild(wild_statement wild);
  void lang_enter_group();
  void lang_leave_group() { pop_stat_ptr(); }

  /// Moves the statements from `first` up to `last` of `from` in front of `before`.
  static void move_statements(statement_position before, statement_list &from, statement_list::iterator first,
                              statement_list::iterator last);

  /// Copies that live as long as the link.
  std::string_view keep(std::string text) { return texts_.emplace_back(std::move(text)); }
  const fill_type *keep(fill_type fill) { return &fills_.emplace_back(std::move(fill)); }
  lang_output_section_phdr_list *keep(lang_output_section_phdr_list phdrs) {
    return phdrs.empty() ? nullptr : &phdr_lists_.emplace_back(std::move(phdrs));
  }

  // ---- Input files.

  /// Adds a statement for a file, in the current `input_flags`.
  lang_input_statement_type &lang_add_input_file(std::string_view name, input_file_kind kind);
  /// The same on the chain only, without a place among the statements.
  lang_input_statement_type &new_afile(std::string_view name, input_file_kind kind);
  /// Names the file that is linked first; false when there already is one.
  bool lang_startup(std::string_view name);
  /// The first input that was given by that name, or null.
  lang_input_statement_type *find_input(std::string_view name) const;

  // ---- Output sections.

  /// The first active statement of that name, whatever its constraint; null when there is none.
  lang_output_section_statement_type *lang_output_section_find(std::string_view name) const;
  /// The next one of the same name.
  static lang_output_section_statement_type *
  next_matching_output_section_statement(const lang_output_section_statement_type &os);
  /// The statement of that name and constraint, which is added when there is none. A SPECIAL one is always new.
  lang_output_section_statement_type &
  lang_output_section_statement_lookup(std::string_view name, section_constraint constraint = section_constraint::none);

  // ---- Walking.

  /// The statements inside `parent`; null when it is of a kind that has none, or is a dropped output section.
  statement_list *children_of(statement &parent);

  /// Calls `visit` for every statement of `list` and of the lists within it, each before its children.
  template <class Visit> void lang_for_each_statement(statement_list &list, Visit &&visit);
  template <class Visit> void lang_for_each_statement(Visit &&visit) { lang_for_each_statement(statements, visit); }

  /// The same for the statements of one kind.
  template <class Kind, class Visit> void for_each(statement_list &list, Visit &&visit) {
    lang_for_each_statement(list, [&visit](statement &each) {
      if (Kind *kind = each.as<Kind>()) visit(*kind);
    });
  }

  statement_list statements;
  /// What a CONSTRUCTORS statement stands for.
  statement_list constructor_list;
  bool constructors_sorted = false;

  /// In the order of the output.
  output_section_chain output_sections;
  lang_output_section_statement_type &abs_output_section() { return output_sections.front(); }

  /// Every file that was named, in order.
  std::list<lang_input_statement_type> input_file_chain;
  /// The objects and archive members that are being linked, in order.
  std::list<lang_input_statement_type *> file_chain;
  input_mode input_flags;
  /// The input that is being read as a script.
  const lang_input_statement_type *implicit_script = nullptr;
  bool lang_has_input_file = false;

  std::vector<lang_phdr> lang_phdr_list;
  /// Newest first.
  std::deque<lang_nocrossrefs> nocrossref_list;

private:
  lang_output_section_statement_type &add_output_section(std::string_view name, section_constraint constraint);

  std::vector<statement_list *> open_lists_;
  std::unordered_map<std::string_view, lang_output_section_statement_type *> first_of_name_;
  std::unordered_map<std::string_view, lang_input_statement_type *> input_of_name_;
  std::deque<std::string> texts_;
  std::deque<fill_type> fills_;
  std::deque<lang_output_section_phdr_list> phdr_lists_;
};

template <class Visit> void statement_tree::lang_for_each_statement(statement_list &list, Visit &&visit) {
  std::vector<statement_position> pending = {{&list, list.begin()}};
  while (!pending.empty()) {
    if (pending.back().at == pending.back().list->end()) {
      pending.pop_back();
      continue;
    }
    statement &current = *pending.back().at;
    visit(current);
    ++pending.back().at;
    if (statement_list *children = children_of(current)) pending.push_back({children, children->begin()});
  }
}

} // namespace ld
