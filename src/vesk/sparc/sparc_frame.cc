#include "opcodes/operation_codes.h"
#include "vesk/arch/default_methods.h"
#include "vesk/frames/frame.h"
#include "vesk/readers/dwarf/frame_tables.h"
#include "vesk/readers/dwarf/frame_unwinder.h"
#include "vesk/sparc/sparc_code_map.h"
#include "vesk/sparc/sparc_tdep.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/symbol.h"
#include "vesk/target/target.h"
#include "vesk/values/value.h"

namespace vesk {
namespace {

/// The caller's pc comes back through the return address register, which a copy of %o7 to %i7 makes %i7.
int return_address_regnum(const sparc_frame_cache &cache) {
  return (cache.copied_regs_mask & 0x80) ? SPARC_I7_REGNUM : SPARC_O7_REGNUM;
}

/// A caller's pc follows a call, never a `restore`: its code need not be read for it.
bool at_return_address(frame_info *frame) { return get_frame_address_in_block(frame) != get_frame_pc(frame); }

void make_frame_cache(frame_info *this_frame, sparc_frame_cache &cache) {
  const std::optional<CORE_ADDR> function = get_frame_func_if_available(this_frame);
  if (!function) {
    // Not even the pc was collected: nothing is known of the frame but that it is there.
    cache.base_p = false;
    return;
  }
  cache.pc = *function;
  if (cache.pc != 0) {
    sparc_analyze_prologue(get_frame_arch(this_frame), cache.pc, get_frame_pc(this_frame), cache);
    if (!at_return_address(this_frame)) sparc_record_restored_window(get_frame_pc(this_frame), cache);
  }
  const int base_regnum = cache.frameless_p ? SPARC_SP_REGNUM : SPARC_FP_REGNUM;
  ULONGEST base_register = 0;
  if (auto caught = catch_exception(RETURN_MASK_ERROR,
                                    [&] { base_register = get_frame_register_unsigned(this_frame, base_regnum); })) {
    if (caught->error != NOT_AVAILABLE_ERROR) throw_exception(std::move(*caught));
    // The frame is still known by its function, but its stack is not, and nothing is unwound past it.
    cache.base_p = false;
    return;
  }
  cache.base = base_register + CORE_ADDR(int64_t(cache.frame_offset));
  // An odd base is a biased 64-bit stack.
  if (cache.base & 1) cache.base += 2047;
}

void find_struct_return(frame_info *this_frame, sparc_frame_cache &cache) {
  if (const symbol *function = find_pc_function(cache.pc)) {
    cache.struct_return_p = sparc32_struct_return_from_function_type(function->type);
    return;
  }
  // No symbol: the caller marks a call that returns through memory with an unimp word after its delay slot.
  if (!cache.base_p) return;
  const CORE_ADDR return_address = get_frame_register_unsigned(this_frame, return_address_regnum(cache));
  const sparc_insn x{sparc_fetch_instruction(return_address + 8)};
  if (x.op() == 0 && x.op2() == 0) cache.struct_return_p = 1;
}

/// The caller's register REGNUM as a value none of whose bytes are known.
value_ref_ptr unavailable_register(frame_info *this_frame, int regnum) {
  value_ref_ptr v = frame_unwind_got_bytes(this_frame, regnum, {});
  mark_value_bytes_unavailable(*v, 0, int(value_contents_raw(*v).size()));
  return v;
}

/// The caller's pc, or npc, as the return address register gives it; nothing when that register is not available.
std::optional<CORE_ADDR> caller_pc(frame_info *this_frame, const sparc_frame_cache &cache, int regnum) {
  ULONGEST return_address = 0;
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
        return_address = get_frame_register_unsigned(this_frame, return_address_regnum(cache));
      })) {
    if (caught->error != NOT_AVAILABLE_ERROR) throw_exception(std::move(*caught));
    return std::nullopt;
  }
  CORE_ADDR pc = return_address + 8 + (regnum == SPARC32_NPC_REGNUM ? 4 : 0);
  if (cache.struct_return_p) pc += 4;
  return pc & 0xffffffffu;
}

class sparc32_unwinder final : public frame_unwind {
public:
  constexpr sparc32_unwinder() : frame_unwind(NORMAL_FRAME) {}

  unwind_stop_reason stop_reason(frame_info *this_frame, frame_cache_slot &this_cache) const override {
    const sparc_frame_cache &cache = sparc32_frame_cache(this_frame, this_cache);
    if (!cache.base_p) return UNWIND_UNAVAILABLE;
    if (cache.outermost_p) return UNWIND_OUTERMOST;
    // A function without a window of its own that called out and kept its return address elsewhere has the
    // return address of that call in %o7: the caller found there is the frame itself again, at the same pc, or at
    // the next one while the call's delay slot runs, or before the pc once the frame went on from the return. Where
    // the function left the stack pointer alone that caller has the frame's own id, and the chain ends there; one
    // that lowered it would be found again a frame's size further up the stack each time, without end.
    if (cache.frameless_p && cache.frame_offset != 0 && cache.pc != 0) {
      const std::optional<CORE_ADDR> caller = caller_pc(this_frame, cache, SPARC32_PC_REGNUM);
      if (caller && *caller > cache.pc && *caller <= get_frame_pc(this_frame) + 4) return UNWIND_NO_SAVED_PC;
    }
    return frame_unwind::stop_reason(this_frame, this_cache);
  }

