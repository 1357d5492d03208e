// How a known value goes into an instruction, for each kind of relocation.
#pragma once

#include "sorna/sparc/instruction.h"

#include <optional>

namespace sorna {

struct field_bits {
  /// In their place in the word.
  uint32_t bits;
  bool fits = true;
};

/// Nothing for a relocation that only the linker can apply. A pc-relative value counts from the end of the instruction.
std::optional<field_bits> instruction_field(orx_reloc_code_real_type code, int64_t value);

/// The number that the processor reads from a field that took `value` as a run of bits, when that is not `value`:
/// a 13-bit immediate is sign-extended, so 4096..8191 become -4096..-1.
std::optional<int64_t> reread_as_signed(orx_reloc_code_real_type code, int64_t value);

/// The part of `value` that an operator such as %hi picks; nothing when `code` is not that of such an operator.
std::optional<uint32_t> operator_part(orx_reloc_code_real_type code, int64_t value);

/// The field as above, for the instruction `word`: the count of a shift fits only from 0 to its largest count
/// (`sparc_shift_count_limit`), since a negative one would be read as a large count.
std::optional<field_bits> instruction_field(orx_reloc_code_real_type code, int64_t value, uint32_t word);

/// Addresses are 32 bits wide, so 0xffffffff and -1 are one value.
constexpr int64_t as_signed_word(int64_t value) { return static_cast<int32_t>(value); }

} // namespace sorna
