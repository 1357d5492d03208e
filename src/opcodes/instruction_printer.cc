/*
 * Turns one SPARC instruction word into text and into facts about it, such as its kind, delay slot
 * and target, both kept in the caller's `info`. A printer object serves a single instruction: it
 * reads the word, asks the opcode table for a row at the machine's levels, and walks that row's
 * argument letters, which pick fields of the word and the way to print them. Text collects in a
 * small buffer that is flushed before an address is printed and again at the end, which keeps the
 * output in order. After the operands, preceding words may be read to complete an address begun by
 * `sethi`; the row's flags then settle the kind.
 */
#include "opcodes/instruction_printer.h"

#include "opcodes/instruction_word.h"
#include "opcodes/opcode_table.h"
#include "opcodes/operand_names.h"

#include <array>
#include <charconv>

namespace {

using namespace sparc_fields;

// The levels go to the table with each lookup, so the same word may decode to different rows, or
// to none, on different machines.
struct machine {
  sparc_arch_mask levels;
  /// Its instructions are big-endian whatever its data are.
  bool always_big_endian = false;
};

// The two sparclite entries share their levels and differ only in the byte order of their
// instructions.
constexpr machine plain_sparc{sparc_arch_mask_of(SPARC_OPCODE_ARCH_V8, SPARC_OPCODE_ARCH_LEON)},
    sparclet{sparc_arch_mask_of(SPARC_OPCODE_ARCH_SPARCLET)},
    sparclite_le{sparc_arch_mask_of(SPARC_OPCODE_ARCH_V8, SPARC_OPCODE_ARCH_SPARCLITE)},
    sparclite{sparclite_le.levels, true}, v9{sparc_arch_mask_of(SPARC_OPCODE_ARCH_V9)},
    v9a{sparc_arch_mask_of(SPARC_OPCODE_ARCH_V9A)}, v9b{sparc_arch_mask_of(SPARC_OPCODE_ARCH_V9B)};

/// Indexed by machine number. Each V9 level occurs twice, for 32-bit and for 64-bit objects.
constexpr std::array machines = {plain_sparc,  plain_sparc, sparclet, sparclite, v9, v9a,
                                 sparclite_le, v9,          v9a,      v9b,       v9b};

// Each name is exactly three characters and a NUL; `put_integer_register` relies on that length. A
// five-bit field cannot index past the 32 entries.
constexpr char integer_registers[][4] = {"%g0", "%g1", "%g2", "%g3", "%g4", "%g5", "%g6", "%g7", "%o0", "%o1", "%o2",
                                         "%o3", "%o4", "%o5", "%sp", "%o7", "%l0", "%l1", "%l2", "%l3", "%l4", "%l5",
                                         "%l6", "%l7", "%i0", "%i1", "%i2", "%i3", "%i4", "%i5", "%fp", "%i7"};

// Indexed by the register field, 0 (`%tpc`) to 16 (`%gl`), so the order is fixed. Number 31 lies
// far beyond the end and is handled apart, for reads only.
constexpr std::string_view v9_priv_reg_names[] = {
    "%tpc", "%tnpc",    "%tstate",     "%tt",       "%tick",     "%tba",    "%pstate", "%tl", "%pil",
    "%cwp", "%cansave", "%canrestore", "%cleanwin", "%otherwin", "%wstate", "%fq",     "%gl"};
constexpr unsigned version_register = 31;

constexpr unsigned first_named_ancillary_register = 16;
// Entry 0 is register 16, so 16 gives `%pcr` and 28 gives `%mwait`; 29 to 31 have no entry.
constexpr std::string_view v9a_asr_reg_names[] = {"%pcr",           "%pic",     "%dcr",       "%gsr",   "%set_softint",
                                                  "%clear_softint", "%softint", "%tick_cmpr", "%stick", "%stick_cmpr",
                                                  "%cfr",           "%pause",   "%mwait"};

// The numbers have gaps, hence a switch and not an array. A gap yields nothing, and `put_named`
// then prints the number: 2 becomes `%resv2`.
std::optional<std::string_view> hyperprivileged_register(unsigned number) {
  switch (number) {
  case 0: return "%hpstate";
  case 1: return "%htstate";
  case 3: return "%hintp";
  case 5: return "%htba";
  case 6: return "%hver";
  case 28: return "%hstick_offset";
  case 29: return "%hstick_enable";
  case 31: return "%hstick_cmpr";
  default: return std::nullopt;
  }
}

// The index is unsigned, so one comparison covers both ends: ancillary register 5 less 16 wraps to
// a huge value and comes out as `%reserved`.
std::string_view name_or_reserved(std::span<const std::string_view> names, unsigned index) {
  return index < names.size() ? names[index] : "%reserved";
}

// Compared for equality with a row's `match`, these pick out the immediate forms of `add` and
// `or`, the usual second halves of a `sethi` pair.
constexpr uint32_t add_immediate = op(sparc_format_arithmetic) | immediate(1), or_immediate = add_immediate | op3(2);

constexpr bool is_sethi(uint32_t word) { return op.of(word) == sparc_format_branch && op2.of(word) == 4; }

/// Prints one instruction. Its text is gathered on the stack, and goes to the stream in one piece unless an address
/// comes between.
class instruction_printer {
public:
  // `at` throws for an unknown machine number here, before any memory is read or `info` is
  // changed. `machine_` may be a reference because the array has static storage.
  instruction_printer(uint64_t address, disassemble_info &info)
      : info_(info), machine_(machines.at(info.mach)), address_(address) {}

