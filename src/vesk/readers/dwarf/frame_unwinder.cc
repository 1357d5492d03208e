// Unwinding from call-frame information: each frame's rules are worked out once, from its entry's programs run up to
// its address in block, and its caller's registers are then read by those rules.
#include "vesk/readers/dwarf/frame_unwinder.h"

#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/frame_base.h"
#include "vesk/frames/frame_unwind.h"
#include "vesk/readers/dwarf/call_frame_info.h"
#include "vesk/readers/dwarf/expression.h"
#include "vesk/readers/dwarf/frame_tables.h"
#include "vesk/readers/dwarf/tailcall_frames.h"
#include "vesk/support/answers_by_address.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"
#include "vesk/values/target_integer.h"

#include <tuple>
#include <vector>

namespace vesk {

namespace {

// Unwinds frames covered by call-frame entries. A sniffer claims a frame when an entry covers its
// address; the first question about the frame then makes `frame_cache_of` run the entry's
// programs, compute the CFA and settle one rule per register. The stop reason, the frame id, the
// caller's registers and the frame base are all answered from that one cache, which also holds the
// frame's tail-call chain. Whether a frame is outermost can also be asked without a cache, from
// the tables alone, and those answers are remembered by address until the symbols change.
class dwarf2_frame_cache final : public frame_cache {
public:
  // Stays 0 when `unavailable_retaddr` is set, so test that flag before relying on it.
  CORE_ADDR cfa = 0;
  /// The CFA could not be had: registers or memory are unavailable.
  bool unavailable_retaddr = false;
  /// The return-address column is undefined: this is the outermost frame.
  bool undefined_retaddr = false;
  /// A rule for every register of the debugger, raw and pseudo.
  std::vector<dwarf2_frame_state_reg> reg;
  // Filled only when some register has an RA_OFFSET rule, since that rule must keep its own offset
  // and cannot be overwritten by the return column's rule.
  dwarf2_frame_state_reg retaddr_reg;
  int addr_size = 4;
  CORE_ADDR text_offset = 0;
  // Set only when the CFA at the function's entry pc is the stack pointer plus a constant, which
  // is then the offset below. The tail-call sniffer gets no offset otherwise.
  bool entry_cfa_sp_offset_p = false;
  int64_t entry_cfa_sp_offset = 0;
  /// Whether this frame was asked to be the bottom of a tail-call chain, and the chain when it is.
  bool checked_tailcall_bottom = false;
  // This class does not free the chain when destroyed; `dealloc_cache` releases it.
  tailcall_cache *tailcall = nullptr;
};

/// The evaluation of a register rule's expression in a frame.
class frame_expr_context final : public dwarf_expr_context {
public:
  // Call-backs not overridden here keep the refusing defaults, so a rule's expression that asks
  // for the frame base, the CFA or thread-local storage ends in an error.
  explicit frame_expr_context(frame_info *frame) : frame_(frame) {}

