// A step through a line's straight code in one resume.

#include "vesk/run/straight_steps.h"

namespace vesk {

std::optional<CORE_ADDR> straight_run::ran_last(CORE_ADDR pc, bool trapped) const {
  if (pc == stop_at) return last;
  if (trapped) {
    if (pc > from && pc <= through) return pc - width;
  } else if (pc >= from && pc <= through) {
    return pc;
  }
  return std::nullopt;
}

std::optional<straight_run> straight_run_in(const code_map &code, code_range range, CORE_ADDR pc, CORE_ADDR npc,
                                            register_set frame_registers,
                                            const std::function<bool(CORE_ADDR)> &same_place) {
  const unsigned width = code.width();
  if (!range.contains(pc) || npc != pc + width) return std::nullopt;
  // An instruction that a single step stops after only to go on: it stays in the step's code and frame.
  auto plain = [&](CORE_ADDR at, const code_instruction *&i) {
    i = range.contains(at) && same_place(at) ? code.instruction_at(at) : nullptr;
    return i != nullptr && !i->window;
  };
  CORE_ADDR at = pc;
  for (;;) {
    const code_instruction *i = nullptr;
    if (!plain(at, i)) break;
    if (i->flow == code_flow::on && (i->writes & frame_registers) == 0) {
      at += width;
      continue;
    }
    // A call whose delay slot is plain runs on into the function it calls, whose first instruction is the first
    // place outside the line; a call back into the run itself would come to the run's own code again.
    const code_instruction *slot = nullptr;
    if (i->flow == code_flow::call && i->target && !i->annulled && plain(at + width, slot) &&
        slot->flow == code_flow::on && (slot->writes & frame_registers) == 0 &&
        !(*i->target >= pc && *i->target <= at + width))
      return straight_run{.from = pc, .stop_at = *i->target, .last = at + width, .through = at + width, .width = width};
    break;
  }
  if (at == pc) return std::nullopt;
  return straight_run{.from = pc, .stop_at = at, .last = at - width, .through = at - width, .width = width};
}

} // namespace vesk