  std::optional<unsigned> print() {
    const word_read first = read_word(address_);
    if (first.status != 0) {
      // Only a failure on the instruction itself is reported; nothing has been written to the
      // stream by then.
      info_.memory_error_func(first.status, address_);
      return std::nullopt;
    }
    word_ = first.word;
    // The facts are reset first because `info` is the caller's and may still hold those of an
    // earlier instruction.
    info_.insn_info_valid = true;
    info_.branch_delay_insns = 0;
    info_.insn_type = dis_nonbranch;
    info_.target = 0;

    if (const sparc_opcode *row = sparc_opcode_decode(word_, machine_.levels)) {
      put(row->name);
      put_operands(row->args);
      // `has_offset_` is known only once the operands have been printed, so this test has to
      // follow `put_operands`.
      if (row->match == add_immediate || row->match == or_immediate || has_offset_)
        put_completed_address(row->match == or_immediate);
      // Comes after the completed address, so that a jump or call through a register plus offset
      // ends as a transfer and not as `dis_dref`.
      classify(row->flags);
    } else {
      info_.insn_type = dis_noninsn;
      put("unknown");
    }
    flush();
    return sparc_insn_size;
  }

private:
  /// A word, and the error number of the read that gave it; the word means nothing unless that is 0.
  struct word_read {
    int status;
    uint32_t word;
  };

  [[nodiscard]] word_read read_word(uint64_t address) {
    std::array<uint8_t, sparc_insn_size> bytes{};
    const int status = info_.read_memory_func(address, bytes);
    // Instruction order follows `info_.endian` except on a machine whose instructions are fixed as
    // big-endian.
    const bool big = info_.endian == byte_order::big || machine_.always_big_endian;
    return {status, static_cast<uint32_t>(load_unsigned(bytes, big ? byte_order::big : byte_order::little))};
  }

  std::optional<uint32_t> word_before(unsigned instructions) {
    const unsigned distance = instructions * sparc_insn_size;
    // Near address 0 there is no earlier word, and the unsigned subtraction would wrap to the top
    // of the address space.
    if (address_ < distance) return std::nullopt;
    const word_read earlier = read_word(address_ - distance);
    // An unreadable neighbour only means that there is no hint to print, so the error function is
    // not called.
    if (earlier.status != 0) return std::nullopt;
    return earlier.word;
  }

  void classify(sparc_opcode_flags flags) {
    // Without a transfer flag the kind stays as it is, either `dis_nonbranch` or the `dis_dref`
    // set for a completed address.
    if (flags.none(SPARC_F_UNCOND_BRANCH | SPARC_F_COND_BRANCH | SPARC_F_CALL)) return;
    // The call flag is tested before the conditional one, so a row with both counts as a call.
    info_.insn_type = flags.any(SPARC_F_CALL) ? dis_jsr : flags.any(SPARC_F_COND_BRANCH) ? dis_condbranch : dis_branch;
    info_.branch_delay_insns = flags.any(SPARC_F_DELAYED) ? 1 : 0;
  }