  CORE_ADDR read_addr_from_reg(int dwarf_regnum) override {
    return get_frame_register_unsigned(frame_, debugger_regnum(dwarf_regnum));
  }
  // The requested type is ignored; the register is fetched by its number alone.
  value_ref_ptr get_reg_value(struct type *, int dwarf_regnum) override {
    return get_frame_register_value(frame_, debugger_regnum(dwarf_regnum));
  }
  void read_mem(uint8_t *buffer, CORE_ADDR address, size_t length) override { read_memory(address, buffer, length); }

private:
  int debugger_regnum(int dwarf_regnum) const {
    const int regnum = veskarch_dwarf2_reg_to_regnum(get_frame_arch(frame_), dwarf_regnum);
    // Stops a DWARF number that has no debugger register here, before a negative number is used to
    // read one.
    if (regnum < 0) error("Unable to access DWARF register number %d", dwarf_regnum);
    return regnum;
  }
  frame_info *frame_;
};

// Evaluates a rule's expression with `initial` already on the stack: the CFA for a register rule,
// 0 for the CFA's own rule. With a CFA of 0x7000, an expression that subtracts 8 yields 0x6ff8. A
// register location yields that register's contents, and a result that is neither memory nor
// register is an error.
CORE_ADDR execute_stack_op(byte_view exp, int addr_size, CORE_ADDR text_offset, frame_info *this_frame,
                           CORE_ADDR initial, bool initial_in_stack_memory) {
  frame_expr_context ctx(this_frame);
  ctx.arch = get_frame_arch(this_frame);
  ctx.addr_size = addr_size;
  // Call-frame expressions belong to no compilation unit that could give a size for DIE
  // references, so the operation that needs one is refused.
  ctx.ref_addr_size = -1;
  ctx.offset = text_offset;
  // Must precede `eval`, because the expression may consume this entry with its first operation.
  ctx.push_address(initial, initial_in_stack_memory);
  ctx.eval(exp);
  if (ctx.location == DWARF_VALUE_MEMORY) return ctx.fetch_address(0);
  if (ctx.location == DWARF_VALUE_REGISTER) return ctx.read_addr_from_reg(int(ctx.fetch_address(0)));
  error("Not implemented: computing unwound register using explicit value operator");
}

// The size of a cache's rule vector and the upper bound for register numbers stored in it.
int all_registers(veskarch *arch) { return veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch); }

/// The CFA from the row's rule.
CORE_ADDR compute_cfa(const dwarf2_frame_state &fs, dwarf2_frame_cache &cache, frame_info *this_frame) {
  switch (fs.regs.cfa_how) {
  case CFA_REG_OFFSET: {
    const int regnum = veskarch_dwarf2_reg_to_regnum(get_frame_arch(this_frame), int(fs.regs.cfa_reg));
    if (regnum < 0) error("Unable to access DWARF register number %d", int(fs.regs.cfa_reg));
    const CORE_ADDR base = get_frame_register_unsigned(this_frame, regnum);
    // Some producers write the offset with the opposite sign. With a base of 0x7fe0 and an offset
    // of 16 the CFA is 0x7ff0, or 0x7fd0 when the offsets are reversed.
    return fs.armcc_cfa_offsets_reversed ? base - fs.regs.cfa_offset : base + fs.regs.cfa_offset;
  }
  case CFA_EXP: return execute_stack_op(fs.regs.cfa_exp, cache.addr_size, cache.text_offset, this_frame, 0, false);
  // Reached when the programs ended without giving the CFA a rule.
  default: internal_error(__FILE__, __LINE__, "%s", "Unknown CFA rule.");
  }
}

dwarf2_frame_cache &frame_cache_of(frame_info *this_frame, frame_cache_slot &this_cache) {
  // The cast is unchecked, so a filled slot passed here must have been filled by this function.
  if (this_cache) return static_cast<dwarf2_frame_cache &>(*this_cache);
  veskarch *arch = get_frame_arch(this_frame);
  const int num_regs = all_registers(arch);
  auto made = std::make_unique<dwarf2_frame_cache>();
  dwarf2_frame_cache &cache = *made;
  // Sized before anything can return early, so that `prev_register` finds an entry for each valid
  // register even when the CFA is unavailable.
  cache.reg.resize(size_t(num_regs));
  // Kept at once, so that the registers read below find the frame's cache.
  this_cache = std::move(made);

  // A return address may lie just past a function that ends in a call, where a different entry, or
  // none, applies; the address in block stays within the calling function.
  const CORE_ADDR pc_in_block = get_frame_address_in_block(this_frame);
  // The search overwrites `start` with the beginning of the entry, while `pc_in_block` remains the
  // address the programs are run up to.
  CORE_ADDR start = pc_in_block;
  const dwarf2_fde *fde = dwarf2_frame_find_fde(start, &cache.text_offset);
  // The sniffers accept a frame only after finding an entry for the same address, so a miss here
  // is an internal error and not bad input.
  if (fde == nullptr) internal_error(__FILE__, __LINE__, "%s", "fde != NULL");
  cache.addr_size = fde->cie->addr_size;
  const cfa_arch_view view = cfa_arch_view_of(arch);

  dwarf2_frame_state fs;
  fs.pc = start;
  fs.data_align = fde->cie->data_alignment_factor;
  fs.code_align = fde->cie->code_alignment_factor;
  // Goes through the same mapping that the view hands to the program runner, so that the return
  // column can index the row's rules below.
  fs.retaddr_column = view.adjust_regnum(fde->cie->return_address_register, fde->eh_frame_p);
  execute_cfa_program(*fde, fde->cie->initial_instructions, fde->cie->end, view, pc_in_block, fs, cache.text_offset);
  // Must sit between the two programs: the rules the common instructions leave are what
  // DW_CFA_restore returns a register to.
  fs.initial = fs.regs;

  // The entry's program runs in two legs over one state: first to the function's entry pc, to
  // learn the CFA's offset from the stack pointer there, then from the returned position to the
  // frame's address. When the function's start is unknown, `position` is still at the beginning
  // and the last call runs the whole program.
  uint64_t position = fde->instructions;
  if (const std::optional<CORE_ADDR> entry_pc = get_frame_func_if_available(this_frame)) {
    position = execute_cfa_program(*fde, position, fde->end, view, *entry_pc, fs, cache.text_offset);
    if (fs.regs.cfa_how == CFA_REG_OFFSET &&
        veskarch_dwarf2_reg_to_regnum(arch, int(fs.regs.cfa_reg)) == veskarch_sp_regnum(arch)) {
      // On x86-64, for instance, a call has just pushed the 8-byte return address, so the CFA at
      // entry is the stack pointer plus 8.
      cache.entry_cfa_sp_offset = fs.regs.cfa_offset;
      cache.entry_cfa_sp_offset_p = true;
    }
  }
  execute_cfa_program(*fde, position, fde->end, view, pc_in_block, fs, cache.text_offset);

  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { cache.cfa = compute_cfa(fs, cache, this_frame); })) {
    // Only missing registers or memory count as an answer about the frame; other errors go on to
    // the caller. The early return leaves the register rules unset, and `stop_reason` then reports
    // the frame as unavailable.
    if (caught->error != NOT_AVAILABLE_ERROR) throw_exception(*caught);
    cache.unavailable_retaddr = true;
    return cache;
  }

  // The architecture's rules first, then the columns'.
  for (int regnum = 0; regnum < num_regs; ++regnum)
    dwarf2_frame_init_reg(arch, regnum, cache.reg[size_t(regnum)], this_frame);
  // Limits the complaint to one per frame, however many registers lack a rule.
  bool complained = false;
  for (size_t column = 0; column < fs.regs.reg.size(); ++column) {
    const int regnum = veskarch_dwarf2_reg_to_regnum(arch, int(column));
    // A column may have no debugger register, or one outside the rule vector; its rule is dropped.
    if (regnum < 0 || regnum >= num_regs) continue;
    // An unspecified column leaves the architecture's rule standing, and is worth a complaint only
    // when the architecture gave none either.
    if (fs.regs.reg[column].how == DWARF2_FRAME_REG_UNSPECIFIED) {
      if (cache.reg[size_t(regnum)].how == DWARF2_FRAME_REG_UNSPECIFIED && !complained) {
        complaint(symfile_complaints(), "incomplete CFI data; unspecified registers (e.g., %s) at %s",
                  veskarch_register_name(arch, regnum), paddress(arch, fs.pc));
        complained = true;
      }
      continue;
    }
    // An explicit rule wins over the architecture's; if two columns map to one register, the
    // higher column's rule stays.
    cache.reg[size_t(regnum)] = fs.regs.reg[column];
  }

  // The return address: where the return column's rule says, else in the return column's register.
  const dwarf2_frame_state_reg *ra_rule =
      fs.retaddr_column < fs.regs.reg.size() ? &fs.regs.reg[fs.retaddr_column] : nullptr;
  // Replaces the placeholders that refer to the return address. A plain RA rule is overwritten by
  // the rule found, whereas an RA_OFFSET rule stays and the rule found goes to `retaddr_reg`.
  // `ra_rule` points into the row and not into the cache, so these writes do not alter it.
  for (dwarf2_frame_state_reg &rule : cache.reg) {
    if (rule.how != DWARF2_FRAME_REG_RA && rule.how != DWARF2_FRAME_REG_RA_OFFSET) continue;
    if (ra_rule != nullptr && ra_rule->how != DWARF2_FRAME_REG_UNSPECIFIED &&
        ra_rule->how != DWARF2_FRAME_REG_SAME_VALUE) {
      if (rule.how == DWARF2_FRAME_REG_RA)
        rule = *ra_rule;
      else
        cache.retaddr_reg = *ra_rule;
    } else {
      const int regnum = veskarch_dwarf2_reg_to_regnum(arch, int(fs.retaddr_column));
      if (rule.how == DWARF2_FRAME_REG_RA) {
        rule = dwarf2_frame_state_reg{};
        rule.how = DWARF2_FRAME_REG_SAVED_REG;
        rule.reg = uint64_t(regnum);
      } else {
        cache.retaddr_reg = dwarf2_frame_state_reg{};
        cache.retaddr_reg.how = DWARF2_FRAME_REG_SAVED_REG;
        cache.retaddr_reg.reg = uint64_t(regnum);
      }
    }
  }
  // An undefined return address is how call-frame information marks a frame without a caller, such
  // as a thread's start routine.
  if (ra_rule != nullptr && ra_rule->how == DWARF2_FRAME_REG_UNDEFINED) cache.undefined_retaddr = true;
  return cache;
}

