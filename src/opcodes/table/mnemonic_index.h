// From a mnemonic to its rows, through a hash table that is filled while compiling.
#pragma once

#include "opcodes/opcode_table.h"

namespace sparc_table {

class mnemonic_index {
public:
  /// Where a mnemonic's rows lie in the table.
  struct run {
    uint16_t first = 0, count = 0;
  };

  constexpr explicit mnemonic_index(std::span<const sparc_opcode> rows) {
    run *current = nullptr;
    for (size_t row = 0; row < rows.size(); ++row) {
      if (row == 0 || rows[row].name.view() != rows[row - 1].name) {
        current = &slots_[slot_of(rows[row].name, rows)];
        if (current->count != 0) rows_stand_together_ = false;
        current->first = static_cast<uint16_t>(row);
      }
      ++current->count;
    }
  }

  constexpr run find(std::string_view name, std::span<const sparc_opcode> rows) const {
    return slots_[slot_of(name, rows)];
  }

  constexpr bool rows_stand_together() const { return rows_stand_together_; }

private:
  /// Five slots for each mnemonic, so that a search seldom probes twice.
  static constexpr unsigned slot_bits = 12;
  static constexpr size_t slot_count = size_t{1} << slot_bits;

  /// The slot that holds `name`, or the empty one where it would go.
  constexpr size_t slot_of(std::string_view name, std::span<const sparc_opcode> rows) const {
    constexpr uint32_t golden_ratio = 0x9e3779b1;
    uint32_t hash = 0;
    for (const char c : name) hash = hash * 33 + static_cast<uint8_t>(c);
    size_t slot = hash * golden_ratio >> (32 - slot_bits);
    while (slots_[slot].count != 0 && rows[slots_[slot].first].name != name) slot = (slot + 1) % slot_count;
    return slot;
  }

  run slots_[slot_count] = {};
  bool rows_stand_together_ = true;
};

} // namespace sparc_table
