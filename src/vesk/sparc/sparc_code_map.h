// The map of a SPARC function's code: each instruction word read as the transfer of control it is and the registers
// it writes, and the maps of the program's functions, kept until its code or symbols change.
#pragma once

#include "opcodes/instruction_word.h"
#include "vesk/symbols/code_map.h"

#include <cstdint>
#include <memory>
#include <span>

namespace vesk {

/// The fields of an instruction word, as the instruction table lays them out.
struct sparc_insn {
  uint32_t w;
  unsigned op() const { return sparc_fields::op.of(w); }
  unsigned op2() const { return sparc_fields::op2.of(w); }
  unsigned op3() const { return sparc_fields::op3.of(w); }
  unsigned rd() const { return sparc_fields::rd.of(w); }
  unsigned rs1() const { return sparc_fields::rs1.of(w); }
  unsigned rs2() const { return sparc_fields::rs2.of(w); }
  bool i() const { return sparc_fields::immediate.of(w) != 0; }
  int simm13() const { return sparc_fields::simm13.signed_of(w); }
  unsigned cond() const { return sparc_fields::cond.of(w); }
  bool a() const { return sparc_fields::annul.of(w) != 0; }
  int32_t disp22() const { return sparc_fields::disp22.signed_of(w); }
  int32_t disp19() const { return sparc_fields::disp19.signed_of(w); }
  int32_t d10() const { return sparc_fields::disp10.signed_of(w); }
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
/// Drops every map kept, and where the functions' bodies begin: the program's code or symbols changed.
void sparc_forget_code_maps();
/// Drops where the functions' bodies begin, as the prologue analysis keeps them.
void sparc_forget_prologue_ends();

} // namespace vesk
