// Agent expressions: programs in a small stack bytecode that a target-side agent runs without stopping the program,
// to test a breakpoint condition, collect data at a tracepoint or print for a dynamic printf. This header holds the
// bytecode container, the table of operations, the writers that append instructions, the requirements analysis and
// the printed form; the compiler from expressions is in agent_compile.h. The debugger never runs bytecode itself.
//
// The DWARF reader compiles variable locations into this container too, so the header includes nothing above the
// support floor.
#pragma once

#include "vesk/support/core_addr.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vesk {

class ui_file;
class veskarch;
struct type;

enum agent_op : uint8_t {
  aop_float = 0x01,
  aop_add = 0x02,
  aop_sub = 0x03,
  aop_mul = 0x04,
  aop_div_signed = 0x05,
  aop_div_unsigned = 0x06,
  aop_rem_signed = 0x07,
  aop_rem_unsigned = 0x08,
  aop_lsh = 0x09,
  aop_rsh_signed = 0x0a,
  aop_rsh_unsigned = 0x0b,
  aop_trace = 0x0c,
  aop_trace_quick = 0x0d,
  aop_log_not = 0x0e,
  aop_bit_and = 0x0f,
  aop_bit_or = 0x10,
  aop_bit_xor = 0x11,
  aop_bit_not = 0x12,
  aop_equal = 0x13,
  aop_less_signed = 0x14,
  aop_less_unsigned = 0x15,
  aop_ext = 0x16,
  aop_ref8 = 0x17,
  aop_ref16 = 0x18,
  aop_ref32 = 0x19,
  aop_ref64 = 0x1a,
  aop_ref_float = 0x1b,
  aop_ref_double = 0x1c,
  aop_ref_long_double = 0x1d,
  aop_l_to_d = 0x1e,
  aop_d_to_l = 0x1f,
  aop_if_goto = 0x20,
  aop_goto = 0x21,
  aop_const8 = 0x22,
  aop_const16 = 0x23,
  aop_const32 = 0x24,
  aop_const64 = 0x25,
  aop_reg = 0x26,
  aop_end = 0x27,
  aop_dup = 0x28,
  aop_pop = 0x29,
  aop_zero_ext = 0x2a,
  aop_swap = 0x2b,
  aop_getv = 0x2c,
  aop_setv = 0x2d,
  aop_tracev = 0x2e,
  aop_tracenz = 0x2f,
  aop_trace16 = 0x30,
  aop_invalid2 = 0x31,
  aop_pick = 0x32,
  aop_rot = 0x33,
  aop_printf = 0x34,
  aop_last = 0x35
};

/// One row of the operation table: its name (null for a code that is no instruction), the bytes of its inline
/// operand, the width in bits of the datum it reads or pushes (0 when none), and the stack entries it pops and pushes.
struct aop_map_entry {
  const char *name;
  int op_size, data_size, consumed, produced;
};
/// Indexed by opcode, 0x00 to 0x34.
extern const std::array<aop_map_entry, aop_last> aop_map;

/// What the requirements analysis found wrong with a program.
enum agent_flaws : int {
  agent_flaw_none = 0,
  agent_flaw_bad_instruction,
  agent_flaw_incomplete_instruction,
  agent_flaw_bad_jump,
  agent_flaw_height_mismatch,
  agent_flaw_hole
};

/// One compiled expression. Operands are big-endian whatever the target's byte order.
struct agent_expr {
  agent_expr(veskarch *arch, CORE_ADDR scope) : veskarch(arch), scope(scope) {}

  /// The bytecode; its size is the length used.
  std::vector<uint8_t> buf;
  /// The architecture the code is made for: its register numbers and pseudo-register hooks.
  class veskarch *veskarch;
  /// The code address whose scope the expression was compiled in.
  CORE_ADDR scope;

  // Filled by `ax_reqs`.
  agent_flaws flaw = agent_flaw_none;
  int final_height = 0, max_height = 0, min_height = 0;
  /// Bits of the widest datum any instruction reads.
  int max_data_size = 0;

  /// The registers the code reads: bit r mod 8 of byte r / 8 for raw register r.
  std::vector<uint8_t> reg_mask = std::vector<uint8_t>(1);

  /// Built for collection: memory that is read is recorded too.
  bool tracing = false;
  /// When non-zero, the most bytes to record of a string reached through a character pointer ("/s").
  int trace_string = 0;

  int len() const { return int(buf.size()); }
};
using agent_expr_up = std::unique_ptr<agent_expr>;

void ax_simple(agent_expr &x, agent_op op);
void ax_pick(agent_expr &x, int depth);
void ax_ext(agent_expr &x, int n);
void ax_zero_ext(agent_expr &x, int n);
void ax_trace_quick(agent_expr &x, int n);
/// Appends OP (`aop_goto` or `aop_if_goto`) with a placeholder target; returns the placeholder's offset.
int ax_goto(agent_expr &x, agent_op op);
/// Points the jump whose placeholder is at PATCH to TARGET.
void ax_label(agent_expr &x, int patch, int target);
/// The shortest constant that gives L back.
void ax_const_l(agent_expr &x, int64_t l);
[[noreturn]] void ax_const_d(agent_expr &x, double d);
/// Pushes register REG; a pseudo-register goes through the architecture.
void ax_reg(agent_expr &x, int reg);
/// Records that the code uses register REG.
void ax_reg_mask(agent_expr &x, int reg);
/// Appends OP (`aop_getv`, `aop_setv` or `aop_tracev`) for trace state variable NUM.
void ax_tsv(agent_expr &x, agent_op op, int num);
/// Appends a string operand: its length with the terminator, the bytes, a zero byte.
void ax_string(agent_expr &x, std::string_view str);

/// Checks a finished program and fills the flaw, the heights, the widest datum and the register mask.
void ax_reqs(agent_expr &x);
/// The printed form of `maint agent`.
void ax_print(ui_file &f, const agent_expr &x);

/// What the code compiled so far for one node leaves behind.
enum axs_lvalue_kind : int {
  /// The value itself is on the stack, full width, extended from its type's width.
  axs_rvalue,
  /// The object's address is on the stack.
  axs_lvalue_memory,
  /// Nothing is on the stack; the object is the register `u.reg`.
  axs_lvalue_register
};
struct axs_value {
  axs_lvalue_kind kind = axs_rvalue;
  struct type *type = nullptr;
  /// The variable has no location; nothing was generated.
  bool optimized_out = false;
  union {
    int reg;
  } u{0};
};

/// Makes VALUE an rvalue: fetches a memory lvalue, pushes a register lvalue. The compiler's; the DWARF location
/// compiler uses it for a frame base that names a register.
void require_rvalue(agent_expr &ax, axs_value &value);

/// Whether the debugger lets the in-process agent do what it can ("set agent").
bool &use_agent();

} // namespace vesk
