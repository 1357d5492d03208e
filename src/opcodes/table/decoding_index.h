// From an instruction word to the rows that may match it, most specific first. Sorted while compiling.
#pragma once

#include "opcodes/instruction_word.h"
#include "opcodes/opcode_table.h"

#include <algorithm>

namespace sparc_table {

/// What decoding needs of a row, kept small so that a bucket lies in a few cache lines.
struct candidate {
  uint32_t match = 0, fixed_bits = 0;
  sparc_arch_mask architecture = 0;
  uint16_t row = 0;
};

/// Whether `a` is tried before `b`, when both fix the same bits.
constexpr bool spelling_precedes(const sparc_opcode &a, const sparc_opcode &b) {
  const bool is_alias = a.flags.any(SPARC_F_ALIAS);
  if (is_alias != b.flags.any(SPARC_F_ALIAS)) return !is_alias;
  if (is_alias && a.name.view() != b.name) {
    if ((a.flags ^ b.flags).any(SPARC_F_PREFERRED)) return a.flags.any(SPARC_F_PREFERRED);
    return a.name.view() < b.name.view();
  }
  const std::string_view a_args = a.args, b_args = b.args;
  if (a_args.size() != b_args.size()) return a_args.size() < b_args.size();
  const auto constant_leads = [](std::string_view args) {
    return args.find("i+") != args.npos || args.starts_with("i,1");
  };
  if (constant_leads(a_args) != constant_leads(b_args)) return constant_leads(b_args);
  return &a < &b;
}

/// Whether `a` has the lowest bit in which the two differ.
constexpr bool has_lowest_difference(uint32_t a, uint32_t b) { return (a & (a ^ b) & -(a ^ b)) != 0; }

template <size_t RowCount> class decoding_index {
public:
  constexpr explicit decoding_index(std::span<const sparc_opcode> table) {
    const sparc_opcode *const rows = table.data();
    for (const sparc_opcode &row : table) ++starts_[bucket_of(row.match) + 1];
    for (size_t bucket = 0; bucket < bucket_count; ++bucket) starts_[bucket + 1] += starts_[bucket];

    uint16_t order[RowCount] = {}, filled[bucket_count] = {};
    for (size_t row = 0; row < RowCount; ++row) {
      const size_t bucket = bucket_of(rows[row].match);
      order[starts_[bucket] + filled[bucket]++] = static_cast<uint16_t>(row);
    }
    for (size_t bucket = 0; bucket < bucket_count; ++bucket)
      std::sort(order + starts_[bucket], order + starts_[bucket + 1], [rows](uint16_t a, uint16_t b) {
        if (rows[a].match != rows[b].match) return has_lowest_difference(rows[a].match, rows[b].match);
        if (rows[a].lose != rows[b].lose) return has_lowest_difference(rows[a].lose, rows[b].lose);
        return spelling_precedes(rows[a], rows[b]);
      });

    size_t early_count = 0;
    for (size_t at = 0; at < RowCount; ++at) {
      const sparc_opcode &row = rows[order[at]];
      all_[at] = {row.match, row.match | row.lose, row.architecture, order[at]};
      if (row.architecture & ~sparc_v9_levels) early_[early_count++] = all_[at];
      early_starts_[bucket_of(row.match) + 1] = static_cast<uint16_t>(early_count);
    }
    for (size_t bucket = 0; bucket < bucket_count; ++bucket)
      early_starts_[bucket + 1] = std::max(early_starts_[bucket + 1], early_starts_[bucket]);
  }

  /// Every row of the given levels that may match `word`, and perhaps some of other levels.
  constexpr std::span<const candidate> candidates(uint32_t word, sparc_arch_mask levels) const {
    const size_t bucket = bucket_of(word);
    if (levels & sparc_v9_levels) return {all_ + starts_[bucket], all_ + starts_[bucket + 1]};
    return {early_ + early_starts_[bucket], early_ + early_starts_[bucket + 1]};
  }

private:
  static constexpr size_t bucket_count = 256;

  /// The format and its sub-opcode, which every row fixes.
  static constexpr size_t bucket_of(uint32_t word) {
    using namespace sparc_fields;
    constexpr uint32_t opcode_bits[] = {op2.mask(), 0, op3.mask(), op3.mask()};
    return op.of(word) << op3.width | op3.of(word & opcode_bits[op.of(word)]);
  }

  candidate all_[RowCount] = {};
  uint16_t starts_[bucket_count + 1] = {};
  /// The same without the rows that only V9 has. Those are most of the table, and most code has no use for them.
  candidate early_[RowCount / 2] = {};
  uint16_t early_starts_[bucket_count + 1] = {};
};

} // namespace sparc_table
