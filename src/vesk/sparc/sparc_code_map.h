// The map of a SPARC function's code: each instruction word read as the transfer of control it is and the registers
// it writes, and the maps of the program's functions, kept until its code or symbols change.
#pragma once

#include "vesk/symbols/code_map.h"

#include <cstdint>
#include <memory>
#include <span>

namespace vesk {

/// The fields of an instruction word (bit 31 the most significant).
struct sparc_insn {
  uint32_t w;
  unsigned op() const { return w >> 30; }
  unsigned op2() const { return (w >> 22) & 7; }
  unsigned op3() const { return (w >> 19) & 0x3f; }
  unsigned rd() const { return (w >> 25) & 0x1f; }
  unsigned rs1() const { return (w >> 14) & 0x1f; }
  unsigned rs2() const { return w & 0x1f; }
  bool i() const { return (w >> 13) & 1; }
  int simm13() const { return int32_t(w << 19) >> 19; }
  unsigned cond() const { return (w >> 25) & 0xf; }
  bool a() const { return (w >> 29) & 1; }
  int32_t disp22() const { return int32_t(w << 10) >> 10; }
  int32_t disp19() const { return int32_t(w << 13) >> 13; }
  int32_t d10() const {
    const uint32_t raw = (((w >> 19) & 3) << 8) | ((w >> 5) & 0xff);
    return int32_t(raw << 22) >> 22;
  }
};

/// Where the branch at `pc` goes, when the word is a branch of any kind.
std::optional<CORE_ADDR> sparc_branch_target(CORE_ADDR pc, sparc_insn x);
/// What the instruction `word` at `pc` is to the map of its function's code.
code_instruction sparc_code_instruction(CORE_ADDR pc, uint32_t word);
/// The map of the code `words` in `ranges` (the words of all the ranges, in order), entered at `entry`.
code_map sparc_code_map(CORE_ADDR entry, std::vector<code_range> ranges, std::span<const uint32_t> words);

/// The map of the function that holds `pc`, read from the target's code once and kept; null when no function holds
/// it.
std::shared_ptr<const code_map> sparc_function_code_map(veskarch *arch, CORE_ADDR pc);
/// Drops every map kept: the program's code or symbols changed.
void sparc_forget_code_maps();

} // namespace vesk