  void this_id(frame_info *this_frame, frame_cache_slot &this_cache, frame_id &id) const override {
    const sparc_frame_cache &cache = sparc32_frame_cache(this_frame, this_cache);
    if (!cache.base_p) {
      id = frame_id_build_unavailable_stack(cache.pc);
      return;
    }
    // A base of 0 marks the outermost frame, and so does call-frame information without a return address.
    if (cache.base == 0 || cache.outermost_p) return;
    id = frame_id_build(cache.base, cache.pc);
  }

  value_ref_ptr prev_register(frame_info *this_frame, frame_cache_slot &this_cache, int regnum) const override {
    veskarch *arch = get_frame_arch(this_frame);
    const sparc_frame_cache &cache = sparc32_frame_cache(this_frame, this_cache);
    if (regnum == SPARC32_PC_REGNUM || regnum == SPARC32_NPC_REGNUM) {
      const std::optional<CORE_ADDR> pc = caller_pc(this_frame, cache, regnum);
      if (!pc) return unavailable_register(this_frame, regnum);
      return frame_unwind_got_constant(this_frame, regnum, *pc);
    }
    // What the frame saved at its base cannot be read without the base.
    const bool at_base = (regnum >= SPARC_L0_REGNUM && regnum <= SPARC_I7_REGNUM &&
                          (cache.saved_regs_mask & (1u << (regnum - SPARC_L0_REGNUM)))) ||
                         (regnum == SPARC_SP_REGNUM && cache.frameless_p && cache.frame_offset != 0);
    if (!cache.base_p && at_base) return unavailable_register(this_frame, regnum);
    if (regnum == SPARC_I7_REGNUM && !cache.frameless_p) {
      if (const ULONGEST wcookie = sparc_fetch_wcookie(arch); wcookie != 0) {
        const ULONGEST i7 = get_frame_memory_unsigned(this_frame, cache.base + 60, 4);
        return frame_unwind_got_constant(this_frame, regnum, i7 ^ wcookie);
      }
    }
    // A function without a save that moved the stack pointer leaves its caller's stack pointer at its base.
    if (regnum == SPARC_SP_REGNUM && cache.frameless_p && cache.frame_offset != 0)
      return frame_unwind_got_constant(this_frame, regnum, cache.base);
    if (regnum >= SPARC_L0_REGNUM && regnum <= SPARC_I7_REGNUM &&
        (cache.saved_regs_mask & (1u << (regnum - SPARC_L0_REGNUM))))
      return frame_unwind_got_memory(this_frame, regnum, cache.base + 4 * CORE_ADDR(regnum - SPARC_L0_REGNUM));
    if (regnum >= SPARC_O0_REGNUM && regnum <= SPARC_O7_REGNUM &&
        (cache.copied_regs_mask & (1u << (regnum - SPARC_O0_REGNUM))))
      return frame_unwind_got_register(this_frame, regnum, regnum + (SPARC_I0_REGNUM - SPARC_O0_REGNUM));
    return frame_unwind_got_register(this_frame, regnum, regnum);
  }
};

class sparc32_base final : public frame_base {
public:
  explicit constexpr sparc32_base(const frame_unwind *unwind) : frame_base(unwind) {}
  CORE_ADDR this_base(frame_info *this_frame, frame_cache_slot &this_cache) const override {
    return sparc32_frame_cache(this_frame, this_cache).base;
  }
  CORE_ADDR this_locals(frame_info *this_frame, frame_cache_slot &this_cache) const override {
    return this_base(this_frame, this_cache);
  }
  CORE_ADDR this_args(frame_info *this_frame, frame_cache_slot &this_cache) const override {
    return this_base(this_frame, this_cache);
  }
};

const sparc32_unwinder unwinder;
const sparc32_base base(&unwinder);

} // namespace

const frame_unwind &sparc32_frame_unwind = unwinder;
const frame_base &sparc32_frame_base = base;

sparc_frame_cache &sparc32_frame_cache(frame_info *this_frame, frame_cache_slot &this_cache) {
  if (this_cache) return static_cast<sparc_frame_cache &>(*this_cache);
  auto made = std::make_unique<sparc_frame_cache>();
  sparc_frame_cache &cache = *made;
  this_cache = std::move(made);
  make_frame_cache(this_frame, cache);
  find_struct_return(this_frame, cache);
  // The entry code, which no function calls, says so in call-frame information; its registers say nothing of it.
  // Information that cannot be read leaves the frame to the analysis.
  if (auto caught =
          catch_exception(RETURN_MASK_ERROR, [&] { cache.outermost_p = dwarf2_frame_outermost_p(this_frame); }))
    cache.outermost_p = false;
  return cache;
}

