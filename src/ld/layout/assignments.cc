#include "ld/layout/assignments.h"

#include "ld/layout/sizing_pass.h"
#include "ld/linker.h"

namespace ld {
namespace {

class assignment_pass {
public:
  explicit assignment_pass(linker &link) : link_(link), expld_(link.expld) {}

  void walk(statement_list &list, asection &section) {
    for (auto at = list.begin(); at != list.end(); ++at) {
      const auto visitor = overloaded{
          [&](lang_output_section_statement_type *os) { output_section(*os); },
          [&](assignment_statement &assignment) { assign(assignment, {&list, at}, section); },
          [&](wild_statement &wild) {
            std::ranges::for_each(wild.children, [this](auto &input) { step_over(input); });
          },
          [&](input_section_statement &input) { step_over(input); },
          [&](data_statement &data) { evaluate(data); },
          [&](reloc_statement &reloc) { evaluate(reloc); },
          [&](auto &) {
            if (statement_list *children = link_.tree.children_of(*at)) walk(*children, section);
          },
      };
      std::visit(visitor, at->kind);
    }
  }

private:
  void output_section(lang_output_section_statement_type &os) {
    os.after_end = found_end_;
    if (!os.orx_section || os.ignored || os.dropped) return;
    asection &section = *os.orx_section;
    if (section.flags.any(SEC_ALLOC)) {
      expld_.context.current_section = &os;
      expld_.context.prefer_next_section = false;
    }
    dot_ = section.vma;
    walk(os.children, section);
    dot_ = section.vma + address_space_of(section, link_.link_info.relocatable);
    if (os.update_dot_tree) expld_.exp_fold_tree(*os.update_dot_tree, *orx_abs_section_ptr, dot_);
  }

  void assign(assignment_statement &statement, statement_position position, asection &section) {
    expld_.context.current_assign = position;
    if (const auto *assignment = statement.exp->as<etree_assign>()) {
      const std::string_view name = assignment->dst;
      if (name == dot_name && orx_is_abs_section(&section)) expld_.context.prefer_next_section = true;
      if (name.substr(std::min(name.find_first_not_of('_'), name.size())) == "end") found_end_ = true;
    }
    expld_.exp_fold_tree(*statement.exp, section, dot_);
    if (statement.pad) dot_ += statement.pad->size;
  }

  void step_over(const input_section_statement &input) {
    if (input.pad) dot_ += input.pad->size;
    if (input.section->flags.none(SEC_EXCLUDE)) dot_ += input.section->size;
  }

  void evaluate(data_statement &data) {
    const etree_value_type value = expld_.exp_fold_tree(*data.exp, *orx_abs_section_ptr, dot_);
    if (!value.valid_p) link_.report.fatal("%F%P: invalid data statement\n");
    data.value = value.address();
    dot_ += data.size();
  }

  void evaluate(reloc_statement &reloc) {
    const etree_value_type addend = expld_.exp_fold_tree(*reloc.addend_exp, *orx_abs_section_ptr, dot_);
    if (!addend.valid_p) link_.report.fatal("%F%P: invalid reloc statement\n");
    reloc.addend_value = addend.value;
    dot_ += reloc.size();
  }

  linker &link_;
  evaluator &expld_;
  orx_vma dot_ = 0;
  bool found_end_ = false;
};

} // namespace

void lang_do_assignments(linker &link, lang_phase_type phase) {
  link.expld.phase = phase;
  link.expld.context = {};
  ++link.expld.lang_statement_iteration;
  assignment_pass(link).walk(link.tree.statements, *orx_abs_section_ptr);
}

void lang_set_startof(linker &link) {
  if (link.link_info.relocatable) return;
  const auto define_if_wanted = [&link](const std::string &name, asection &section, orx_vma value) {
    orx_link_hash_entry *entry = link.link_info.hash->lookup(name, {.follow = true});
    if (entry && entry->type == orx_link_hash_undefined) entry->define(section, value);
  };
  for (asection &section : link.output_orx().sections) {
    define_if_wanted(format(".startof.%s", section.name), section, 0);
    define_if_wanted(format(".sizeof.%s", section.name), *orx_abs_section_ptr, section.size);
  }
}

} // namespace ld
