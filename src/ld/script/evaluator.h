// Evaluates script expressions against the state of the link, and carries out their assignments. The same tree is
// evaluated again and again; what it may use, and which failures count, depends on the phase.
#pragma once

#include "ld/script/data_segment.h"
#include "ld/script/dot_context.h"

#include <unordered_map>

namespace ld {

class memory_regions;
class messages;

enum class lang_phase_type : uint8_t {
  first,      ///< Scripts are being read: only constants have a value.
  mark,       ///< A trial, to learn which symbols and sections are used; nothing is an error.
  allocating, ///< Sections are being given addresses.
  assigning,  ///< Symbols follow a layout that may still change.
  final,
};

struct etree_value_type {
  orx_vma value = 0;
  /// Null for a plain number, the absolute section for an address, else the section in which `value` is an offset.
  asection *section = nullptr;
  bool valid_p = false;
  /// The digits of a hexadecimal literal.
  std::string_view str = {};

  orx_vma address() const { return section ? section->vma + value : value; }
};

class evaluator {
public:
  evaluator(settings &options, orx_link_info &link_info, messages &report, statement_tree &tree,
            memory_regions &regions)
      : options_(options), link_info_(link_info), report_(report), tree_(tree), regions_(regions) {}

  /// Evaluates `tree` within an output section, or the absolute one. An assignment to "." changes `dot`.
  etree_value_type exp_fold_tree(etree_type &tree, asection &section, orx_vma &dot);
  etree_value_type exp_fold_tree_no_dot(etree_type &tree);

  // The value of a tree that must be constant by now; `name` says in the error what it is for.
  orx_vma exp_get_vma(etree_type &tree, std::string_view name) { return constant(tree, name).value; }
  orx_vma exp_get_address(etree_type &tree, std::string_view name) { return constant(tree, name).address(); }
  /// Like `exp_get_vma`, but unknown in any phase is an error: the layout needs the value before it begins.
  orx_vma exp_get_settled_vma(etree_type &tree, std::string_view name);
  fill_type exp_get_fill(etree_type &tree);

  struct inspection {
    etree_value_type result;
    /// It was computed from an earlier value of the symbol, which is gone by now.
    bool self_referent;
  };

  /// What `tree`, assigned to `symbol` (which may be empty), comes to; nothing is reported and no symbol is touched.
  inspection inspect(etree_type &tree, std::string_view symbol, asection &section, orx_vma dot);

  lang_phase_type phase = lang_phase_type::first;
  /// Counts the walks over the statements.
  unsigned lang_statement_iteration = 0;
  data_segment dataseg;
  dot_context context;

private:
  /// What is known of a symbol that a script has assigned.
  struct definedness {
    bool by_object; ///< An input had defined it before.
    bool odd_iteration;
  };

  etree_value_type constant(etree_type &tree, std::string_view name);
  etree_value_type fold(etree_type &tree);
  etree_value_type fold_node(const etree_type &tree, const etree_value &node);
  etree_value_type fold_node(const etree_type &tree, const etree_rel &node);
  etree_value_type fold_node(const etree_type &tree, const etree_name &node);
  etree_value_type fold_node(const etree_type &tree, const etree_unary &node);
  etree_value_type fold_node(const etree_type &tree, const etree_binary &node);
  etree_value_type fold_node(const etree_type &tree, const etree_trinary &node);
  etree_value_type fold_node(const etree_type &tree, const etree_assert &node);
  etree_value_type fold_node(const etree_type &tree, etree_assign &node);

  etree_value_type segment_start(std::string_view name, const etree_value_type &fallback);
  etree_value_type combine(const etree_binary &node, etree_value_type lhs, etree_value_type rhs);
  orx_vma divide(const etree_binary &node, orx_vma dividend, orx_vma divisor);
  etree_value_type symbol_value(const etree_type &tree, std::string_view name);
  etree_value_type section_property(const etree_type &tree, const etree_name &node);
  etree_value_type region_property(const etree_type &tree, const etree_name &node);
  etree_value_type page_size(const etree_type &tree, std::string_view name);
  etree_value_type assign_symbol(etree_assign &node);
  etree_value_type assign_dot(const etree_type &tree, const etree_assign &node);
  void define_symbol(etree_assign &node, const etree_value_type &result);

  etree_value_type relative_from_absolute(orx_vma address) const;
  orx_link_hash_entry *find_symbol(std::string_view name, bool create = false) const;
  bool is_defined(std::string_view name) const;
  bool assigned_in_this_walk(std::string_view name) const;
  const orx_link_hash_entry *absolute_script_symbol(std::string_view name) const;
  bool is_zero(const etree_type &tree) const;
  bool leaves_empty_section_alone(const etree_type &tree) const;
  bool at_top_level() const { return orx_is_abs_section(section_); }
  bool strict() const { return phase != lang_phase_type::mark && !inspecting_; }
  bool strict_and_final() const { return phase == lang_phase_type::final && !inspecting_; }

  settings &options_;
  orx_link_info &link_info_;
  messages &report_;
  statement_tree &tree_;
  memory_regions &regions_;
  std::unordered_map<std::string_view, definedness> definedness_;

  // The evaluation under way.
  asection *section_ = orx_abs_section_ptr;
  orx_vma dot_ = 0;
  bool has_dot_ = false;
  bool assigning_to_dot_ = false;
  bool inspecting_ = false;
  /// The symbol being assigned, until its expression turns out to use it.
  std::optional<std::string_view> assign_name_;
  unsigned depth_ = 0;
};

} // namespace ld
