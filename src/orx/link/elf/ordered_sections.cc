/*
 * Puts the pieces of an output section in the order of the addresses of the sections that their
 * sh_link names. Alignment padding is set apart, the remaining pieces must be all ordered or all
 * unordered, and ordered ones are sorted and get new offsets with new padding between them. The
 * linked sections must have their output addresses by then. The new link orders replace the old
 * ones only once they are known to fit.
 */
#include "orx/link/elf/ordered_sections.h"

#include <algorithm>

#include "orx/core/error.h"
#include "orx/elf/file_data.h"

namespace {

// An input whose sh_link lies beyond the file's section table does not count as ordered, which
// keeps the later lookup by that index within range. An sh_link of zero does count, and is warned
// about when its address is asked for.
bool is_ordered(const orx_link_order &order) {
  const asection *const input = order.input();
  if (!input || !orx_is_elf_section(*input)) return false;
  const elf_internal_shdr &header = elf_section_data(*input).this_hdr;
  return header.has_flag(SHF_LINK_ORDER) && header.sh_link < elf_tdata(*input->owner).num_elf_sections();
}

orx_vma elf_get_linked_section_vma(const asection &input) {
  const uint32_t link = elf_section_data(input).this_hdr.sh_link;
  if (link == SHN_UNDEF) orx_error_handler("%B: warning: sh_link not set for section `%A'", input.owner, input);
  const asection *const linked = orx_section_from_elf_index(*input.owner, link);
  // A piece whose linked section is absent or not in the output sorts as address 0, ahead of those
  // with higher addresses.
  return linked && linked->output_section ? linked->output_address() : 0;
}

bool is_alignment_padding(const orx_link_order &order) {
  const auto *const data = std::get_if<orx_data_link_order>(&order.u);
  return data && data->aligns;
}

/// `first` and `second` are neighbours, of which one is ordered.
bool refuse_mixture(const asection &section, const orx_link_order &first, const orx_link_order &second) {
  // The other neighbour may be plain data with no input section, hence the shorter message.
  const asection *const ordered = (is_ordered(first) ? first : second).input();
  if (const asection *const other = (is_ordered(first) ? second : first).input())
    orx_error_handler("%A has both ordered [`%A' in %B] and unordered [`%A' in %B] sections", section, ordered,
                      ordered->owner, other, other->owner);
  else
    orx_error_handler("%A has both ordered and unordered sections", section);
  return orx_fail(orx_error_bad_value);
}

} // namespace

bool elf_fixup_link_order(orx_link_info &info, asection &section) {
  std::vector<orx_link_order> &orders = info.link_orders(section);
  // The room left for alignment belongs to no input, and the new layout leaves room of its own.
  std::vector<orx_link_order> pieces;
  const orx_data_link_order *padding = nullptr;
  for (const orx_link_order &order : orders)
    if (is_alignment_padding(order))
      padding = padding ? padding : &std::get<orx_data_link_order>(order.u);
    else
      pieces.push_back(order);
  // Finds the first two neighbours that differ in being ordered. If there are none, all pieces are
  // alike and the front one speaks for them all.
  if (const auto change = std::ranges::adjacent_find(pieces, std::not_equal_to(), is_ordered); change != pieces.end())
    return refuse_mixture(section, change[0], change[1]);
  if (pieces.empty() || !is_ordered(pieces.front())) return true;

  std::vector<std::pair<orx_vma, orx_link_order *>> sorted;
  // These pointers lead into `pieces`, which must not grow or move from here on.
  for (orx_link_order &order : pieces) sorted.emplace_back(elf_get_linked_section_vma(*order.input()), &order);
  // Being stable, the sort leaves pieces with equal linked addresses in their former order.
  std::ranges::stable_sort(sorted, {}, [](const auto &entry) { return entry.first; });
  const orx_data_link_order fill = {padding ? padding->contents : std::vector<uint8_t>(), true};
  std::vector<orx_link_order> laid_out;
  orx_vma offset = 0;
  const auto pad_to = [&](orx_vma end) {
    if (end > offset) laid_out.push_back({offset, end - offset, fill});
  };
  for (const auto &[address, order] : sorted) {
    asection &input = *order->input();
    // With offset 0x0a and alignment_power 3 the piece starts at 0x10, and six bytes of padding go
    // before it.
    const orx_vma start = align_up(offset, orx_vma{1} << input.alignment_power);
    pad_to(start);
    input.output_offset = order->offset = start;
    laid_out.push_back(*order);
    offset = order->offset + order->size;
  }
  // Addresses are fixed by now, and sorting may need more padding than the layout made room for.
  if (offset > section.size) {
    orx_error_handler("%A: its ordered sections need 0x%lx bytes once sorted, more than its size 0x%lx", section,
                      static_cast<uint64_t>(offset), static_cast<uint64_t>(section.size));
    return orx_fail(orx_error_bad_value);
  }
  // What room is left goes to the end, so the orders still cover the whole section.
  pad_to(section.size);
  orders = std::move(laid_out);
  return true;
}
