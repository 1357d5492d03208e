/*
 * Collects from the index sections of a package which pieces belong to the same unit, and answers
 * lookups on them. Sections are read through package_layout; version 1 lists go into one shared
 * pool, version 2 rows into maps keyed by the unit's offset, and other versions are ignored.
 * Lookups see only what has been added before them.
 */
#include "corvel/feyl/dwarf/package_index.h"

#include "corvel/feyl/dwarf/messages.h"
#include "corvel/feyl/dwarf/package_layout.h"

namespace corvel {

void warn_of_short_pool(const dwarf_section &section) { warn("Section %s too small for shndx pool\n", section.name); }

void package_index::add(const dwarf_section &section) {
  const package_layout layout(section);
  if (!layout.check_size()) return;
  if (layout.version == 1) add_section_lists(layout, section);
  if (layout.version == 2) add_sets(layout);
}

void package_index::add_section_lists(const package_layout &layout, const dwarf_section &section) {
  // Only lists that overlap can add up to more than the section.
  const size_t limit = shndx_pool_.size() + section.size() / sizeof(uint32_t);
  for (const package_slot &slot : layout.used_slots()) {
    const bool ended = layout.read_section_numbers(slot, shndx_pool_);
    // Added even to a list that was cut short, so that the next list does not run into it.
    shndx_pool_.push_back(0);
    if (!ended) return warn_of_short_pool(section);
    if (shndx_pool_.size() > limit) return error("Internal error: out of space in the shndx pool.\n");
  }
}

void package_index::add_sets(const package_layout &layout) {
  for (const package_slot &slot : layout.used_slots()) {
    cu_tu_set set;
    byte_reader offsets = layout.offsets(slot), sizes = layout.sizes(slot);
    for (byte_reader kinds = layout.column_kinds(); !kinds.at_end();) {
      // The three readers advance in step, so all must be read before an unknown kind is skipped.
      const uint32_t kind = kinds.u32(), offset = offsets.u32(), size = sizes.u32();
      if (kind >= set.section_offsets.size()) continue;
      set.section_offsets[kind] = offset;
      set.section_sizes[kind] = size;
    }
    // The first set stored for an offset wins, since emplace leaves an existing key alone.
    if (layout.indexes_types())
      tu_sets_.emplace(set.section_offsets[DW_SECT_TYPES], set);
    else
      cu_sets_.emplace(set.section_offsets[DW_SECT_INFO], set);
  }
}

const cu_tu_set *package_index::find_cu_tu_set_v2(uint64_t cu_offset, dwarf_unit_kind kind) const {
  const auto &sets = kind == dwarf_unit_kind::type ? tu_sets_ : cu_sets_;
  const auto found = sets.find(cu_offset);
  return found == sets.end() ? nullptr : &found->second;
}

// Gives the list around the first match: in {3, 5, 0, 7, 9, 0}, looking for 9 yields {7, 9}. The
// span points into the pool, so a later add can invalidate it.
std::span<const uint32_t> package_index::find_cu_tu_set(uint32_t shndx) const {
  const auto found = std::ranges::find(shndx_pool_, shndx);
  if (found == shndx_pool_.end()) return {};
  return {std::find(std::make_reverse_iterator(found), shndx_pool_.rend(), 0u).base(),
          std::find(found, shndx_pool_.end(), 0u)};
}

} // namespace corvel