CORE_ADDR sparc_unwind_pc(veskarch *arch, frame_info *next_frame) {
  return frame_unwind_register_unsigned(next_frame, veskarch_tdep(arch)->pc_regnum);
}

value_ref_ptr sparc32_value_from_register(type *t, int regnum, frame_info *frame) {
  // Until a function's save has run (in a leaf, for ever) its in registers are still its caller's, and what the
  // debugging information places in an in register lives in the matching out register: compilers that rename a
  // leaf's registers do not always rename them in the debugging information too.
  if (regnum >= SPARC_I0_REGNUM && regnum <= SPARC_I7_REGNUM) {
    sparc_frame_cache cache;
    cache.pc = get_frame_func(frame);
    if (cache.pc != 0) {
      sparc_analyze_prologue(get_frame_arch(frame), cache.pc, get_frame_pc(frame), cache);
      if (!at_return_address(frame)) sparc_record_restored_window(get_frame_pc(frame), cache);
      if (cache.frameless_p && (cache.copied_regs_mask & (1 << (regnum - SPARC_I0_REGNUM))) == 0)
        regnum -= SPARC_I0_REGNUM - SPARC_O0_REGNUM;
    }
  }
  return default_value_from_register(t, regnum, frame);
}

ULONGEST sparc_fetch_wcookie(veskarch *) {
  uint8_t buf[8];
  const int64_t length = current_target().xfer_partial(TARGET_OBJECT_WCOOKIE, nullptr, buf, nullptr, 0, 8);
  if (length != 4 && length != 8) return 0;
  ULONGEST cookie = 0;
  for (int64_t i = 0; i < length; ++i) cookie = cookie << 8 | buf[i];
  return cookie;
}

void sparc32_dwarf2_frame_init_reg(veskarch *, int regnum, dwarf2_frame_state_reg &reg, frame_info *this_frame) {
  switch (regnum) {
  case SPARC_G0_REGNUM: reg.how = DWARF2_FRAME_REG_SAME_VALUE; break;
  case SPARC_SP_REGNUM: reg.how = DWARF2_FRAME_REG_CFA; break;
  case SPARC32_PC_REGNUM:
  case SPARC32_NPC_REGNUM: {
    reg.how = DWARF2_FRAME_REG_RA_OFFSET;
    reg.offset = regnum == SPARC32_PC_REGNUM ? 8 : 12;
    // A function that returns through memory returns past the unimp word after its call's delay slot.
    const symbol *function = find_pc_function(get_frame_address_in_block(this_frame));
    if (function != nullptr && sparc32_struct_return_from_function_type(function->type)) reg.offset += 4;
    break;
  }
  default: break;
  }
}

int sparc_software_single_step(frame_info *frame) {
  veskarch *arch = get_frame_arch(frame);
  const struct veskarch_tdep *tdep = veskarch_tdep(arch);
  const CORE_ADDR pc = get_frame_pc(frame);
  const CORE_ADDR npc = get_frame_register_unsigned(frame, tdep->npc_regnum);
  const uint32_t insn = sparc_fetch_instruction(pc);
  const sparc_insn x{insn};
  const bool trap = x.op() == 2 && x.op3() == sparc_table::op_trap;
  const CORE_ADDR trap_target = trap ? tdep->step_trap(frame, insn) : 0;
  const sparc_step_targets targets = sparc_step_successors(pc, npc, insn, trap_target);
  const auto &insert = arch_hooks().insert_single_step_breakpoint;
  if (!insert) error("Cannot insert single-step breakpoints here.");
  // With no successor to plant a breakpoint at, the target steps the instruction itself.
  if (targets.next == 0 && targets.after == 0) return 0;
  address_space *aspace = get_frame_address_space(frame);
  if (targets.next != 0) insert(arch, aspace, targets.next);
  if (targets.after != 0) insert(arch, aspace, targets.after);
  return 1;
}

std::optional<straight_step_registers> sparc_straight_step_at(frame_info *frame) {
  constexpr auto bit = [](int regnum) { return register_set(1) << regnum; };
  return straight_step_registers{
      .next_pc = get_frame_register_unsigned(frame, veskarch_tdep(get_frame_arch(frame))->npc_regnum),
      // The stack pointer and the frame pointer, %o6 and %i6.
      .frame_registers = bit(SPARC_SP_REGNUM) | bit(SPARC_FP_REGNUM),
      // A call leaves its address in %o7, which is the called function's %i7 once it has turned the window.
      .return_address_registers = bit(SPARC_O7_REGNUM) | bit(SPARC_I7_REGNUM)};
}

} // namespace vesk
