// The fields of a SPARC instruction word.
#pragma once

#include "libquarn/bytes.h"

#include <cstdint>
#include <optional>

inline constexpr unsigned sparc_insn_size = 4;

/// A run of bits in an instruction word.
struct sparc_field {
  uint8_t shift, width;

  constexpr uint32_t mask() const { return ((uint32_t{1} << width) - 1) << shift; }
  /// The low bits of `value`, moved to their place.
  constexpr uint32_t operator()(uint64_t value) const { return static_cast<uint32_t>(value << shift) & mask(); }
  constexpr uint32_t of(uint32_t word) const { return (word & mask()) >> shift; }
  constexpr int32_t signed_of(uint32_t word) const { return static_cast<int32_t>(sign_extend(of(word), width)); }
};

/// A displacement whose high bits lie apart from its low bits.
struct sparc_split_field {
  sparc_field high, low;

  constexpr uint32_t mask() const { return high.mask() | low.mask(); }
  constexpr uint32_t operator()(uint64_t value) const { return high(value >> low.width) | low(value); }
  constexpr int32_t signed_of(uint32_t word) const {
    return static_cast<int32_t>(sign_extend(high.of(word) << low.width | low.of(word), high.width + low.width));
  }
};

namespace sparc_fields {

inline constexpr sparc_field op{30, 2}, op2{22, 3}, op3{19, 6}, opf{5, 9};
inline constexpr sparc_field rd{25, 5}, rs1{14, 5}, rs2{0, 5}, rs3{9, 5};
inline constexpr sparc_field annul{29, 1}, cond{25, 4}, cc{20, 2}, predict{19, 1};
inline constexpr sparc_field immediate{13, 1}, asi{5, 8}, membar_mask{0, 7};
inline constexpr sparc_field simm13{0, 13}, simm11{0, 11}, simm10{0, 10};
inline constexpr sparc_field imm22{0, 22}, imm7{0, 7}, imm6{0, 6}, imm5{0, 5}, imm3{0, 3};
inline constexpr sparc_field disp30{0, 30}, disp22{0, 22}, disp19{0, 19};
inline constexpr sparc_split_field disp16{{20, 2}, {0, 14}}, disp10{{19, 2}, {5, 8}};

} // namespace sparc_fields

/// The values of the `op` field.
enum sparc_format : uint8_t { sparc_format_branch, sparc_format_call, sparc_format_arithmetic, sparc_format_memory };

/// `sethi` sets all but this many low bits of its register.
inline constexpr unsigned sparc_sethi_shift = 10;

/// The largest count that the shift `word` takes as an immediate (31, or 63 for the 64-bit shifts); nothing when the
/// word is no shift. The processor reads only that many low bits, and no other count means what is written.
constexpr std::optional<int64_t> sparc_shift_count_limit(uint32_t word) {
  constexpr uint32_t sll = 0x25, sra = 0x27;
  constexpr sparc_field wide{12, 1};
  const uint32_t operation = sparc_fields::op3.of(word);
  if (sparc_fields::op.of(word) != sparc_format_arithmetic || operation < sll || operation > sra) return std::nullopt;
  return wide.of(word) ? 63 : 31;
}
