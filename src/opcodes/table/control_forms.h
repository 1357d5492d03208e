// Calls, jumps, branches, traps, conditional moves, and the instructions that manage windows and ordering.
#pragma once

#include "opcodes/table/builder.h"

namespace sparc_table {

// Writes the rows for control transfer, conditional moves, window management and memory ordering
// into a builder. Most names are a stem plus a suffix, and the `conditions` table turns the suffix
// into a code for the integer or the floating-point condition codes, so branches, traps and moves
// share one list. Helpers add the spellings of one operation: add_jump for addresses,
// add_predictions for V9 branches, add_plain_branch for older ones. Where two spellings fix the
// same bits, the alias flag or the length of the operands decides which one decoding tries first.
inline constexpr unsigned link_register = 15, caller_link_register = 31;
inline constexpr pattern jump_and_link = alu_op(op_jump_and_link);

/// An instruction whose operand is an address without brackets.
constexpr void add_jump(builder &table, text name, text after, pattern bits, traits kind) {
  add_addresses(table, name, "", after, bits, kind, by_register);
}

constexpr void add_windows_and_returns(builder &table) {
  // Without operands, save and restore still encode an addition, of %g0 and %g0 (or 0) into %g0.
  // So those forms fix the register fields at zero instead of leaving them open.
  constexpr pattern no_operands = zero(rd) | zero(rs1), restore = alu_op(op_restore),
                    trap_return = alu_op(op_trap_return);
  // A call leaves its own address in the link register, and the instruction after it sits in the
  // delay slot. A return therefore goes to that address plus 8: four bytes for the call and four
  // for the slot.
  constexpr unsigned save = op_save, past_delay_slot = 8;
  table.add(
      "restore", restore, v6,
      {{"1,2,d", by_register}, {"", no_operands | by_g0}, {"1,i,d", by_immediate}, {"", no_operands | by_constant(0)}});
  // The V9 `return` below has the same bits. The levels of the two rows do not overlap, as
  // before_v9 is v6 without v9, so the level alone decides which name a word gets.
  add_jump(table, "rett", "", trap_return | zero(rd), before_v9 | jumps);
  add_commutative(table, "save", save, v6);
  table.add("save", "", alu_op(save) | no_operands | by_g0, v6 | alias);
  // A save turns the caller's %o7 (15) into the callee's %i7 (31). A function with its own window
  // returns through 31, while a leaf function, which ran no save, uses retl and 15.
  table.add("ret", "", jump_and_link | fixed(rs1, caller_link_register) | by_constant(past_delay_slot), v6 | jumps);
  table.add("retl", "", jump_and_link | zero(rd) | fixed(rs1, link_register) | by_constant(past_delay_slot),
            v6 | jumps);
  // Here rd stays open to receive the return address, which is why the row counts as a call and
  // jmp does not.
  add_jump(table, "jmpl", ",d", jump_and_link, v6 | calls);

  // These select their function with the rd field.
  const auto functions = [&](unsigned code, std::initializer_list<text> names) {
    // The position in the list is the code: done is 0 and retry 1, saved is 0 and invalw 5. A name
    // inserted in the middle would shift the codes of those after it.
    unsigned function = 0;
    for (const text &name : names) table.add(name, "", alu_op(code) | fixed(rd, function++) | zero(rs1) | by_g0, v9);
  };
  functions(0x3e, {"done", "retry"});
  functions(0x31, {"saved", "restored", "allclean", "otherw", "normalw", "invalw"});
  // 0x30 is the write to an ancillary register. With rd 15 and %g0 as the first source it becomes
  // this instruction, whose one operand is the immediate.
  table.add("sir", "i", alu_op(0x30) | fixed(rd, 15) | zero(rs1) | by_immediate, v9);

  constexpr pattern flush = alu_op(op_flush) | zero(rd);
  add_jump(table, "flush", "", flush, v8);
  add_addresses(table, "flush", "[", "]", flush, v9 | alias, by_register);
  // `flush` starts at V8, so for the levels before it this alias is the one row that matches the
  // operation.
  add_jump(table, "iflush", "", flush, v6 | alias);
  add_jump(table, "return", "", trap_return | zero(rd), v9 | jumps);
  table.add("flushw", "", alu_op(0x2b) | no_operands | by_g0, v9);
}

/// Both are a read of ancillary state register 15 into %g0.
constexpr void add_barriers(builder &table) {
  constexpr pattern barrier = alu_op(0x28) | zero(rd) | fixed(rs1, 15);
  // The mask has the low seven bits of the immediate, and bits 7 to 12 must be zero. The set `i`
  // bit keeps the word apart from stbar, where it is clear.
  table.add("membar", "K", barrier | by_immediate | zero({7, 6}), v9);
  table.add("stbar", "", barrier | by_g0, v8);
}

// The direct call has a format of its own, and the indirect one is a jmpl that writes register 15.
// The forms with `#` fix no further bits, so they make the same words as those without it, and
// decoding tries the shorter spelling first.
constexpr void add_calls(builder &table) {
  table.add("call", fixed(op, sparc_format_call), v6 | calls, {{"L"}, {"L,#"}});
  for (const text count : {"", ",#"})
    add_jump(table, "call", count, jump_and_link | fixed(rd, link_register), v6 | calls);
}

// Zero in rd throws the return address away. Fixing rd also sorts these rows before those of jmpl,
// which would match the same words.
constexpr void add_jmp(builder &table) { add_jump(table, "jmp", "", jump_and_link | zero(rd), v6 | jumps); }

/// The values of `op2` for the branches.
enum branch_kind : uint8_t {
  // The V9 branches use 1, 3 and 5, the older ones 2, 6 and 7. One name can have rows under two
  // values: bne has them under 1 and 2.
  predicted_branch = 1,
  integer_branch = 2,
  register_branch = 3,
  predicted_float_branch = 5,
  float_branch = 6,
  coprocessor_branch = 7,
};

// A condition has four bits, so ~0U cannot be one; it marks a suffix that one of the two sets of
// codes lacks. Test for it before filling a field, where it would be cut down to 15, a valid
// condition.
inline constexpr uint32_t never = 0, always = 8, no_condition = ~0U;

/// What a suffix means on the integer condition codes and on the floating-point ones.
struct condition {
  text name;
  // In both columns, flipping the bit of value 8 gives the opposite condition: for integers e is 1
  // and ne 9, for floating point ne is 1 and e 9.
  uint32_t integer, floating;
  // An alias repeats the code of another row, as geu does with the 13 of cc and lu with the 5 of
  // cs. Decoding prefers the row without the flag.
  sparc_opcode_flags flags = {};
};

/// Sorted by name, which is the order of most families.
inline constexpr condition conditions[] = {
    {"a", always, always},
    {"cc", 13, no_condition},
    {"cs", 5, no_condition},
    {"e", 1, 9},
    {"g", 10, 6},
    {"ge", 11, 11},
    {"geu", 13, no_condition, alias},
    {"gu", 12, no_condition},
    {"l", 3, 4},
    {"le", 2, 13},
    {"leu", 4, no_condition},
    {"lg", no_condition, 2},
    {"lu", 5, no_condition, alias},
    {"n", never, never},
    {"ne", 9, 1},
    {"neg", 6, no_condition},
    {"nz", 9, 1, alias},
    {"o", no_condition, 15},
    {"pos", 14, no_condition},
    {"u", no_condition, 7},
    {"ue", no_condition, 10},
    {"ug", no_condition, 5},
    {"uge", no_condition, 12},
    {"ul", no_condition, 3},
    {"ule", no_condition, 14},
    {"vc", 15, no_condition},
    {"vs", 7, no_condition},
    {"z", 1, 9, alias},
};

/// An unknown name does not compile.
constexpr const condition &condition_named(std::string_view name) {
  // The loop has no end test. While compiling, a read past the end of the array is an error, and
  // that is what stops a misspelled suffix.
  const condition *found = conditions;
  while (found->name != name) ++found;
  return *found;
}

/// The operand letters of %fcc0 to %fcc3.
inline constexpr text float_condition_codes[] = {"6", "7", "8", "9"};

/// The six spellings of a V9 branch. Without a suffix it is predicted to be taken.
constexpr void add_predictions(builder &table, text name, text operands, pattern bits, traits kind) {
  constexpr pattern taken{.match = predict(1)}, not_taken = zero(predict), annulled = fixed(annul, 1);
  // The form without a suffix and the one with ,T fix the same bits. The shorter is tried first,
  // so a branch predicted taken is printed without ,T.
  table.add(name, bits, kind,
            {{operands, zero(annul) | taken},
             {",T " + operands, zero(annul) | taken},
             {",a " + operands, annulled | taken},
             {",a,T " + operands, annulled | taken},
             {",N " + operands, zero(annul) | not_taken},
             {",a,N " + operands, annulled | not_taken}});
}

// Code 0, the branch that is never taken, gets the conditional flags too; 8 alone counts as
// unconditional.
constexpr sparc_opcode_flags branch_flags(uint32_t code) { return code == always ? jumps : may_jump; }

// This asks for just the bit of cc that %xcc sets and leaves the other open, whereas the %icc
// forms want zero in both.
inline constexpr pattern branch_on_xcc{.match = cc(2)};

// One condition gets three encodings: predicted on %xcc, predicted on %icc, and the older one,
// which names no codes and exists from V6 on. For bne all three have 9 in cond, but op2 is 1 in
// the first two and 2 in the last.
constexpr void add_integer_branch(builder &table, text name, uint32_t code, sparc_opcode_flags flags) {
  const pattern predicted = branch_op(predicted_branch) | fixed(cond, code);
  flags |= branch_flags(code);
  add_predictions(table, name, "Z,G", predicted | branch_on_xcc, v9 | flags);
  add_predictions(table, name, "z,G", predicted | zero(cc), v9 | flags);
  table.add(name, branch_op(integer_branch) | fixed(cond, code), v6 | flags,
            {{",a l", fixed(annul, 1)}, {"l", zero(annul)}});
}

/// V9 chooses the condition codes of a trap with bits 12 and 11, which V8 gave to the immediate. So the forms that
/// name them take an immediate of eleven bits: one of thirteen would change the codes, or make the word reserved.
constexpr void add_trap(builder &table, text name, uint32_t code, sparc_opcode_flags flags) {
  constexpr sparc_field trap_codes{11, 2};
  // `sum` must not be by_register. That one wants zero in the bits between rs2 and `i`, among them
  // bit 12, which on_xcc sets, and a row that needs a bit both set and clear matches nothing.
  constexpr pattern on_xcc = fixed(trap_codes, 2), sum = zero(immediate), number = by_immediate | zero(rs1);
  const pattern bits = alu_op(op_trap) | fixed(cond, code);
  table.add(name, bits | on_xcc, v9 | flags,
            {{"Z,I", number}, {"Z,1+I", by_immediate}, {"Z,1+2", sum}, {"Z,1", sum | zero(rs2)}});
  // These spell the same words as the V8 forms below, which are printed instead.
  table.add(name, bits, v9 | flags | alias,
            {{"z,I", number}, {"z,1+I", by_immediate}, {"z,1+2", sum}, {"z,1", sum | zero(rs2)}});
  // A number from 0 to 2047 leaves bits 11 and 12 zero, which V9 reads as %icc, so such a trap
  // means the same at both levels.
  table.add(name, bits, v6 | flags,
            {{"i", number}, {"1+i", by_immediate}, {"i+1", by_immediate}, {"1+2", sum}, {"1", sum | zero(rs2)}});
}

constexpr void add_integer_branches_and_traps(builder &table) {
  const auto both = [&](text suffix, uint32_t code, sparc_opcode_flags flags) {
    add_integer_branch(table, "b" + suffix, code, flags);
    add_trap(table, "t" + suffix, code, flags);
  };
  // The plain names differ between the families: a branch is printed as b, a trap as ta. `always`
  // is therefore written out here, and the loop skips it.
  add_integer_branch(table, "b", always, plain);
  add_trap(table, "ta", always, plain);
  add_integer_branch(table, "ba", always, alias);
  add_trap(table, "t", always, alias);
  for (const auto &[name, code, floating, flags] : conditions) {
    // The second test drops the suffixes that only floating-point codes have, such as lg and ue.
    if (code == always || code == no_condition) continue;
    both(name, code, flags);
    // Spellings that only these two families have.
    if (name.view() == "e") both("eq", code, alias);
    // This gives bgt, blt, tgt and tlt, with the codes 10 and 3 of g and l.
    if (name.view() == "g" || name.view() == "l") both(name + "t", code, alias);
  }
}

/// The values of `rcond`: a register against zero.
enum register_condition : uint8_t { is_zero = 1, at_most_zero, below_zero, not_zero = 5, above_zero, at_least_zero };

// The codes run from 1 to 7, so in the four bits of cond the top one, bit 28, stays zero.
// Compare-and-branch words have that bit set, and nothing else in op2 separates the two families.
constexpr void add_register_branches(builder &table) {
  for (const auto &each : std::initializer_list<coded_name>{{"brnz", not_zero},
                                                            {"brz", is_zero},
                                                            {"brgez", at_least_zero},
                                                            {"brlz", below_zero},
                                                            {"brlez", at_most_zero},
                                                            {"brgz", above_zero}})
    add_predictions(table, each.name, "1,k", branch_op(register_branch) | fixed(cond, each.code), v9 | may_jump);
}

/// These share `op2` with the register branches, and are told from them by bit 28, which splits their condition.
constexpr void add_compare_and_branches(builder &table) {
  // The marker sits where cond has its top bit, so that bit of the condition moves up to bit 29.
  // For ne, 9 or binary 1001, bits 25 to 27 hold 1 and bit 29 holds 1.
  constexpr sparc_field condition_high{29, 1}, marker{28, 1}, condition_low{25, 3}, extended{21, 1};
  for (const text suffix :
       {"e", "z", "le", "l", "leu", "cs", "lu", "neg", "vs", "ne", "nz", "g", "ge", "gu", "cc", "geu", "pos", "vc"}) {
    const condition &each = condition_named(suffix);
    const pattern bits = branch_op(register_branch) | fixed(marker, 1) | fixed(condition_low, each.integer) |
                         fixed(condition_high, each.integer >> condition_low.width);
    // Bit 21 chooses the width, giving pairs such as cwbne and cxbne. The flags leave out
    // SPARC_F_DELAYED, unlike those of the other branches, because no delay slot follows.
    for (const auto &width : {coded_name{"cwb", 0}, coded_name{"cxb", 1}})
      table.add(width.name + suffix, bits | fixed(extended, width.code),
                v9 | sparc_hwcap("cbcond") | SPARC_F_COND_BRANCH | each.flags,
                {{"1,2,=", zero(immediate)}, {"1,X,=", by_immediate}});
  }
}

/// A floating-point precision: its letter, its value in the low bits of `opf`, and its source and destination.
struct precision {
  text letter;
  uint32_t code;
  text operands;
};

inline constexpr precision single_precision{"s", 1, "f,g"}, double_precision{"d", 2, "B,H"},
    quad_precision{"q", 3, "R,J"};

constexpr void add_register_moves(builder &table) {
  // rcond fills bits 10 to 12. An immediate in movr thus has only the ten bits below it, and the
  // register form wants bits 5 to 9 zero.
  constexpr sparc_field rcond{10, 3}, opf_low{5, 5};
  // Joined with the size code this gives 5, 6 and 7, where the moves on condition codes have 1, 2
  // and 3. Both families use fpop2, and these values keep them apart.
  constexpr uint32_t on_register = 4;
  constexpr coded_name suffixes[] = {{"ne", not_zero},        {"e", is_zero},        {"gez", at_least_zero},
                                     {"lz", below_zero},      {"lez", at_most_zero}, {"gz", above_zero},
                                     {"nz", not_zero, alias}, {"z", is_zero, alias}};
  for (const auto &each : suffixes)
    table.add("movr" + each.name, alu_op(0x2f) | fixed(rcond, each.code), v9 | each.flags,
              {{"1,2,d", zero(immediate) | zero(opf_low)}, {"1,j,d", by_immediate}});
  for (const auto &size : {single_precision, double_precision, quad_precision})
    for (const auto &each : suffixes)
      table.add("fmovr" + size.letter + each.name, "1," + size.operands,
                alu_op(fpop2) | zero(immediate) | fixed(rcond, each.code) | fixed(opf_low, on_register | size.code),
                v9 | SPARC_F_FLOAT | each.flags);
}

inline constexpr sparc_field move_condition{14, 4}, move_on_integer{18, 1};

constexpr void add_conditional_move(builder &table, const condition &each) {
  constexpr sparc_field which{11, 2};
  // Bit 18 and bits 11 and 12 choose the codes: 0 with 0 to 3 for %fcc0 to %fcc3, 1 with 0 for
  // %icc, 1 with 2 for %xcc. That leaves eleven bits for an immediate.
  const auto on = [&](text codes, bool integer, unsigned number) {
    table.add("mov" + each.name,
              alu_op(0x2c) | fixed(move_on_integer, integer) | fixed(which, number) |
                  fixed(move_condition, integer ? each.integer : each.floating),
              v9 | each.flags, {{codes + ",2,d", zero(immediate) | zero({5, 6})}, {codes + ",I,d", by_immediate}});
  };
  // The two sets number their conditions differently, so movne tests 1 on %fcc0 but 9 on %icc. A
  // suffix gets rows only for the sets that have it: movlg has no integer rows, movcc no
  // floating-point ones.
  if (each.floating != no_condition)
    for (unsigned number = 0; const text &codes : float_condition_codes) on(codes, false, number++);
  if (each.integer == no_condition) return;
  on("z", true, 0);
  on("Z", true, 2);
}

constexpr void add_conditional_float_move(builder &table, const condition &each, const precision &size) {
  constexpr sparc_field opf_cc{11, 3}, opf_low{5, 6};
  // These join the two fields of the integer moves into one of three bits: the integer flag counts
  // 4 and the number is added, giving 4 for %icc and 6 for %xcc.
  constexpr uint32_t icc = 4, xcc = 6;
  for (const auto &codes :
       std::initializer_list<coded_name>{{"z", icc}, {"6", 0}, {"Z", xcc}, {"7", 1}, {"8", 2}, {"9", 3}}) {
    // From 4 up the codes are integer ones. fmovde thus has condition 1 on %icc and 9 on %fcc0.
    const uint32_t code = codes.code >= icc ? each.integer : each.floating;
    if (code == no_condition) continue;
    table.add("fmov" + size.letter + each.name, codes.name + "," + size.operands,
              alu_op(fpop2) | zero(move_on_integer) | fixed(move_condition, code) | fixed(opf_cc, codes.code) |
                  fixed(opf_low, size.code),
              v9 | SPARC_F_FLOAT | each.flags);
  }
}

constexpr void add_conditional_moves(builder &table) {
  // A suffix added to `conditions` reaches the floating-point moves through the loop below, but
  // the integer moves only if it is listed here too.
  for (const text suffix : {"a",  "cc",  "geu", "cs", "lu",  "e", "g",  "ge", "gu",  "l",  "le",  "leu", "lg", "n",
                            "ne", "neg", "nz",  "o",  "pos", "u", "ue", "ug", "uge", "ul", "ule", "vc",  "vs", "z"})
    add_conditional_move(table, condition_named(suffix));
  for (const condition &each : conditions)
    for (const auto &size : {double_precision, quad_precision, single_precision})
      add_conditional_float_move(table, each, size);
}

constexpr void add_plain_branch(builder &table, text name, branch_kind kind, uint32_t code, traits levels) {
  table.add(name, branch_op(kind) | fixed(cond, code), levels | branch_flags(code),
            {{"l", zero(annul)}, {",a l", fixed(annul, 1)}});
}

/// A coprocessor's four outcomes are coded like equal, less, greater and unordered, so the two families go in pairs.
constexpr void add_float_and_coprocessor_branches(builder &table) {
  const auto pair = [&](text suffix, text coprocessor_name, uint32_t code, sparc_opcode_flags flags) {
    const sparc_opcode_flags float_flags = flags | SPARC_F_FLOAT_BRANCH;
    for (unsigned number = 0; const text &codes : float_condition_codes)
      add_predictions(table, "fb" + suffix, codes + ",G",
                      branch_op(predicted_float_branch) | fixed(cond, code) | fixed(cc, number++),
                      v9 | float_flags | branch_flags(code));
    add_plain_branch(table, "fb" + suffix, float_branch, code, v6 | float_flags);
    // The aliases z and nz have no coprocessor spelling and stop here, after their floating-point
    // rows.
    if (coprocessor_name.view().empty()) return;
    // SPARClet gives the conditional codes names of its own in add_sparclet_branches, so the usual
    // names keep off its levels. Codes 0 and 8 mean the same there and stay.
    const bool unconditional = code == always || code == never;
    add_plain_branch(table, coprocessor_name, coprocessor_branch, code,
                     (unconditional ? v6 : except(v6, sparclet)) | flags);
  };
  pair("", "cb", always, plain);
  pair("a", "cba", always, alias);
  // The digits list the outcomes that take the branch: 0 equal, 1 less, 2 greater, 3 unordered. So
  // ue pairs with cb03, and ne, which is also true of unordered values, with cb123.
  constexpr text names[][2] = {{"e", "cb0"},   {"z", ""},       {"g", "cb2"},   {"ge", "cb02"},  {"l", "cb1"},
                               {"le", "cb01"}, {"lg", "cb12"},  {"n", "cbn"},   {"ne", "cb123"}, {"nz", ""},
                               {"o", "cb012"}, {"u", "cb3"},    {"ue", "cb03"}, {"ug", "cb23"},  {"uge", "cb023"},
                               {"ul", "cb13"}, {"ule", "cb013"}};
  for (const auto &[suffix, coprocessor_name] : names) {
    const condition &each = condition_named(suffix);
    pair(suffix, coprocessor_name, each.floating, each.flags);
  }
}

/// The SPARClet coprocessor has three flags, a bit each in the condition; its fourth bit negates.
constexpr void add_sparclet_branches(builder &table) {
  for (const auto &sense : {coded_name{"cb", never}, coded_name{"cbn", always}})
    for (uint32_t tested = 1; const text flags : {"e", "f", "ef", "r", "er", "fr", "efr"})
      add_plain_branch(table, sense.name + flags, coprocessor_branch, sense.code | tested++, sparclet);
}

/// An annulled branch that is never taken, but predicted to be.
constexpr void add_instruction_prefetch(builder &table) {
  // The same word is `bn` with ,a and %xcc. As an alias this name is accepted but not preferred in
  // decoding.
  table.add("iprefetch", "G",
            branch_op(predicted_branch) | fixed(annul, 1) | fixed(cond, never) | branch_on_xcc | fixed(predict, 1),
            v9 | alias);
}

} // namespace sparc_table
