#include "sorna/debug/call_frames.h"

#include "sorna/assembly.h"
#include "sorna/debug/frame_optimizer.h"
#include "sorna/debug/frame_writer.h"
#include "sorna/expr/resolution.h"

#include <limits>

namespace sorna {
namespace {

// An advance fragment has its code alignment in `fr_offset`, and the present size of its operand in `fr_subtype`.

uint64_t delta_of(assembly &as, const fragment &frag) {
  return static_cast<uint64_t>(resolve_symbol_value(as, *frag.fr_symbol) / frag.fr_offset);
}

} // namespace

open_function *call_frames::current() {
  const auto found = open_.find(&as_.sections.frchain_now());
  return found == open_.end() ? nullptr : &found->second;
}

open_function &call_frames::cfi_new_fde() {
  functions_.push_back({.start_address = &as_.symbols.symbol_temp_new_now()});
  return open_[&as_.sections.frchain_now()] = {&functions_, functions_.size() - 1, as_.sections.here()};
}

void call_frames::cfi_end_fde() {
  current()->description().end_address = &as_.symbols.symbol_temp_new_now();
  open_.erase(&as_.sections.frchain_now());
}

void call_frames::cfi_finish() {
  if (functions_.empty() || !(wants_eh_frame || wants_debug_frame)) return;
  for (fde_entry &function : functions_) {
    if (function.end_address != nullptr) continue;
    as_bad(as_, "open CFI at the end of file; missing .cfi_endproc directive");
    function.end_address = function.start_address;
  }
  as_.frame_watch->stop();
  if (wants_eh_frame) write_frame_section(as_, frame_section::eh_frame, functions_);
  if (wants_debug_frame) write_frame_section(as_, frame_section::debug_frame, functions_);
}

advance_form advance_form::of(uint64_t delta) {
  if (delta <= dwarf_cfa_operand_mask) return {static_cast<uint8_t>(DW_CFA_advance_loc | delta), 0};
  if (delta <= std::numeric_limits<uint8_t>::max()) return {DW_CFA_advance_loc1, sizeof(uint8_t)};
  if (delta <= std::numeric_limits<uint16_t>::max()) return {DW_CFA_advance_loc2, sizeof(uint16_t)};
  return {DW_CFA_advance_loc4, sizeof(uint32_t)};
}

void emit_variable_advance(assembly &as, frag_position opcode, symbol &distance, unsigned code_alignment) {
  as.sections.frag_var(sizeof(uint32_t),
                       {.fr_type = rs_cfa, .fr_offset = code_alignment, .fr_symbol = &distance, .fr_opcode = opcode});
}

int64_t eh_frame_estimate_size_before_relax(assembly &as, fragment &frag) {
  return frag.fr_subtype = advance_form::of(delta_of(as, frag)).operand_size;
}

int64_t eh_frame_relax_frag(assembly &as, fragment &frag) {
  const int64_t old_size = frag.fr_subtype;
  return eh_frame_estimate_size_before_relax(as, frag) - old_size;
}

void eh_frame_convert_frag(assembly &as, fragment &frag) {
  const uint64_t delta = delta_of(as, frag);
  const advance_form form = advance_form::of(delta);
  // After an error the addresses may not have settled, but then no object is written.
  as_assert(as, form.operand_size == frag.fr_subtype || as.messages.had_errors());
  frag.fr_opcode.frag->fr_literal(frag.fr_opcode.offset, 1)[0] = form.opcode;
  store_unsigned(frag.fr_literal(frag.fr_fix, frag.fr_subtype), delta);
  frag.fr_fix += frag.fr_subtype;
  frag.frag_wane();
}

} // namespace sorna
