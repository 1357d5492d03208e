// The map of a function's code read from SPARC words: its runs, transfers and loops, and the answers to the questions
// that breakpoints, arguments, lines and steps ask of it. The words are encoded here from the instruction formats.
#include "vesk/sparc/sparc_code_map.h"
#include "vesk/sparc/sparc_tdep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace vesk {
namespace {

constexpr CORE_ADDR base = 0x40001000;

// Format 2 and 3 instructions with a register or an immediate second operand.
constexpr uint32_t arith(unsigned op3, unsigned rd, unsigned rs1, int simm13) {
  return 2u << 30 | rd << 25 | op3 << 19 | rs1 << 14 | 1u << 13 | (uint32_t(simm13) & 0x1fff);
}
constexpr uint32_t arith_r(unsigned op3, unsigned rd, unsigned rs1, unsigned rs2) {
  return 2u << 30 | rd << 25 | op3 << 19 | rs1 << 14 | rs2;
}
constexpr uint32_t memory(unsigned op3, unsigned rd, unsigned rs1, int simm13) {
  return 3u << 30 | rd << 25 | op3 << 19 | rs1 << 14 | 1u << 13 | (uint32_t(simm13) & 0x1fff);
}
/// A Bicc from word `from` to word `to` of the function.
constexpr uint32_t bicc(unsigned cond, bool annul, int from, int to) {
  return uint32_t(annul) << 29 | cond << 25 | 2u << 22 | (uint32_t(to - from) & 0x3fffff);
}
constexpr uint32_t call(int from, int to) { return 1u << 30 | (uint32_t(to - from) & 0x3fffffff); }

constexpr unsigned g0 = 0, g1 = 1, o0 = 8, o1 = 9, o7 = 15, sp = 14, l0 = 16, i0 = 24, i7 = 31;
constexpr unsigned ba = 8, bne = 9, be = 1;
constexpr uint32_t nop = 0x01000000;
constexpr uint32_t save = arith(0x3c, sp, sp, -96);
constexpr uint32_t restore = arith_r(0x3d, g0, g0, g0);
constexpr uint32_t ret = arith(0x38, g0, i7, 8), retl = arith(0x38, g0, o7, 8);
constexpr uint32_t jmp_g1 = arith(0x38, g0, g1, 0);
uint32_t mov(unsigned rs2, unsigned rd) { return arith_r(2, rd, g0, rs2); }
uint32_t add(unsigned rs1, int imm, unsigned rd) { return arith(0, rd, rs1, imm); }
uint32_t cmp(unsigned rs1, unsigned rs2) { return arith_r(0x14, g0, rs1, rs2); }
uint32_t ld(unsigned rs1, int imm, unsigned rd) { return memory(0, rd, rs1, imm); }
uint32_t ldf(unsigned rs1, int imm, unsigned fd) { return memory(0x20, fd, rs1, imm); }

code_map map_of(const std::vector<uint32_t> &words) {
  return sparc_code_map(base, {{base, base + 4 * words.size()}}, words);
}
CORE_ADDR at(int word) { return base + 4 * CORE_ADDR(word); }
register_set regs(std::initializer_list<unsigned> numbers) {
  register_set set = 0;
  for (unsigned n : numbers) set |= register_set(1) << n;
  return set;
}

// A search for the stack's depth inlined as the first statement: the loop's head lies between the frame's set-up
// and the mark.
const std::vector<uint32_t> depth_probe = {
    save,                    // 0
    mov(i0, l0),             // 1: the frame is made; the place after it runs once
    add(g0, 1, o1),          // 2
    add(g0, 2, o0),          // 3
    mov(l0, o0),             // 4: the loop's head
    call(5, 20),             // 5
    mov(o1, o1),             // 6: its delay slot
    cmp(o0, g0),             // 7
    add(o1, o1, o1),         // 8
    nop,                     // 9
    nop,                     // 10
    bicc(bne, false, 11, 4), // 11: back to the head
    add(o1, 0, l0),          // 12: its delay slot
    ret,                     // 13
    restore,                 // 14
};

TEST(sparc_code_map, RunsTransfersAndLoops) {
  const code_map map = map_of(depth_probe);
  ASSERT_EQ(map.transfers().size(), 3u);
  EXPECT_EQ(map.transfers()[0].flow, code_flow::call);
  EXPECT_EQ(map.transfers()[0].target, at(20));
  EXPECT_EQ(map.transfers()[1].flow, code_flow::branch);
  EXPECT_TRUE(map.transfers()[1].conditional);
  EXPECT_EQ(map.transfers()[2].flow, code_flow::ret);
  ASSERT_EQ(map.loops().size(), 1u);
  EXPECT_EQ(map.loops()[0], (code_loop{at(4), at(11), {{at(4), at(13)}}}));
  // Runs start at the entry, at the branch's target and after each transfer's delay slot.
  std::vector<code_range> runs;
  for (const code_run &r : map.runs()) runs.push_back(r.range);
  EXPECT_EQ(runs, (std::vector<code_range>{{at(0), at(4)}, {at(4), at(7)}, {at(7), at(13)}, {at(13), at(15)}}));
  // The run with the call writes what the callee may change; the first one, what its save gives fresh values.
  EXPECT_NE(map.run_at(at(5))->writes & regs({g1, o0, o7}), 0u);
  EXPECT_EQ(map.run_at(at(8))->writes, regs({o1, l0}));
  EXPECT_EQ(map.run_at(at(15)), nullptr);
}

TEST(sparc_code_map, WhereBranchesComeBack) {
  const code_map map = map_of(depth_probe);
  const struct {
    const char *what;
    bool answer, expected;
  } cases[] = {
      {"nothing goes to the place after the set-up", map.branched_to(at(1)), false},
      {"the head itself", map.branched_to(at(4)), true},
      {"the mark lies in the loop", map.in_loop(at(6)), true},
      {"the back branch's delay slot runs at every pass", map.in_loop(at(12)), true},
      {"the return after it runs once", map.in_loop(at(13)), false},
      {"the set-up's end is outside", map.in_loop(at(1)), false},
  };
  for (const auto &c : cases) EXPECT_EQ(c.answer, c.expected) << c.what;
  EXPECT_EQ(map.first_target_in(at(1), at(6)), at(4));
  EXPECT_EQ(map.first_target_in(at(5), at(14)), std::nullopt);
}

// An inlined list walk entered by a branch to its test, its first value loaded in the branch's delay slot: the loop's
// head is the test, and its lowest address, the step to the next element, is inside it.
const std::vector<uint32_t> list_walk = {
    save,                  // 0
    bicc(ba, false, 1, 4), // 1: to the test
    ld(i0, 0, l0),         //  2: its delay slot, the first element
    ld(l0, 0, l0),         // 3: the next element
    cmp(l0, g0),           // 4: the test, the loop's head
    bicc(be, false, 5, 9), // 5: the end of the list
    nop,                   // 6
    bicc(ba, false, 7, 3), // 7: round again
    nop,                   // 8
    ret,                   // 9
    restore,               // 10
};

TEST(sparc_code_map, LoopsFromBackEdgesAndTheEdgesIntoCode) {
  const code_map map = map_of(list_walk);
  ASSERT_EQ(map.loops().size(), 1u);
  EXPECT_EQ(map.loops()[0], (code_loop{at(4), at(3), {{at(3), at(9)}}})) << "closed by the latch running on";
  EXPECT_TRUE(map.in_loop(at(3))) << "the lowest address is the latch";
  EXPECT_FALSE(map.in_loop(at(2))) << "the delay slot of the branch in";
  EXPECT_TRUE(map.dominates({at(2), true}, {at(4), false}));
  EXPECT_TRUE(map.dominates({at(4), false}, {at(3), false}));
  EXPECT_FALSE(map.dominates({at(3), false}, {at(4), false}));
  // Into the walk's code, words 2 to 8: from the branch before it, into its delay slot.
  const std::vector<code_range> walk = {{at(2), at(9)}};
  EXPECT_EQ(map.edges_into(walk), (std::vector<code_edge>{{code_place{at(1), false}, code_place{at(2), true}}}));
  // Into the test alone: from the slot, and from the latch.
  const std::vector<code_range> test = {{at(4), at(7)}};
  EXPECT_EQ(map.edges_into(test), (std::vector<code_edge>{{code_place{at(2), true}, code_place{at(4), false}},
                                                          {code_place{at(3), false}, code_place{at(4), false}}}));
  const std::vector<code_range> entry = {{at(0), at(1)}};
  EXPECT_EQ(map.edges_into(entry), (std::vector<code_edge>{{std::nullopt, code_place{at(0), false}}}));
}

TEST(sparc_code_map, TheCyclesThroughAPlace) {
  const code_map map = map_of(list_walk);
  const auto anywhere = [](code_place) { return true; };
  // Round the walk from its test: the step, the test, the branch out and its slot, the latch and its slot.
  EXPECT_EQ(map.cycle_places({at(4), false}, anywhere),
            (std::set<code_place>{
                {at(3), false}, {at(4), false}, {at(5), false}, {at(6), true}, {at(7), false}, {at(8), true}}));
  // The only way back passes the step; the branch's slot into the loop is on no cycle.
  EXPECT_EQ(map.cycle_places({at(4), false}, [&](code_place n) { return n != code_place{at(3), false}; }),
            std::set<code_place>{});
  EXPECT_EQ(map.cycle_places({at(2), true}, anywhere), std::set<code_place>{});

  // A loop larger than the walk takes has no answer; one just within it has its every place.
  for (const size_t words : {size_t(4000), size_t(5000)}) {
    std::vector<uint32_t> loop(words, nop);
    loop.push_back(bicc(ba, false, int(words), 0));
    loop.push_back(nop);
    const std::optional<std::set<code_place>> cycle = map_of(loop).cycle_places({at(0), false}, anywhere);
    if (words < 4096) {
      ASSERT_TRUE(cycle.has_value());
      EXPECT_EQ(cycle->size(), words + 2);
    } else {
      EXPECT_EQ(cycle, std::nullopt);
    }
  }
}

TEST(sparc_code_map, StraightCodeAndTheNextTransfer) {
  const code_map map = map_of(depth_probe);
  EXPECT_TRUE(map.straight(at(1), at(5)));
  EXPECT_FALSE(map.straight(at(0), at(2))) << "the save changes the window";
  EXPECT_FALSE(map.straight(at(4), at(7))) << "a call";
  EXPECT_FALSE(map.straight(at(15), at(16))) << "past the function's end";
  ASSERT_NE(map.next_transfer(at(1)), nullptr);
  EXPECT_EQ(map.next_transfer(at(1))->at, at(5));
  EXPECT_EQ(map.next_transfer(at(7))->at, at(11));
  const std::vector<uint32_t> runs_out = {nop, nop};
  EXPECT_EQ(map_of(runs_out).next_transfer(at(0)), nullptr);
}

// The way from one place to another where control goes there with no choice but the branch into it.
TEST(sparc_code_map, TheWayToAPlace) {
  const std::vector<uint32_t> words = {
      mov(o1, o0),           // 0
      bicc(ba, false, 1, 6), // 1
      add(o0, 1, o0),        // 2: its delay slot
      bicc(ba, true, 3, 6),  // 3: annulled
      nop,                   // 4
      bicc(bne, true, 5, 6), // 5: conditional, annulled
      add(o0, 2, o0),        // 6
      call(7, 20),           // 7
      nop,                   // 8
      save,                  // 9
      nop,                   // 10
  };
  const code_map map = map_of(words);
  const auto places = [](std::initializer_list<std::pair<int, bool>> list) {
    std::vector<code_place> way;
    for (const auto &[word, as_slot] : list) way.push_back({at(word), as_slot});
    return way;
  };
  EXPECT_EQ(map.way_to(at(0), at(0)), std::vector<code_place>{});
  EXPECT_EQ(map.way_to(at(0), at(1)), places({{0, false}})) << "straight on";
  EXPECT_EQ(map.way_to(at(0), at(6)), places({{0, false}, {1, false}, {2, true}})) << "the branch and its slot";
  EXPECT_EQ(map.way_to(at(3), at(6)), places({{3, false}})) << "an annulled branch skips its slot";
  EXPECT_EQ(map.way_to(at(5), at(6)), places({{5, false}, {6, true}})) << "taken, it runs its slot";
  EXPECT_EQ(map.way_to(at(0), at(4)), std::nullopt) << "the branch goes elsewhere";
  EXPECT_EQ(map.way_to(at(7), at(9)), std::nullopt) << "a call";
  EXPECT_EQ(map.way_to(at(9), at(10)), std::nullopt) << "a new window";
  EXPECT_EQ(map.way_to(at(10), at(12)), std::nullopt) << "past the function's end";
}

// Code that only a branch reaches: past an unconditional branch and its delay slot, past a return, and the slot
// of an annulled unconditional branch; code after a call, a conditional branch's slot or a plain instruction is run
// on into, as a slot is.
TEST(sparc_code_map, WhatTheCodeBeforeRunsOnInto) {
  const code_map map = map_of({
      save,                    // 0
      bicc(ba, false, 1, 9),   // 1
      nop,                     // 2: its delay slot
      add(g0, 1, o0),          // 3: reached only from word 12
      call(4, 20),             // 4
      nop,                     // 5
      bicc(be, false, 6, 3),   // 6
      nop,                     // 7
      bicc(ba, true, 8, 12),   // 8: annulled, its slot never runs
      add(g0, 2, o0),          // 9
      ret,                     // 10
      restore,                 // 11
      bicc(bne, false, 12, 3), // 12
      nop,                     // 13
  });
  const struct {
    int word;
    bool reached;
  } cases[] = {{0, false}, {1, true},  {3, false}, {5, true},   {6, true},
               {8, true},  {9, false}, {11, true}, {12, false}, {13, true}};
  const auto runs_on_into = [&](int word) {
    return std::ranges::any_of(std::initializer_list<bool>{false, true}, [&](bool slot) {
      const std::vector<code_place> before = map.places_before({at(word), slot});
      return std::ranges::any_of(before, [&](const code_place &p) { return word > 0 && p.pc == at(word - 1); });
    });
  };
  for (const auto &c : cases) EXPECT_EQ(runs_on_into(c.word), c.reached) << "word " << c.word;
}

TEST(sparc_code_map, RegistersWrittenOnThePaths) {
  // if (%o0 == %o1) %o2 = 1 (in an annulled slot) else { %o3 = ...; %f2 = ...; } then the join, and a tail that a
  // jump leaves by.
  const std::vector<uint32_t> code = {
      cmp(o0, o1),          // 0
      bicc(be, true, 1, 6), // 1: to 6; the slot runs only when the branch is taken
      add(g0, 1, 10),       // 2: %o2
      add(g0, 2, 11),       // 3: %o3
      ldf(sp, 64, 2),       // 4: %f2
      bicc(ba, true, 5, 7), // 5: ba,a to the join; the slot never runs
      add(g0, 3, 12),       // 6: %o4, reached only by the branch
      mov(o0, 13),          // 7: the join, %o5
      jmp_g1,               // 8
      nop,                  // 9
      add(g0, 4, l0),       // 10: after the jump, reached by nothing
      retl,                 // 11
      nop,                  // 12
  };
  const code_map map = map_of(code);
  const struct {
    const char *what;
    int from, to;
    std::optional<register_set> written;
  } cases[] = {
      {"no code between", 3, 3, register_set(0)},
      {"both arms and the taken branch's slot", 0, 7, regs({10, 11, 12}) | regs({SPARC_F0_REGNUM + 2})},
      {"the fall-through arm alone", 3, 7, regs({11}) | regs({SPARC_F0_REGNUM + 2})},
      {"past the join", 0, 8, regs({10, 11, 12, 13}) | regs({SPARC_F0_REGNUM + 2})},
      {"only through the branch", 1, 6, regs({10})},
      {"nothing leads past a jump", 0, 10, std::nullopt},
      {"the slot that ba,a skips is on no path", 5, 7, register_set(0)},
  };
  for (const auto &c : cases) EXPECT_EQ(map.written_between(at(c.from), at(c.to)), c.written) << c.what;
  // A call on the way writes what the callee may; a save, the whole window.
  const code_map probe = map_of(depth_probe);
  EXPECT_EQ(*probe.written_between(at(1), at(7)) & regs({g1, o0, o7, SPARC_F0_REGNUM}),
            regs({g1, o0, o7, SPARC_F0_REGNUM}));
  EXPECT_EQ(*probe.written_between(at(0), at(1)) & regs({o0, l0, i0}), regs({o0, l0, i0}));
  EXPECT_EQ(*probe.written_between(at(7), at(13)) & regs({o0, l0}), regs({o0, l0})) << "round the loop too";
  // A call to a function that returns a structure comes back past the unimp word after its delay slot.
  const std::vector<uint32_t> structure = {call(0, 9), nop, 8, add(g0, 1, l0), retl, nop};
  EXPECT_TRUE(map_of(structure).written_between(at(0), at(4)).has_value());
  EXPECT_FALSE(map_of(structure).straight(at(2), at(3))) << "the unimp word";
}

TEST(sparc_code_map, RegistersWrittenOnEveryWay) {
  // The arms of the branch above, and a leaf whose loop counts in %o0 before it returns.
  const std::vector<uint32_t> arms = {
      cmp(o0, o1),          bicc(be, true, 1, 6), add(g0, 1, 10), add(g0, 2, 11), ldf(sp, 64, 2),
      bicc(ba, true, 5, 7), add(g0, 3, 12),       mov(o0, 13),    jmp_g1,         nop,
  };
  const std::vector<uint32_t> leaf = {
      add(g0, 0, o1),         // 0
      cmp(o1, 10),            // 1: the loop's head
      add(o0, 1, o0),         // 2
      bicc(bne, false, 3, 1), // 3: back to the head
      add(o1, 1, o1),         // 4: its delay slot
      retl,                   // 5
      mov(o1, o0),            // 6: the value returned, in the return's slot
  };
  const struct {
    const char *what;
    const std::vector<uint32_t> &code;
    int from, to;
    register_set registers;
    bool written;
  } cases[] = {
      {"one arm's slot alone", arms, 0, 7, regs({10}), false},
      {"each arm writes one of them", arms, 0, 7, regs({10, 11}), true},
      {"the join writes it", arms, 0, 8, regs({13}), true},
      {"not yet at the join", arms, 0, 7, regs({13}), false},
      {"a write at the start counts", arms, 7, 8, regs({13}), true},
      {"a write before the start does not", arms, 3, 7, regs({10, 11}), false},
      {"the loop's head, reached first from the entry", leaf, 0, 1, regs({o0}), false},
      {"after the loop", leaf, 0, 5, regs({o0}), true},
      {"the count, in the delay slot of the branch back", leaf, 0, 5, regs({o1}), true},
      {"the entry itself", leaf, 0, 0, regs({o0}), false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(map_of(c.code).written_on_every_way(at(c.from), at(c.to), c.registers), c.written) << c.what;
}

TEST(sparc_code_map, WhereAStretchRunsOnTo) {
  // Words 6 to 8 stand for another range of a block that the step or finish is in.
  const std::vector<uint32_t> code = {
      add(g0, 1, o0),         // 0
      bicc(bne, false, 1, 6), // 1
      nop,                    // 2
      add(g0, 2, o1),         // 3: the fall-through, on into the range
      nop,                    // 4
      nop,                    // 5
      mov(o0, o1),            // 6: the range
      nop,                    // 7
      nop,                    // 8
      call(9, 40),            // 9
      nop,                    // 10
      bicc(ba, false, 11, 0), // 11: back to the entry
      nop,                    // 12
      retl,                   // 13
      nop,                    // 14
  };
  const code_map map = map_of(code);
  const std::vector<code_range> range = {{at(6), at(9)}};
  const struct {
    const char *what;
    int from;
    std::optional<int> back_to;
    stretch_end how;
    int where;
  } cases[] = {
      {"both ways run on into the range", 0, std::nullopt, stretch_end::reaches, 6},
      {"from inside it", 7, std::nullopt, stretch_end::reaches, 7},
      {"a call comes first", 9, std::nullopt, stretch_end::calls_out, 9},
      {"a branch back to the block's entry", 11, 0, stretch_end::loops_back, 11},
      {"a branch back elsewhere is followed", 11, std::nullopt, stretch_end::reaches, 6},
      {"a return", 13, std::nullopt, stretch_end::returns, 13},
      {"off the function's end", 15, std::nullopt, stretch_end::leaves, 15},
  };
  for (const auto &c : cases) {
    const std::optional<CORE_ADDR> back_to = c.back_to ? std::optional(at(*c.back_to)) : std::nullopt;
    const stretch s = map.runs_on_into(at(c.from), range, back_to);
    EXPECT_EQ(s.how, c.how) << c.what;
    EXPECT_EQ(s.at, at(c.where)) << c.what;
  }
}

TEST(sparc_code_map, EachWordIsReadAsItsKind) {
  const struct {
    const char *what;
    uint32_t word;
    code_flow flow;
    bool conditional, delayed, annulled;
    std::optional<CORE_ADDR> target;
  } cases[] = {
      {"nop", nop, code_flow::on, false, false, false, std::nullopt},
      {"ba", bicc(ba, false, 0, 3), code_flow::branch, false, true, false, at(3)},
      {"bne,a backwards", bicc(bne, true, 0, -2), code_flow::branch, true, true, true, at(-2)},
      {"bn runs on", bicc(0, false, 0, 5), code_flow::on, false, false, false, std::nullopt},
      {"bn,a skips the next word", bicc(0, true, 0, 5), code_flow::branch, false, true, true, at(2)},
      {"call", call(0, 0x100), code_flow::call, false, true, false, at(0x100)},
      {"jmpl into %o7 is a call", arith(0x38, o7, g1, 0), code_flow::call, false, true, false, std::nullopt},
      {"retl", retl, code_flow::ret, false, true, false, std::nullopt},
      {"ret past an unimp word", arith(0x38, g0, i7, 12), code_flow::ret, false, true, false, std::nullopt},
      {"jmp %g1", jmp_g1, code_flow::jump, false, true, false, std::nullopt},
      {"ta 5", 0x91d02005, code_flow::trap, false, false, false, std::nullopt},
      {"compare and branch", 0x10d81fc0, code_flow::branch, true, false, false, at(-2)},
      {"brz,a", 0x22c00004, code_flow::branch, true, true, true, at(4)},
  };
  for (const auto &c : cases) {
    const code_instruction x = sparc_code_instruction(base, c.word);
    EXPECT_EQ(x.flow, c.flow) << c.what;
    EXPECT_EQ(x.conditional, c.conditional) << c.what;
    EXPECT_EQ(x.delayed, c.delayed) << c.what;
    EXPECT_EQ(x.annulled, c.annulled) << c.what;
    EXPECT_EQ(x.target, c.target) << c.what;
  }
  EXPECT_TRUE(sparc_code_instruction(base, save).window);
  EXPECT_EQ(sparc_code_instruction(base, ld(sp, 68, o0)).writes, regs({o0}));
  EXPECT_EQ(sparc_code_instruction(base, ldf(sp, 68, 3)).writes, regs({SPARC_F0_REGNUM + 3}));
}

TEST(sparc_code_map, TheRegistersAnInstructionUses) {
  constexpr unsigned o2 = 10, o3 = 11;
  const struct {
    const char *what;
    uint32_t word;
    register_set reads;
  } cases[] = {
      {"add with an immediate", add(o0, 1, o1), regs({o0})},
      {"cmp of two registers", cmp(o0, o1), regs({o0, o1})},
      {"mov from %g0's operand", mov(o1, o0), regs({o1})},
      {"ld", ld(sp, 68, o0), regs({sp})},
      {"st stores its register", memory(4, o1, o0, 8), regs({o0, o1})},
      {"std stores a pair", memory(7, o2, sp, 8), regs({sp, o2, o3})},
      {"ld [%o0 + %o1]", 3u << 30 | o2 << 25 | o0 << 14 | o1, regs({o0, o1})},
      {"sethi", 0x11000000 | o1 << 25, 0},
      {"branch", bicc(bne, false, 0, -2), 0},
      {"call", call(0, 8), 0},
      {"save, in another window", save, 0},
      {"jmp %g1", jmp_g1, regs({g1})},
  };
  for (const auto &c : cases) EXPECT_EQ(sparc_code_instruction(base, c.word).reads, c.reads) << c.what;
}

TEST(sparc_code_map, WhatSetsTheConditionCodesAndWhatGoesByThem) {
  const struct {
    const char *what;
    uint32_t word;
    bool sets, tests;
  } cases[] = {
      {"cmp", cmp(o0, o1), true, false},
      {"andcc", arith(0x11, g0, o0, 3), true, false},
      {"add", add(o0, 1, o0), false, false},
      {"sll", arith(0x25, o0, o0, 1), false, false},
      {"bne", bicc(bne, false, 0, -2), false, true},
      {"ba", bicc(ba, false, 0, 3), false, false},
      {"brz,a, on a register", 0x22c00004, false, false},
  };
  for (const auto &c : cases) {
    const code_instruction x = sparc_code_instruction(base, c.word);
    EXPECT_EQ(x.sets_conditions, c.sets) << c.what;
    EXPECT_EQ(x.tests_conditions, c.tests) << c.what;
  }
}

TEST(sparc_code_map, WhatAMoveCopies) {
  const struct {
    const char *what;
    uint32_t word;
    std::optional<unsigned> copies;
  } cases[] = {
      {"mov %o1, %o0", mov(o1, o0), o1},
      {"or %o1, %g0, %o0", arith_r(2, o0, o1, g0), o1},
      {"or %o1, 0, %o0", arith(2, o0, o1, 0), o1},
      {"add %i0, 0, %l0", add(i0, 0, l0), i0},
      {"add %g0, %o1, %o0", arith_r(0, o0, g0, o1), o1},
      {"add with a constant", add(o1, 1, o0), std::nullopt},
      {"or of two registers", arith_r(2, o0, o1, l0), std::nullopt},
      {"clr, from %g0", mov(g0, o0), std::nullopt},
      {"into %g0", mov(o1, g0), std::nullopt},
      {"onto itself", mov(o1, o1), std::nullopt},
      {"orcc sets the codes too", arith_r(0x12, o0, g0, o1), std::nullopt},
      {"ld", ld(sp, 68, o0), std::nullopt},
  };
  for (const auto &c : cases) EXPECT_EQ(sparc_code_instruction(base, c.word).copies, c.copies) << c.what;
}

TEST(sparc_code_map, WhatConstantAMoveSets) {
  const struct {
    const char *what;
    uint32_t word;
    std::optional<int32_t> sets;
  } cases[] = {
      {"mov -1, %i0", arith(2, i0, g0, -1), -1},
      {"mov 13, %o0", arith(2, o0, g0, 13), 13},
      {"add %g0, 4, %o0", add(g0, 4, o0), 4},
      {"clr %o0", mov(g0, o0), 0},
      {"mov %o1, %o0, a register", mov(o1, o0), std::nullopt},
      {"or %o1, 3, %o0, onto a register", arith(2, o0, o1, 3), std::nullopt},
      {"into %g0", arith(2, g0, g0, 5), std::nullopt},
      {"orcc sets the codes too", arith(0x12, o0, g0, 5), std::nullopt},
      {"sub", arith(4, o0, g0, 5), std::nullopt},
  };
  for (const auto &c : cases) EXPECT_EQ(sparc_code_instruction(base, c.word).sets_constant, c.sets) << c.what;
}

TEST(sparc_code_map, WhichWordALoadReads) {
  using read = std::optional<std::pair<unsigned, int32_t>>;
  constexpr unsigned o2 = 10, o3 = 11, fp = 30;
  const auto memory_r = [](unsigned op3, unsigned rd, unsigned rs1, unsigned rs2) {
    return 3u << 30 | rd << 25 | op3 << 19 | rs1 << 14 | rs2;
  };
  const struct {
    const char *what;
    uint32_t word;
    read loads;
  } cases[] = {
      {"ld [%fp-8], %o1", ld(fp, -8, o1), std::pair{fp, -8}},
      {"ld [%sp+68], %o0", ld(sp, 68, o0), std::pair{sp, 68}},
      {"ld [%o2+%g0], %o0", memory_r(0, o0, o2, g0), std::pair{o2, 0}},
      {"ld of two registers", memory_r(0, o0, o2, o3), read{}},
      {"into %g0", ld(fp, -8, g0), read{}},
      {"ldsh, a half word", memory(0x0a, o0, fp, -8), read{}},
      {"ldd, a pair", memory(0x03, o0, fp, -8), read{}},
      {"st", memory(0x04, o0, fp, -8), read{}},
      {"ldf, a float register", ldf(fp, -8, 2), read{}},
      {"mov", mov(o1, o0), read{}},
  };
  for (const auto &c : cases) EXPECT_EQ(sparc_code_instruction(base, c.word).loads_word, c.loads) << c.what;
}

TEST(sparc_code_map, WhereALoadOrAStoreMovesItsBytes) {
  using access = std::optional<code_instruction::memory_access>;
  constexpr unsigned o2 = 10, o3 = 11, fp = 30;
  const auto memory_r = [](unsigned op3, unsigned rd, unsigned rs1, unsigned rs2) {
    return 3u << 30 | rd << 25 | op3 << 19 | rs1 << 14 | rs2;
  };
  const auto at = [](unsigned base, int32_t offset, unsigned size, bool store) {
    return access(code_instruction::memory_access{base, offset, size, store});
  };
  const struct {
    const char *what;
    uint32_t word;
    access accesses;
    bool stores;
  } cases[] = {
      {"ld [%fp-8], %o1", ld(fp, -8, o1), at(fp, -8, 4, false), false},
      {"ldd [%fp-56], %o4", memory(0x03, 12, fp, -56), at(fp, -56, 8, false), false},
      {"ldsb [%o2+3]", memory(0x09, o0, o2, 3), at(o2, 3, 1, false), false},
      {"lduh [%g0+%o2]", memory_r(0x02, o0, g0, o2), at(o2, 0, 2, false), false},
      {"st %o0, [%fp-56]", memory(0x04, o0, fp, -56), at(fp, -56, 4, true), true},
      {"stb", memory(0x05, o0, sp, 64), at(sp, 64, 1, true), true},
      {"std", memory(0x07, o0, fp, -16), at(fp, -16, 8, true), true},
      {"stdf", memory(0x27, 2, fp, -16), at(fp, -16, 8, true), true},
      {"st of two registers", memory_r(0x04, o0, o2, o3), access{}, true},
      {"sta, another space", memory_r(0x14, o0, o2, g0), access{}, true},
      {"ldstub", memory(0x0d, o0, o2, 0), access{}, true},
      {"swap", memory(0x0f, o0, o2, 0), access{}, true},
      {"casa", memory_r(0x3c, o0, o2, o3), access{}, true},
      {"lda, another space", memory_r(0x10, o0, o2, g0), access{}, false},
      {"mov", mov(o1, o0), access{}, false},
  };
  for (const auto &c : cases) {
    const code_instruction x = sparc_code_instruction(base, c.word);
    EXPECT_EQ(x.accesses.has_value(), c.accesses.has_value()) << c.what;
    if (x.accesses && c.accesses) {
      EXPECT_EQ(x.accesses->base, c.accesses->base) << c.what;
      EXPECT_EQ(x.accesses->offset, c.accesses->offset) << c.what;
      EXPECT_EQ(x.accesses->size, c.accesses->size) << c.what;
      EXPECT_EQ(x.accesses->store, c.accesses->store) << c.what;
    }
    EXPECT_EQ(x.stores, c.stores) << c.what;
  }
}

TEST(sparc_code_map, WhatACompareWithAConstantCompares) {
  using compared = std::optional<std::pair<unsigned, int32_t>>;
  constexpr unsigned subcc = 0x14, sub = 0x04, addcc = 0x10, g3 = 3;
  const struct {
    const char *what;
    uint32_t word;
    compared compares;
  } cases[] = {
      {"cmp %g3, 0x20", arith(subcc, g0, g3, 0x20), std::pair{g3, 0x20}},
      {"cmp %o0, -1", arith(subcc, g0, o0, -1), std::pair{o0, -1}},
      {"subcc into a register keeps the difference", arith(subcc, o1, o0, 1), compared{}},
      {"cmp of two registers", arith_r(subcc, g0, o0, o1), compared{}},
      {"sub sets no codes", arith(sub, g0, o0, 1), compared{}},
      {"addcc", arith(addcc, g0, o0, 1), compared{}},
      {"cmp of %g0", arith(subcc, g0, g0, 1), compared{}},
  };
  for (const auto &c : cases) EXPECT_EQ(sparc_code_instruction(base, c.word).compares_constant, c.compares) << c.what;
}

TEST(sparc_code_map, WhichWayABranchGoesByOrder) {
  // By condition: bn, be, ble, bl, bleu, bcs, bneg, bvs, ba, bne, bg, bge, bgu, bcc, bpos, bvc.
  const std::optional<bool> greater[16] = {{}, {}, false, false, false, false, {}, {}, {}, {}, true, true, true, true};
  for (unsigned cond = 0; cond < 16; ++cond)
    EXPECT_EQ(sparc_code_instruction(base, bicc(cond, false, 0, 4)).taken_when_greater, greater[cond]) << cond;
}

TEST(sparc_code_map, TheSameOperationOnOtherRegisters) {
  constexpr unsigned sll = 0x25, g3 = 3, g4 = 4, l1 = 17;
  const auto operation = [](uint32_t word) { return sparc_code_instruction(base, word).operation; };
  const struct {
    const char *what;
    uint32_t word, other;
    bool same;
  } cases[] = {
      {"sll of another register by the same count", arith(sll, g3, g4, 26), arith(sll, g3, l0, 26), true},
      {"add of other registers", arith_r(0, o0, o1, g1), arith_r(0, o0, l0, l1), true},
      {"ld from another base", ld(sp, 68, o0), ld(i0, 68, o0), true},
      {"into another register", arith(sll, g3, g4, 26), arith(sll, g4, g4, 26), false},
      {"by another count", arith(sll, g3, g4, 26), arith(sll, g3, g4, 27), false},
      {"another operation", arith(sll, g3, g4, 26), arith(0, g3, g4, 26), false},
      {"a register for a constant", arith_r(0, o0, o1, g1), arith(0, o0, o1, 1), false},
      {"calls elsewhere", call(0, 64), call(0, 128), false},
  };
  for (const auto &c : cases) EXPECT_EQ(operation(c.word) == operation(c.other), c.same) << c.what;
}

TEST(sparc_code_map, TheSameKindOfOperation) {
  constexpr unsigned and_ = 1, or_ = 2, st = 4;
  const auto kind = [](uint32_t word) { return sparc_code_instruction(base, word).kind; };
  const struct {
    const char *what;
    uint32_t word, other;
    bool same;
  } cases[] = {
      {"and with another constant into another register", arith(and_, l0, o0, -2), arith(and_, o1, g1, -3), true},
      {"ld of another word into another register", ld(i0, 0x14, o0), ld(sp, 0x18, l0), true},
      {"a register for a constant", arith_r(0, o0, o1, g1), add(o1, 1, o0), true},
      {"calls elsewhere", call(0, 64), call(0, 128), true},
      {"and and or", arith(and_, l0, o0, -2), arith(or_, l0, o0, -2), false},
      {"ld and st", ld(i0, 0x14, o0), memory(st, o0, i0, 0x14), false},
      {"ld and ldf", ld(i0, 0x14, o0), ldf(i0, 0x14, o0), false},
      {"a branch and a call", bicc(be, false, 0, 4), call(0, 4), false},
  };
  for (const auto &c : cases) EXPECT_EQ(kind(c.word) == kind(c.other), c.same) << c.what;
}

} // namespace
} // namespace vesk
