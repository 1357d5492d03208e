/*
 * Collects the elements that inputs contribute to sets and turns each set into script statements
 * for its table. ldctor_add_set_entry files an element under its symbol's hash entry, and the
 * first element of a set fixes the relocation and object format that later ones must share.
 * ldctor_build_sets runs after the elements have been added: it picks the relocation that gives
 * the word size and has build_set append the table to the tree's constructor_list.
 */
#include "ld/input/constructor_sets.h"

#include "ld/linker.h"
#include "libquarn/ascii.h"
#include "libquarn/number_parsing.h"
#include "orx/core/operations.h"

#include <ranges>

namespace ld {

// For "_GLOBAL_.I.00100" the stem takes 7 characters, the marker is ".I." and the rest, "00100",
// gives 100.
int64_t ctor_prio(std::string_view name) {
  // Such a name is GLOBAL_, a separator, I or D, the same separator again, and the number.
  constexpr std::string_view stem = "GLOBAL_";
  constexpr size_t marker_size = 3;
  constexpr unsigned decimal = 10;
  // A name of nothing but underscores yields npos, which is cut to the size because remove_prefix
  // must not pass the end.
  name.remove_prefix(std::min(name.find_first_not_of('_'), name.size()));
  // Requiring more than 10 characters guarantees that number[0] exists below.
  if (!name.starts_with(stem) || name.size() <= stem.size() + marker_size) return -1;
  const std::string_view marker = name.substr(stem.size(), marker_size);
  const std::string_view number = name.substr(stem.size() + marker_size);
  if (marker[0] != marker[2] || (marker[1] != 'I' && marker[1] != 'D') || !ascii::is_digit(number[0])) return -1;
  return scan_signed(number, decimal).value;
}

void constructor_sets::ldctor_add_set_entry(orx_link_hash_entry &symbol, orx_reloc_code_real_type reloc,
                                            const set_element &element) {
  // The map keeps positions and not pointers, since push_back may move the sets in memory.
  const auto [position, is_new] = index_.try_emplace(&symbol, sets_.size());
  if (is_new) return sets_.push_back({&symbol, reloc, {element}});

  set_info &set = sets_[position->second];
  // A set is created together with its first element, so front() is valid.
  const orx *first_file = set.elements.front().section->owner;
  const orx *file = element.section->owner;
  // An element that does not fit is reported and left out, while the set keeps those it has.
  if (set.reloc != reloc)
    link_.report.einfo("%P%X: Different relocs used in set %s\n", symbol.name());
  else if (file && first_file && file->xvec->name != first_file->xvec->name)
    link_.report.einfo("%P%X: Different object file formats composing set %s\n", symbol.name());
  else
    set.elements.push_back(element);
}

void constructor_sets::ldctor_build_sets() {
  statement_tree &tree = link_.tree;
  tree.push_stat_ptr(tree.constructor_list);
  for (set_info &set : sets_ | std::views::reverse) {
    // A symbol that already has a definition keeps it and gets no table.
    if (set.symbol->is_defined()) continue;
    // Highest priority first: 100, -1, 200 become 200, 100, -1. The sort is stable, so elements of
    // equal priority stay in the order of their arrival.
    if (tree.constructors_sorted)
      std::ranges::stable_sort(set.elements, std::greater(),
                               [](const set_element &each) { return ctor_prio(each.name); });
    if (const reloc_howto_type *howto = find_howto(set)) build_set(set, *howto);
  }
  tree.pop_stat_ptr();
}

/// A final link needs only the size of the relocation, which the inputs' format can tell as well.
const reloc_howto_type *constructor_sets::find_howto(const set_info &set) {
  const orx *file = &link_.output_orx();
  const reloc_howto_type *howto = orx_reloc_type_lookup(*file, set.reloc);
  if (const orx *input = set.elements.front().section->owner; !howto && input && !link_.link_info.relocatable) {
    file = input;
    howto = orx_reloc_type_lookup(*file, set.reloc);
  }
  if (!howto)
    link_.report.einfo("%P%X: %s does not support reloc %s for set %s\n", file->xvec->name,
                       orx_get_reloc_code_name(set.reloc).value_or(""), set.symbol->name());
  return howto;
}

token_kind constructor_sets::element_type(const set_info &set, const reloc_howto_type &howto) {
  switch (const unsigned size = orx_get_reloc_size(howto)) {
  case sizeof(uint8_t): return token_kind::BYTE;
  case sizeof(uint16_t): return token_kind::SHORT;
  case sizeof(uint32_t): return token_kind::LONG;
  case sizeof(uint64_t):
    return howto.complain_on_overflow == complain_overflow_signed ? token_kind::SQUAD : token_kind::QUAD;
  // The kind returned after the message only lets the statements be completed.
  default:
    link_.report.einfo("%P%X: Unsupported size %d for set %s\n", size, set.symbol->name());
    return token_kind::LONG;
  }
}

void constructor_sets::build_set(const set_info &set, const reloc_howto_type &howto) {
  statement_tree &tree = link_.tree;
  expression_builder &build = link_.expressions;
  const token_kind type = element_type(set, howto);
  // The symbol is assigned after the alignment, so it marks the count word and not the first
  // element. Three elements of 8 bytes make a table of 5 words, 40 bytes.
  etree_type *aligned = build.exp_unop(token_kind::ALIGN_K, build.exp_intop(orx_get_reloc_size(howto)));
  tree.lang_add_assignment(build.exp_assign(dot_name, aligned));
  tree.lang_add_assignment(build.exp_assign(set.symbol->name(), build.exp_dot()));
  tree.add(data_statement{type, build.exp_intop(set.elements.size())});
  for (const set_element &element : set.elements) {
    link_.map.print_set_element(set.symbol->name(), element);
    if (!orx_is_const_section(element.section)) element.section->flags |= SEC_KEEP;
    // A relocatable link leaves a relocation for each element; otherwise the word is an expression
    // relative to the element's section.
    if (link_.link_info.relocatable)
      tree.add(reloc_statement{set.reloc, &howto, element.section, element.name, build.exp_intop(element.value)});
    else
      tree.add(data_statement{type, build.exp_relop(*element.section, element.value)});
  }
  tree.add(data_statement{type, build.exp_intop(0)});
}

} // namespace ld
