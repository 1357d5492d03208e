// The map's dominance and loops against their definitions, worked out the slow way over many small functions of
// branches, jumps, returns and delay slots, some of them in two pieces; searches of ranges in order against a look at
// each range; and functions larger than any program's.
#include "vesk/symbols/code_entries_internal.h"
#include "vesk/symbols/code_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace vesk {
namespace {

constexpr unsigned width = 4;

/// A function of `count` instructions of random kinds, in one range from `base` or two with a gap between them.
code_map random_function(std::mt19937 &random, size_t count, bool two_pieces) {
  constexpr CORE_ADDR base = 0x40001000;
  std::vector<code_range> ranges;
  if (two_pieces) {
    const size_t first = count / 2;
    ranges = {{base, base + width * first}, {base + width * (first + 8), base + width * (count + 8)}};
  } else {
    ranges = {{base, base + width * count}};
  }
  std::vector<CORE_ADDR> addresses;
  for (const code_range &r : ranges)
    for (CORE_ADDR a = r.start; a < r.end; a += width) addresses.push_back(a);
  std::vector<code_instruction> instructions;
  const auto pick = [&](unsigned n) { return unsigned(random() % n); };
  for (size_t k = 0; k < count; ++k) {
    code_instruction x;
    switch (pick(10)) {
    case 0:
    case 1:
    case 2:
      x.flow = code_flow::branch;
      x.conditional = pick(3) != 0;
      x.delayed = pick(2) != 0;
      x.annulled = x.delayed && pick(3) == 0;
      // Mostly into the function; now and then into the gap or out of it.
      x.target = pick(8) != 0 ? addresses[pick(unsigned(count))] : base - width;
      break;
    case 3: x.flow = code_flow::ret, x.delayed = pick(2) != 0; break;
    case 4:
      if (pick(3) == 0)
        x.flow = code_flow::jump;
      else
        x.flow = code_flow::call, x.delayed = true, x.target = base + 0x10000;
      break;
    case 5: x.flow = code_flow::trap; break;
    default: break;
    }
    instructions.push_back(x);
  }
  return code_map(addresses[pick(4) == 0 ? pick(unsigned(count)) : 0], ranges, instructions, width, 0);
}

std::vector<code_place> every_place(const code_map &map) { return places_of(map.ranges(), width); }

/// The places reached from `roots` without passing `without`.
std::set<code_place> reached_from(const code_map &map, const std::vector<code_place> &roots,
                                  std::optional<code_place> without) {
  std::set<code_place> seen;
  std::vector<code_place> work;
  for (const code_place r : roots)
    if (r != without && seen.insert(r).second) work.push_back(r);
  while (!work.empty()) {
    const code_place p = work.back();
    work.pop_back();
    for (const code_place n : map.places_after(p))
      if (n != without && seen.insert(n).second) work.push_back(n);
  }
  return seen;
}

/// Where the map's walks start: the entry, then in order each instruction that no earlier walk came to.
std::vector<code_place> roots_of(const code_map &map) {
  std::vector<code_place> roots;
  std::set<code_place> seen;
  const auto add = [&](code_place r) {
    roots.push_back(r);
    seen.merge(reached_from(map, {r}, std::nullopt));
  };
  if (map.contains(map.entry())) add({map.entry(), false});
  for (const code_range &r : map.ranges())
    for (CORE_ADDR a = r.start; a < r.end; a += width)
      if (!seen.contains({a, false}) && !seen.contains({a, true})) add({a, false});
  return roots;
}

using loop_key = std::tuple<CORE_ADDR, CORE_ADDR, std::vector<std::pair<CORE_ADDR, CORE_ADDR>>>;

loop_key key_of(const code_loop &l) {
  std::vector<std::pair<CORE_ADDR, CORE_ADDR>> body;
  for (const code_range &r : l.body) body.emplace_back(r.start, r.end);
  return {l.head, l.back, body};
}

TEST(code_map, DominanceAndLoopsAreThoseOfTheirDefinitions) {
  std::mt19937 random(20270102);
  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE(trial);
    const code_map map = random_function(random, 2 + random() % 30, trial % 3 == 0);
    const std::vector<code_place> places = every_place(map), roots = roots_of(map);
    // a dominates b where b is reached and no path from the roots comes to b without passing a.
    std::map<code_place, std::set<code_place>> dominated;
    for (const code_place a : places) {
      const std::set<code_place> without = reached_from(map, roots, a);
      for (const code_place b : places) {
        const bool expected = map.reached(b) && (a == b || !without.contains(b));
        ASSERT_EQ(map.dominates(a, b), expected) << std::hex << a.pc << a.as_slot << " over " << b.pc << b.as_slot;
        if (expected) dominated[a].insert(b);
      }
    }
    // A loop for each edge to a place that dominates the edge's source, of the places that lead to the source
    // without passing the head.
    std::vector<loop_key> expected;
    for (const code_place n : places)
      for (const code_place h : map.places_after(n)) {
        if (!dominated[h].contains(n)) continue;
        std::set<code_place> body{h, n};
        std::vector<code_place> work{n};
        while (!work.empty()) {
          const code_place m = work.back();
          work.pop_back();
          if (m == h) continue;
          for (const code_place p : map.places_before(m))
            if (body.insert(p).second) work.push_back(p);
        }
        code_loop loop{.head = h.pc, .back = n.pc - (n.as_slot ? width : 0)};
        for (const code_place p : body)
          if (!loop.body.empty() && loop.body.back().end >= p.pc + width)
            continue;
          else if (!loop.body.empty() && loop.body.back().end == p.pc)
            loop.body.back().end += width;
          else
            loop.body.push_back({p.pc, p.pc + width});
        expected.push_back(key_of(loop));
      }
    std::vector<loop_key> found;
    for (const code_loop &l : map.loops()) found.push_back(key_of(l));
    std::ranges::sort(expected);
    std::ranges::sort(found);
    EXPECT_EQ(found, expected);
    // The loops at each address are those whose code holds it, outermost first; those headed there and those that
    // go back from there are those of `loops()`, in its order.
    for (const code_place p : places) {
      if (p.as_slot) continue;
      std::vector<const code_loop *> holding, headed, going_back;
      for (const code_loop &l : map.loops()) {
        if (ranges_hold(l.body, p.pc)) holding.push_back(&l);
        if (l.head == p.pc) headed.push_back(&l);
        if (l.back == p.pc) going_back.push_back(&l);
      }
      std::vector<const code_loop *> headed_found;
      for (const code_loop &l : map.loops_headed_at(p.pc)) headed_found.push_back(&l);
      EXPECT_EQ(headed_found, headed);
      EXPECT_EQ(map.loops_back_from(p.pc), going_back);
      const std::vector<const code_loop *> at = map.loops_at(p.pc);
      EXPECT_EQ(std::set(at.begin(), at.end()), std::set(holding.begin(), holding.end()));
      EXPECT_TRUE(std::ranges::is_sorted(at, std::greater<>(), [](const code_loop *l) {
        CORE_ADDR size = 0;
        for (const code_range &r : l->body) size += r.end - r.start;
        return size;
      }));
    }
  }
}

