/*
 * Finds the first row of an opcode table that the written operands fit, and builds the instruction
 * word along the way. For every row, the argument letters are followed in order: they take text
 * from the cursor, add bits to the word, or leave an expression and its relocation in `insn_`. A
 * row that fails is dropped and the next starts afresh from `operands_`, so the state that a try
 * leaves behind must be reset or harmless. Expressions go through read(), which remembers the last
 * one, because several rows often ask for the same text.
 */
#include "sorna/sparc/operand_parser.h"

#include "opcodes/operand_names.h"
#include "sorna/expr/parser.h"
#include "sorna/sparc/registers.h"

#include <limits>

namespace sorna {

using namespace sparc_fields;

/// A small number that may also be given by a name with a `#`.
struct operand_parser::keyword_operand {
  // Null when the operand has no names, in which case the text is read as an expression even if it
  // begins with `#`.
  name_encoder encode;
  // Its width also limits a number, to 0 through 2^width - 1.
  sparc_field field;
  std::string_view bad_name, bad_expression, bad_number;
  /// The names stand for bits, and several may be given.
  bool is_mask = false;
};

// The order of `rows` matters, since the search ends at the first fit. The second pass tries every
// row again, including those that have already failed.
const sparc_opcode *operand_parser::match(std::span<const sparc_opcode> rows) {
  // Each register has its `%`, which rules out most rows at a glance. They get their turn only to say what is wrong.
  size_t percent_signs = 0;
  // Operators are counted along with registers, so the count may be too high, which merely lets
  // more rows through. `%hi(x),%g1` counts 2 and skips rows with three registers.
  for (const char c : operands_.rest()) percent_signs += c == '%';
  for (const size_t most_registers : {percent_signs, std::numeric_limits<size_t>::max()}) {
    for (const sparc_opcode &row : rows) {
      if (row.register_count > most_registers) continue;
      if (operands_fit(row)) return &row;
      // Once the statement is abandoned, no further row is tried and the general message below is
      // left out.
      if (abandoned_) return nullptr;
    }
  }
  as_bad(as_, "Illegal operands%s", complaint_);
  return nullptr;
}

/// Most rows that are tried fail at punctuation or an integer register. Those letters are dealt with here, on a cursor
/// and a word that can stay in the processor's registers.
inline bool operand_parser::operands_fit(const sparc_opcode &row) {
  // `operands_` itself stays untouched, so that the next row can start from the same place.
  cursor in = operands_;
  uint32_t word = row.match;
  // A relocation left by a failed row would make immediate() refuse this row's operand where v9 is
  // allowed, because it takes a set relocation for a second one in the same instruction.
  insn_.reloc = ORX_RELOC_NONE;
  insn_.decimal = false;
  uses_v9_operand_ = false;
  for (const char letter : row.args.view()) {
    if (letter == ',' || letter == '[' || letter == ']' || letter == ' ') {
      if (!in.accept(letter)) return false;
    } else if (letter == '1' || letter == '2' || letter == 'd') {
      // No complaint is recorded here: another row may well take something other than an integer
      // register at this place.
      const auto number = take_integer_register(in);
      if (!number) return false;
      word |= letter == '1' ? rs1(*number) : letter == '2' ? rs2(*number) : rd(*number);
    } else if (letter == '+') {
      // A minus sign stays, for the expression that it begins.
      if (!in.accept('+') && in.peek() != '-') return false;
    } else {
      // The other letters work on the members, so the word and the position are handed over before
      // the call and fetched back after it. Without the first step they would read from an old
      // position; without the second their bits and progress would be lost.
      insn_.opcode = word;
      in_.seek(in.position());
      if (!operand(row, letter)) return false;
      word = insn_.opcode;
      in.seek(in_.position());
    }
  }
  insn_.opcode = word;
  in_.seek(in.position());
  // All text must be used up. What may still follow is one marker such as `,%tgd_add(x)`, whose
  // comma and percent sign are taken here because the marker table holds bare names.
  return in_.at_end() || (in_.accept(",%") && trailing_marker() && in_.at_end());
}

bool operand_parser::operand(const sparc_opcode &row, char letter) {
  // Sizes in single-precision registers, which are also the multiples that a register number must
  // keep to.
  constexpr unsigned single = 1, pair = 2, quad = 4;
  switch (letter) {
  case 'r': return repeated_register(rs1);
  case 'O': return repeated_register(rs2);
  case 'e': return float_register(rs1, single);
  case 'v': return float_register(rs1, pair);
  case 'V': return float_register(rs1, quad);
  case 'f': return float_register(rs2, single);
  case 'B': return float_register(rs2, pair);
  case 'R': return float_register(rs2, quad);
  case '4': return float_register(rs3, single);
  case '5': return float_register(rs3, pair);
  case 'g': return float_register(rd, single);
  case 'H': return float_register(rd, pair);
  case 'J': return float_register(rd, quad);
  case '}':
    // Compares with rs2 as it stands in the word, so in a row's letters this one must come after
    // the operand that fills rs2.
    return float_register(rd, pair) && (rd.of(insn_.opcode) == rs2.of(insn_.opcode) ||
                                        mismatch(": Instruction requires frs2 and frsd must be the same register"));
  case 'i': return immediate(ORX_RELOC_SPARC13);
  case 'I': return immediate(ORX_RELOC_SPARC_11);
  case 'j': return immediate(ORX_RELOC_SPARC_10);
  case 'h': return immediate(ORX_RELOC_SPARC22);
  case 'n': return immediate(ORX_RELOC_SPARC22) && unimp_constant();
  // A shift count is five bits, six for the 64-bit shifts, on every level: a count that is a symbol gets the
  // relocation of its own field, which the linker checks, rather than the 13-bit one, which would fill the reserved
  // bits above it with a count that does not fit.
  case 'X': return immediate(ORX_RELOC_SPARC_5);
  case 'Y': return immediate(ORX_RELOC_SPARC_6);
  case 'l': return immediate(ORX_RELOC_SPARC_WDISP22, true);
  case 'L': return immediate(ORX_RELOC_32_PCREL_S2, true);
  case 'G': return immediate(ORX_RELOC_SPARC_WDISP19, true);
  case 'k': return immediate(ORX_RELOC_SPARC_WDISP16, true);
  case '=': return immediate(ORX_RELOC_SPARC_WDISP10, true);
  case 'z':
  case 'Z':
  case '6':
  case '7':
  case '8':
  case '9': in_.skip_blank(); return in_.peek() == '%' && in_.accept(sparc_fixed_register(letter));
  default: return uncommon_operand(row, letter);
  }
}

bool operand_parser::uncommon_operand(const sparc_opcode &row, char letter) {
  constexpr std::string_view not_privileged = ": unrecognizable privileged register",
                             not_hyperprivileged = ": unrecognizable hyperprivileged register";
  switch (letter) {
  case 'a': return in_.accept('a');
  case 'T': return in_.accept("pt");
  case 'N': return in_.accept("pn");
  // The digits are accepted and dropped; they leave no trace in the word.
  case '#': return !in_.take_while(ascii::is_digit).empty();
  // Takes no text and fits anything.
  case 'S': return true;
  case '0': return whole_value();
  case 'b': return coprocessor_register(rs1);
  case 'c': return coprocessor_register(rs2);
  case 'D': return coprocessor_register(rd);
  case 'U': return sparclet_register(rs1);
  case 'u': return sparclet_register(rd);
  case '?': return named_register(take_privileged_register, rs1, not_privileged);
  case '!': return named_register(take_privileged_register, rd, not_privileged);
  case '$': return named_register(take_hyperprivileged_register, rs1, not_hyperprivileged);
  case '%': return named_register(take_hyperprivileged_register, rd, not_hyperprivileged);
  case '/': return named_ancillary_register(row, rs1);
  case '_': return named_ancillary_register(row, rd);
  case 'M': return numbered_ancillary_register(rs1);
  case 'm': return numbered_ancillary_register(rd);
  case 'A':
    return keyword_or_number(
        {sparc_encode_asi, asi, ": invalid ASI name", ": invalid ASI expression", ": invalid ASI number"});
  case 'K':
    return keyword_or_number({sparc_encode_membar, membar_mask, ": invalid membar mask name",
                              ": invalid membar mask expression", ": invalid membar mask number", true});
  case '*':
    return keyword_or_number({sparc_encode_prefetch, rd, ": invalid prefetch function name",
                              ": invalid prefetch function expression", ": invalid prefetch function number"});
  case '3':
    return keyword_or_number({nullptr, imm3, {}, ": invalid siam mode expression", ": invalid siam mode number"});
  case ')': return crypto_immediate();
  case 'x': return implementation_field();
  default: break;
  }
  // What remains are letters that stand for one fixed spelling. A letter without one is unknown to
  // the parser, which is a mistake in the opcode table rather than in the source, hence the fatal
  // error.
  const std::string_view fixed = sparc_fixed_register(letter);
  if (fixed.empty()) as_fatal(as_, "failed sanity check.");
  return in_.accept(fixed);
}

bool operand_parser::repeated_register(sparc_field field) {
  // One written register fills two fields. The second put() reads the number back from the word,
  // so it has to come after the first.
  return put(field, take_integer_register(in_)) && put(rd, field.of(insn_.opcode));
}

/// `size` is that of the operand, in single-precision registers.
bool operand_parser::float_register(sparc_field field, unsigned size) {
  if (!in_.accept("%f")) return false;
  const auto number = take_register_number(in_);
  // %f2 can begin a pair but %f3 cannot, and a quad needs a multiple of four. This fails without a
  // complaint of its own.
  if (!number || *number % size != 0) return false;
  if (*number < register_count) return put(field, number);

  if (!architecture_.allows_v9()) return mismatch(": There are only 32 f registers; [0-31]");
  if (*number >= 2 * register_count) return mismatch(": There are only 64 f registers; [0-63]");
  if (size == 1) return mismatch(": There are only 32 single precision f registers; [0-31]");
  // The number is even, so the field's lowest bit is free to stand for 32.
  uses_v9_operand_ = true;
  // As a pair, %f34 becomes 34 - 32 + 1 = 3; as a quad, %f36 becomes 5.
  return put(field, *number - register_count + 1);
}

bool operand_parser::coprocessor_register(sparc_field field) {
  return in_.accept("%c") && put(field, take_short_register_number(in_));
}

bool operand_parser::named_register(register_reader take, sparc_field field, std::string_view complaint) {
  // The complaint is made only for text that begins like a register; anything else may suit
  // another row.
  return in_.peek() == '%' && (put(field, take(in_)) || mismatch(complaint));
}

/// Each of these registers has rows of its own, which carry its level and capability.
bool operand_parser::named_ancillary_register(const sparc_opcode &row, sparc_field field) {
  constexpr unsigned set_softint = 20, clear_softint = 21, first_of_v9b = 24;
  if (in_.peek() != '%') return false;
  const auto number = take_named_ancillary_register(in_);
  if (!number) return mismatch(": unrecognizable v9a or v9b ancillary state register");
  if (field.mask() == rs1.mask() && (number == set_softint || number == clear_softint))
    return mismatch(": rd on write only ancillary state register");
  if (*number >= first_of_v9b && (row.architecture & sparc_arch_mask_of(SPARC_OPCODE_ARCH_V9A)))
    return mismatch(": unrecognizable v9a ancillary state register");
  // Nothing is put into the word, because the row's own bits already hold the register number. A
  // different number means that this is another register's row, so the search goes on.
  return field.of(row.match) == number;
}

bool operand_parser::numbered_ancillary_register(sparc_field field) {
  constexpr unsigned first_free_in_v9 = 16;
  if (!in_.accept("%asr")) return false;
  const auto number = take_register_number(in_);
  if (!number) return mismatch(": expecting %asrN");
  // From v9 on, the numbers below 16 are refused in this form: %asr5 is accepted for an older
  // architecture only.
  if (architecture_.reached_v9() && (*number < first_free_in_v9 || *number >= register_count))
    return mismatch(": asr number must be between 16 and 31");
  return *number < register_count ? put(field, number) : mismatch(": asr number must be between 0 and 31");
}

bool operand_parser::sparclet_register(sparc_field field) {
  return put(field, keyword(sparc_encode_sparclet_cpreg)) || mismatch(": invalid cpreg name");
}

bool operand_parser::keyword_or_number(const keyword_operand &kind) {
  if (kind.encode == nullptr || in_.peek() != '#') {
    const auto value = constant();
    if (!value) return mismatch(kind.bad_expression);
    // The shift leaves zero exactly when the number fits: for a five-bit field 31 >> 5 is 0, but
    // 32 >> 5 is 1.
    if (*value < 0 || *value >> kind.field.width != 0) return mismatch(kind.bad_number);
    return put(kind.field, static_cast<unsigned>(*value));
  }
  do {
    // In a mask, each pass adds the bits of one more name to the same field. Other kinds stop
    // after the first name, since the bits of two would mix into a third value.
    if (!put(kind.field, keyword(kind.encode))) return mismatch(kind.bad_name);
    if (!kind.is_mask) break;
    in_.take_while(ascii::is_blank);
    if (!in_.accept('|')) in_.accept('+');
    in_.take_while(ascii::is_blank);
  } while (in_.peek() == '#');
  return true;
}

bool operand_parser::crypto_immediate() {
  in_.skip_blank();
  const unsigned base = in_.accept("0x") ? 16 : 10, too_large = 1U << rs3.width;
  const std::string_view digits = in_.take_while([base](char c) { return ascii::digit_value(c) < base; });
  if (digits.empty() && base == 10) return mismatch(": expecting crypto immediate");
  unsigned value = 0;
  // Holding the value at 32 keeps a long number from overflowing and wrapping back into range.
  // Once there it stays there, as 32 times the base is cut to 32 again.
  for (const char digit : digits) value = std::min(value * base + ascii::digit_value(digit), too_large);
  return value < too_large ? put(rs3, value) : mismatch(": crypto immediate must be between 0 and 31");
}

bool operand_parser::implementation_field() {
  if (in_.peek() == '%') return false;
  // Must be asked before constant(), which makes this text the last one read. The answer keeps a
  // later row or pass from reporting the same operand again.
  const bool is_new = in_.position() != last_read_.text.data();
  const auto value = constant();
  if (value && *value >= 0 && *value >> opf.width == 0) return put(opf, static_cast<unsigned>(*value));
  if (is_new && value) as_bad(as_, "OPF immediate operand out of range (0-0x1ff)");
  if (is_new && !value) as_bad(as_, "non-immediate OPF operand, ignored");
  // The operand counts as fitting even after an error, so that match() does not add a general
  // message to the specific one; the field is then left as the row has it.
  return true;
}

std::optional<unsigned> operand_parser::keyword(name_encoder encode) {
  // The start is kept from before the prefix, so the encoder receives the name with its `#` or
  // `%`.
  const char *const start = in_.position();
  if (!in_.accept('#')) in_.accept('%');
  in_.take_while(ascii::is_idnum);
  return encode(in_.since(start));
}

std::optional<int64_t> operand_parser::constant() {
  // A leading percent sign belongs to a register or operator, which the expression parser would
  // not read as such.
  if (in_.peek() == '%') return std::nullopt;
  const expression &value = read(in_);
  return value.is_constant() ? std::optional(value.X_add_number) : std::nullopt;
}

// The result refers to the remembered value and lasts until a different text is read, so callers
// that keep it copy it. The text is recognised by address and length, not by content: a
// short-lived buffer must not be read through here, since another could later appear at the same
// address. That is why add_to_operator() calls read_expression() directly for its temporary
// string.
const expression &operand_parser::read(cursor &from) {
  const std::string_view text = from.rest();
  if (text.data() != last_read_.text.data() || text.size() != last_read_.text.size()) {
    last_read_.value = read_expression(as_, from);
    last_read_.text = text;
    last_read_.end = from.position();
  }
  // On a repeated read nothing was parsed, so the cursor still has to be moved past the
  // expression.
  from.seek(last_read_.end);
  return last_read_.value;
}

} // namespace sorna
