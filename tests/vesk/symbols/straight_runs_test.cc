// Where a step through a line's straight code may run in one resume, and which instruction each stop of such a run
// ran last. The words are encoded here from the SPARC instruction formats.
#include "vesk/sparc/sparc_code_map.h"
#include "vesk/symbols/code_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk {
namespace {

constexpr CORE_ADDR base = 0x40001000;

constexpr uint32_t arith(unsigned op3, unsigned rd, unsigned rs1, int simm13) {
  return 2u << 30 | rd << 25 | op3 << 19 | rs1 << 14 | 1u << 13 | (uint32_t(simm13) & 0x1fff);
}
constexpr uint32_t memory(unsigned op3, unsigned rd, unsigned rs1, int simm13) {
  return 3u << 30 | rd << 25 | op3 << 19 | rs1 << 14 | 1u << 13 | (uint32_t(simm13) & 0x1fff);
}
constexpr uint32_t bicc(unsigned cond, int from, int to) {
  return cond << 25 | 2u << 22 | (uint32_t(to - from) & 0x3fffff);
}
constexpr uint32_t call(int from, int to) { return 1u << 30 | (uint32_t(to - from) & 0x3fffffff); }

constexpr unsigned g0 = 0, o0 = 8, o1 = 9, sp = 14, fp = 30, i0 = 24;
constexpr uint32_t nop = 0x01000000;
constexpr uint32_t ld = memory(0, o0, fp, -12), st = memory(4, o0, fp, -8);
constexpr uint32_t inc = arith(0, o1, o1, 1), add_sp = arith(0, sp, sp, -8);
constexpr uint32_t save = arith(0x3c, sp, sp, -96), wrpsr = arith(0x31, g0, i0, 0);
constexpr uint32_t bne = bicc(9, 0, 0);
constexpr register_set frame_registers = register_set(1) << sp | register_set(1) << fp;

CORE_ADDR at(int word) { return base + 4 * CORE_ADDR(word); }

struct straight_case {
  const char *name;
  std::vector<uint32_t> words;
  int range_end, pc;
  // The word where the run stops and the one it ran last; -1 for no run. A stop outside the words is a word's number
  // from the function's start too.
  int stop_at, last;
  int npc = -1;
  int refused = -1;
};

TEST(straight_runs, RunsOnlyThroughCodeWhoseStepsWouldEachGoOn) {
  const std::vector<straight_case> cases = {
      {"to the end of the range", {ld, inc, st, nop, nop}, 3, 0, 3, 2},
      {"from the middle of the range", {ld, inc, st, nop}, 3, 1, 3, 2},
      {"to a branch, whose step decides", {ld, inc, bne, nop, st}, 5, 0, 2, 1},
      {"into the function a call calls", {ld, call(1, 40), nop, st, nop}, 4, 0, 40, 2},
      {"a call at the pc", {call(0, 40), nop, st}, 3, 0, 40, 1},
      {"to a call whose delay slot moves the stack", {ld, call(1, 40), add_sp, st}, 4, 0, 1, 0},
      {"to a call whose slot is past the range", {ld, call(1, 40), nop}, 2, 0, 1, 0},
      {"to a call into the run itself", {ld, call(1, 0), nop, st}, 4, 0, 1, 0},
      {"to a write of the stack pointer", {ld, inc, add_sp, st}, 4, 0, 2, 1},
      {"to a change of window", {ld, save, st}, 3, 0, 1, 0},
      {"to a write of the processor state", {ld, wrpsr, nop, st}, 4, 0, 1, 0},
      {"to the place another block begins", {ld, inc, st, nop}, 4, 0, 2, 1, -1, 2},
      {"not from a window change", {save, st}, 2, 0, -1, -1},
      {"not from a branch", {bne, nop, st}, 3, 0, -1, -1},
      {"not from a delay slot", {ld, inc, st}, 3, 1, -1, -1, 9},
      {"from the last instruction of the range", {ld, inc, st}, 3, 2, 3, 2},
      {"not from outside the range", {ld, inc, st, nop}, 2, 2, -1, -1},
  };
  for (const straight_case &c : cases) {
    SCOPED_TRACE(c.name);
    const code_map code = sparc_code_map(base, {{base, at(int(c.words.size()))}}, c.words);
    const std::optional<straight_run> run =
        code.straight_run_in({base, at(c.range_end)}, at(c.pc), at(c.npc < 0 ? c.pc + 1 : c.npc), frame_registers,
                             [&](CORE_ADDR a) { return c.refused < 0 || a < at(c.refused); });
    ASSERT_EQ(run.has_value(), c.stop_at >= 0);
    if (!run) continue;
    EXPECT_EQ(run->from, at(c.pc));
    EXPECT_EQ(run->stop_at, at(c.stop_at));
    EXPECT_EQ(run->last, at(c.last));
  }
}

TEST(straight_runs, StopsOfARunTellTheInstructionRunLast) {
  const std::vector<uint32_t> words = {ld, inc, call(2, 40), nop};
  const code_map code = sparc_code_map(base, {{base, at(4)}}, words);
  const std::optional<straight_run> run =
      code.straight_run_in({base, at(4)}, at(0), at(1), frame_registers, [](CORE_ADDR) { return true; });
  ASSERT_TRUE(run);
  ASSERT_EQ(run->stop_at, at(40));
  // At the breakpoint that ends the run, the call's delay slot ran last; at another breakpoint on the way, the
  // instruction before it; a fault stops at the instruction that faulted.
  EXPECT_EQ(run->ran_last(at(40), true), at(3));
  EXPECT_EQ(run->ran_last(at(2), true), at(1));
  EXPECT_EQ(run->ran_last(at(3), true), at(2));
  EXPECT_EQ(run->ran_last(at(1), false), at(1));
  EXPECT_EQ(run->ran_last(at(0), false), at(0));
  // Nothing ran yet at the run's start, and a stop elsewhere came from code that the run does not know.
  EXPECT_FALSE(run->ran_last(at(0), true));
  EXPECT_FALSE(run->ran_last(at(4), true));
  EXPECT_FALSE(run->ran_last(at(20), false));
}

struct into_call_case {
  const char *name;
  // The function's words from its entry, at word 40; the run goes on to word `to` of them, or stops at the entry
  // (`goes_on_to` -1).
  std::vector<uint32_t> callee;
  int to;
  int range_end = 4;
  int not_own = -1;
  int goes_on_to = -1;
  // The call's delay slot.
  uint32_t slot = nop;
};

constexpr unsigned g1 = 1, o7 = 15, i7 = 31;
constexpr register_set return_registers = register_set(1) << o7 | register_set(1) << i7;
constexpr uint32_t restore = arith(0x3d, g0, g0, 0);

TEST(straight_runs, AStepIntoACallRunsOnThroughTheFunctionsStraightSetUpToWhereItWaits) {
  const std::vector<into_call_case> cases = {
      {"through the set-up", {save, st, ld, nop}, 2, 4, -1, 2},
      {"to the instruction after the window change", {save, ld}, 1, 4, -1, 1},
      {"not past a branch on the way", {save, bne, nop, ld}, 3},
      {"to a branch where the body starts", {save, st, bne, nop}, 2, 4, -1, 2},
      {"not past a call on the way", {save, call(41, 60), nop, ld}, 3},
      {"not to the entry itself", {save, ld}, 0},
      {"not past the function's code", {save, ld}, 5},
      {"not into code of the step's own range", {save, st, ld}, 2, 42},
      {"not through an inlined copy", {save, st, ld}, 2, 4, 1},
      {"not to an inlined copy", {save, st, ld}, 2, 4, 2},
      {"not past a second change of window", {save, restore, ld}, 2},
      {"not past a write of the return address", {save, arith(2, i7, g1, 0), ld}, 2},
      {"not for a tail call, whose slot gives another return address",
       {save, st, ld},
       2,
       4,
       -1,
       -1,
       arith(2, o7, g1, 0)},
  };
  for (const into_call_case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> caller = {ld, call(1, 40), c.slot, st};
    const code_map code = sparc_code_map(base, {{base, at(4)}}, caller);
    const std::optional<straight_run> run =
        code.straight_run_in({base, at(4)}, at(0), at(1), frame_registers, [](CORE_ADDR) { return true; });
    ASSERT_TRUE(run);
    ASSERT_EQ(run->called, at(40));
    const code_map callee = sparc_code_map(at(40), {{at(40), at(40 + int(c.callee.size()))}}, c.callee);
    const std::optional<straight_run> on =
        code.straight_run_into_call(*run, callee, {base, at(c.range_end)}, at(40 + c.to), return_registers,
                                    [&](CORE_ADDR a) { return a != at(40 + c.not_own); });
    ASSERT_EQ(on.has_value(), c.goes_on_to >= 0);
    if (!on) continue;
    EXPECT_EQ(on->stop_at, at(40 + c.goes_on_to));
    EXPECT_EQ(on->last, at(40 + c.goes_on_to - 1));
  }
  // A run that ends at no call goes on nowhere.
  const std::vector<uint32_t> caller = {ld, call(1, 40), nop, st};
  const code_map code = sparc_code_map(base, {{base, at(4)}}, caller);
  const std::optional<straight_run> plain =
      code.straight_run_in({base, at(1)}, at(0), at(1), frame_registers, [](CORE_ADDR) { return true; });
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->called);
  const code_map callee = sparc_code_map(at(40), {{at(40), at(42)}}, std::vector<uint32_t>{save, ld});
  EXPECT_FALSE(code.straight_run_into_call(*plain, callee, {base, at(1)}, at(41), return_registers,
                                           [](CORE_ADDR) { return true; }));
}

