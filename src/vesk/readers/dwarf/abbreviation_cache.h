// The abbreviation tables of a file's units, shared by units whose tables have the same bytes.
#pragma once

#include "formats/dwarf/abbreviations.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vesk {

/// Units of separately compiled sources that are alike, as the many objects of one library are, carry tables of the
/// same bytes at different places of `.debug_abbrev`; each is decoded once here. A table's decoding depends only on
/// the bytes up to the place where it ended, when it ended at its terminator or at a number it had defined, so a
/// table whose bytes are the same there is the same table. The most recently used tables are kept, so that a file
/// whose tables all differ holds no more of them than this at a time.
class abbreviation_cache {
public:
  /// The table at `offset` of `section`, in the file's byte order: one decoded before, or decoded now. It stays good
  /// while the caller holds it.
  std::shared_ptr<const dwarf_abbreviation_table> table_at(byte_view section, uint64_t offset, byte_order order);

  /// How many tables were decoded, and how many times one was found again.
  size_t decoded() const { return decoded_; }
  size_t found() const { return found_; }

  static constexpr size_t most_tables = 256;
  /// Larger tables are decoded each time, and not kept: no compiler writes them for one unit.
  static constexpr uint64_t largest_kept = 64 * 1024;

private:
  struct entry {
    /// The bytes that the table was decoded from, and a hash of the first of them.
    const uint8_t *start = nullptr;
    uint64_t length = 0;
    uint64_t prefix_hash = 0;
    /// Whether bytes elsewhere that are the same give the same table: not when the decoding ran to the end.
    bool shareable = false;
    uint64_t last_used = 0;
    std::shared_ptr<const dwarf_abbreviation_table> table;
  };

  entry *find(byte_view rest, uint64_t prefix_hash);
  void keep(entry made);

  std::vector<entry> entries_;
  /// The places of the entries by the hash of their first bytes.
  std::unordered_multimap<uint64_t, size_t> by_prefix_;
  uint64_t clock_ = 0;
  size_t decoded_ = 0, found_ = 0;
};

} // namespace vesk
