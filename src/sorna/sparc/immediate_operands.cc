// The operands that are expressions, with the %-operators that pick a part of an address or ask for a relocation.
#include "sorna/assembly.h"
#include "sorna/expr/parser.h"
#include "sorna/sparc/fields.h"
#include "sorna/sparc/operand_parser.h"
#include "sorna/sparc/registers.h"

namespace sorna {
namespace {

// In both tables, a name that begins another stands behind it.

constexpr relocation_operator operators[] = {
    {"hix", ORX_RELOC_SPARC_HIX22, 22, true},
    {"lox", ORX_RELOC_SPARC_LOX10, 13, true},
    {"hi", ORX_RELOC_HI22, 22},
    {"lo", ORX_RELOC_LO10, 10},
    {"pc22", ORX_RELOC_SPARC_PC22, 22},
    {"pc10", ORX_RELOC_SPARC_PC10, 10},
    {"hh", ORX_RELOC_SPARC_HH22, 22, true},
    {"hm", ORX_RELOC_SPARC_HM10, 10, true},
    {"lm", ORX_RELOC_SPARC_LM22, 22, true},
    {"h34", ORX_RELOC_SPARC_H34, 22, true},
    {"l34", ORX_RELOC_SPARC_L44, 12, true},
    {"h44", ORX_RELOC_SPARC_H44, 22, true},
    {"m44", ORX_RELOC_SPARC_M44, 10, true},
    {"l44", ORX_RELOC_SPARC_L44, 12, true},
    {"uhi", ORX_RELOC_SPARC_HH22, 22, true},
    {"ulo", ORX_RELOC_SPARC_HM10, 10, true},
    {"tgd_hi22", ORX_RELOC_SPARC_TLS_GD_HI22, 22},
    {"tgd_lo10", ORX_RELOC_SPARC_TLS_GD_LO10, 10},
    {"tldm_hi22", ORX_RELOC_SPARC_TLS_LDM_HI22, 22},
    {"tldm_lo10", ORX_RELOC_SPARC_TLS_LDM_LO10, 10},
    {"tldo_hix22", ORX_RELOC_SPARC_TLS_LDO_HIX22, 22},
    {"tldo_lox10", ORX_RELOC_SPARC_TLS_LDO_LOX10, 13},
    {"tie_hi22", ORX_RELOC_SPARC_TLS_IE_HI22, 22},
    {"tie_lo10", ORX_RELOC_SPARC_TLS_IE_LO10, 10},
    {"tle_hix22", ORX_RELOC_SPARC_TLS_LE_HIX22, 22},
    {"tle_lox10", ORX_RELOC_SPARC_TLS_LE_LOX10, 13},
    {"gdop_hix22", ORX_RELOC_SPARC_GOTDATA_OP_HIX22, 22},
    {"gdop_lox10", ORX_RELOC_SPARC_GOTDATA_OP_LOX10, 13},
};

constexpr relocation_operator markers[] = {
    {"tgd_add", ORX_RELOC_SPARC_TLS_GD_ADD},   {"tgd_call", ORX_RELOC_SPARC_TLS_GD_CALL},
    {"tldm_add", ORX_RELOC_SPARC_TLS_LDM_ADD}, {"tldm_call", ORX_RELOC_SPARC_TLS_LDM_CALL},
    {"tldo_add", ORX_RELOC_SPARC_TLS_LDO_ADD}, {"tie_ldx", ORX_RELOC_SPARC_TLS_IE_LDX},
    {"tie_ld", ORX_RELOC_SPARC_TLS_IE_LD},     {"tie_add", ORX_RELOC_SPARC_TLS_IE_ADD},
    {"gdop", ORX_RELOC_SPARC_GOTDATA_OP},
};

const relocation_operator *take_operator(std::span<const relocation_operator> table, cursor &in) {
  const char first = in.peek();
  for (const auto &entry : table)
    if (entry.name[0] == first && in.accept(entry.name)) return &entry;
  return nullptr;
}

/// How many bits an operand has whose plain relocation is `code`. The value of a `set` has none, and takes a whole
/// word.
constexpr unsigned field_width(orx_reloc_code_real_type code) {
  using namespace sparc_fields;
  switch (code) {
  case ORX_RELOC_SPARC22: return imm22.width;
  case ORX_RELOC_SPARC13: return simm13.width;
  case ORX_RELOC_SPARC_11: return simm11.width;
  case ORX_RELOC_SPARC_10: return simm10.width;
  case ORX_RELOC_SPARC_6: return imm6.width;
  case ORX_RELOC_SPARC_5: return imm5.width;
  default: return 8 * sparc_insn_size;
  }
}

constexpr bool ends_operand(char c) { return c == ',' || c == ']' || c == '\0'; }

/// The `+` of a register that is added at the end of the operand, as in `4+%g1`; null when there is none. To the
/// expression parser that would be a remainder.
const char *find_added_register(cursor in) {
  const std::string_view operand = in.take_while([](char c) { return !ends_operand(c); });
  constexpr size_t longest = std::string_view("+%r31").size();
  const std::string_view tail = operand.substr(operand.size() - std::min(operand.size(), longest));
  for (size_t at = 0; at + 2 < tail.size(); ++at) {
    if (tail[at] != '+' || tail[at + 1] != '%') continue;
    cursor name(tail.substr(at + 2));
    if (take_integer_register_name(name) && name.at_end()) return &tail[at];
  }
  return nullptr;
}

/// Takes an operand that is nothing but a small decimal number. Most are, and they need no expression parser.
std::optional<int64_t> take_plain_number(cursor &in) {
  constexpr size_t max_digits = 9;
  cursor ahead = in;
  const bool negative = ahead.accept('-');
  const std::string_view digits = ahead.take_while([](char c) { return ascii::is_digit(c); });
  if (digits.empty() || digits.size() > max_digits || !ends_operand(ahead.peek())) return std::nullopt;
  if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
  int64_t value = 0;
  for (const char digit : digits) value = value * 10 + (digit - '0');
  in = ahead;
  return negative ? -value : value;
}

} // namespace

bool operand_parser::immediate(orx_reloc_code_real_type reloc, bool pcrel) {
  // An instruction has one relocation, so the constant of a compare-and-branch must be in the word by now.
  if (insn_.reloc != ORX_RELOC_NONE && architecture_.allows_v9()) return false;
  insn_.reloc = reloc;
  insn_.pcrel = pcrel;
  in_.skip_blank();
  // No operator gives a displacement.
  if (in_.accept('%')) return !pcrel && operator_immediate();
  return plain_immediate() && check_constant();
}

bool operand_parser::plain_immediate() {
  if (const auto number = take_plain_number(in_)) {
    insn_.exp = expression::constant(*number);
    insn_.decimal = true;
    return true;
  }
  const char *const plus = find_added_register(in_);
  cursor text = plus ? in_.until(plus) : in_;
  insn_.exp = read(text);
  in_.seek(text.position());
  return true;
}

bool operand_parser::operator_immediate() {
  const relocation_operator *const applied = take_operator(operators, in_);
  if (applied == nullptr) return false;
  const auto argument = argument_of(*applied);
  if (!argument) return false;

  const orx_reloc_code_real_type plain_reloc = std::exchange(insn_.reloc, applied->reloc);
  insn_.exp = *argument;
  uses_v9_operand_ |= applied->is_v9;
  if (ends_operand(in_.peek())) return fit_operator(*applied, plain_reloc);
  if (in_.peek() != '+' && in_.peek() != '-')
    return abandon("Illegal operands: Can't do arithmetics other than + and - involving %%%s()", applied->name);
  return add_to_operator(*applied, plain_reloc) && fit_operator(*applied, plain_reloc) && check_constant();
}

/// The relocation of an operator that is wider than the field would overwrite the registers beside it. A constant can
/// still be worked out, and is checked like any other.
bool operand_parser::fit_operator(const relocation_operator &applied, orx_reloc_code_real_type plain_reloc) {
  if (insn_.reloc == plain_reloc || applied.width <= field_width(plain_reloc)) return true;
  return work_out_operator(plain_reloc) ? check_constant() : mismatch(": operator is too wide for this field");
}

/// Replaces an operator over a constant by its result, as an operand with the relocation `plain_reloc`.
bool operand_parser::work_out_operator(orx_reloc_code_real_type plain_reloc) {
  const auto part = operator_part(std::exchange(insn_.reloc, plain_reloc), insn_.exp.X_add_number);
  if (!part || !insn_.exp.is_constant()) return false;
  insn_.exp = expression::constant(*part);
  return true;
}

/// Reads the parenthesised expression behind the name of an operator or marker.
std::optional<expression> operand_parser::argument_of(const relocation_operator &applied) {
  const bool opened = in_.accept('(');
  const cursor start = in_;
  for (unsigned depth = 0; opened && !ends_operand(in_.peek());) {
    if (in_.peek() == ')' && depth == 0) {
      cursor text = start.until(in_.position());
      in_.advance();
      const expression &value = read(text);
      return text.at_end() ? std::optional(value) : std::nullopt;
    }
    const char c = in_.take();
    if (c == '(') ++depth;
    if (c == ')') --depth;
  }
  abandon("Illegal operands: %%%s requires arguments in ()", applied.name);
  return std::nullopt;
}

/// Takes what is added to or subtracted from an operator's result, which only a constant result allows.
bool operand_parser::add_to_operator(const relocation_operator &applied, orx_reloc_code_real_type plain_reloc) {
  const char *const plus = find_added_register(in_);
  if (plus == in_.position()) return true;

  // With a 0 in the operator's place, the sign is read as the binary operator that it is.
  const std::string sum = '0' + std::string((plus ? in_.until(plus) : in_).rest());
  cursor text = in_.over(sum);
  expression rest = read_expression(as_, text);
  in_.advance(text.since(sum.data()).size() - 1);

  const expression argument = insn_.exp;
  if (argument.is_constant()) {
    const auto part = operator_part(applied.reloc, argument.X_add_number);
    rest.X_add_number = wrapping_add(rest.X_add_number, part ? *part : argument.X_add_number);
    insn_.reloc = plain_reloc;
  } else if (argument.X_op != O_absent) {
    if (!rest.is_constant())
      return abandon("Illegal operands: Can't add non-constant expression to %%%s()", applied.name);
    return abandon("Illegal operands: Can't do arithmetics involving %%%s() of a relocatable symbol", applied.name);
  }
  insn_.exp = rest;
  return true;
}

bool operand_parser::check_constant() {
  if (!insn_.exp.is_constant()) return true;
  const int64_t value = insn_.exp.X_add_number;

  // A call to an address this low is left to the forms that go through a register.
  constexpr int64_t near = 0x4000;
  if (insn_.reloc == ORX_RELOC_32_PCREL_S2 && as_signed_word(value) >= -near && as_signed_word(value) < near)
    return mismatch(": PC-relative operand can't be a constant");
  if (is_thread_local(insn_.reloc)) return mismatch(": TLS operand can't be a constant");
  // A shift's count is left to its fix-up, which knows that it cannot be negative.
  if (insn_.reloc == ORX_RELOC_SPARC_5 && !sparc_shift_count_limit(insn_.opcode)) {
    const field_bits field = *instruction_field(insn_.reloc, value);
    if (!field.fits) return mismatch(": Immediate value in cbcond is out of range.");
    insn_.opcode |= field.bits;
    insn_.reloc = ORX_RELOC_NONE;
  }
  return true;
}

/// The constant of `unimp` is signed, as the disassembler shows it, and may also be written as its 22 bits.
bool operand_parser::unimp_constant() {
  if (insn_.reloc != ORX_RELOC_SPARC22 || !insn_.exp.is_constant()) return true;
  const int64_t number = as_signed_word(insn_.exp.X_add_number), half = int64_t{1} << (sparc_fields::imm22.width - 1);
  if (number < -half || number >= 2 * half) return true; // the fix-up refuses it
  insn_.opcode |= sparc_fields::imm22(number);
  insn_.reloc = ORX_RELOC_NONE;
  return true;
}

/// The value of a `set`. Its expansion has relocations of its own, so an operator can only be worked out here.
bool operand_parser::whole_value() {
  return immediate(ORX_RELOC_NONE) && (insn_.reloc == ORX_RELOC_NONE || work_out_operator(ORX_RELOC_NONE));
}

bool operand_parser::trailing_marker() {
  const relocation_operator *const marker = take_operator(markers, in_);
  if (marker == nullptr) return false;
  if (in_.peek() != '(') return abandon("Illegal operands: %%%s requires arguments in ()", marker->name);

  const bool is_call = marker->name.ends_with("_call");
  if (is_call) {
    const symbol &resolver = as_.symbols.symbol_find_or_make("__tls_get_addr");
    if (insn_.reloc != ORX_RELOC_32_PCREL_S2 || insn_.exp.X_add_number != 0 || insn_.exp.X_add_symbol != &resolver)
      return abandon("Illegal operands: %%%s can be only used with call __tls_get_addr", marker->name);
  } else if (insn_.reloc != ORX_RELOC_NONE) {
    return abandon("Illegal operands: %%%s cannot be used together with other relocs in the insn ()", marker->name);
  }

  const auto argument = argument_of(*marker);
  if (!argument) return false;
  insn_.reloc = marker->reloc;
  insn_.pcrel = is_call;
  insn_.exp = *argument;
  return true;
}

} // namespace sorna
