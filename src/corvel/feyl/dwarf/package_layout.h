// The layout of ".debug_cu_index" and ".debug_tu_index", which locate the units of a split-debug package.
#pragma once

#include "corvel/feyl/dwarf/dwarf_section.h"

namespace corvel {

/// A slot of the hash table that is in use.
struct package_slot {
  uint32_t number;
  uint64_t signature;
  uint32_t index; ///< In version 1 into the pool of section numbers; in version 2 a row, from 1.
};

/// What cannot be read is warned of.
class package_layout {
public:
  explicit package_layout(const dwarf_section &section);

  bool indexes_types() const { return section_.name == ".debug_tu_index"; }

  /// Whether the hash table, and in version 2 the tables behind it, lie within the section.
  bool check_size() const;

  // The rest needs that check to have passed.

  std::vector<package_slot> used_slots() const;

  /// Version 1: appends the section numbers of a unit. False when they have no end.
  bool read_section_numbers(const package_slot &slot, std::vector<uint32_t> &numbers) const;

  /// Version 2: a four-byte number for each column.
  byte_reader column_kinds() const { return row(0); }
  byte_reader offsets(const package_slot &slot) const { return row(slot.index); }
  byte_reader sizes(const package_slot &slot) const { return row(uint64_t{used_entries} + slot.index); }

  uint32_t version, columns, used_entries, slots;

private:
  uint64_t pool_offset() const;
  byte_reader row(uint64_t number) const;

  const dwarf_section &section_;
};

} // namespace corvel