class dwarf2_unwinder final : public frame_unwind {
public:
  constexpr explicit dwarf2_unwinder(frame_type type) : frame_unwind(type) {}

  unwind_stop_reason stop_reason(frame_info *this_frame, frame_cache_slot &this_cache) const override {
    const dwarf2_frame_cache &cache = frame_cache_of(this_frame, this_cache);
    // The two flags are never set together, because the cache returns before looking at the return
    // column when the CFA is unavailable.
    if (cache.unavailable_retaddr) return UNWIND_UNAVAILABLE;
    if (cache.undefined_retaddr) return UNWIND_OUTERMOST;
    return UNWIND_NO_REASON;
  }
  void this_id(frame_info *this_frame, frame_cache_slot &this_cache, frame_id &id) const override {
    // The CFA stays the same while the function pushes and pops, so with the function's start it
    // names one activation: recursive calls share the start but differ in the CFA. For an
    // outermost frame `id` is left as the caller passed it.
    const dwarf2_frame_cache &cache = frame_cache_of(this_frame, this_cache);
    if (cache.unavailable_retaddr)
      id = frame_id_build_unavailable_stack(get_frame_func(this_frame));
    else if (!cache.undefined_retaddr)
      id = frame_id_build(cache.cfa, get_frame_func(this_frame));
  }
  value_ref_ptr prev_register(frame_info *this_frame, frame_cache_slot &this_cache, int regnum) const override {
    dwarf2_frame_cache &cache = frame_cache_of(this_frame, this_cache);
    if (!cache.checked_tailcall_bottom) {
      // Set before the call, so the search for a chain is made at most once, even if it leads back
      // into this method for the same frame.
      cache.checked_tailcall_bottom = true;
      dwarf2_tailcall_sniffer_first(this_frame, cache.tailcall,
                                    cache.entry_cfa_sp_offset_p ? std::optional(cache.entry_cfa_sp_offset)
                                                                : std::nullopt);
    }
    // A tail-call chain answers first; the frame's own rules apply only when it gives no value for
    // this register.
    if (value_ref_ptr v = dwarf2_tailcall_prev_register_first(this_frame, cache.tailcall, regnum)) return v;
    const dwarf2_frame_state_reg &rule = cache.reg.at(size_t(regnum));
    veskarch *arch = get_frame_arch(this_frame);
    switch (rule.how) {
    case DWARF2_FRAME_REG_UNDEFINED: return frame_unwind_got_optimized(this_frame, regnum);
    // The offset is signed in effect: with a CFA of 0x7ff0 and an offset of -16 the caller's value
    // is read from 0x7fe0.
    case DWARF2_FRAME_REG_SAVED_OFFSET: return frame_unwind_got_memory(this_frame, regnum, cache.cfa + rule.offset);
    case DWARF2_FRAME_REG_SAVED_REG:
      return frame_unwind_got_register(this_frame, regnum, veskarch_dwarf2_reg_to_regnum(arch, int(rule.reg)));
    // The expression gives the address where the register was saved; the VAL_EXP case below takes
    // the same kind of result as the value itself.
    case DWARF2_FRAME_REG_SAVED_EXP:
      return frame_unwind_got_memory(
          this_frame, regnum,
          execute_stack_op(rule.exp, cache.addr_size, cache.text_offset, this_frame, cache.cfa, true));
    // Nothing is read from memory here: the caller's value is the sum.
    case DWARF2_FRAME_REG_SAVED_VAL_OFFSET:
      return frame_unwind_got_constant(this_frame, regnum, cache.cfa + rule.offset);
    case DWARF2_FRAME_REG_SAVED_VAL_EXP:
      return frame_unwind_got_constant(
          this_frame, regnum,
          execute_stack_op(rule.exp, cache.addr_size, cache.text_offset, this_frame, cache.cfa, true));
    // A register without a rule is taken as unchanged by the function, so the caller's value is
    // this frame's own.
    case DWARF2_FRAME_REG_UNSPECIFIED:
    case DWARF2_FRAME_REG_SAME_VALUE: return frame_unwind_got_register(this_frame, regnum, regnum);
    case DWARF2_FRAME_REG_FN: return rule.fn(this_frame, regnum);
    case DWARF2_FRAME_REG_CFA: return frame_unwind_got_address(this_frame, regnum, cache.cfa);
    case DWARF2_FRAME_REG_CFA_OFFSET: return frame_unwind_got_address(this_frame, regnum, cache.cfa + rule.offset);
    case DWARF2_FRAME_REG_RA_OFFSET: {
      const int ra_regnum = veskarch_dwarf2_reg_to_regnum(arch, int(cache.retaddr_reg.reg));
      const CORE_ADDR addr = get_frame_register_unsigned(this_frame, ra_regnum) + rule.offset;
      return frame_unwind_got_address(this_frame, regnum, addr);
    }
    default: internal_error(__FILE__, __LINE__, "%s", "Unknown register rule.");
    }
  }
  void dealloc_cache(frame_info *, frame_cache *this_cache) const override {
    // The signal-frame unwinder is never the bottom of a chain.
    if (type == NORMAL_FRAME) dwarf2_tailcall_release(static_cast<dwarf2_frame_cache *>(this_cache)->tailcall);
  }
  // Both unwinders run this test, and `type` decides between them: a frame marked as a signal
  // frame, by its entry or by the architecture, is taken only by the signal unwinder, and an
  // unmarked one only by the normal unwinder.
  bool sniffer(frame_info *this_frame, frame_cache_slot &) const override {
    CORE_ADDR pc = get_frame_address_in_block(this_frame);
    const dwarf2_fde *fde = dwarf2_frame_find_fde(pc, nullptr);
    if (fde == nullptr) return false;
    const bool signal = fde->cie->signal_frame || dwarf2_frame_signal_frame_p(get_frame_arch(this_frame), this_frame);
    return signal == (type == SIGTRAMP_FRAME);
  }
};