TEST(straight_runs, StopsOnTheWayThroughTheCalledFunctionTellTheInstructionRunLast) {
  const std::vector<uint32_t> caller = {ld, call(1, 40), nop, st};
  const code_map code = sparc_code_map(base, {{base, at(4)}}, caller);
  const code_map callee = sparc_code_map(at(40), {{at(40), at(44)}}, std::vector<uint32_t>{save, st, ld, nop});
  const std::optional<straight_run> run =
      code.straight_run_in({base, at(4)}, at(0), at(1), frame_registers, [](CORE_ADDR) { return true; });
  ASSERT_TRUE(run);
  const std::optional<straight_run> on = code.straight_run_into_call(*run, callee, {base, at(4)}, at(42),
                                                                     return_registers, [](CORE_ADDR) { return true; });
  ASSERT_TRUE(on);
  // A breakpoint at the function's entry comes after the call's delay slot; one further on after the instruction
  // before it; a fault in the set-up at the instruction that faulted; the caller's part is as before.
  EXPECT_EQ(on->ran_last(at(42), true), at(41));
  EXPECT_EQ(on->ran_last(at(40), true), at(2));
  EXPECT_EQ(on->ran_last(at(41), true), at(40));
  EXPECT_EQ(on->ran_last(at(40), false), at(40));
  EXPECT_EQ(on->ran_last(at(41), false), at(41));
  EXPECT_EQ(on->ran_last(at(2), true), at(1));
  EXPECT_FALSE(on->ran_last(at(43), true));
}

} // namespace
} // namespace vesk
