#include "ld/layout/insertion.h"

#include "ld/linker.h"

namespace ld {
namespace {

bool moves_dot(const assignment_statement &statement) {
  const auto *assignment = statement.exp->as<etree_assign>();
  return assignment && assignment->dst == dot_name;
}

/// The statements of an inserted script, cut out of the main list.
class inserted_script {
public:
  inserted_script(linker &link, statement_list::iterator first, statement_list::iterator last) : link_(link) {
    statement_tree::move_statements({&statements_, statements_.end()}, link.tree.statements, first, last);
    for (statement &each : statements_)
      if (auto *os = each.as_output_section()) sections_.push_back(os);
  }

  void move_to(const insert_statement &insert) {
    statement_tree &tree = link_.tree;
    // The place must be one in the other script.
    hide_sections(true);
    lang_output_section_statement_type *where = tree.lang_output_section_find(insert.where);
    if (!where) link_.report.fatal("%F%P: %s not found for insert\n", insert.where);
    if (insert.is_before) {
      do where = &*std::prev(where->in_chain);
      while (!where->active());
    }
    asection *anchor = output_section_at_or_before(tree, *where);
    hide_sections(false);

    move_sections(*where, anchor);
    statement_tree::move_statements(insert_os_after(tree, *where), statements_, statements_.begin(), statements_.end());
  }

private:
  void hide_sections(bool hidden) {
    for (lang_output_section_statement_type *os : sections_) os->hidden = hidden;
  }

  void move_sections(const lang_output_section_statement_type &where, asection *anchor) {
    output_section_chain &chain = link_.tree.output_sections;
    section_list &output = link_.output_orx().sections;
    auto previous = where.in_chain;
    for (lang_output_section_statement_type *os : sections_) {
      chain.splice(std::next(previous), chain, os->in_chain);
      previous = os->in_chain;
      if (!anchor || !os->orx_section || os->orx_section == anchor) continue;
      output.remove(*os->orx_section);
      output.insert_after(*anchor, *os->orx_section);
      anchor = os->orx_section;
    }
  }

  linker &link_;
  statement_list statements_;
  std::vector<lang_output_section_statement_type *> sections_;
};

} // namespace

statement_position insert_os_after(statement_tree &tree, const lang_output_section_statement_type &after) {
  statement_list &list = *after.position.list;
  // A move of the location counter prepares for the section behind it, so new statements go before it. Only the one
  // that opens a script is for them too.
  std::optional<statement_list::iterator> dot_move;
  bool opens_script = &after == &tree.abs_output_section();
  for (auto at = std::next(after.position.at); at != list.end(); ++at) {
    if (const auto *assignment = at->as<assignment_statement>()) {
      if (!std::exchange(opens_script, false) && !dot_move && moves_dot(*assignment)) dot_move = at;
    } else if (const auto *next = at->as_output_section()) {
      const asection *section = next->orx_section;
      const bool has_address = !section || !section->linker_has_input || section->flags.any(SEC_ALLOC);
      return {&list, has_address ? dot_move.value_or(at) : at};
    }
  }
  return {&list, list.end()};
}

asection *output_section_at_or_before(statement_tree &tree, const lang_output_section_statement_type &os) {
  for (auto at = os.in_chain; at != tree.output_sections.begin(); --at)
    if (at->active() && at->orx_section) return at->orx_section;
  return nullptr;
}

void process_insert_statements(linker &link) {
  statement_list &list = link.tree.statements;
  for (;;) {
    const auto first = std::next(link.tree.abs_output_section().position.at);
    const auto found = std::find_if(first, list.end(), [](statement &each) { return each.as<insert_statement>(); });
    if (found == list.end()) return;
    const insert_statement insert = *found->as<insert_statement>();
    inserted_script script(link, first, found);
    list.erase(found);
    script.move_to(insert);
  }
}

} // namespace ld