// `dwarf2_frame_cfa` and `cfa_base` identify the unwinder by this object's address, so there must
// be just one of it.
const dwarf2_unwinder normal_unwinder(NORMAL_FRAME);
const dwarf2_unwinder signal_unwinder(SIGTRAMP_FRAME);

/// All three bases are the CFA.
class dwarf2_base final : public frame_base {
public:
  constexpr dwarf2_base() : frame_base(&normal_unwinder) {}
  CORE_ADDR this_base(frame_info *this_frame, frame_cache_slot &this_cache) const override {
    return frame_cache_of(this_frame, this_cache).cfa;
  }
  CORE_ADDR this_locals(frame_info *this_frame, frame_cache_slot &this_cache) const override {
    return this_base(this_frame, this_cache);
  }
  CORE_ADDR this_args(frame_info *this_frame, frame_cache_slot &this_cache) const override {
    return this_base(this_frame, this_cache);
  }
};
const dwarf2_base cfa_base;

} // namespace

const frame_unwind &dwarf2_frame_unwind() { return normal_unwinder; }
const frame_unwind &dwarf2_signal_frame_unwind() { return signal_unwinder; }

void dwarf2_append_unwinders(veskarch *arch) {
  // The order matters: a tail-call frame must be offered to its own unwinder before the normal
  // one, which would claim it by its entry.
  frame_unwind_append_unwinder(arch, &dwarf2_tailcall_frame_unwind());
  frame_unwind_append_unwinder(arch, &normal_unwinder);
  frame_unwind_append_unwinder(arch, &signal_unwinder);
}

