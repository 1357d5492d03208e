// Traditional frame caches and trampoline frames: where each of the caller's registers lives, as a table per frame,
// and an unwinder that recognises a fixed instruction sequence around the pc. Architecture-neutral toolkits that a
// back end may use; they live with the back ends, above the frames they build on.
#pragma once

#include "vesk/frames/frame_unwind.h"

#include <array>
#include <vector>

namespace vesk {

/// Where the caller's copy of one register is: `realreg` -1, the constant `addr`; -2 with `addr` -1, unknown;
/// otherwise this frame's register `realreg` when `addr` is -1, else memory at `addr`.
struct trad_frame_saved_reg {
  LONGEST addr;
  int realreg;
};
using trad_frame_saved_regs = std::vector<trad_frame_saved_reg>;

/// A table with an entry for every cooked register of the frame's architecture, each its own register.
trad_frame_saved_regs trad_frame_alloc_saved_regs(frame_info *this_frame);

bool trad_frame_value_p(const trad_frame_saved_regs &regs, int regnum);
bool trad_frame_addr_p(const trad_frame_saved_regs &regs, int regnum);
bool trad_frame_realreg_p(const trad_frame_saved_regs &regs, int regnum);
void trad_frame_set_value(trad_frame_saved_regs &regs, int regnum, LONGEST value);
void trad_frame_set_unknown(trad_frame_saved_regs &regs, int regnum);
value_ref_ptr trad_frame_get_prev_register(frame_info *this_frame, const trad_frame_saved_regs &regs, int regnum);

struct trad_frame_cache : frame_cache {
  frame_info *this_frame = nullptr;
  CORE_ADDR this_base = 0;
  trad_frame_saved_regs prev_regs;
  frame_id this_id = outer_frame_id;
};

std::unique_ptr<trad_frame_cache> trad_frame_cache_zalloc(frame_info *this_frame);
void trad_frame_set_reg_value(trad_frame_cache &cache, int regnum, LONGEST value);
void trad_frame_set_reg_realreg(trad_frame_cache &cache, int regnum, int realreg);
/// Sets only the address: the register's own `realreg` stays, so the entry reads as memory.
void trad_frame_set_reg_addr(trad_frame_cache &cache, int regnum, CORE_ADDR addr);
void trad_frame_set_id(trad_frame_cache &cache, frame_id id);
void trad_frame_get_id(const trad_frame_cache &cache, frame_id &id);
void trad_frame_set_this_base(trad_frame_cache &cache, CORE_ADDR base);
CORE_ADDR trad_frame_get_this_base(const trad_frame_cache &cache);
value_ref_ptr trad_frame_get_register(trad_frame_cache &cache, frame_info *this_frame, int regnum);

/// The last entry of a trampoline's instructions.
inline constexpr ULONGEST TRAMP_SENTINEL_INSN = ~ULONGEST(0);

/// A fixed sequence of instructions, and what a frame stopped in it saved.
struct tramp_frame {
  struct instruction {
    ULONGEST bytes, mask;
  };
  frame_type type;
  int insn_size;
  std::array<instruction, 48> insn;
  /// Fills the frame's cache, given the start of the trampoline.
  void (*init)(const tramp_frame &self, frame_info *this_frame, trad_frame_cache &cache, CORE_ADDR func);
};

/// Puts an unwinder of the trampoline in front of the architecture's others.
void tramp_frame_prepend_unwinder(veskarch *arch, const tramp_frame &tramp);
/// Where the trampoline starts around the frame's pc, or 0 when the frame is not in one.
CORE_ADDR tramp_frame_start(const tramp_frame &tramp, frame_info *this_frame, CORE_ADDR pc);

} // namespace vesk
