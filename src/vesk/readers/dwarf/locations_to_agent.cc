// DWARF location expressions translated into agent bytecode. The translation is made once, for the agent
// expression's scope address; the code then computes on the target what the DWARF evaluator would in a frame.

#include "vesk/readers/dwarf/locations_to_agent.h"

#include "formats/dwarf/names.h"
#include "formats/dwarf/operation_constants.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/agent_expr.h"
#include "vesk/readers/dwarf/call_frame_info.h"
#include "vesk/readers/dwarf/expression.h"
#include "vesk/readers/dwarf/locations.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/symbol.h"
#include "vesk/values/target_integer.h"

#include <climits>

namespace vesk {
namespace {

// Ends the translation through `error`. An operator with a known name is reported by it, the rest
// by their number in hex.
[[noreturn]] void unimplemented(unsigned op) {
  if (const auto name = get_DW_OP_name(op))
    error("DWARF operator %s cannot be translated to an agent expression", *name);
  error("Unknown DWARF operator 0x%02x cannot be translated to an agent expression", op);
}

// Gives the architecture's number for a DWARF register. A register without a counterpart (-1) ends
// the translation, so the callers can use the result unchecked.
int translate_register(veskarch *arch, int dwarf_reg) {
  const int reg = veskarch_dwarf2_reg_to_regnum(arch, dwarf_reg);
  if (reg == -1) error("Unable to access DWARF register number %d", dwarf_reg);
  return reg;
}

/// Reads the value of NBITS bits at the address on the stack.
void access_memory(veskarch *arch, agent_expr &ax, int nbits) {
  const int nbytes = (nbits + 7) / 8;
  if (nbytes <= 0 || nbytes > 8) internal_error(__FILE__, __LINE__, "%s", "nbytes > 0 && nbytes <= sizeof (LONGEST)");
  // This has to come before the fetch, because the fetch consumes the address that tracing needs.
  if (ax.tracing) ax_trace_quick(ax, nbytes);
  ax_simple(ax, nbits <= 8 ? aop_ref8 : nbits <= 16 ? aop_ref16 : nbits <= 32 ? aop_ref32 : aop_ref64);
  if (nbits % 8 != 0) {
    // With big-endian bit numbering the wanted bits are the high ones of what was read: 12 bits
    // out of 16 are shifted down by 8 * 2 - 12 = 4. Otherwise they are the low ones, and clearing
    // the bits above them is enough.
    if (veskarch_bits_big_endian(arch)) {
      ax_const_l(ax, 8 * nbytes - nbits);
      ax_simple(ax, aop_rsh_unsigned);
    } else {
      ax_zero_ext(ax, nbits);
    }
  }
}

/// Reads the operands of one expression, never past its end.
class reader {
public:
  explicit reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool at_end() const { return position_ >= bytes_.size(); }
  size_t position() const { return position_; }
  // Checks no bound, so the caller must have seen `at_end()` return false.
  uint8_t peek() const { return bytes_[position_]; }
  // Also serves for one-byte operands, such as the index of DW_OP_pick and the size of
  // DW_OP_deref_size. The byte order does not matter for a single byte.
  uint8_t op() { return uint8_t(fixed(1, false)); }
  uint64_t fixed(size_t width, bool is_signed, orx_endian order = ORX_ENDIAN_BIG) {
    // Comparing with the bytes left, instead of adding `width` to the position, cannot overflow;
    // the subtraction does not wrap while the position stays within the expression.
    if (width > bytes_.size() - position_) error("DWARF expression error: ran off end of buffer reading operand");
    const uint8_t *field = bytes_.data() + position_;
    position_ += width;
    return is_signed ? uint64_t(extract_signed_integer(field, width, order))
                     : extract_unsigned_integer(field, width, order);
  }
  uint64_t uleb() { return take(safe_read_uleb128(bytes_, position_)); }
  int64_t sleb() { return take(safe_read_sleb128(bytes_, position_)); }
  std::span<const uint8_t> block(uint64_t count) {
    if (count > bytes_.size() - position_) error("DW_OP_implicit_value: too few bytes available.");
    position_ += count;
    return bytes_.subspan(position_ - count, count);
  }

private:
  template <class T> T take(leb128_result<T> number) {
    position_ = number.next;
    return number.value;
  }
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

// Declared ahead because `compile` and `compile_cfa` call each other: an expression may ask for
// the CFA, and the CFA may itself be given by an expression.
void compile_cfa(agent_expr &ax, axs_value &value, veskarch *arch, CORE_ADDR pc, dwarf2_per_cu_data &per_cu);

// Appends the code for `expr` to `ax` in one pass, then fills in the jumps. `value` tells the
// caller how to take the result: a register named in `value.u.reg` with no code emitted for it, an
// address on the stack, or the value itself on the stack. Frame bases, called entries and CFA
// expressions are compiled inline by recursion. Each such call has its own jump tables and piece
// count, but shares `ax` and `value`, so it overwrites `value.kind`.
void compile(agent_expr &ax, axs_value &value, veskarch *arch, unsigned addr_size, std::span<const uint8_t> expr,
             dwarf2_per_cu_data &per_cu) {
  const orx_endian order = veskarch_byte_order(arch);
  const int address_bits = int(8 * addr_size);
  // The bytecode position of each operation, for the jumps.
  std::vector<int> offsets(expr.size() + 1, -1);
  std::vector<size_t> targets;
  std::vector<int> patches;
  int bits_collected = 0;
  bool last_was_piece = false;
  // Unless an operation says otherwise, what is left on the stack is the address of the object.
  value.kind = axs_lvalue_memory;

  reader in(expr);
  while (!in.at_end()) {
    const size_t start = in.position();
    const unsigned op = in.op();
    offsets[start] = ax.len();
    const bool follows_piece = last_was_piece;
    last_was_piece = false;

    if (op >= DW_OP_lit0 && op <= DW_OP_lit31) {
      ax_const_l(ax, op - DW_OP_lit0);
      continue;
    }
    if (op >= DW_OP_reg0 && op <= DW_OP_reg31) {
      // A register location names a place and computes nothing, so only the end of the expression
      // or a piece operator may follow it.
      dwarf_expr_require_composition(expr.subspan(in.position()), "DW_OP_regx");
      value.u.reg = translate_register(arch, int(op - DW_OP_reg0));
      value.kind = axs_lvalue_register;
      continue;
    }
    if (op >= DW_OP_breg0 && op <= DW_OP_breg31) {
      const int64_t offset = in.sleb();
      ax_reg(ax, translate_register(arch, int(op - DW_OP_breg0)));
      if (offset != 0) {
        ax_const_l(ax, offset);
        ax_simple(ax, aop_add);
      }
      continue;
    }

    switch (op) {
    case DW_OP_addr: {
      uint64_t address = in.fixed(addr_size, false, order);
      // The address in the file is moved by the text offset of the loaded file. An operand of
      // DW_OP_GNU_push_tls_address is an offset into thread-local storage, not an address, so it
      // stays as it is; that operator itself then ends in the default case.
      if (in.at_end() || in.peek() != DW_OP_GNU_push_tls_address) address += dwarf2_per_cu_text_offset(per_cu);
      ax_const_l(ax, int64_t(address));
      break;
    }
    case DW_OP_const1u: ax_const_l(ax, int64_t(in.fixed(1, false, order))); break;
    // The signed forms are widened with their sign: the byte 0xff pushes -1 here and 255 for
    // DW_OP_const1u.
    case DW_OP_const1s: ax_const_l(ax, int64_t(in.fixed(1, true, order))); break;
    case DW_OP_const2u: ax_const_l(ax, int64_t(in.fixed(2, false, order))); break;
    case DW_OP_const2s: ax_const_l(ax, int64_t(in.fixed(2, true, order))); break;
    case DW_OP_const4u: ax_const_l(ax, int64_t(in.fixed(4, false, order))); break;
    case DW_OP_const4s: ax_const_l(ax, int64_t(in.fixed(4, true, order))); break;
    case DW_OP_const8u: ax_const_l(ax, int64_t(in.fixed(8, false, order))); break;
    case DW_OP_const8s: ax_const_l(ax, int64_t(in.fixed(8, true, order))); break;
    case DW_OP_constu: ax_const_l(ax, int64_t(in.uleb())); break;
    case DW_OP_consts: ax_const_l(ax, in.sleb()); break;
    case DW_OP_regx: {
      const uint64_t reg = in.uleb();
      dwarf_expr_require_composition(expr.subspan(in.position()), "DW_OP_regx");
      value.u.reg = translate_register(arch, int(reg));
      value.kind = axs_lvalue_register;
      break;
    }
    case DW_OP_implicit_value: {
      const uint64_t length = in.uleb();
      const std::span<const uint8_t> bytes = in.block(length);
      // An entry of the agent's stack holds 64 bits, so a longer constant has nowhere to go.
      if (length > 8) error("Cannot translate DW_OP_implicit_value of %d bytes", int(length));
      ax_const_l(ax, int64_t(extract_unsigned_integer(bytes.data(), size_t(length), order)));
      dwarf_expr_require_composition(expr.subspan(in.position()), "DW_OP_implicit_value");
      value.kind = axs_rvalue;
      break;
    }
    case DW_OP_stack_value:
      dwarf_expr_require_composition(expr.subspan(in.position()), "DW_OP_stack_value");
      value.kind = axs_rvalue;
      break;
    case DW_OP_bregx: {
      const uint64_t reg = in.uleb();
      const int64_t offset = in.sleb();
      ax_reg(ax, translate_register(arch, int(reg)));
      if (offset != 0) {
        ax_const_l(ax, offset);
        ax_simple(ax, aop_add);
      }
      break;
    }
    case DW_OP_fbreg: {
      const int64_t offset = in.sleb();
      // There is no frame at translation time. The function is the one around the scope address,
      // and its frame base is the one that applies there.
      const block *b = block_for_pc(ax.scope);
      if (b == nullptr) error("No block found for address");
      symbol *function = block_linkage_function(b);
      if (function == nullptr) error("No function found for block");
      const std::vector<uint8_t> base = dwarf_expr_frame_base_1(*function, ax.scope);
      compile(ax, value, arch, addr_size, base, per_cu);
      // The frame base is the register's value, not the register. It is an address, whatever the variable's type:
      // making it an rvalue of that type would cut it to a narrower variable's width, or refuse a structure.
      if (value.kind == axs_lvalue_register) ax_reg(ax, value.u.reg);
      if (offset != 0) {
        ax_const_l(ax, offset);
        ax_simple(ax, aop_add);
      }
      // Set again because compiling the frame base may have left another kind; register plus
      // offset is now the address of the variable.
      value.kind = axs_lvalue_memory;
      break;
    }
    case DW_OP_dup: ax_simple(ax, aop_dup); break;
    case DW_OP_drop: ax_simple(ax, aop_pop); break;
    case DW_OP_pick: ax_pick(ax, in.op()); break;
    case DW_OP_swap: ax_simple(ax, aop_swap); break;
    case DW_OP_over: ax_pick(ax, 1); break;
    case DW_OP_rot: ax_simple(ax, aop_rot); break;
    case DW_OP_deref:
    case DW_OP_deref_size: {
      // The size operand is one byte; plain DW_OP_deref reads a whole address.
      const int size = op == DW_OP_deref_size ? in.op() : int(addr_size);
      if (size != 1 && size != 2 && size != 4 && size != 8)
        error("Unsupported size %d in %s", size, get_DW_OP_name(op).value_or("?"));
      access_memory(arch, ax, 8 * size);
      break;
    }
    case DW_OP_abs: {
      // Negative numbers are negated; the rest jump past.
      ax_ext(ax, address_bits);
      ax_simple(ax, aop_dup);
      ax_const_l(ax, 0);
      ax_simple(ax, aop_less_signed);
      ax_simple(ax, aop_log_not);
      const int patch = ax_goto(ax, aop_if_goto);
      ax_const_l(ax, 0);
      ax_simple(ax, aop_swap);
      ax_simple(ax, aop_sub);
      ax_label(ax, patch, ax.len());
      break;
    }
    case DW_OP_neg:
      // Pushing 0 and swapping puts the operand on top, so the subtraction gives 0 - x.
      ax_const_l(ax, 0);
      ax_simple(ax, aop_swap);
      ax_simple(ax, aop_sub);
      break;
    case DW_OP_not:
      ax_ext(ax, address_bits);
      ax_simple(ax, aop_bit_not);
      break;
    case DW_OP_plus_uconst: {
      const uint64_t n = in.uleb();
      if (n != 0) {
        ax_const_l(ax, int64_t(n));
        ax_simple(ax, aop_add);
      }
      break;
    }
    case DW_OP_and: ax_simple(ax, aop_bit_and); break;
    case DW_OP_or: ax_simple(ax, aop_bit_or); break;
    case DW_OP_xor: ax_simple(ax, aop_bit_xor); break;
    case DW_OP_plus: ax_simple(ax, aop_add); break;
    case DW_OP_minus: ax_simple(ax, aop_sub); break;
    case DW_OP_mul: ax_simple(ax, aop_mul); break;
    case DW_OP_div:
      // Both operands need their sign extended, but only the top one can be reached; the second
      // swap restores the order the division needs.
      ax_ext(ax, address_bits);
      ax_simple(ax, aop_swap);
      ax_ext(ax, address_bits);
      ax_simple(ax, aop_swap);
      ax_simple(ax, aop_div_signed);
      break;
    case DW_OP_mod: ax_simple(ax, aop_rem_unsigned); break;
    case DW_OP_shl: ax_simple(ax, aop_lsh); break;
    case DW_OP_shr: ax_simple(ax, aop_rsh_unsigned); break;
    case DW_OP_shra: ax_simple(ax, aop_rsh_signed); break;
    case DW_OP_lt:
    case DW_OP_gt:
    case DW_OP_le:
    case DW_OP_ge:
    case DW_OP_eq:
    case DW_OP_ne: {
      // After the extensions the operands stand in reverse order, so a plain "less" answers b < a,
      // which is DW_OP_gt. DW_OP_lt and DW_OP_ge swap them back, and DW_OP_le, DW_OP_ge and
      // DW_OP_ne negate the result. For 2 <= 5 the code tests 5 < 2, gets 0 and turns it into 1.
      ax_ext(ax, address_bits);
      ax_simple(ax, aop_swap);
      ax_ext(ax, address_bits);
      if (op == DW_OP_lt || op == DW_OP_ge) ax_simple(ax, aop_swap);
      ax_simple(ax, op == DW_OP_eq || op == DW_OP_ne ? aop_equal : aop_less_signed);
      if (op == DW_OP_ne || op == DW_OP_le || op == DW_OP_ge) ax_simple(ax, aop_log_not);
      break;
    }
    case DW_OP_call_frame_cfa:
      // The rule is taken at the scope address, so the code is right only when it runs there. The
      // CFA is an address, whatever kind its own computation left in `value`.
      compile_cfa(ax, value, arch, ax.scope, per_cu);
      value.kind = axs_lvalue_memory;
      break;
    case DW_OP_skip:
    case DW_OP_bra: {
      const int64_t offset = int64_t(in.fixed(2, true, order));
      // The offset counts from the end of the operand: a DW_OP_skip at byte 0 with offset 2 goes
      // to byte 5. Negative offsets go backwards.
      const int64_t target = int64_t(in.position()) + offset;
      if (target < 0 || uint64_t(target) > expr.size())
        error("DWARF expression error: branch target outside the expression");
      // Bits above the address width must not make the condition true: with 4-byte addresses
      // 0x100000000 counts as zero.
      if (op == DW_OP_bra) ax_zero_ext(ax, address_bits);
      // The destination may not be compiled yet, so the jump is emitted open and completed after
      // the loop.
      patches.push_back(ax_goto(ax, op == DW_OP_bra ? aop_if_goto : aop_goto));
      targets.push_back(size_t(target));
      break;
    }
    case DW_OP_nop: break;
    case DW_OP_piece:
    case DW_OP_bit_piece: {
      uint64_t size, offset = 0;
      if (op == DW_OP_piece) {
        size = 8 * in.uleb();
      } else {
        size = in.uleb();
        offset = in.uleb();
      }
      // A piece operator with no location before it describes a part that was optimized out, and
      // the bytecode has no way to leave part of a value unknown.
      if (start == 0 || follows_piece) error("Cannot translate empty pieces to agent expressions");
      last_was_piece = true;
      // The pieces are joined into one stack entry: two pieces of 4 bytes fit, and any further
      // bits do not.
      if (uint64_t(bits_collected) + size > 64) error("Expression pieces exceed word size");
      switch (value.kind) {
      case axs_lvalue_register: ax_reg(ax, value.u.reg); break;
      case axs_lvalue_memory:
        if (offset >= 8) {
          ax_const_l(ax, int64_t(offset / 8));
          ax_simple(ax, aop_add);
          offset %= 8;
        }
        access_memory(arch, ax, int(size));
        break;
      case axs_rvalue: break;
      }
      // The pieces so far and the new one are the top two entries. For 4-byte pieces 1 and then 2,
      // big-endian bit order gives 0x100000002 and little-endian 0x200000001.
      if (bits_collected > 0) {
        if (veskarch_bits_big_endian(arch)) {
          // The bits so far move up to make room for this piece.
          ax_simple(ax, aop_swap);
          ax_const_l(ax, int64_t(size));
          ax_simple(ax, aop_lsh);
        } else {
          // This piece goes above the bits so far.
          ax_const_l(ax, bits_collected);
          ax_simple(ax, aop_lsh);
        }
        ax_simple(ax, aop_bit_or);
      }
      bits_collected += int(size);
      // The next piece begins afresh; without this, a register or rvalue kind would carry over to
      // a piece given by an address.
      value.kind = axs_lvalue_memory;
      break;
    }
    case DW_OP_call2:
    case DW_OP_call4: {
      const uint64_t die = in.fixed(op == DW_OP_call2 ? 2 : 4, false, order);
      const CORE_ADDR scope = ax.scope;
      // A location list of the called entry is resolved at the scope address, which stands in for
      // a frame's pc.
      const dwarf2_locexpr_baton callee = dwarf2_fetch_die_loc_cu_off(die, per_cu, [scope] { return scope; });
      if (callee.per_cu != &per_cu) internal_error(__FILE__, __LINE__, "%s", "block.per_cu == per_cu");
      compile(ax, value, arch, addr_size, callee.data, per_cu);
      break;
    }
    default: unimplemented(op);
    }
  }
  // Joined pieces are the contents of the object, no longer its address.
  if (bits_collected > 0) value.kind = axs_rvalue;
  offsets[expr.size()] = ax.len();

  for (size_t i = 0; i < patches.size(); ++i) {
    // A target inside an operation's operands has no code position and cannot be jumped to.
    if (offsets[targets[i]] == -1) internal_error(__FILE__, __LINE__, "%s", "invalid label");
    ax_label(ax, patches[i], offsets[targets[i]]);
  }
}

// Pushes the canonical frame address as the unwind information defines it at `pc`. The call frame
// program is run here, during translation, so the target only has to evaluate the one rule in
// force at that address.
void compile_cfa(agent_expr &ax, axs_value &value, veskarch *arch, CORE_ADDR pc, dwarf2_per_cu_data &per_cu) {
  CORE_ADDR start = pc, text_offset = 0;
  const dwarf2_fde *fde = dwarf2_frame_find_fde(start, &text_offset);
  if (fde == nullptr) error("Could not compute CFA; needed to translate this expression");
  dwarf2_frame_state fs;
  run_cfa_programs(*fde, cfa_arch_view_of(arch), pc, fs, text_offset);
  switch (fs.regs.cfa_how) {
  case CFA_REG_OFFSET: {
    const int reg = veskarch_dwarf2_reg_to_regnum(arch, int(fs.regs.cfa_reg));
    if (reg == -1) error("Unable to access DWARF register number %d", int(fs.regs.cfa_reg));
    ax_reg(ax, reg);
    if (fs.regs.cfa_offset != 0) {
      // Some producers write the offset with its sign reversed; the frame state tells which sense
      // applies.
      ax_const_l(ax, fs.armcc_cfa_offsets_reversed ? -fs.regs.cfa_offset : fs.regs.cfa_offset);
      ax_simple(ax, aop_add);
    }
    break;
  }
  case CFA_EXP:
    ax_const_l(ax, int64_t(text_offset));
    compile(ax, value, arch, fde->cie->addr_size, fs.regs.cfa_exp, per_cu);
    break;
  default: internal_error(__FILE__, __LINE__, "%s", "Unknown CFA rule.");
  }
}

} // namespace

void dwarf2_compile_expr_to_ax(agent_expr &ax, axs_value &value, veskarch *arch, unsigned addr_size,
                               std::span<const uint8_t> expr, dwarf2_per_cu_data &per_cu) {
  compile(ax, value, arch, addr_size, expr, per_cu);
}

// An empty expression means that the variable has no location. This is reported through
// `optimized_out` and not as an error, and no code is added.
void locexpr_tracepoint_var_ref(std::span<const uint8_t> expr, dwarf2_per_cu_data &per_cu, veskarch *arch,
                                agent_expr &ax, axs_value &value) {
  if (expr.empty()) {
    value.optimized_out = true;
    return;
  }
  dwarf2_compile_expr_to_ax(ax, value, arch, unsigned(dwarf2_per_cu_addr_size(per_cu)), expr, per_cu);
}

// The entry of the list is chosen once, for the scope address. The code does not look at the list
// again, so it holds only where that entry applies.
void loclist_tracepoint_var_ref(const dwarf2_loclist_baton &baton, veskarch *arch, agent_expr &ax, axs_value &value) {
  const std::span<const uint8_t> expr = dwarf2_find_location_expression(baton, ax.scope);
  if (expr.empty()) {
    value.optimized_out = true;
    return;
  }
  dwarf2_compile_expr_to_ax(ax, value, arch, unsigned(dwarf2_per_cu_addr_size(*baton.per_cu)), expr, *baton.per_cu);
}

} // namespace vesk
