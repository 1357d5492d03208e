// Functions and blocks at a frame's code address.
#include "vesk/frames/frame.h"
#include "vesk/frames/inline_frame.h"

#include "vesk/support/errors.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/section_map.h"
#include "vesk/symbols/symbol.h"

namespace vesk {

namespace {

/// The frame's block, where the address in its block is `in_block`.
const block *find_frame_block(frame_info *frame, CORE_ADDR in_block) {
  // The block is looked up at the address that the stop stands for, which can lie in an inlined
  // copy that the frame's own address has not yet reached.
  const CORE_ADDR pc = inline_frame_address(in_block);
  const block *bl = block_for_pc(pc);
  if (bl == nullptr) return nullptr;
  // Step out past the inlined functions that have frames of their own, and past an inlined block that does not hold
  // the pc, which has none.
  for (int inline_count = frame_inlined_callees(frame); inline_count > 0;) {
    // Every block is stepped out of, but only a copy inlined at the pc uses up a callee. With one
    // callee and a lexical block inside a copy inside a function, the first step leaves the count
    // at 1, the second makes it 0, and the function's block remains.
    if (block_inlined_at(bl, pc)) --inline_count;
    bl = bl->superblock;
    if (bl == nullptr) internal_error(__FILE__, __LINE__, "%s", "bl != NULL");
  }
  while (block_inlined_p(bl) && !block_inlined_at(bl, pc) && bl->superblock != nullptr) bl = bl->superblock;
  return bl;
}

} // namespace

const block *get_frame_block(frame_info *frame, CORE_ADDR *addr_in_block) {
  // The cached block holds for one generation of the symbols only. A null block is cached too,
  // which is why `p` and not the pointer marks the entry as filled.
  if (!frame->block_of.p || frame->block_of.generation != symbols_generation()) {
    const std::optional<CORE_ADDR> in_block = get_frame_address_in_block_if_available(frame);
    // Nothing is cached and `addr_in_block` is left unwritten, so a later call tries again.
    if (!in_block) return nullptr;
    frame->block_of.value = find_frame_block(frame, *in_block);
    frame->block_of.addr_in_block = *in_block;
    frame->block_of.generation = symbols_generation();
    frame->block_of.p = true;
  }
  if (addr_in_block != nullptr) *addr_in_block = frame->block_of.addr_in_block;
  return frame->block_of.value;
}

// For an inline frame this is the inlined function, not the one it was inlined into.
symbol *get_frame_function(frame_info *frame) {
  const block *bl = get_frame_block(frame, nullptr);
  return bl != nullptr ? block_containing_function(bl) : nullptr;
}

CORE_ADDR get_pc_function_start(CORE_ADDR pc) {
  if (const block *bl = block_for_pc(pc)) {
    if (symbol *function = block_linkage_function(bl)) return function->ginfo.value.block->startaddr;
  }
  const bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc(pc);
  if (msymbol) {
    const CORE_ADDR fstart = msymbol.address();
    // A minimal symbol's address counts only if it lies in a known section; otherwise the answer
    // is 0, as when nothing is found.
    if (find_pc_section(fstart) != nullptr) return fstart;
  }
  return 0;
}

// The search goes outward from the selected frame, so frames inside that one are not considered.
frame_info *block_innermost_frame(const block *bl) {
  if (bl == nullptr) return nullptr;
  frame_info *frame = get_selected_frame_if_set();
  if (frame == nullptr) frame = get_current_frame();
  for (; frame != nullptr; frame = get_prev_frame(frame)) {
    const block *frame_block = get_frame_block(frame, nullptr);
    if (frame_block != nullptr && contained_in(frame_block, bl)) return frame;
  }
  return nullptr;
}

} // namespace vesk
