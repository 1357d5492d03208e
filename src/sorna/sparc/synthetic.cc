/*
 * Replaces a `set`-like statement by the machine instructions that build its value, emitted one by
 * one through the encoder in the order they must run. A value that is not constant gets a fixed
 * pair of instructions with relocations. A constant goes to the routine for its mnemonic, which
 * looks at its size and sign and leaves out steps that would add nothing. These routines share
 * small helpers for high bits, low bits and complements, and a low step must follow the high step
 * for the same register.
 */
#include "sorna/sparc/synthetic.h"

#include "sorna/assembly.h"
#include "sorna/sparc/encoder.h"
#include "sorna/sparc/fields.h"

#include <limits>

namespace sorna {
namespace {

using namespace sparc_fields;
using namespace sparc_words;

// The range spans both readings of a 32-bit word, signed and unsigned.
constexpr int64_t lowest_word = std::numeric_limits<int32_t>::min(),
                  highest_word = std::numeric_limits<uint32_t>::max();

// Encodes the value in 13 bits and reads it back with its sign: 4095 survives, 4096 comes back as
// -4096 and does not fit.
constexpr bool fits_immediate(int64_t value) { return simm13.signed_of(simm13(value)) == value; }

// Dereferences the result unchecked, so `code` must be one for which operator_part has a value.
uint32_t part(orx_reloc_code_real_type code, int64_t value) { return *operator_part(code, value); }
void emit(assembly &as, uint32_t word) { as.sparc->output_insn({.opcode = word}); }

// A word is loaded in one or two steps, and `setx` puts the steps of its two halves between each other.

void load_high_bits(assembly &as, unsigned target, int64_t value) {
  emit(as, sethi | rd(target) | part(ORX_RELOC_HI22, value));
}

void load_low_bits(assembly &as, unsigned target, int64_t value, bool after_high_bits) {
  // Without a high step the source register is left at 0, which is `%g0`, and the signed immediate
  // is the whole value. After one, just the low 10 bits remain to be added; for 0x12345400 they
  // are zero and the instruction is left out.
  if (!after_high_bits)
    emit(as, or_immediate | rd(target) | simm13(value));
  else if (const uint32_t low = part(ORX_RELOC_LO10, value))
    emit(as, or_immediate | rd(target) | rs1(target) | low);
}

/// The complement's high bits, then an exclusive or with a negative number: that sets the upper 32 bits too.
void load_complement(assembly &as, unsigned target, int64_t value) {
  emit(as, sethi | rd(target) | part(ORX_RELOC_SPARC_HIX22, value));
}

// For -5000 the first step leaves 0x1000, the high bits of 4999; the exclusive or with -904 then
// gives -5000 across all 64 bits.
void undo_complement(assembly &as, unsigned target, int64_t value) {
  emit(as, xor_immediate | rd(target) | rs1(target) | part(ORX_RELOC_SPARC_LOX10, value));
}

// Both instructions are needed whatever the value turns out to be, since it is not known yet.
void load_address(assembly &as, unsigned target, const expression &value) {
  as.sparc->output_insn({.opcode = sethi | rd(target), .reloc = ORX_RELOC_HI22, .exp = value});
  as.sparc->output_insn({.opcode = or_immediate | rd(target) | rs1(target), .reloc = ORX_RELOC_LO10, .exp = value});
}

void synthetize_setuw(assembly &as, unsigned target, int64_t value) {
  if (as.sparc->architecture().allows_v9()) {
    if (value < 0 || value > highest_word) as_warn(as, "set: number not in 0..4294967295 range");
  } else {
    if (value < lowest_word || value > highest_word) as_warn(as, "set: number not in -2147483648..4294967295 range");
    // Makes 0xFFFFFFFF into -1, which fits one instruction. With V9 that would also set the upper
    // 32 bits, so there the value stays as it is and takes two.
    value = as_signed_word(value);
  }
  const bool is_large = !fits_immediate(value);
  if (is_large) load_high_bits(as, target, value);
  load_low_bits(as, target, value, is_large);
}

void synthetize_setsw(assembly &as, unsigned target, int64_t value) {
  if (value < lowest_word || value > highest_word) as_warn(as, "setsw: number not in -2147483648..4294967295 range");
  const int64_t word = as_signed_word(value);
  if (word >= 0) return synthetize_setuw(as, target, value);
  if (fits_immediate(word)) return load_low_bits(as, target, word, false);
  load_complement(as, target, word);
  undo_complement(as, target, word);
}

void synthetize_setx(assembly &as, unsigned target, unsigned temporary, int64_t value) {
  constexpr unsigned half = 32;
  const int64_t upper = value >> half, lower = as_signed_word(value);
  // A zero lower half still counts when there is no upper half to load; otherwise `setx 0` would
  // emit nothing.
  const bool has_upper = upper != 0 && upper != -1, has_lower = lower != 0 || !has_upper;
  // With no lower half the upper one is built in the target itself: 0x100000000 becomes an `or` of
  // 1 and a shift by 32, and the temporary is untouched.
  const unsigned upper_register = has_lower ? temporary : target;
  if (upper_register == 0 && target != 0) as_warn(as, "setx: illegal temporary register g0");

  // An immediate is sign-extended, which is right only when the upper half is all ones.
  const bool upper_is_large = !fits_immediate(upper);
  // For 0xFFFFFFFF the lower half is -1 and fits, but the upper half is 0, so it is loaded in two
  // steps.
  const bool lower_is_large = !fits_immediate(lower) || (lower < 0) != (upper == -1);
  if (upper_is_large) load_high_bits(as, upper_register, upper);
  if (lower_is_large && upper == -1) {
    load_complement(as, target, lower);
    return undo_complement(as, target, lower);
  }
  if (lower_is_large) load_high_bits(as, target, lower);
  if (has_upper) load_low_bits(as, upper_register, upper, upper_is_large);
  if (has_lower) load_low_bits(as, target, lower, lower_is_large);
  if (has_upper) emit(as, sllx_immediate | rd(upper_register) | rs1(upper_register) | half);
  // The halves do not overlap: the shift has cleared the low 32 bits of one, and a negative lower
  // half came through `sethi`, which leaves the upper 32 bits clear.
  if (has_upper && has_lower) emit(as, or_registers | rd(target) | rs1(target) | rs2(upper_register));
}

} // namespace

void expand_set(assembly &as, std::string_view mnemonic, const sparc_it &parsed) {
  const unsigned target = rd.of(parsed.opcode), temporary = rs1.of(parsed.opcode);
  const bool is_signed = mnemonic == "setsw", is_extended = mnemonic == "setx";
  if (is_extended && parsed.opcode != 0 && temporary == target)
    as_warn(as, "setx: temporary register same as destination register");

  if (!parsed.exp.is_constant()) {
    load_address(as, target, parsed.exp);
    // A shift by `%g0` moves nothing but extends the sign of the low 32 bits into the upper ones.
    if (is_signed) emit(as, sra_registers | rd(target) | rs1(target));
  } else if (is_extended) {
    synthetize_setx(as, target, temporary, parsed.exp.X_add_number);
  } else if (is_signed) {
    synthetize_setsw(as, target, parsed.exp.X_add_number);
  } else {
    synthetize_setuw(as, target, parsed.exp.X_add_number);
  }
}

} // namespace sorna