// Ranges in address order are searched by halves: every address, every way into them and every overlap with them
// is as a look at each range finds it, for pieces that touch, lie apart or are empty.
TEST(code_map, ABranchThatAConstantDecidesGoesOnlyItsWay) {
  // A register set to a constant, compared with a constant, then a branch on their equality (a copy's `return 0;`
  // that runs on into its caller's test of the value): the branch goes only the way that the constant decides. Where
  // another way comes into the compare, where the constant is set in a delay slot, or where no other way comes to
  // the code that the branch would not go to, it goes either way. Where other ways come into the compare, the way on
  // from the constant alone is decided: it goes past the compare, the branch and a slot that does nothing to where
  // the branch sends it (the copy's `return 0;` that runs into a test its other exit also comes to).
  constexpr CORE_ADDR base = 0x40001000;
  constexpr unsigned o2 = 10;
  const auto at = [](unsigned k) { return base + width * k; };
  enum class shape { plain, compare_targeted, slot_writes, set_in_slot, fall_through_unreached };
  struct row {
    int32_t set, compared;
    bool taken_when_equal;
    shape how;
    std::vector<code_place> after_slot;
    std::vector<code_place> after_set = {}; // none: on to the compare
  };
  const std::vector<row> rows = {
      {0, 0, true, shape::plain, {{at(7), false}}},  // `clr; cmp 0; be`: taken
      {1, 0, true, shape::plain, {{at(6), false}}},  // `mov 1; cmp 0; be`: on
      {1, 0, false, shape::plain, {{at(7), false}}}, // `mov 1; cmp 0; bne`: taken
      {-1, -1, false, shape::plain, {{at(6), false}}},
      {0, 0, true, shape::compare_targeted, {{at(6), false}, {at(7), false}}, {{at(7), false}}},
      {1, 0, true, shape::compare_targeted, {{at(6), false}, {at(7), false}}, {{at(6), false}}},
      {0, 0, true, shape::slot_writes, {{at(6), false}, {at(7), false}}},
      {0, 0, true, shape::set_in_slot, {{at(6), false}, {at(7), false}}},
      {0, 0, true, shape::fall_through_unreached, {{at(6), false}, {at(7), false}}},
  };
  for (const row &r : rows) {
    // 0: a branch (without a delay slot) to the code after the tested branch, or to the compare; 1: on, or a call
    // whose slot is the constant; 2: the constant; 3: the compare; 4: the branch to 7; 5: its slot; 6: on; 7, 8: the
    // return.
    std::vector<code_instruction> code(9);
    if (r.how != shape::fall_through_unreached)
      code[0] = {.flow = code_flow::branch,
                 .conditional = true,
                 .target = r.how == shape::compare_targeted || r.how == shape::slot_writes ? at(3) : at(6)};
    if (r.how == shape::set_in_slot) code[1] = {.flow = code_flow::call, .delayed = true, .target = base + 0x1000};
    code[2] = {.writes = register_set(1) << o2, .sets_constant = r.set};
    code[3] = {.reads = register_set(1) << o2, .sets_conditions = true, .compares_constant = std::pair{o2, r.compared}};
    code[4] = {.flow = code_flow::branch,
               .conditional = true,
               .delayed = true,
               .target = at(7),
               .tests_conditions = true,
               .taken_when_equal = r.taken_when_equal};
    if (r.how == shape::slot_writes) code[5] = {.writes = register_set(1) << o2};
    code[7] = {.flow = code_flow::ret, .delayed = true};
    const code_map map(base, {{base, at(9)}}, code, width, 0);
    std::vector<code_place> after = map.places_after({at(5), true});
    std::ranges::sort(after);
    EXPECT_EQ(after, r.after_slot) << r.set << " " << r.compared << " " << r.taken_when_equal << " " << int(r.how);
    const std::vector<code_place> on = {{at(3), false}};
    EXPECT_EQ(map.places_after({at(2), r.how == shape::set_in_slot}), r.after_set.empty() ? on : r.after_set)
        << r.set << " " << int(r.how);
  }
}

