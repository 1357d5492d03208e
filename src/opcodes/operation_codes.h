// The values of the `op3` field that name an instruction's operation: the instruction table is written with them,
// and the programs that read code decode it with them.
#pragma once

#include <cstdint>

namespace sparc_table {

/// Arithmetic (`op` 2): the values of `op3` that synthetic instructions are made from.
enum integer_operation : uint8_t {
  op_add = 0x00,
  op_and = 0x01,
  op_or = 0x02,
  op_xor = 0x03,
  op_sub = 0x04,
  op_andn = 0x05,
  op_orn = 0x06,
  op_xnor = 0x07,
  op_add_carry = 0x08,
  op_sub_carry = 0x0c,
  op_tagged_add = 0x20,
  op_multiply_step = 0x24,
  op_sll = 0x25,
  op_srl = 0x26,
  op_sra = 0x27,
  op_read_ancillary = 0x28,
  op_write_ancillary = 0x30,
};

/// The same operation, setting the condition codes.
constexpr unsigned with_cc(unsigned code) { return code | 0x10; }

/// The V8 control registers have an `op3` each, counted by these from that of the ancillary registers.
enum control_register_number : uint8_t { processor_state = 1, window_invalid_mask = 2, trap_base = 3 };

/// The values of `op3` that go on in `opf`. V9 leaves the last two to the implementation; before it they are the
/// coprocessor's.
inline constexpr unsigned fpop1 = 0x34, fpop2 = 0x35, impdep1 = 0x36, impdep2 = 0x37;

/// Arithmetic (`op` 2) that transfers control or changes the register window.
enum control_operation : uint8_t {
  op_jump_and_link = 0x38,
  op_trap_return = 0x39,
  op_trap = 0x3a,
  op_flush = 0x3b,
  op_save = 0x3c,
  op_restore = 0x3d,
};

/// Memory (`op` 3): the values of `op3` for the integer accesses, which have many names.
enum integer_access : uint8_t {
  load_word = 0x00,
  load_unsigned_byte = 0x01,
  load_unsigned_half = 0x02,
  load_pair = 0x03,
  store_word = 0x04,
  store_byte = 0x05,
  store_half = 0x06,
  store_pair = 0x07,
  load_signed_word = 0x08,
  load_signed_byte = 0x09,
  load_signed_half = 0x0a,
  load_extended = 0x0b,
  load_and_set_byte = 0x0d,
  store_extended = 0x0e,
  swap_word = 0x0f,
};

/// Added to the `op3` of an access, it gives the one that names an address space.
inline constexpr unsigned alternate_space = 0x10;
/// Added to the `op3` of a word or pair access, it gives the one that moves floating-point registers; and the one
/// that moves coprocessor registers.
inline constexpr unsigned floating_access = 0x20, coprocessor_access = 0x30;
/// Memory (`op` 3) accesses that compare and swap, in an address space.
inline constexpr unsigned op_compare_and_swap = 0x3c, op_compare_and_swap_extended = 0x3e;

} // namespace sparc_table
