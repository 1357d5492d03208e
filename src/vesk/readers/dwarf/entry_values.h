// Entry values: a parameter's value at the entry of its function, computed in the caller from what the call site
// recorded for it, for optimised code that no longer holds the value where the program stopped.
#pragma once

#include "vesk/readers/dwarf/call_sites.h"
#include "vesk/values/value.h"

#include <memory>
#include <vector>

namespace vesk {

class frame_info;
class veskarch;

/// The callee of a call site; `caller` is needed only for a callee that an expression computes.
CORE_ADDR call_site_to_target_addr(veskarch *arch, const call_site &site, frame_info *caller);

/// The first parameter that the call site read whole and that the callee finds as `kind` and `kind_u` say; null
/// when there is none.
const call_site_parameter *call_site_parameter_for(const call_site &site, call_site_parameter_kind kind,
                                                   call_site_parameter_u kind_u);

/// The parameter of the call that entered `frame`'s function, chosen by how the callee finds it, with the caller.
struct entry_parameter {
  const call_site_parameter *parameter = nullptr;
  dwarf2_per_cu_data *per_cu = nullptr;
  frame_info *caller = nullptr;
};
entry_parameter dwarf_expr_reg_to_entry_parameter(frame_info *frame, call_site_parameter_kind kind,
                                                  call_site_parameter_u kind_u);
/// Whether `value_of_dwarf_block_entry` is sure to fail with `NO_ENTRY_VALUE_ERROR`, found without the error: the
/// block names no register or frame offset, or the caller's unit records no call site where the caller called the
/// frame's function (or there is no such caller). False where looking fails with another error, which the reading
/// then gives.
bool dwarf_block_entry_missing(frame_info *frame, std::span<const uint8_t> block);

/// The value at entry of a parameter whose location is `block` (one register, or one DW_OP_fbreg).
value_ref_ptr value_of_dwarf_block_entry(struct type *t, frame_info *frame, std::span<const uint8_t> block);

/// The tail calls between a caller's call site and the callee: the first `callers` sites are certain from the
/// caller's side, the last `callees` from the callee's; the rest is ambiguous.
struct call_site_chain {
  int callers = 0, callees = 0;
  std::vector<const call_site *> call_site;
  int length() const { return int(call_site.size()); }
};
/// The chain from the call at `caller_pc` to the function holding `callee_pc`; none when it cannot be told.
std::unique_ptr<call_site_chain> call_site_find_chain(veskarch *arch, CORE_ADDR caller_pc, CORE_ADDR callee_pc);

/// `set debug entry-values`.
unsigned &entry_values_debug();
void _initialize_entry_values();

} // namespace vesk
