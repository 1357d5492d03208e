// The few instructions that the linker writes itself.
#pragma once

#include "opcodes/instruction_word.h"

namespace sparc_instructions {

enum reg : uint32_t { g0 = 0, g1 = 1, g7 = 7, o0 = 8, o7 = 15 };

enum op3 : uint32_t { op3_add = 0x00, op3_or = 0x02, op3_xor = 0x03, op3_restore = 0x3d };

/// `operation source1, source2, destination`.
constexpr uint32_t arithmetic(op3 operation, uint32_t source1, uint32_t source2, uint32_t destination) {
  return sparc_fields::op(sparc_format_arithmetic) | sparc_fields::op3(operation) | sparc_fields::rs1(source1) |
         sparc_fields::rs2(source2) | sparc_fields::rd(destination);
}

constexpr uint32_t mov(uint32_t source, uint32_t destination) { return arithmetic(op3_or, g0, source, destination); }

/// `sethi` with the field `imm22`.
constexpr uint32_t sethi(uint32_t imm22, reg destination) {
  return sparc_fields::op2(4) | sparc_fields::rd(destination) | sparc_fields::imm22(imm22);
}

inline constexpr uint32_t nop = sethi(0, g0);

// Branches that are always taken, without their displacements.
inline constexpr uint32_t ba = sparc_fields::cond(8) | sparc_fields::op2(2);
inline constexpr uint32_t ba_a = ba | sparc_fields::annul(1);
inline constexpr uint32_t ba_pt_xcc =
    sparc_fields::cond(8) | sparc_fields::op2(1) | sparc_fields::cc(2) | sparc_fields::predict(1);

/// `add rs1, rs2, rd` becomes `ld [rs1 + rs2], rd`.
constexpr uint32_t as_load(uint32_t add) { return add | sparc_fields::op(sparc_format_memory); }

/// `ld [rs1 + rs2], rd` becomes `add rs1, rs2, rd`.
constexpr uint32_t as_add(uint32_t load) {
  return arithmetic(op3_add, sparc_fields::rs1.of(load), sparc_fields::rs2.of(load), sparc_fields::rd.of(load));
}

/// The first operand becomes the thread pointer.
constexpr uint32_t from_thread_pointer(uint32_t add) {
  return (add & ~sparc_fields::rs1.mask()) | sparc_fields::rs1(g7);
}

static_assert(nop == 0x01000000 && ba_a == 0x30800000 && ba_pt_xcc == 0x10680000 && mov(g0, o0) == 0x90100000);
static_assert(arithmetic(op3_add, g7, o0, o0) == 0x9001c008);

} // namespace sparc_instructions