TEST(code_map, RangesInOrderAnswerAsAnyRanges) {
  constexpr CORE_ADDR base = 0x40001000;
  std::mt19937 random(20270103);
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    const code_map map = random_function(random, 2 + random() % 30, trial % 3 == 0);
    std::vector<code_range> ordered;
    for (CORE_ADDR a = base - 2 * width; a < base + 40 * width && ordered.size() < 6;) {
      const CORE_ADDR start = a + width * (random() % 3), end = start + width * (random() % 4);
      ordered.push_back({start, end});
      a = end;
    }
    std::vector<code_range> shuffled(ordered.rbegin(), ordered.rend());
    ASSERT_TRUE(ranges_in_order(ordered));
    for (CORE_ADDR a = base - 4 * width; a < base + 48 * width; a += width / 2)
      ASSERT_EQ(ordered_ranges_hold(ordered, a), ranges_hold(ordered, a)) << std::hex << a;
    EXPECT_EQ(map.edges_into(ordered), map.edges_into(shuffled));
    const std::vector<code_range> other{{base + width, base + 9 * width}, {base + 12 * width, base + 13 * width}};
    std::vector<code_range> from_ordered = overlap(other, ordered), from_shuffled = overlap(other, shuffled);
    std::ranges::sort(from_shuffled, {}, &code_range::start);
    EXPECT_EQ(from_ordered, from_shuffled);
  }
  EXPECT_FALSE(ranges_in_order(std::vector<code_range>{{base, base + 8}, {base + 4, base + 12}})) << "overlapping";
  EXPECT_FALSE(ranges_in_order(std::vector<code_range>{{base + 8, base + 4}, {base + 6, base + 12}})) << "backwards";
}

