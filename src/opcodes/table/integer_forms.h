// Integer arithmetic, with its synthetic instructions, and the moves to and from state registers.
#pragma once

#include "opcodes/table/builder.h"

namespace sparc_table {

constexpr void add_shifts(builder &table) {
  constexpr sparc_field extended{12, 1};
  const std::initializer_list<coded_name> shifts = {{"sll", op_sll}, {"sra", op_sra}, {"srl", op_srl}};
  for (const auto &shift : shifts)
    table.add(shift.name, alu_op(shift.code), v6, {{"1,2,d", by_register}, {"1,X,d", by_immediate | zero(asi)}});
  for (const auto &shift : shifts)
    table.add(shift.name + "x", alu_op(shift.code) | fixed(extended, 1), v9,
              {{"1,2,d", zero(immediate) | zero({5, 7})}, {"1,Y,d", by_immediate | zero({6, 6})}});
}

constexpr void add_steps_and_counts(builder &table) {
  add_arithmetic(table, "mulscc", op_multiply_step, v6);
  add_arithmetic(table, "divscc", 0x1d, sparclite);
  add_arithmetic(table, "scan", 0x2c, either(sparclet, sparclite));
  table.add("popc", alu_op(0x2e) | zero(rs1), v9 | sparc_hwcap("popc"), {{"2,d", by_register}, {"i,d", by_immediate}});
}

constexpr void add_tests(builder &table) {
  add_commutative(table, "orcc", with_cc(op_or), v6);
  add_arithmetic(table, "orncc", with_cc(op_orn), v6);
  add_arithmetic(table, "orn", op_orn, v6);
  table.add("tst", alu_op(with_cc(op_or)) | zero(rd), v6,
            {{"1", by_g0}, {"2", by_register | zero(rs1)}, {"1", by_constant(0)}});
}

/// A state register: its operand letters, and the bits that select it, for reading and for writing.
struct state_register {
  text read_letter, write_letter;
  pattern read, write;
  traits kind;
  bool readable = true, writable = true;
};

constexpr state_register ancillary(text read_letter, text write_letter, unsigned number, traits kind) {
  return {read_letter, write_letter, alu_op(op_read_ancillary) | fixed(rs1, number),
          alu_op(op_write_ancillary) | fixed(rd, number), kind};
}

/// The V8 control registers have an `op3` each, counted from that of the ancillary registers.
constexpr state_register control_register(text letter, unsigned index) {
  return {letter, letter, alu_op(op_read_ancillary + index) | zero(rs1), alu_op(op_write_ancillary + index) | zero(rd),
          before_v9};
}

constexpr state_register read_only(state_register state) {
  state.writable = false;
  return state;
}

constexpr state_register write_only(state_register state) {
  state.readable = false;
  return state;
}

inline constexpr unsigned pause_register = 27, mwait_register = 28;
inline constexpr traits vis = v9a | sparc_hwcap("vis"), vis2 = v9b | sparc_hwcap("vis2");
inline constexpr traits has_pause = v9b | sparc_hwcap("pause"), has_mwait = v9b | sparc_hwcap("mwait");

inline constexpr state_register state_registers[] = {
    {"M", "m", alu_op(op_read_ancillary), alu_op(op_write_ancillary), v8},
    ancillary("y", "y", 0, v6),
    control_register("p", processor_state),
    control_register("w", window_invalid_mask),
    control_register("t", trap_base),
    ancillary("E", "E", 2, v9),
    ancillary("o", "o", 3, v9),
    read_only(ancillary("W", "", 4, v9)),
    read_only(ancillary("P", "", 5, v9)),
    ancillary("s", "s", 6, v9),
    ancillary("{", "{", 14, v9b | sparc_hwcap("sparc5")),
    ancillary("/", "_", 16, vis),
    ancillary("/", "_", 17, vis),
    ancillary("/", "_", 18, vis),
    ancillary("/", "_", 19, vis),
    write_only(ancillary("", "_", 20, vis)),
    write_only(ancillary("", "_", 21, vis)),
    ancillary("/", "_", 22, vis),
    ancillary("/", "_", 23, vis),
    ancillary("/", "_", 24, vis2),
    ancillary("/", "_", 25, vis2),
    ancillary("/", "_", 26, v9b),
    write_only(ancillary("", "_", pause_register, has_pause)),
    ancillary("/", "_", mwait_register, has_mwait),
};

/// A write stores the exclusive or of its two sources, so either may be left out.
constexpr void add_short_writes(builder &table, text name, text letter, pattern bits, traits kind) {
  table.add(name, bits, kind,
            {{"2," + letter, by_register | zero(rs1)},
             {"i," + letter, by_immediate | zero(rs1)},
             {"1," + letter, by_g0},
             {"1," + letter, by_constant(0)}});
}

constexpr void add_writes(builder &table, text name, text letter, pattern bits, traits kind) {
  table.add(name, "1,2," + letter, bits | by_register, kind);
  // These come first, or the assembler would take the %hintp of a short form for a faulty %hi.
  add_short_writes(table, name, letter, bits, kind | preferred);
  table.add(name, "1,i," + letter, bits | by_immediate, kind);
}

/// A write to one of the registers that stall the processor.
constexpr void add_wait(builder &table, text name, unsigned number, traits kind) {
  table.add(name, alu_op(op_write_ancillary) | fixed(rd, number) | zero(rs1), kind,
            {{"2", by_register}, {"i", by_immediate}});
}

constexpr void add_reads(builder &table, text name, sparc_opcode_flags flags) {
  for (const auto &state : state_registers)
    if (state.readable) table.add(name, state.read_letter + ",d", state.read | by_g0, state.kind | flags);
}

constexpr void add_state_moves(builder &table) {
  for (const auto &state : state_registers)
    if (state.writable) add_writes(table, "wr", state.write_letter, state.write, state.kind);
  add_wait(table, "pause", pause_register, has_pause);
  add_reads(table, "rd", plain);

  table.add("rdpr", "?,d", alu_op(0x2a) | by_g0, v9);
  add_writes(table, "wrpr", "!", alu_op(0x32), v9);
  table.add("wrpr", "i,1,!", alu_op(0x32) | by_immediate, v9 | alias);
  table.add("rdhpr", "$,d", alu_op(0x29) | by_g0, v9);
  add_writes(table, "wrhpr", "%", alu_op(0x33), v9);
  table.add("wrhpr", "i,1,%", alu_op(0x33) | by_immediate, v9 | alias);
}

constexpr void add_moves(builder &table) {
  add_short_writes(table, "mov", "d", alu_op(op_or), v6 | alias);
  add_reads(table, "mov", alias);
  for (const auto &state : state_registers)
    if (state.writable && state.write_letter.view() != "_")
      add_short_writes(table, "mov", state.write_letter, state.write, state.kind | alias);
}

/// An operation on one register in place, such as `bset`.
constexpr void add_bit_operation(builder &table, text name, unsigned code) {
  table.add(name, alu_op(code), v6 | alias, {{"2,r", by_register}, {"i,r", by_immediate}});
}

constexpr void add_count(builder &table, text name, unsigned code) {
  table.add(name, alu_op(code), v6 | alias, {{"r", by_constant(1)}, {"i,r", by_immediate}});
}

constexpr void add_logic_and_subtraction(builder &table) {
  add_commutative(table, "or", op_or, v6);
  add_bit_operation(table, "bset", op_or);
  add_arithmetic(table, "andn", op_andn, v6);
  add_arithmetic(table, "andncc", with_cc(op_andn), v6);
  add_bit_operation(table, "bclr", op_andn);
  table.add("cmp", alu_op(with_cc(op_sub)) | zero(rd), v6, {{"1,2", by_register}, {"1,i", by_immediate}});
  add_arithmetic(table, "sub", op_sub, v6);
  add_arithmetic(table, "subcc", with_cc(op_sub), v6);
  add_arithmetic(table, "subx", op_sub_carry, before_v9);
  add_arithmetic(table, "subc", op_sub_carry, v9);
  add_arithmetic(table, "subxcc", with_cc(op_sub_carry), before_v9);
  add_arithmetic(table, "subccc", with_cc(op_sub_carry), v9);
  add_commutative(table, "and", op_and, v6);
  add_commutative(table, "andcc", with_cc(op_and), v6);
  add_count(table, "dec", op_sub);
  add_count(table, "deccc", with_cc(op_sub));
  add_count(table, "inc", op_add);
  add_count(table, "inccc", with_cc(op_add));
  table.add("btst", alu_op(with_cc(op_and)) | zero(rd), v6 | alias, {{"2,1", by_register}, {"i,1", by_immediate}});
  table.add("neg", alu_op(op_sub) | zero(rs1) | by_register, v6 | alias, {{"2,d"}, {"O"}});
}

constexpr void add_addition_and_multiplication(builder &table) {
  constexpr traits multiplier = v8 | sparc_hwcap("mul32"), divider = v8 | sparc_hwcap("div32");
  constexpr unsigned umul = 0x0a, smul = 0x0b, udiv = 0x0e, sdiv = 0x0f;
  add_commutative(table, "add", op_add, v6);
  add_commutative(table, "addcc", with_cc(op_add), v6);
  add_commutative(table, "addx", op_add_carry, before_v9);
  add_commutative(table, "addc", op_add_carry, v9);
  add_commutative(table, "addxcc", with_cc(op_add_carry), before_v9);
  add_commutative(table, "addccc", with_cc(op_add_carry), v9);
  add_commutative(table, "smul", smul, multiplier);
  add_commutative(table, "smulcc", with_cc(smul), multiplier);
  add_commutative(table, "umul", umul, multiplier);
  add_commutative(table, "umulcc", with_cc(umul), multiplier);
  add_arithmetic(table, "sdiv", sdiv, divider);
  add_arithmetic(table, "sdivcc", with_cc(sdiv), divider);
  add_arithmetic(table, "udiv", udiv, divider);
  add_arithmetic(table, "udivcc", with_cc(udiv), divider);
  add_commutative(table, "mulx", 0x09, v9);
  add_arithmetic(table, "sdivx", 0x2d, v9);
  add_arithmetic(table, "udivx", 0x0d, v9);
}

constexpr void add_constants(builder &table) {
  constexpr pattern sethi = branch_op(4);
  table.add("nop", "", sethi | zero(rd) | zero(imm22), v6);
  table.add("set", "S0,d", sethi, v6 | alias);
  table.add("setuw", "S0,d", sethi, v9 | alias);
  table.add("setsw", "S0,d", sethi, v9 | alias);
  table.add("setx", "S0,1,d", sethi, v9 | alias);
  table.add("sethi", "h,d", sethi, v6);
}

constexpr void add_tagged_and_exclusive(builder &table) {
  add_commutative(table, "taddcc", op_tagged_add, v6);
  add_commutative(table, "taddcctv", 0x22, v6);
  add_arithmetic(table, "tsubcc", 0x21, v6);
  add_arithmetic(table, "tsubcctv", 0x23, v6);
  table.add("unimp", "n", branch_op(0) | zero(rd), before_v9);
  table.add("illtrap", "n", branch_op(0) | zero(rd), v9);
  add_commutative(table, "xnor", op_xnor, v6);
  add_commutative(table, "xnorcc", with_cc(op_xnor), v6);
  add_commutative(table, "xor", op_xor, v6);
  add_commutative(table, "xorcc", with_cc(op_xor), v6);
  table.add("not", alu_op(op_xnor) | by_g0, v6 | alias, {{"1,d"}, {"r"}});
  add_bit_operation(table, "btog", op_xor);
}

constexpr void add_multiply_accumulates(builder &table) {
  add_commutative(table, "umac", 0x3e, either(leon, sparclet));
  add_commutative(table, "smac", 0x3f, either(leon, sparclet));
  add_commutative(table, "umacd", 0x2e, sparclet);
  add_commutative(table, "smacd", 0x2f, sparclet);
  add_commutative(table, "umuld", 0x09, sparclet);
  add_commutative(table, "smuld", 0x0d, sparclet);
  add_arithmetic(table, "shuffle", 0x2d, sparclet);
}

/// A 32-bit shift by nothing extends its operand to 64 bits.
constexpr void add_extensions_to_64_bits(builder &table) {
  table.add("signx", alu_op(op_sra) | by_g0, v9 | alias, {{"1,d"}, {"r"}});
  table.add("clruw", alu_op(op_srl) | by_g0, v9 | alias, {{"1,d"}, {"r"}});
}

} // namespace sparc_table
