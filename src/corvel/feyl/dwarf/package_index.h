// Each unit's share of the sections of a split-debug package.
#pragma once

#include "corvel/feyl/dwarf/dwarf_section.h"
#include "formats/dwarf/constants.h"

#include <array>
#include <map>

namespace corvel {

class package_layout;

/// Both are indexed by `dwarf_package_section`.
struct cu_tu_set {
  std::array<uint64_t, DW_SECT_MACRO + 1> section_offsets{}, section_sizes{};
};

class package_index {
public:
  /// Takes in ".debug_cu_index" or ".debug_tu_index", as far as it is sound.
  void add(const dwarf_section &section);

  /// From an index of version 2: the set of the unit at that offset, or null.
  const cu_tu_set *find_cu_tu_set_v2(uint64_t cu_offset, dwarf_unit_kind kind) const;

  /// From an index of version 1: the numbers of the sections that belong together with section `shndx`.
  std::span<const uint32_t> find_cu_tu_set(uint32_t shndx) const;

private:
  void add_section_lists(const package_layout &layout, const dwarf_section &section);
  void add_sets(const package_layout &layout);

  std::map<uint64_t, cu_tu_set> cu_sets_, tu_sets_;
  std::vector<uint32_t> shndx_pool_; ///< A 0 ends each list.
};

/// For a list of section numbers that has no end.
void warn_of_short_pool(const dwarf_section &section);

} // namespace corvel
