// The vocabulary in which the instruction table is written. Everything here runs while compiling.
#pragma once

#include "opcodes/instruction_word.h"
#include "opcodes/opcode_table.h"
#include "opcodes/operation_codes.h"

#include <initializer_list>

namespace sparc_table {

using namespace sparc_fields;
using text = sparc_opcode_text;

/// The bits that a form fixes.
struct pattern {
  uint32_t match = 0, lose = 0;

  friend constexpr pattern operator|(pattern a, pattern b) { return {a.match | b.match, a.lose | b.lose}; }
};

constexpr pattern fixed(sparc_field field, uint32_t value) { return {field(value), field(~value)}; }
constexpr pattern zero(sparc_field field) { return fixed(field, 0); }

constexpr pattern branch_op(unsigned code) { return fixed(op, sparc_format_branch) | fixed(op2, code); }
constexpr pattern alu_op(unsigned code) { return fixed(op, sparc_format_arithmetic) | fixed(op3, code); }
constexpr pattern memory_op(unsigned code) { return fixed(op, sparc_format_memory) | fixed(op3, code); }

/// The second source: a register (with the bits between it and `i` unused), %g0, an immediate, or one constant.
inline constexpr pattern by_register = zero(immediate) | zero(asi), by_g0 = by_register | zero(rs2);
inline constexpr pattern by_immediate = fixed(immediate, 1);
constexpr pattern by_constant(uint32_t value) { return by_immediate | fixed(simm13, value); }

/// All that a row says besides its syntax and its bits.
struct traits {
  sparc_arch_mask levels;
  sparc_opcode_flags flags = {};
  sparc_hwcaps hwcaps = {};

  constexpr traits operator|(sparc_opcode_flags more) const { return {levels, flags | more, hwcaps}; }
  constexpr traits operator|(sparc_hwcaps more) const { return {levels, flags, hwcaps | more}; }
  /// The same, but only at those levels that `other` has too.
  constexpr traits within(traits other) const {
    return {static_cast<sparc_arch_mask>(levels & other.levels), flags, hwcaps};
  }
};

/// A level and all those that include it.
constexpr traits since(sparc_opcode_arch_val level) {
  sparc_arch_mask levels = 0;
  for (size_t other = 0; other < sparc_opcode_archs.size(); ++other)
    if (sparc_opcode_archs[other].supported & sparc_arch_mask_of(level)) levels |= sparc_arch_mask_of(other);
  return {levels};
}

constexpr traits except(traits all, traits some) { return {static_cast<sparc_arch_mask>(all.levels & ~some.levels)}; }
constexpr traits either(traits a, traits b) { return {static_cast<sparc_arch_mask>(a.levels | b.levels)}; }

inline constexpr traits v6 = since(SPARC_OPCODE_ARCH_V6), v7 = since(SPARC_OPCODE_ARCH_V7),
                        v8 = since(SPARC_OPCODE_ARCH_V8), leon = since(SPARC_OPCODE_ARCH_LEON),
                        sparclet = since(SPARC_OPCODE_ARCH_SPARCLET), sparclite = since(SPARC_OPCODE_ARCH_SPARCLITE),
                        v9 = since(SPARC_OPCODE_ARCH_V9), v9a = since(SPARC_OPCODE_ARCH_V9A),
                        v9b = since(SPARC_OPCODE_ARCH_V9B);
inline constexpr traits before_v9 = except(v6, v9);

inline constexpr sparc_opcode_flags plain{}, alias = SPARC_F_ALIAS, preferred = SPARC_F_ALIAS | SPARC_F_PREFERRED;
inline constexpr sparc_opcode_flags jumps = SPARC_F_UNCOND_BRANCH | SPARC_F_DELAYED,
                                    may_jump = SPARC_F_COND_BRANCH | SPARC_F_DELAYED,
                                    calls = SPARC_F_CALL | SPARC_F_DELAYED;

/// A name with the value that it puts into some field.
struct coded_name {
  text name;
  uint32_t code;
  sparc_opcode_flags flags = {};
};

/// A syntax with the bits that it fixes.
struct form {
  text args;
  pattern bits = {};
  sparc_opcode_flags flags = {};
};

constexpr uint8_t count_registers(std::string_view args) {
  constexpr std::string_view variable_registers = "12drOef4gvB5HVRJ}bcDUuMm/_?!$%";
  uint8_t count = 0;
  for (const char letter : args)
    if (variable_registers.find(letter) != args.npos || !sparc_fixed_register(letter).empty()) ++count;
  return count;
}

/// Collects the rows in order.
class builder {
public:
  static constexpr size_t capacity = 3400;

  constexpr void add(text name, text args, pattern bits, traits kind) {
    rows_[size_++] = {name, bits.match, bits.lose, args, kind.flags, count_registers(args), kind.levels, kind.hwcaps};
  }

  /// Several forms of the instruction whose common bits are `bits`.
  constexpr void add(text name, pattern bits, traits kind, std::initializer_list<form> forms) {
    for (const form &each : forms) add(name, each.args, bits | each.bits, kind | each.flags);
  }

  constexpr std::span<const sparc_opcode> rows() const { return {rows_, size_}; }

private:
  sparc_opcode rows_[capacity] = {};
  size_t size_ = 0;
};

/// The six ways to write an address, each between `before` and `after`. `register_form` is what the two that add
/// registers fix besides.
constexpr void add_addresses(builder &table, text name, text before, text after, pattern bits, traits kind,
                             pattern register_form) {
  table.add(name, bits, kind,
            {{before + "1+2" + after, register_form},
             {before + "1" + after, register_form | zero(rs2)},
             {before + "1+i" + after, by_immediate},
             {before + "i+1" + after, by_immediate},
             {before + "i" + after, by_immediate | zero(rs1)},
             {before + "1" + after, by_constant(0)}});
}

constexpr void add_arithmetic(builder &table, text name, unsigned code, traits kind) {
  table.add(name, alu_op(code), kind, {{"1,2,d", by_register}, {"1,i,d", by_immediate}});
}

constexpr void add_commutative(builder &table, text name, unsigned code, traits kind) {
  add_arithmetic(table, name, code, kind);
  table.add(name, "i,1,d", alu_op(code) | by_immediate, kind);
}

/// The register fields that the operands `args` leave unused, which must be zero.
constexpr pattern unused_registers(std::string_view args) {
  pattern unused;
  if (args.find_first_of("1evV") == args.npos) unused = unused | zero(rs1);
  if (args.find_first_of("2fBRX") == args.npos) unused = unused | zero(rs2);
  if (args.find_first_of("dgHJ}") == args.npos) unused = unused | zero(rd);
  return unused;
}

/// An instruction that is told apart by `opf`.
struct operation {
  text name;
  uint32_t code;
  text args;
  sparc_opcode_flags flags = {};
};

constexpr void add_operations(builder &table, unsigned group, traits kind, std::initializer_list<operation> list) {
  for (const operation &each : list)
    table.add(each.name, each.args, alu_op(group) | fixed(opf, each.code) | unused_registers(each.args),
              kind | each.flags);
}

} // namespace sparc_table
