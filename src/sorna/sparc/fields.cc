/*
 * Turns a known value into the bits of an instruction field and says whether the field can hold
 * it. The relocation code selects the rule: an immediate, a displacement in words or, tried last,
 * the part that an operator picks. Nothing here keeps state or reports errors; callers look at
 * `fits` and at an empty result and decide what to say.
 */
#include "sorna/sparc/fields.h"

namespace sorna {
namespace {

using namespace sparc_fields;

constexpr sparc_field low10{0, 10}, low12{0, 12};

/// The field takes what it can hold as a signed number, and with `or_unsigned` also as a plain run of bits.
field_bits immediate_field(sparc_field field, int64_t value, bool or_unsigned) {
  // For 13 bits `half` is 4096, so -4096..4095 fits, and with `or_unsigned` everything up to 8191.
  const int64_t half = int64_t{1} << (field.width - 1), number = as_signed_word(value);
  return {field(value), number >= -half && number < (or_unsigned ? 2 * half : half)};
}

/// The processor counts words, from the start of the instruction.
int64_t words_to_target(int64_t value) { return (as_signed_word(value) >> 2) + 1; }

template <class Field> field_bits displacement_field(Field field, int64_t value) {
  // The added word makes up for counting from the instruction's end: a branch to itself has the
  // value -4 and gives -1 + 1 = 0.
  const int64_t words = words_to_target(value);
  // The count is cut to the field and read back with its sign; a difference means that the target
  // is out of reach.
  return {field(words), value % sparc_insn_size == 0 && field.signed_of(field(words)) == words};
}

} // namespace

std::optional<uint32_t> operator_part(orx_reloc_code_real_type code, int64_t value) {
  switch (code) {
  case ORX_RELOC_HI22:
  case ORX_RELOC_SPARC_LM22: return imm22(value >> sparc_sethi_shift);
  case ORX_RELOC_LO10: return low10(value);
  case ORX_RELOC_SPARC_HH22: return imm22(value >> (32 + sparc_sethi_shift));
  case ORX_RELOC_SPARC_HM10: return low10(value >> 32);
  case ORX_RELOC_SPARC_H34: return imm22(value >> low12.width);
  // These three join up again: 0x12345678 gives 0x48 here, 0x345 for M44 and 0x678 for L44.
  case ORX_RELOC_SPARC_H44: return imm22(value >> (low12.width + low10.width));
  case ORX_RELOC_SPARC_M44: return low10(value >> low12.width);
  case ORX_RELOC_SPARC_L44: return low12(value);
  // For negative numbers: the high part is inverted and the low part has the bits above its ten
  // set, so an xor with the sign-extended low part restores the value. For -5 they are 0 and -5.
  case ORX_RELOC_SPARC_HIX22: return imm22(~value >> sparc_sethi_shift);
  case ORX_RELOC_SPARC_LOX10: return simm13(value | ~int64_t{low10.mask()});
  default: return std::nullopt;
  }
}

std::optional<int64_t> reread_as_signed(orx_reloc_code_real_type code, int64_t value) {
  if (code != ORX_RELOC_SPARC13) return std::nullopt;
  // 8191 reads back as -1 and is reported, but 0xffffffff already is -1 as a word and gives
  // nothing.
  const int64_t number = as_signed_word(value), read = simm13.signed_of(simm13(value));
  if (read == number) return std::nullopt;
  return read;
}

std::optional<field_bits> instruction_field(orx_reloc_code_real_type code, int64_t value) {
  switch (code) {
  case ORX_RELOC_SPARC13: return immediate_field(simm13, value, true);
  case ORX_RELOC_SPARC_11: return immediate_field(simm11, value, false);
  case ORX_RELOC_SPARC_10: return immediate_field(simm10, value, false);
  case ORX_RELOC_SPARC_7: return immediate_field(imm7, value, true);
  case ORX_RELOC_SPARC_6: return immediate_field(imm6, value, true);
  // The operand parser dereferences the result for this code without a test, so it must stay
  // non-empty.
  case ORX_RELOC_SPARC_5: return immediate_field(imm5, value, true);
  // A negative value differs from its 22 bits and so does not fit.
  case ORX_RELOC_SPARC22: return field_bits{imm22(value), imm22(value) == value};
  // A call reaches every word, since addresses wrap.
  case ORX_RELOC_32_PCREL_S2: return field_bits{disp30(words_to_target(value)), value % sparc_insn_size == 0};
  case ORX_RELOC_SPARC_WDISP22: return displacement_field(disp22, value);
  case ORX_RELOC_SPARC_WDISP19: return displacement_field(disp19, value);
  case ORX_RELOC_SPARC_WDISP16: return displacement_field(disp16, value);
  case ORX_RELOC_SPARC_WDISP10: return displacement_field(disp10, value);
  default: break;
  }
  // A part is already cut to its width, so `fits` keeps its default.
  if (const auto part = operator_part(code, value)) return field_bits{*part};
  return std::nullopt;
}

std::optional<field_bits> instruction_field(orx_reloc_code_real_type code, int64_t value, uint32_t word) {
  std::optional<field_bits> field = instruction_field(code, value);
  // Without this, a five-bit count of -1 would pass as 31.
  if (const auto limit = sparc_shift_count_limit(word); field && limit && (value < 0 || value > *limit))
    field->fits = false;
  return field;
}

} // namespace sorna
