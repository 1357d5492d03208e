// A step through a line's straight code in one resume: where the software single steps of a range would all go on,
// one breakpoint at the end of that code does the work of several.
#pragma once

#include "vesk/symbols/code_map.h"

#include <functional>
#include <optional>

namespace vesk {

/// Code that runs on from the pc to `stop_at` with no stop of a step in between deciding anything but to go on.
struct straight_run {
  CORE_ADDR from = 0;
  /// Where a breakpoint stops the run: the first place at which a step has more to decide than to go on.
  CORE_ADDR stop_at = 0;
  /// The instruction that runs just before `stop_at`, which a single step to it would have run last.
  CORE_ADDR last = 0;
  /// Where the code of the run ends: [from, through] holds every instruction that runs before `stop_at`.
  CORE_ADDR through = 0;
  /// The size of an instruction.
  unsigned width = 4;

  /// The instruction that a single step would have run last when the program stopped at `pc`: at a breakpoint
  /// (`trapped`) the one before it, and at a fault the one that faulted; none when `pc` lies outside the run.
  std::optional<CORE_ADDR> ran_last(CORE_ADDR pc, bool trapped) const;
};

/// The run of the step range `range` from `pc` (with `npc` the instruction after it, as the processor holds them),
/// when it passes at least one instruction that a single step would stop after only to go on: each instruction is
/// in the range, is one that `same_place` accepts (its block and frame are those of `pc`), changes no register
/// window and writes none of `frame_registers`, and passes control on to the next, but for a call with a plain
/// delay slot, which ends the run at the function called. Nothing when a step must go one instruction at a time.
std::optional<straight_run> straight_run_in(const code_map &code, code_range range, CORE_ADDR pc, CORE_ADDR npc,
                                            register_set frame_registers,
                                            const std::function<bool(CORE_ADDR)> &same_place);

} // namespace vesk