namespace {

/// Whether the frame at an address is the outermost, as found last: every stop asks it of each frame it unwinds,
/// and the answer comes from the tables alone, which change only with the symbols.
using outermost_key = std::tuple<const veskarch *, const program_space *, unsigned long>;

answers_by_address<outermost_key, bool, 8> &outermost_answers() {
  static answers_by_address<outermost_key, bool, 8> found;
  return found;
}

/// Whether the call-frame tables leave the return address of the frame at `pc_in_block` undefined.
bool outermost_at(frame_info *this_frame, CORE_ADDR pc_in_block) {
  // Repeats the set-up of `frame_cache_of` but stops before the CFA, so no rule is evaluated. The
  // entry's program runs in one leg because the offset at function entry is not needed. A change
  // to how the state is prepared there has to be made here too.
  CORE_ADDR start = pc_in_block, text_offset = 0;
  const dwarf2_fde *fde = dwarf2_frame_find_fde(start, &text_offset);
  // Without an entry the tables say nothing, which counts as not outermost.
  if (fde == nullptr) return false;
  const cfa_arch_view view = cfa_arch_view_of(get_frame_arch(this_frame));
  dwarf2_frame_state fs;
  fs.pc = start;
  fs.data_align = fde->cie->data_alignment_factor;
  fs.code_align = fde->cie->code_alignment_factor;
  fs.retaddr_column = view.adjust_regnum(fde->cie->return_address_register, fde->eh_frame_p);
  execute_cfa_program(*fde, fde->cie->initial_instructions, fde->cie->end, view, pc_in_block, fs, text_offset);
  fs.initial = fs.regs;
  execute_cfa_program(*fde, fde->instructions, fde->end, view, pc_in_block, fs, text_offset);
  // The row may be too short to include the return column; that means no rule for it, not an
  // undefined one.
  return fs.retaddr_column < fs.regs.reg.size() && fs.regs.reg[fs.retaddr_column].how == DWARF2_FRAME_REG_UNDEFINED;
}

} // namespace