  /// Shows the address that this instruction completes, if a `sethi` just before it began one. When this one sits in
  /// a delay slot, the `sethi` stands before the transfer.
  void put_completed_address(bool by_or) {
    auto previous = word_before(1);
    if (previous && !is_sethi(*previous)) {
      const auto earlier = word_before(2);
      // Looking back two words is right only if the word between is a delayed transfer: in
      // `sethi`, `call`, `or`, the `or` runs before the callee. After any other instruction the
      // pair is not assumed.
      if (!earlier || !is_sethi(*earlier) || !sparc_is_delayed_transfer(*previous, machine_.levels)) return;
      previous = earlier;
    }
    // The `sethi` must have written the very register that this instruction reads, or the two
    // halves are unrelated.
    if (!previous || rd.of(*previous) != rs1.of(word_)) return;

    const uint64_t high = imm22.of(*previous) << sparc_sethi_shift;
    // The low part is sign-extended to 64 bits so that a negative offset subtracts. With a `sethi`
    // field of 0x40, `high` is 0x10000; adding -8 gives 0xfff8, while an `or` with 0x123 gives
    // 0x10123.
    const auto low = static_cast<uint64_t>(int64_t{simm13.signed_of(word_)});
    put("\t! ");
    put_address(by_or ? high | low : high + low);
    info_.insn_type = dis_dref;
    info_.data_size = sizeof(uint32_t);
  }

  void put_operands(std::string_view args) {
    // Arguments "1,2,d" with fields 1, 2 and 3 print two spaces and then `%g1, %g2, %g3`: one
    // space from here, one from the first operand. A leading comma starts a suffix, which must
    // touch the mnemonic.
    if (!args.starts_with(',')) put(' ');
    bool after_comma = false;
    for (const char letter : args) {
      // The letters a, T and N are suffixes only directly after a comma; elsewhere they go to
      // `put_operand` like the rest.
      const std::string_view suffix = !after_comma    ? ""
                                      : letter == 'a' ? "a"
                                      : letter == 'T' ? "pt"
                                      : letter == 'N' ? "pn"
                                                      : "";
      after_comma = letter == ',';
      if (after_comma) {
        put(',');
      } else if (!suffix.empty()) {
        put(suffix);
      } else {
        put(' ');
        put_operand(letter);
      }
    }
  }

  void put_operand(char letter) {
    switch (letter) {
    case '1':
    case 'r': return put_integer_register(rs1);
    case '2':
    case 'O': return put_integer_register(rs2);
    case 'd': return put_integer_register(rd);
    case 'e': return put_numbered("%f", rs1.of(word_));
    case 'f': return put_numbered("%f", rs2.of(word_));
    case '4': return put_numbered("%f", rs3.of(word_));
    case 'g': return put_numbered("%f", rd.of(word_));
    case 'v':
    case 'V': return put_wide_register(rs1);
    case 'B':
    case 'R': return put_wide_register(rs2);
    case '5': return put_wide_register(rs3);
    case 'H':
    case 'J':
    case '}': return put_wide_register(rd);
    case 'i': return put_signed(simm13);
    case 'I': return put_signed(simm11);
    case 'j': return put_signed(simm10);
    case 'X': return put_number(imm5.of(word_));
    case 'Y': return put_number(imm6.of(word_));
    case 'h': return put_high_bits();
    case 'L': return put_target(disp30.signed_of(word_));
    case 'l': return put_target(disp22.signed_of(word_));
    case 'G': return put_target(disp19.signed_of(word_));
    case 'k': return put_target(disp16.signed_of(word_));
    case '=': return put_target(disp10.signed_of(word_));
    // Remembered for the rest of the row, so that `put_signed` can tell an offset from a plain
    // immediate.
    case '+': after_plus_ = true; return put(letter);
    case '[':
    case ']': return put(letter);
    default: return put_uncommon_operand(letter);
    }
  }

  void put_uncommon_operand(char letter) {
    switch (letter) {
    case 'b': return put_numbered("%c", rs1.of(word_));
    case 'c': return put_numbered("%c", rs2.of(word_));
    case 'D': return put_numbered("%c", rd.of(word_));
    case ')': return put_hexadecimal(rs3.of(word_));
    case '3': return put_decimal(imm3.of(word_));
    case 'x': return put_decimal(opf.of(word_));
    // The constant is sign-extended and then shown as 32 bits, so a field of all ones prints as
    // 0xffffffff.
    case 'n': return put_hexadecimal(static_cast<uint32_t>(disp22.signed_of(word_)));
    case '#': return put('0');
    case 'K': return put_membar_mask();
    case 'A': return put_named(sparc_decode_asi, asi, "(", ")");
    case '*': return put_named(sparc_decode_prefetch, rd, "", "");
    case 'U': return put_named(sparc_decode_sparclet_cpreg, rs1, "%cpreg(", ")");
    case 'u': return put_named(sparc_decode_sparclet_cpreg, rd, "%cpreg(", ")");
    case '$': return put_named(hyperprivileged_register, rs1, "%resv", "");
    case '%': return put_named(hyperprivileged_register, rd, "%resv", "");
    case 'M': return put_numbered("%asr", rs1.of(word_));
    case 'm': return put_numbered("%asr", rd.of(word_));
    case '/': return put(name_or_reserved(v9a_asr_reg_names, rs1.of(word_) - first_named_ancillary_register));
    case '_': return put(name_or_reserved(v9a_asr_reg_names, rd.of(word_) - first_named_ancillary_register));
    case '?':
      return put(rs1.of(word_) == version_register ? "%ver" : name_or_reserved(v9_priv_reg_names, rs1.of(word_)));
    case '!': return put(name_or_reserved(v9_priv_reg_names, rd.of(word_)));
    default: break;
    }
    // What remains is either a letter for one fixed register or a character that stands for
    // itself.
    const std::string_view fixed = sparc_fixed_register(letter);
    fixed.empty() ? put(letter) : put(fixed);
  }

