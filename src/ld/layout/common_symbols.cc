#include "ld/layout/common_symbols.h"

#include "ld/linker.h"

namespace ld {
namespace {

/// Sorting tells alignments apart up to this power of two.
constexpr int largest_sorted_power = 4;

int rank(const orx_link_hash_entry &entry, sort_order order) {
  const int power = entry.alignment_power;
  if (order == sort_order::ascending) return std::min(power, largest_sorted_power + 1);
  return order == sort_order::descending ? -std::min(power, largest_sorted_power) : 0;
}

} // namespace

void lang_common(linker &link) {
  const args_type &command_line = link.options.command_line;
  if (command_line.inhibit_common_definition || (link.link_info.relocatable && !command_line.force_common_definition))
    return;

  std::vector<orx_link_hash_entry *> commons;
  link.link_info.hash->traverse([&commons](orx_link_hash_entry &entry) {
    if (entry.type == orx_link_hash_common) commons.push_back(&entry);
  });
  const sort_order order = link.options.config.sort_common;
  std::ranges::stable_sort(commons, {}, [order](const orx_link_hash_entry *entry) { return rank(*entry, order); });

  for (orx_link_hash_entry *entry : commons) {
    link.map.print_common(*entry);
    link.output_operations().define_common_symbol(*entry);
  }
}

} // namespace ld