bool dwarf2_frame_outermost_p(frame_info *this_frame) {
  const CORE_ADDR pc_in_block = get_frame_address_in_block(this_frame);
  const veskarch *arch = get_frame_arch(this_frame);
  const program_space *space = current_program_space();
  // `find` gives a pointer, so a kept answer of false differs from no answer. With the symbol
  // generation in the key, answers found before the symbols changed no longer match.
  if (const bool *kept = outermost_answers().find(pc_in_block, {arch, space, symbols_generation()})) return *kept;
  const bool outermost = outermost_at(this_frame, pc_in_block);
  outermost_answers().keep(pc_in_block, {arch, space, symbols_generation()}, outermost);
  return outermost;
}

const frame_base *dwarf2_frame_base_sniffer(frame_info *this_frame) {
  // A local copy, since the search overwrites its argument with the entry's start.
  CORE_ADDR pc = get_frame_address_in_block(this_frame);
  return dwarf2_frame_find_fde(pc, nullptr) != nullptr ? &cfa_base : nullptr;
}

CORE_ADDR dwarf2_frame_cfa(frame_info *this_frame) {
  // An inlined function has no stack frame of its own, so the walk goes outward to the function
  // that holds it; running out of frames is an error.
  while (get_frame_type(this_frame) == INLINE_FRAME) {
    this_frame = get_prev_frame(this_frame);
    if (this_frame == nullptr) error("can't compute CFA for this frame");
  }
  // Frames of other unwinders, signal frames included, are refused.
  if (!frame_unwinder_is(this_frame, &normal_unwinder) &&
      !frame_unwinder_is(this_frame, &dwarf2_tailcall_frame_unwind()))
    error("can't compute CFA for this frame");
  // Tested before the base is used, because an unavailable frame has no computed CFA. The distinct
  // error code lets callers tell missing data from an unsupported frame.
  if (get_frame_unwind_stop_reason(this_frame) == UNWIND_UNAVAILABLE)
    throw_error(NOT_AVAILABLE_ERROR, "can't compute CFA for this frame: required registers or memory are unavailable");
  return get_frame_base(this_frame);
}

} // namespace vesk