// A million instructions, more than any function of a program: runs of straight code each closed by a test that
// branches back to the run's start, and before the last a branch back to the function's start. Every place dominates
// those after it, and each test closes a loop inside the outer one.
TEST(code_map, AFunctionOfAMillionInstructions) {
  constexpr CORE_ADDR base = 0x40000000;
  constexpr size_t count = size_t(1) << 20, every = 4096;
  const auto at = [&](size_t k) { return base + width * CORE_ADDR(k); };
  std::vector<code_instruction> instructions(count);
  for (size_t k = every - 1; k < count; k += every)
    instructions[k] = {.flow = code_flow::branch, .conditional = true, .target = at(k + 1 - every)};
  instructions[count - 2] = {.flow = code_flow::branch, .conditional = true, .target = base};
  const code_map map(base, {{base, at(count)}}, std::move(instructions), width, 0);
  ASSERT_TRUE(map.readable());
  EXPECT_TRUE(map.dominates({at(0), false}, {at(count - 1), false}));
  EXPECT_TRUE(map.dominates({at(every), false}, {at(count - 1), false}));
  EXPECT_FALSE(map.dominates({at(count - 1), false}, {at(every), false}));
  EXPECT_FALSE(map.reached({at(5), true}));
  ASSERT_EQ(map.loops().size(), count / every + 1);
  // By head, then back edge: the first run's loop, then the outer one, which the last run's test also leads round.
  const code_loop &outer = map.loops()[1];
  EXPECT_EQ(outer.head, at(0));
  EXPECT_EQ(outer.back, at(count - 2));
  EXPECT_EQ(outer.body, (std::vector<code_range>{{at(0), at(count)}}));
  const std::vector<const code_loop *> around = map.loops_at(at(3 * every + 5));
  ASSERT_EQ(around.size(), 2u);
  EXPECT_EQ(around[0], &outer);
  EXPECT_EQ(around[1]->head, at(3 * every));
  EXPECT_EQ(around[1]->body, (std::vector<code_range>{{at(3 * every), at(4 * every)}}));
  EXPECT_EQ(map.loops_at(at(count - 1)).size(), 2u);
}

// Every test of a long chain branches back to the start: each closes a loop of all the code before it, more loop
// code than a function of a program holds, which the map does not answer for.
TEST(code_map, LoopsOfMoreCodeThanAnyProgramHas) {
  constexpr CORE_ADDR base = 0x40000000;
  constexpr size_t count = size_t(1) << 16, every = 16;
  std::vector<code_instruction> instructions(count);
  for (size_t k = every - 1; k < count; k += every)
    instructions[k] = {.flow = code_flow::branch, .conditional = true, .target = base};
  const code_map map(base, {{base, base + width * count}}, std::move(instructions), width, 0);
  EXPECT_FALSE(map.readable());
  // The same chain with only its last test branching back is one loop.
  std::vector<code_instruction> one(count);
  one[count - 1] = {.flow = code_flow::branch, .conditional = true, .target = base};
  EXPECT_TRUE(code_map(base, {{base, base + width * count}}, std::move(one), width, 0).readable());
}

} // namespace
} // namespace vesk