  void put_integer_register(sparc_field field) { put({integer_registers[field.of(word_)], 3}); }

  /// Double and quad registers are even, so the field's lowest bit is free to carry bit 5 of the number.
  void put_wide_register(sparc_field field) {
    const uint32_t value = field.of(word_);
    // For a five-bit field holding 3, the even part is 2 and the low bit moves up to 32, giving
    // `%f34`.
    put_numbered("%f", (value & ~1U) | (value & 1) << field.width);
  }

  void put_signed(sparc_field field) {
    has_offset_ |= after_plus_;
    put_number(field.signed_of(word_));
  }

  void put_high_bits() {
    put("%hi(");
    put_hexadecimal(imm22.of(word_) << sparc_sethi_shift);
    put(')');
  }

  void put_membar_mask() {
    const uint32_t mask = membar_mask.of(word_);
    if (mask == 0) return put('0');
    // Goes from the highest bit down, and adds a bar only while lower bits remain: 0x42 prints as
    // `#Sync|#StoreLoad`.
    for (uint32_t bit = 1U << (membar_mask.width - 1); bit != 0; bit >>= 1) {
      if ((mask & bit) == 0) continue;
      // The result is dereferenced untested, so each bit of the field must have a row in the
      // membar table.
      put(*sparc_decode_membar(bit));
      if (mask & (bit - 1)) put('|');
    }
  }

  /// The field's name, or its number between `before` and `after`.
  void put_named(std::optional<std::string_view> (*name_of)(unsigned), sparc_field field, std::string_view before,
                 std::string_view after) {
    // The surrounding text belongs to the number alone: address space 0x80 prints as `#ASI_P`, the
    // unnamed 3 as `(3)`.
    if (const auto name = name_of(field.of(word_))) return put(*name);
    put_numbered(before, field.of(word_));
    put(after);
  }

  void put_target(int64_t instructions) {
    // Displacements count instructions, not bytes, from this instruction's own address: -2 at
    // 0x1000 gives 0xff8.
    put_address(address_ + static_cast<uint64_t>(instructions * sparc_insn_size));
  }

  void put_address(uint64_t address) {
    // The text so far must reach the stream before `print_address_func` runs, or the address would
    // come ahead of it.
    flush();
    info_.target = address;
    info_.print_address_func(address);
  }

  void put_numbered(std::string_view prefix, uint32_t number) {
    put(prefix);
    put_decimal(number);
  }
  // Negative values take the decimal branch too: -8 prints as `-8`, 9 as `9`, and 10 as `0xa`.
  void put_number(int64_t value) { value <= 9 ? put_decimal(value) : put_hexadecimal(static_cast<uint32_t>(value)); }
  void put_decimal(int64_t value) { end_ = std::to_chars(end_, std::end(text_), static_cast<int32_t>(value)).ptr; }
  void put_hexadecimal(uint32_t value) {
    // Zero prints as a bare `0`, without the prefix.
    if (value != 0) put("0x");
    end_ = std::to_chars(end_, std::end(text_), value, 16).ptr;
  }

  // Only advances the pointer, so `text_` has to hold everything put between two flushes.
  void put(char c) { *end_++ = c; }
  void put(std::string_view text) {
    for (const char c : text) put(c);
  }
  void flush() {
    info_.stream.append(text_, static_cast<size_t>(end_ - text_));
    // Starting again at the front keeps a later flush from appending the same text twice.
    end_ = text_;
  }

  disassemble_info &info_;
  const machine &machine_;
  uint64_t address_;
  uint32_t word_ = 0;
  bool after_plus_ = false;
  /// An immediate was added to a register, as in an address.
  bool has_offset_ = false;
  /// The longest text, a `membar` with every bit set, takes half of this.
  char text_[160];
  char *end_ = text_;
};

} // namespace

std::optional<unsigned> print_insn_sparc(uint64_t address, disassemble_info &info) {
  return instruction_printer(address, info).print();
}
