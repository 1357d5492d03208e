/*
 * Rewrites a call in place as a branch when its delay slot discards the return address. The checks
 * all come before the first store, so a false result leaves the code unchanged.
 */
#include "orx/link/sparc/call_relaxation.h"

#include "orx/link/sparc/instructions.h"

using namespace sparc_instructions;
namespace field = sparc_fields;

namespace {

// A value fits if sign extension of its low bits gives it back: 19 bits hold -262144 to 262143.
constexpr bool fits(int64_t value, unsigned bits) { return sign_extend(value, bits) == value; }

/// A `restore`, or a plain arithmetic instruction that overwrites %o7; neither may read it.
bool drops_return_address(uint32_t slot) {
  constexpr uint32_t beyond_plain_arithmetic = 0x28;
  if (field::op.of(slot) != sparc_format_arithmetic) return false;
  const uint32_t operation = field::op3.of(slot);
  if (operation != op3_restore && ((operation & beyond_plain_arithmetic) != 0 || field::rd.of(slot) != o7))
    return false;
  // The slot must not read %o7, because a branch does not put the call's address there. With an
  // immediate operand the rs2 bits belong to the constant and are not a register.
  return field::rs1.of(slot) != o7 && (field::immediate.of(slot) != 0 || field::rs2.of(slot) != o7);
}

/// Whether `slot` only fetches back the %o7 that `before` has put aside, which a branch does not overwrite.
bool restores_saved_return_address(uint32_t before, uint32_t slot) {
  const uint32_t keeper = field::rd.of(before);
  return keeper != g0 && keeper != o7 && before == arithmetic(op3_or, o7, g0, keeper) &&
         slot == arithmetic(op3_or, keeper, g0, o7);
}

} // namespace

bool sparc_relax_call(byte_span code, uint64_t offset, int64_t distance, bool has_v9_branches) {
  if (!range_fits(offset, 2 * sparc_insn_size, code.size()) || distance % sparc_insn_size != 0) return false;
  const byte_span call = code.subspan(offset, sparc_insn_size),
                  slot = code.subspan(offset + sparc_insn_size, sparc_insn_size);
  const int64_t words = distance / sparc_insn_size;
  if (field::op.of(load_unsigned(call)) != sparc_format_call || !drops_return_address(load_unsigned(slot)) ||
      !fits(words, field::disp22.width))
    return false;

  const bool is_predicted = has_v9_branches && fits(words, field::disp19.width);
  store_unsigned(call, is_predicted ? ba_pt_xcc | field::disp19(words) : ba | field::disp22(words));
  // In `mov %o7, %g1; call; mov %g1, %o7` the last move becomes a nop, as %o7 is still intact. At
  // offset 0 there is no earlier instruction to look at.
  if (offset >= sparc_insn_size &&
      restores_saved_return_address(load_unsigned(code.subspan(offset - sparc_insn_size, sparc_insn_size)),
                                    load_unsigned(slot)))
    store_unsigned(slot, nop);
  return true;
}
