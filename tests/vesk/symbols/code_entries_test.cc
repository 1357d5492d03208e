// Where control enters a stretch of a function's code, over maps built by hand: instructions as the map sees them,
// four bytes each, with delay slots after their transfers.
#include "support/scratch_directory.h"
#include "symtab_fixture.h"
#include "vesk/support/observers.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/code_entries_internal.h"
#include "vesk/symbols/line_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vesk {
namespace {

constexpr CORE_ADDR base = 0x40001000;
CORE_ADDR at(int word) { return base + 4 * CORE_ADDR(word); }

code_instruction on() { return {}; }
code_instruction branch(int to, bool conditional = false) {
  return {.flow = code_flow::branch, .conditional = conditional, .delayed = true, .target = at(to)};
}
code_instruction call() { return {.flow = code_flow::call, .delayed = true, .target = at(100)}; }
code_instruction ret() { return {.flow = code_flow::ret, .delayed = true}; }
/// A move of register `from` into register `to`.
code_instruction move(unsigned from, unsigned to) {
  return {.writes = register_set(1) << to, .reads = register_set(1) << from, .copies = from};
}
code_instruction jump() { return {.flow = code_flow::jump, .delayed = true}; }

/// The entries of a function whose map is `code`, one range from the first word, over the function body `body`.
function_entries entries_of(std::vector<code_instruction> code, const block *body = nullptr) {
  const CORE_ADDR end = at(int(code.size()));
  return function_entries(
      std::make_shared<const code_map>(at(0), std::vector<code_range>{{at(0), end}}, std::move(code), 4, 0), body);
}
code_range words(int from, int to) { return {at(from), at(to)}; }

/// A caller (words 0-3, and 17 on) that comes to an inlined search two ways, by the branch in word 1 or on from
/// word 3, into its set-up (4-6), which branches to the loop's test (9-11); the body (12-14) goes back to the exit test
/// (7-8) laid out before the loop, and the latch (15-16) after it.
std::vector<code_instruction> search_loop() {
  return {on(),
          branch(4, true),
          on(),
          on(),
          /*set-up*/ on(),
          branch(9),
          on(),
          /*exit test*/ branch(17, true),
          on(),
          /*copy: test*/ on(),
          branch(17, true),
          on(),
          /*body*/ on(),
          branch(7, true),
          on(),
          /*latch*/ branch(7),
          on(),
          /*caller*/ on(),
          ret(),
          on()};
}

/// A program space without code: the blocks are those the tests make.
class code_entries : public testing::symtab_test {
protected:
  /// Opens the block of an inlined copy of `name`, the function written at `line` (0 where that is not known).
  symbol *open_copy(std::string_view name, CORE_ADDR start, int line = 0, bool global = true) {
    symbol *copy = open_function(name, start, global);
    copy->is_inlined = true;
    copy->line = line;
    return copy;
  }
  /// Starts the unit `file` with its rows, each a line and the word where it starts.
  void start_unit(std::string_view file, const std::vector<std::pair<int, int>> &rows) {
    builder_.start_symtab(file, "/src", at(0));
    for (auto [line, word] : rows) builder_.record_line(*builder_.current_subfile(), line, at(word));
  }
  /// Closes the function opened first, and the unit, at word `end`: the function's body.
  const block *end_unit(int end) {
    const block *body = close_scope(at(end));
    builder_.end_symtab(at(end), *record_, 0);
    return body;
  }
};

TEST_F(code_entries, WhereEachShapeIsEntered) {
  const struct {
    const char *shape;
    std::vector<code_instruction> code;
    std::vector<code_range> stretch;
    std::vector<code_entry> entries;
    stretch_kind kind = stretch_kind::copy;
  } cases[] = {
      {"a loop entered by a branch to its test, its first value set in the branch's delay slot: the branch",
       {on(), call(), on(), branch(6), /*slot, the copy's*/ on(), /*latch*/ on(), /*test*/ on(), branch(12, true), on(),
        on(), branch(5), on(), call(), on(), ret(), on()},
       {words(4, 12)},
       {{at(4), at(3)}}},
      {"a copy that is all loop from its first instruction: the caller's instruction before it",
       {on(), on(), /*head*/ on(), on(), branch(2, true), on(), ret(), on()},
       {words(2, 6)},
       {{at(2), at(1)}}},
      {"a loop of the caller around the copy: its first instruction, once each time round",
       {on(), /*copy*/ on(), on(), /*caller*/ on(), branch(1, true), on(), ret(), on()},
       {words(1, 3)},
       {{at(1), at(1)}}},
      {"a row that one path of a test runs first: where the paths join",
       {on(), branch(4, true), on(), /*one path*/ on(), /*both*/ on(), ret(), on()},
       {words(3, 5)},
       {{at(4), at(4)}}},
      {"two return paths: one entry each",
       {on(), branch(6, true), on(), /*path A*/ on(), ret(), on(), /*path B*/ on(), ret(), on()},
       {words(3, 4), words(6, 7)},
       {{at(3), at(3)}, {at(6), at(6)}}},
      {"a loop's test and increment on one line: the test before the loop",
       {on(), /*test*/ on(), /*body*/ on(), on(), /*increment*/ on(), branch(2, true), on(), ret(), on()},
       {words(1, 2), words(4, 7)},
       {{at(1), at(1)}},
       stretch_kind::line},
      {"a copy that is a loop's test, laid out before the loop and after its body: a call there each turn",
       {on(), /*test*/ on(), branch(9, true), on(), /*body*/ on(), on(), /*test*/ on(), branch(4, true), on(), ret(),
        on()},
       {words(1, 3), words(6, 7)},
       {{at(1), at(1)}, {at(6), at(6)}}},
      {"a line that is a loop's test, laid out before the loop and after its body: one pass",
       {on(), /*test*/ on(), branch(9, true), on(), /*body*/ on(), on(), /*test*/ on(), branch(4, true), on(), ret(),
        on()},
       {words(1, 3), words(6, 8)},
       {{at(1), at(1)}},
       stretch_kind::line},
      {"a handler that only a computed jump reaches",
       {on(), jump(), on(), /*handler*/ on(), on(), ret(), on()},
       {words(3, 5)},
       {{at(3), at(3)}}},
      {"the function's entry", {on(), on(), ret(), on()}, {words(0, 2)}, {{at(0), at(0)}}},
      {"a second copy entered by a load hoisted out of it, then the first copy's code, then its own again: no new "
       "pass there; the first copy's other ways on into it stop before they join that path, the branch into its "
       "code there only where it is taken",
       {on(), branch(8, true), on(), /*second*/ on(), branch(14), on(), on(), on(), /*first*/ on(), branch(14, true),
        on(), on(), branch(15), on(), on(), /*second*/ on(), ret(), on()},
       {words(3, 6), words(15, 18)},
       {{at(3), at(3)}, {at(15), at(12)}, {at(15), at(9), transfer_way::taken}}},
  };
  for (const auto &c : cases) EXPECT_EQ(entries_of(c.code).entries_into(c.stretch, c.kind), c.entries) << c.shape;
}

TEST_F(code_entries, AFunctionWhoseSymbolsHaveNoRecordKeepsOneSetOfEntries) {
  static const bool attached = (_initialize_code_entries(), true);
  (void)attached;
  builder_.start_symtab("lone.c", "/src", at(0));
  builder_.record_line(*builder_.current_subfile(), 1, at(0));
  symbol *f = open_function("f", at(0));
  const block *body = end_unit(4);
  f->symtab = nullptr;
  const std::shared_ptr<const function_entries> first = function_entries::at(nullptr, at(1));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->body(), body);
  EXPECT_EQ(function_entries::at(nullptr, at(2)), first) << "asked again";
  // They go when the program's code or symbols change, as the entries kept with a record do.
  observers().executable_changed.notify();
  const std::shared_ptr<const function_entries> after = function_entries::at(nullptr, at(1));
  EXPECT_NE(after, first);
  EXPECT_EQ(after->body(), body);
  observers().executable_changed.notify();
}

TEST_F(code_entries, TheCallersCodeAmongACopysRangesIsTheCopys) {
  // The copy in words 1-2 and 5-6, whose loop goes back to its first word; the caller's code in 3-4 lies among its
  // ranges and runs only back into them, so the copy is all loop and its breakpoint goes on the word before it.
  const function_entries entries =
      entries_of({on(), on(), on(), /*caller*/ on(), on(), /*copy*/ on(), branch(1, true), on(), ret(), on()});
  const std::vector<code_range> copy = {words(1, 3), words(5, 7)};
  EXPECT_EQ(entries.entries_into(copy), (std::vector<code_entry>{{at(1), at(0)}}));
  // Here the branch back to the copy is the caller's: each pass round the caller's loop calls the copy anew.
  const function_entries looping =
      entries_of({on(), /*copy*/ on(), on(), /*caller*/ on(), branch(1, true), on(), ret(), on()});
  block b;
  b.startaddr = at(1);
  b.endaddr = at(3);
  EXPECT_TRUE(looping.enters_copy_anew(b, at(0), at(1)));
  EXPECT_TRUE(looping.enters_copy_anew(b, at(5), at(1))) << "the caller's loop calls it again";
  EXPECT_FALSE(looping.enters_copy_anew(b, at(1), at(2))) << "inside it";
  EXPECT_FALSE(looping.enters_copy_anew(b, at(0), at(3))) << "not into it";
  EXPECT_TRUE(looping.enters_copy_at(b, at(1)));
  EXPECT_FALSE(looping.enters_copy_at(b, at(2)));
  EXPECT_EQ(looping.copy_entries(b), (std::vector<code_entry>{{at(1), at(1)}}));
}

TEST_F(code_entries, ALaterPieceOfACopyGoesOnWithTheCallFromTheCallersCodeBetweenItsPieces) {
  // `q += push(q, id, (i % 5) + 1);` on line 6 with `push` inlined in two pieces, its test (words 1-3, lines 11 and
  // 12) and its store (line 13); between them the caller's code that only the test leads to, which calls a routine
  // in word 5. Where that code computes the call's own argument, calling the division helper (a routine without
  // lines, outside the function), or runs straight on (the caller's next loads, scheduled before the store), the call
  // goes on into the store; where it calls code with lines (as a drain's handler is), or decides where control goes
  // (a loop's count, whose test leads to the store only after the last turn), the copy's call is over and a call
  // begins there.
  const code_instruction helper = {.flow = code_flow::call, .delayed = true, .target = at(100)};
  const code_instruction handler = {.flow = code_flow::call, .delayed = true, .target = at(11)};
  const std::vector<code_instruction> straight = {
      on(), on(), branch(10, true), on(), on(), helper, on(), on(), on(), on(), on(), on(), ret(), on()};
  std::vector<code_instruction> called = straight;
  called[5] = handler;
  const struct {
    const char *shape;
    std::vector<code_instruction> code;
    std::vector<int> lines;
    int store;
    bool call_begins;
  } cases[] = {
      {"the call's argument", straight, {5, 11, 12, 12, 6, 6, 6, 6, 13, 13, 8, 8, 8, 8}, 8, false},
      {"code of no line", straight, {5, 11, 12, 12, 0, 0, 0, 0, 13, 13, 8, 8, 8, 8}, 8, false},
      {"the caller's next statement, straight on", straight, {5, 11, 12, 12, 7, 7, 7, 7, 13, 13, 8, 8, 8, 8}, 8, false},
      {"a call of code with lines", called, {5, 11, 12, 12, 6, 6, 6, 6, 13, 13, 8, 8, 8, 8}, 8, true},
      {"the call's argument, with a test of its own",
       {on(), on(), branch(11, true), on(), on(), branch(9, true), on(), ret(), on(), on(), on(), on(), ret(), on()},
       {5, 11, 12, 12, 6, 6, 6, 6, 6, 13, 13, 8, 8, 8},
       9,
       false},
      {"a test of the caller's that leads there on one of its ways",
       {on(), on(), branch(11, true), on(), on(), branch(9, true), on(), ret(), on(), on(), on(), on(), ret(), on()},
       {5, 11, 12, 12, 7, 7, 7, 7, 7, 13, 13, 8, 8, 8},
       9,
       true},
  };
  for (const auto &c : cases) {
    builder_.start_symtab("push.c", "/src", at(0));
    for (int word = 0; word < int(c.lines.size()); ++word)
      builder_.record_line(*builder_.current_subfile(), c.lines[size_t(word)], at(word));
    open_function("pump", at(0));
    open_copy("push", at(1), 6, false);
    block *copy = close_scope(at(c.store + 2));
    for (const code_range &r : {words(1, 4), words(c.store, c.store + 2)})
      builder_.record_block_range(copy, r.start, r.end - 1);
    const int end = int(c.code.size());
    block *body = close_scope(at(end));
    builder_.record_block_range(body, at(0), at(end) - 1);
    builder_.end_symtab(at(end), *record_, 0);
    const function_entries entries = entries_of(c.code, body);
    EXPECT_TRUE(entries.enters_copy_at(*copy, at(1))) << c.shape << ": from before the call";
    EXPECT_EQ(entries.enters_copy_at(*copy, at(c.store)), c.call_begins) << c.shape;
  }
}

TEST_F(code_entries, ACopyIsLeftForGoodOnceACallOnEachWayOut) {
  const struct {
    const char *shape;
    std::vector<code_instruction> code;
    code_range copy;
    std::vector<code_entry> exits;
    std::vector<CORE_ADDR> unplaced = {};
  } cases[] = {
      {"straight code that runs on into the caller's: its last instruction",
       {on(), /*copy*/ on(), on(), /*caller*/ on(), ret(), on()},
       words(1, 3),
       {{at(2), at(2)}}},
      {"a loop whose test leaves where its branch is not taken: the branch, only then",
       {on(), /*copy*/ on(), on(), branch(1, true), on(), /*caller*/ on(), ret(), on()},
       words(1, 5),
       {{at(4), at(3), transfer_way::not_taken}}},
      {"a test that leaves where it is taken, and code after it that runs on out: one place for each way",
       {on(), /*copy*/ on(), branch(5, true), on(), on(), /*caller*/ on(), ret(), on()},
       words(1, 5),
       {{at(3), at(2), transfer_way::taken}, {at(4), at(4)}}},
      {"a return in the copy: the return", {on(), /*copy*/ on(), ret(), on()}, words(1, 4), {{at(3), at(2)}}},
      {"a copy whose last code is a call: where the function called returns, in the caller's code only it leads to",
       {on(), /*copy*/ on(), call(), on(), /*caller*/ on(), ret(), on()},
       words(1, 4),
       {{at(3), at(4)}}},
      {"a test that leaves where it is taken, and a call last on the other way, which returns where the test's way "
       "joins it: the taken way, and the return unless control took that way",
       {on(), /*copy*/ on(), branch(6, true), on(), call(), on(), /*caller*/ on(), ret(), on()},
       words(1, 6),
       {{at(3), at(2), transfer_way::taken}, {.at = at(5), .once = at(6), .continues_from = {at(2)}}}},
      {"a `switch` whose first case leaves by a test, whose unmatched way jumps out, and whose last case calls: the "
       "return where both other ways join it counts unless control took either",
       {on(), /*copy*/ on(), branch(11, true), on(), branch(8, true), on(), branch(11), on(), on(), call(), on(),
        /*caller*/ on(), ret(), on()},
       words(1, 11),
       {{at(3), at(2), transfer_way::taken},
        {at(7), at(6)},
        {.at = at(10), .once = at(11), .continues_from = {at(2), at(6)}}}},
  };
  for (const auto &c : cases) {
    const function_entries entries = entries_of(c.code);
    block b;
    b.startaddr = c.copy.start;
    b.endaddr = c.copy.end;
    const copy_ways_out ways = entries.copy_exits(b);
    EXPECT_EQ(ways.exits, c.exits) << c.shape;
    EXPECT_EQ(ways.unplaced, c.unplaced) << c.shape;
  }
}

TEST_F(code_entries, ACopyLeftThroughTheCallersTestOfItsValueHasNoPlaceOnThatWay) {
  // `while (next(&t, &c))`: the copy's load (word 1), then the caller's test of it (2-3), which leaves for the
  // function's return (9-11) where it is taken, and else comes back into the copy's code (4-5) laid out after it,
  // which runs on into the caller's (6). The compiler merged the copy's own test with the caller's: no place of the
  // copy's runs only on the way out through it.
  start_unit("vowel.c", {{16, 0}, {6, 1}, {16, 2}, {6, 4}, {19, 6}, {19, 9}});
  open_function("count", at(0));
  open_copy("next", at(1), 4, false);
  block *copy = close_scope(at(6));
  for (const code_range &r : {words(1, 2), words(4, 6)}) builder_.record_block_range(copy, r.start, r.end - 1);
  const block *body = end_unit(12);
  const function_entries entries = entries_of({on(), /*copy*/ on(), /*caller*/ branch(9, true), on(), /*copy*/ on(),
                                               on(), /*caller*/ on(), ret(), on(), /*return*/ on(), ret(), on()},
                                              body);
  const copy_ways_out ways = entries.copy_exits(*copy);
  EXPECT_EQ(ways.exits, (std::vector<code_entry>{{at(5), at(5)}}));
  EXPECT_EQ(ways.unplaced, (std::vector<CORE_ADDR>{at(1)}));
}

TEST_F(code_entries, ACopyWhoseCodeHoldsTheExitOfOtherCopiesIsLeftBeforeTheirWaysJoinIt) {
  // `read_num` inlined for two cases: the first copy's test (words 2-4) goes on into its loop (7-9) or, not taken,
  // to the exit that the compiler gave both copies (5-6), laid out in this copy's code, which jumps to the cases'
  // tail (11). The second copy's test is the caller's branch (15), whose other way goes on into that copy's loop (17).
  start_unit("lex.c", {{20, 0}, {11, 2}, {12, 7}, {11, 8}, {37, 11}, {11, 14}, {22, 15}, {12, 17}});
  open_function("compile", at(0));
  open_copy("read_num", at(2), 7, false);
  block *first = close_scope(at(11));
  open_copy("read_num", at(14), 7, false);
  block *second = close_scope(at(20));
  for (const code_range &r : {words(14, 15), words(17, 20)}) builder_.record_block_range(second, r.start, r.end - 1);
  const block *body = end_unit(21);
  const std::vector<code_instruction> code = {/*caller*/ branch(14, true),
                                              on(),
                                              /*first*/ on(),
                                              branch(7, true),
                                              on(),
                                              /*exit*/ branch(11),
                                              on(),
                                              /*loop*/ on(),
                                              branch(7, true),
                                              on(),
                                              on(),
                                              /*tail*/ on(),
                                              ret(),
                                              on(),
                                              /*second*/ on(),
                                              /*caller*/ branch(5, true),
                                              on(),
                                              /*second's loop*/ on(),
                                              branch(11),
                                              on(),
                                              /*caller*/ on()};
  const function_entries entries = entries_of(code, body);
  // No call of the first copy begins at the exit: the second's way out comes there.
  EXPECT_EQ(entries.copy_entries(*first), (std::vector<code_entry>{{at(2), at(2)}}));
  // The first copy is left at its test, on the way not taken, before the second's way joins it, and where its loop
  // runs on out.
  const copy_ways_out ways = entries.copy_exits(*first);
  EXPECT_EQ(ways.exits, (std::vector<code_entry>{{at(4), at(3), transfer_way::not_taken}, {at(10), at(10)}}));
  EXPECT_EQ(ways.unplaced, std::vector<CORE_ADDR>{});
}

TEST_F(code_entries, ACopyWhoseCaseReturnAnotherCopyRunsOnIntoIsLeftPastThatReturn) {
  // `decode` inlined on the two ways of an `if`: each copy's test (words 2-6, 7-11) branches to its case's return.
  // The first copy's return jumps (12) to the code that the compiler gave both copies' returns (15-16), laid out in
  // its own code, whose delay slot finishes the case's value; the second's (14) runs on into it. Both leave to the
  // caller's code (17) where a default case jumps too.
  start_unit("ops.c", {{52, 0}, {29, 2}, {29, 7}, {34, 12}, {56, 17}});
  open_function("xfer", at(0));
  open_copy("decode", at(2), 27, false);
  block *first = close_scope(at(17));
  for (const code_range &r : {words(2, 7), words(12, 14), words(15, 17)})
    builder_.record_block_range(first, r.start, r.end - 1);
  open_copy("decode", at(7), 27, false);
  block *second = close_scope(at(15));
  for (const code_range &r : {words(7, 12), words(14, 15)}) builder_.record_block_range(second, r.start, r.end - 1);
  const block *body = end_unit(20);
  const std::vector<code_instruction> code = {/*caller*/ branch(7, true),
                                              on(),
                                              /*first*/ on(),
                                              branch(12, true),
                                              on(),
                                              branch(17),
                                              on(),
                                              /*second*/ on(),
                                              branch(14, true),
                                              on(),
                                              branch(17),
                                              on(),
                                              /*first's return*/ branch(15),
                                              on(),
                                              /*second's return*/ on(),
                                              /*shared*/ branch(17),
                                              on(),
                                              /*caller*/ on(),
                                              ret(),
                                              on()};
  const function_entries entries = entries_of(code, body);
  // No call of the first copy begins where the second's return runs on into the shared code.
  EXPECT_EQ(entries.copy_entries(*first), (std::vector<code_entry>{{at(2), at(2)}}));
  // The first copy is left past the shared code, once its delay slot has given the case's value, as the second is.
  const copy_ways_out ways = entries.copy_exits(*first);
  EXPECT_EQ(ways.exits, (std::vector<code_entry>{{at(6), at(5)}, {at(16), at(15)}}));
  EXPECT_EQ(ways.unplaced, std::vector<CORE_ADDR>{});
  // So is the second, whose return runs on into that shared code: there, and not also at its own return, which would
  // count the pass twice.
  const copy_ways_out second_ways = entries.copy_exits(*second);
  EXPECT_EQ(second_ways.exits, (std::vector<code_entry>{{at(11), at(10)}, {at(16), at(15)}}));
  EXPECT_EQ(second_ways.unplaced, std::vector<CORE_ADDR>{});
}

TEST_F(code_entries, ACopyLeftThroughTheCallersTestOfItsValueIsLeftAtThatTestWhereTheCallGoesOnPastIt) {
  // `while (pop(&q, &m))`: the copy's test (word 1, line 30), the caller's code (2), then its branch of the same
  // test (3-4), which leaves for the caller's return (10-12) where it is taken, and else goes on with the copy's later
  // line (5-6, line 32), which runs on into the caller (7). The call is left where the branch is taken, and where it
  // runs on out of line 32.
  start_unit("msgq.c", {{66, 0}, {30, 1}, {66, 2}, {32, 5}, {68, 7}, {70, 10}});
  open_function("main", at(0));
  open_copy("pop", at(1), 67, false);
  block *copy = close_scope(at(7));
  for (const code_range &r : {words(1, 2), words(5, 7)}) builder_.record_block_range(copy, r.start, r.end - 1);
  const block *body = end_unit(13);
  const function_entries entries =
      entries_of({on(), /*copy*/ on(), /*caller*/ on(), branch(10, true), on(), /*copy*/ on(), on(), /*caller*/ on(),
                  ret(), on(), /*return*/ on(), ret(), on()},
                 body);
  const copy_ways_out ways = entries.copy_exits(*copy);
  EXPECT_EQ(ways.exits, (std::vector<code_entry>{{at(1), at(3), transfer_way::taken}, {at(6), at(6)}}));
  EXPECT_EQ(ways.unplaced, (std::vector<CORE_ADDR>{}));
}

TEST_F(code_entries, AnotherCopysFirstCodeInsideACallRunsOnWithItsRestWhereALaterLineOfItFollows) {
  // `while (pop(&q, &m)) dispatch(&m);`: the pop's line 32 (words 1-2), dispatch's first instruction scheduled inside
  // the call (3-4), then the pop's line 33 (5-6): the rest of the same call. From line 33 into dispatch's code before
  // the pop's line 32 again (a later call's), it is not.
  start_unit("msgq.c", {{32, 1}, {47, 3}, {33, 5}, {32, 7}, {49, 8}});
  open_function("main", at(0));
  open_copy("pop", at(1), 67, false);
  block *pop = close_scope(at(8));
  for (const code_range &r : {words(1, 3), words(5, 8)}) builder_.record_block_range(pop, r.start, r.end - 1);
  open_copy("dispatch", at(3), 68, false);
  block *dispatch = close_scope(at(10));
  for (const code_range &r : {words(3, 5), words(8, 10)}) builder_.record_block_range(dispatch, r.start, r.end - 1);
  const block *body = end_unit(12);
  const function_entries entries = entries_of({on(), /*pop 32*/ on(), on(), /*dispatch*/ on(), on(), /*pop 33*/ on(),
                                               on(), /*pop 32*/ on(), /*dispatch*/ on(), on(), ret(), on()},
                                              body);
  EXPECT_TRUE(entries.runs_on_with_rest_of_call(*pop, words(2, 3), at(3)));
  EXPECT_FALSE(entries.runs_on_with_rest_of_call(*pop, words(6, 7), at(3)));
  // Nor from code outside the copy.
  EXPECT_FALSE(entries.runs_on_with_rest_of_call(*pop, words(0, 1), at(3)));
}

TEST_F(code_entries, ALineRunsInEachTurnOfALoopThatItsCodeNeverLeaves) {
  // `for (;;) continue;`: the loop's branch back is all the second line's code, and never left.
  const function_entries endless = entries_of({on(), /*line 4*/ branch(3), on(), /*line 5*/ branch(3), on()});
  const std::vector<code_range> line = {words(3, 5)};
  EXPECT_EQ(endless.entries_into(line, stretch_kind::line), (std::vector<code_entry>{{at(3), at(3)}}));
  EXPECT_EQ(endless.entries_into(line, stretch_kind::copy), (std::vector<code_entry>{{at(3), at(1)}}));
  // A loop that the line's own test leaves is one pass of the line.
  const function_entries search =
      entries_of({on(), branch(3), on(), /*head*/ on(), branch(7, true), on(), branch(3), on(), ret(), on()});
  EXPECT_EQ(search.entries_into(std::vector<code_range>{words(3, 7)}, stretch_kind::line),
            (std::vector<code_entry>{{at(3), at(1)}}));
}

TEST_F(code_entries, ALineWhoseCodeIsEveryWayBackIntoItsLoopIsOnePass) {
  // `for` whose code is only the increment and test after the body (words 2-3): the body comes back into it on every
  // turn, and only its test leaves the loop. Its pass begins where the code before comes into the loop.
  const function_entries rotated =
      entries_of({on(), on(), /*body*/ on(), on(), /*line*/ on(), branch(2, true), on(), ret(), on()});
  EXPECT_EQ(rotated.entries_into(std::vector<code_range>{words(4, 7)}, stretch_kind::line),
            (std::vector<code_entry>{{at(2), at(1)}}));
  // A copy is entered where control comes into its own code, whatever loop of the caller's is around it.
  EXPECT_EQ(rotated.entries_into(std::vector<code_range>{words(4, 7)}, stretch_kind::copy),
            (std::vector<code_entry>{{at(4), at(4)}}));
  // Where the body leaves the loop too (a `break` or `return`), the line is still one pass of the loop.
  const function_entries broken =
      entries_of({on(), on(), /*body*/ on(), branch(8, true), on(), /*line*/ on(), branch(2, true), on(), ret(), on()});
  EXPECT_EQ(broken.entries_into(std::vector<code_range>{words(5, 8)}, stretch_kind::line),
            (std::vector<code_entry>{{at(2), at(1)}}));
  // Where the way back to the loop's head is another line's (a `while` tested at the top, its body's last line
  // branching back), the line runs anew on each turn.
  const function_entries top =
      entries_of({on(), /*line*/ on(), branch(7, true), on(), /*body*/ on(), branch(1), on(), ret(), on()});
  EXPECT_EQ(top.entries_into(std::vector<code_range>{words(1, 4)}, stretch_kind::line),
            (std::vector<code_entry>{{at(1), at(1)}}));
}

TEST_F(code_entries, AnEntryThatAPassBegunBeforeALoopRunsOnToStopsOnlyForItsOtherWaysIn) {
  // A line whose code is a copy's loop (words 4-9) and the store after it (12), `sink = count_if(...)`: a pass begins
  // at the other line's instruction that runs only into the loop (3) and runs on to the store; an empty ring comes
  // to the store from the other line's code (10-11) without the loop.
  const function_entries ring = entries_of({on(), branch(10, true), on(), on(), /*loop*/ on(), on(), branch(4, true),
                                            on(), branch(12), on(), /*empty*/ on(), on(), /*store*/ on(), ret(), on()});
  const std::vector<code_range> line = {words(4, 10), words(12, 13)};
  EXPECT_EQ(ring.entries_into(line, stretch_kind::line),
            (std::vector<code_entry>{{at(4), at(3)}, {.at = at(12), .once = at(12), .continues_from = {at(3)}}}));
  // Where the loop's way out leaves the line's code, no pass runs on to the store: both stop for their own passes.
  const function_entries apart =
      entries_of({on(), branch(10, true), on(), on(), /*loop*/ on(), on(), branch(4, true), on(), branch(15), on(),
                  /*empty*/ on(), on(), /*store*/ on(), ret(), on(), ret(), on()});
  EXPECT_EQ(apart.entries_into(line, stretch_kind::line), (std::vector<code_entry>{{at(4), at(3)}, {at(12), at(12)}}));
}

TEST_F(code_entries, ALineEnteredAtItsFirstInstructionAndAtAJoinStopsOnceOnEachWay) {
  // The test before (1) passes the line's first instruction (3) over into its second (4), where the way through the
  // first joins: the line stops at its first instruction, and at the join only for the branch's way.
  const function_entries joined = entries_of({on(), branch(4, true), on(), /*line*/ on(), on(), ret(), on()});
  EXPECT_EQ(joined.entries_into(std::vector<code_range>{words(3, 5)}, stretch_kind::line),
            (std::vector<code_entry>{{at(3), at(3)}, {.at = at(4), .once = at(4), .continues_from = {at(3)}}}));
  // A copy is still entered once a call where the ways join.
  EXPECT_EQ(joined.entries_into(std::vector<code_range>{words(3, 5)}, stretch_kind::copy),
            (std::vector<code_entry>{{at(4), at(4)}}));
  // Where the first way begins with a jump, the stop at the join is in time: one entry.
  const function_entries jumped =
      entries_of({on(), branch(4, true), on(), /*line*/ branch(4), on(), on(), ret(), on()});
  EXPECT_EQ(jumped.entries_into(std::vector<code_range>{words(3, 6)}, stretch_kind::line),
            (std::vector<code_entry>{{at(4), at(4)}}));
}

TEST_F(code_entries, ALoopThatABranchEntersWhereItGoesOnIsEnteredThereOnlyThen) {
  // A loop of other lines (1-3) whose test goes on, where it fails, past its delay slot into the head (4) of a loop
  // whose latch and test are the line's (5-7): no instruction runs only on that way, and the line stops at the
  // branch only where it is not taken. A loop entered where its branch is taken stops only then.
  const function_entries passed = entries_of({on(), /*other loop*/ on(), branch(1, true), on(), /*head*/ on(),
                                              /*line*/ on(), branch(4, true), on(), ret(), on()});
  EXPECT_EQ(passed.entries_into(std::vector<code_range>{words(5, 8)}, stretch_kind::line),
            (std::vector<code_entry>{{.at = at(4), .once = at(2), .counts_when = transfer_way::not_taken}}));
  // So is a copy that is all loop (4-7), laid out right after the caller's latch, which goes on into it.
  EXPECT_EQ(passed.entries_into(std::vector<code_range>{words(4, 8)}, stretch_kind::copy),
            (std::vector<code_entry>{{.at = at(4), .once = at(2), .counts_when = transfer_way::not_taken}}));
  const function_entries taken = entries_of({on(), /*other loop*/ on(), branch(6, true), on(), branch(1), on(),
                                             /*head*/ on(), /*line*/ on(), branch(6, true), on(), ret(), on()});
  EXPECT_EQ(taken.entries_into(std::vector<code_range>{words(7, 10)}, stretch_kind::line),
            (std::vector<code_entry>{{.at = at(6), .once = at(2), .counts_when = transfer_way::taken}}));
}

TEST_F(code_entries, ACopyThatIsAllLoopIsEnteredAtEachTransferIntoIt) {
  // The caller's loop (words 2-6) whose test, on every turn, branches into the copy (words 9-12) where it is taken;
  // the caller's other path (7-8) branches there always. Each transfer is an entry, the test only where it is taken.
  const function_entries entries =
      entries_of({branch(7, true), on(), /*caller's loop*/ on(), branch(9, true), on(), branch(2), on(),
                  /*other path*/ branch(9), on(), /*copy*/ on(), on(), branch(9, true), on(), ret(), on()});
  for (const stretch_kind kind : {stretch_kind::copy, stretch_kind::line}) {
    std::vector<code_entry> found = entries.entries_into(std::vector<code_range>{words(9, 13)}, kind);
    std::ranges::sort(found, {}, &code_entry::once);
    EXPECT_EQ(found, (std::vector<code_entry>{{at(9), at(3), transfer_way::taken}, {at(9), at(7)}}));
  }
}

TEST_F(code_entries, AStepThroughACopysHoistedSetUpEntersItWhereItGoesOnIntoTheCopy) {
  // The caller's line in words 0-2 calls out; the copy's set-up, of no line, in 3-5 leads only into the copy, whose
  // loop (words 6-9) is entered by the branch in word 4 to its test. The set-up counts as the copy's for its
  // breakpoint, but a step that comes through it from the caller's line enters the copy at the branch's target.
  std::vector<code_instruction> code = {on(),
                                        call(),
                                        on(),
                                        /*set-up*/ on(),
                                        branch(7),
                                        on(),
                                        /*latch*/ on(),
                                        /*test*/ on(),
                                        branch(6, true),
                                        on(),
                                        ret(),
                                        on()};
  start_unit("step.c", {{1, 0}, {0, 3}, {5, 6}, {2, 10}});
  open_function("f", at(0));
  const block *body = end_unit(12);
  const function_entries entries = entries_of(std::move(code), body);
  block b;
  b.startaddr = at(6);
  b.endaddr = at(10);
  EXPECT_EQ(entries.copy_entries(b), (std::vector<code_entry>{{at(5), at(4)}})) << "its breakpoint: before the set-up";
  const struct {
    const char *step;
    code_range from;
    bool anew;
  } cases[] = {
      {"from the set-up's last instruction, the branch's slot", {at(5), at(5) + 1}, true},
      {"across the set-up, stepped as one range", {at(3), at(6)}, true},
      {"from the copy's own test back to its latch", {at(9), at(9) + 1}, false},
  };
  for (const auto &c : cases) EXPECT_EQ(entries.enters_copy_anew(b, c.from, c.anew ? at(7) : at(6)), c.anew) << c.step;
}

TEST_F(code_entries, ACopysLoopWhoseExitTestAndLatchLieOutsideItsRangeIsEnteredOnceACall) {
  // An inlined search whose range (words 9-14) is only its loop's test and body: the test that returns from inside
  // the loop (7-8) and the latch (15-16) are code of no line laid out before and after it, and so is the set-up
  // (4-6), which branches to the loop's test. The caller comes to the set-up two ways: falling through word 3, of no
  // line, or by the branch in word 1, taken. The copy's pass is all its loop turns; one stop a call, at the set-up's
  // branch, which both ways run.
  std::vector<code_instruction> code = search_loop();
  start_unit("search.c", {{1, 0}, {0, 3}, {5, 9}, {0, 15}, {2, 17}});
  open_function("main", at(0));
  const block *body = end_unit(20);
  const function_entries entries = entries_of(std::move(code), body);
  block b;
  b.startaddr = at(9);
  b.endaddr = at(15);
  EXPECT_EQ(entries.copy_entries(b), (std::vector<code_entry>{{at(6), at(5)}}));
  EXPECT_FALSE(entries.enters_copy_at(b, at(9))) << "the test is entered from the copy's own code on each turn";
}

TEST_F(code_entries, ACopysExitTestUnderTheRowOfTheCallersOpeningLineIsTheCopys) {
  // The same search where the caller's opening line (words 0-8) holds the set-up and, after its branch to the loop's
  // test, the exit test that the turns go back to, which the line table gives no row of its own: control comes to it
  // only from the copy, so it is no code of that line. The copy is all loop; one stop a call, at the set-up's branch.
  std::vector<code_instruction> code = search_loop();
  start_unit("search.c", {{1, 0}, {5, 9}, {0, 15}, {2, 17}});
  open_function("main", at(0));
  const block *body = end_unit(20);
  const function_entries entries = entries_of(std::move(code), body);
  block b;
  b.startaddr = at(9);
  b.endaddr = at(15);
  EXPECT_EQ(entries.copy_entries(b), (std::vector<code_entry>{{at(9), at(5)}}));
  EXPECT_EQ(entries.stray_at(at(8)), words(7, 9));
  EXPECT_FALSE(entries.stray_at(at(3))) << "the other way through the line's own code";
  EXPECT_FALSE(entries.stray_at(at(10))) << "the copy's own rows";
}

TEST_F(code_entries, AWhileTestAtTheTopWhoseWayBackIsCodeOfNoLineIsOnePass) {
  // Line 1 (words 0-2) branches to the `while` test, line 2 (6-8) at the loop's head, which leaves the loop; the body,
  // line 3 (9-11), goes back through code of no line where the body's paths join (3-5), which tests again and leaves
  // too. The test is one pass a loop, from line 1's branch; the body's line runs on each turn.
  std::vector<code_instruction> code = {on(),
                                        branch(6),
                                        on(),
                                        /*no line*/ on(),
                                        branch(12, true),
                                        on(),
                                        /*test*/ on(),
                                        branch(12, true),
                                        on(),
                                        /*body*/ on(),
                                        branch(3),
                                        on(),
                                        /*after*/ on(),
                                        ret(),
                                        on()};
  start_unit("find.c", {{1, 0}, {0, 3}, {2, 6}, {3, 9}, {4, 12}});
  open_function("find", at(0));
  const block *body = end_unit(15);
  const function_entries entries = entries_of(std::move(code), body);
  EXPECT_EQ(entries.entries_into(std::vector<code_range>{words(6, 9)}, stretch_kind::line),
            (std::vector<code_entry>{{at(6), at(1)}}));
  EXPECT_EQ(entries.entries_into(std::vector<code_range>{words(9, 12)}, stretch_kind::line),
            (std::vector<code_entry>{{at(9), at(9)}}))
      << "the body";
}

TEST_F(code_entries, AForWithoutATestWhoseIncrementEndsInCodeOfNoLineIsOnePass) {
  // `for (acc = 0;; c = *s++)`: line 2's set-up (word 1) jumps to the body's head (7, line 3), whose way back is the
  // increment, line 2's (4-5), and an instruction of no line (6) that it runs straight into. The `for` line runs once
  // a loop, from its set-up, though the body comes back into its increment on each turn.
  std::vector<code_instruction> code = {on(),
                                        /*set-up*/ on(),
                                        branch(7),
                                        on(),
                                        /*increment*/ on(),
                                        on(),
                                        /*no line*/ on(),
                                        /*body*/ on(),
                                        branch(12, true),
                                        on(),
                                        branch(4),
                                        on(),
                                        /*after*/ ret(),
                                        on()};
  start_unit("conv.c", {{1, 0}, {2, 1}, {0, 2}, {2, 4}, {0, 6}, {3, 7}, {4, 12}});
  open_function("conv", at(0));
  const block *body = end_unit(14);
  const function_entries entries = entries_of(std::move(code), body);
  const symtab *file = find_pc_line(at(1), false).symtab;
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(entries.line_entries(*file, 2, *body), (std::vector<code_entry>{{at(1), at(1)}}));
}

TEST_F(code_entries, ABodyLineAtTheHeadOfALoopThatItsCodeNeverLeavesRunsEachTurn) {
  // A loop whose head is its body's first line (word 1), the next line (word 2) after it, and whose way back is code
  // of no line (3-5) that tests and leaves: the first line, which never leaves the loop, runs anew on each turn.
  std::vector<code_instruction> code = {on(), /*body*/ on(), on(), /*no line*/ on(), branch(1, true),
                                        on(), ret(),         on()};
  start_unit("rot.c", {{1, 0}, {2, 1}, {3, 2}, {0, 3}, {4, 6}});
  open_function("rot", at(0));
  const block *body = end_unit(8);
  const function_entries entries = entries_of(std::move(code), body);
  EXPECT_EQ(entries.entries_into(std::vector<code_range>{words(1, 2)}, stretch_kind::line),
            (std::vector<code_entry>{{at(1), at(1)}}));
}

TEST_F(code_entries, ABodyLineThatTheLatchOfNoLineLeadsBackToRunsEachTurnAfterIt) {
  // `for (...;; c = *s++)` whose increment and load (words 3-4, the loop's head at 4) have no line: line 1 branches
  // into the loop past the increment, the body's first line (2, words 5-6) never leaves the loop, and line 3 (7-9)
  // goes back round through the increment or on into a second layout of the same loop (10-17), whose latch and head
  // are of no line too. Line 2 runs at each turn of both, after the code of no line that loads what it tests.
  std::vector<code_instruction> code = {on(),
                                        /*no line*/ branch(4),
                                        on(),
                                        /*latch*/ on(),
                                        /*head*/ on(),
                                        /*line 2*/ on(),
                                        on(),
                                        /*line 3*/ on(),
                                        branch(3, true),
                                        on(),
                                        /*no line*/ branch(13),
                                        on(),
                                        /*latch*/ on(),
                                        /*head*/ on(),
                                        /*line 2*/ on(),
                                        on(),
                                        /*line 3*/ branch(12, true),
                                        on(),
                                        /*line 4*/ ret(),
                                        on()};
  builder_.start_symtab("tolong.c", "/src", at(0));
  for (auto [line, word] :
       std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {2, 5}, {3, 7}, {0, 10}, {2, 14}, {3, 16}, {4, 18}})
    builder_.record_line(*builder_.current_subfile(), line, at(word));
  open_function("to_long", at(0));
  const block *body = end_unit(20);
  const function_entries entries = entries_of(std::move(code), body);
  const symtab *file = find_pc_line(at(5), false).symtab;
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(entries.line_entries(*file, 2, *body), (std::vector<code_entry>{{at(5), at(5)}, {at(14), at(14)}}));
}

TEST_F(code_entries, ALineWithoutCodeBeforeALoopRunsWhereControlComesIntoIt) {
  // Line 2, `for (acc = 0;; c = *s++)` without a row: code of no line branches into the loop (words 1-2) past its
  // latch and head (3-4, no line too); the body is lines 3 and 4, and 5 follows. Line 2 runs once each time control
  // comes into the loop, at the branch; line 1, before it, runs no line of the loop, and is not before it.
  std::vector<code_instruction> code = {on(),
                                        /*no line*/ branch(4),
                                        on(),
                                        /*latch*/ on(),
                                        /*head*/ on(),
                                        /*line 3*/ on(),
                                        on(),
                                        /*line 4*/ branch(3, true),
                                        on(),
                                        /*line 5*/ ret(),
                                        on()};
  start_unit("tolong.c", {{1, 0}, {0, 1}, {3, 5}, {4, 7}, {5, 9}});
  open_function("to_long", at(0));
  const block *body = end_unit(11);
  const function_entries entries = entries_of(std::move(code), body);
  symtab *file = find_pc_line(at(5), false).symtab;
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(entries.entries_before_loop(*file, 2, 3, at(5), *body), (std::vector<code_entry>{{at(4), at(1)}}));
  EXPECT_FALSE(entries.entries_before_loop(*file, 4, 5, at(9), *body)) << "after the loop";
  EXPECT_FALSE(entries.entries_before_loop(*file, 3, 4, at(7), *body)) << "inside it, after its line 3";
  const std::optional<symtab_and_line> begun = entries.line_begun_at(at(1), *body);
  ASSERT_TRUE(begun.has_value());
  EXPECT_EQ(begun->line, 2) << "a stop at the branch";
}

/// `for (;;) { while (pb <= pc && ...) ...; ... }` where the `for` has no code: line 2, the `while`, tests first
/// (words 1-2) and leads into its loop (head 12, way back 20) or on to code of no line (3) and line 5, the rest of the
/// loop around; the compiler laid the `while` test out again (8-11) as that loop's latch. The loop around goes back to
/// the code of no line, and the `while` loop leaves it for word `leave`: there (a loop the map finds from its way
/// back) or past it, to line 5 (a cycle with two ways in, which it finds no loop for).
class code_entries_of_a_scan : public code_entries {
protected:
  std::vector<code_entry> scan_entries(int leave) {
    std::vector<code_instruction> code = {on(),
                                          branch(12, true),
                                          on(),
                                          /*no line*/ on(),
                                          /*line 5*/ on(),
                                          branch(21, true),
                                          on(),
                                          /*line 6*/ on(),
                                          /*line 2 again*/ branch(12, true),
                                          on(),
                                          branch(3),
                                          on(),
                                          /*head*/ on(),
                                          branch(leave, true),
                                          on(),
                                          /*line 4*/ on(),
                                          /*line 3*/ on(),
                                          /*line 2*/ branch(leave, true),
                                          on(),
                                          branch(12),
                                          on(),
                                          /*line 7*/ ret(),
                                          on()};
    builder_.start_symtab("sort.c", "/src", at(0));
    for (auto [line, word] : std::vector<std::pair<int, int>>{
             {1, 0}, {2, 1}, {0, 3}, {5, 4}, {6, 7}, {2, 8}, {2, 12}, {4, 15}, {3, 16}, {2, 17}, {7, 21}})
      builder_.record_line(*builder_.current_subfile(), line, at(word));
    open_function("sort", at(0));
    const block *body = end_unit(23);
    const function_entries entries = entries_of(std::move(code), body);
    const symtab *file = find_pc_line(at(1), false).symtab;
    return file != nullptr ? entries.line_entries(*file, 2, *body) : std::vector<code_entry>{};
  }
};

// Line 2 runs once each time control comes into its loop: at the first test, and at the test laid out again, at
// each turn of the loop around.
TEST_F(code_entries_of_a_scan, AWhileTestLaidOutAgainAsTheLatchOfTheLoopAroundEntersItsLoopAtEachTurn) {
  EXPECT_EQ(scan_entries(3), (std::vector<code_entry>{{at(1), at(1)}, {at(8), at(8)}}));
}
TEST_F(code_entries_of_a_scan, SoItDoesWhereTheLoopAroundHasTwoWaysIn) {
  EXPECT_EQ(scan_entries(4), (std::vector<code_entry>{{at(1), at(1)}, {at(8), at(8)}}));
}

TEST_F(code_entries, AStepThroughAThunksOwnCodeComesIntoItsCopyWhereTheBranchGoes) {
  // A thunk (words 0-2) branches past its copy's first range, the loop's body (3-5), to the loop's test (6-8).
  std::vector<code_instruction> code = {on(),          branch(6),       on(), /*body*/ on(), branch(9), on(),
                                        /*test*/ on(), branch(3, true), on(), ret(),         on()};
  builder_.start_symtab("thunk.cc", "/src", at(0));
  builder_.record_line(*builder_.current_subfile(), 7, at(3));
  open_function("thunk", at(0));
  open_copy("fb", at(3));
  const block *copy = close_scope(at(9));
  const block *body = end_unit(11);
  const function_entries entries = entries_of(std::move(code), body);
  const std::optional<copy_reached> reached = entries.copy_reached_from(at(0));
  ASSERT_TRUE(reached.has_value());
  EXPECT_EQ(reached->copy, copy);
  EXPECT_EQ(reached->at, at(6)) << "the test, where the branch goes, not the copy's lowest address";
  EXPECT_FALSE(entries.copy_reached_from(at(9)).has_value()) << "the return leads into no copy";
  const std::optional<copy_reached> by_bounds = function_entries(nullptr, body).copy_reached_from(at(0));
  ASSERT_TRUE(by_bounds.has_value());
  EXPECT_EQ(by_bounds->at, at(3)) << "without a map, the copy's start";
}

TEST_F(code_entries, AStepStaysInACopyThatRunsOnIntoCodeMergedFromCopiesOfItsFunction) {
  // A copy of `sel` (words 2-4) branches into code merged from copies of `sel` (6-8), which the caller's word 5 also
  // runs into.
  std::vector<code_instruction> code = {on(),
                                        on(),
                                        /*copy*/ on(),
                                        branch(6, true),
                                        on(),
                                        /*caller*/ on(),
                                        /*merged*/ on(),
                                        call(),
                                        on(),
                                        /*caller*/ ret(),
                                        on()};
  builder_.start_symtab("merged.c", "/src", at(0));
  builder_.record_line(*builder_.current_subfile(), 4, at(2));
  open_function("f", at(0));
  open_copy("sel", at(2), 11);
  const block *copy = close_scope(at(5));
  open_copy("sel", at(6));
  const block *merged = close_scope(at(9));
  const block *body = end_unit(11);
  ASSERT_TRUE(block_merged_copy(merged));
  const function_entries entries = entries_of(std::move(code), body);
  const struct {
    const char *step;
    int from, to;
    bool stays;
  } cases[] = {
      {"inside the copy", 2, 3, true},
      {"from the copy's branch into the merged code", 4, 6, true},
      {"on in the merged code", 6, 7, true},
      {"from the caller's code into the merged code: a call of its own", 5, 6, false},
      {"out to the caller", 8, 9, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(entries.stays_in_copy(*copy, code_range{at(c.from), at(c.from) + 1}, at(c.to)), c.stays) << c.step;
  EXPECT_FALSE(entries.enters_copy_anew(*merged, at(4), at(6))) << "the copy's continuation";
  EXPECT_TRUE(entries.enters_copy_anew(*merged, at(5), at(6)));
}

TEST_F(code_entries, CodeMergedFromCopiesStopsOnlyOnTheWaysInThatBeginACall) {
  // A copy of `sel` (words 3-4) branches into code merged from copies of `sel` (7-8), after its own entry stopped;
  // the caller's other path (5-6) branches there too, and begins a call there.
  std::vector<code_instruction> code = {on(),
                                        branch(5, true),
                                        on(),
                                        /*copy*/ branch(7),
                                        on(),
                                        /*caller*/ branch(7),
                                        on(),
                                        /*merged*/ on(),
                                        ret(),
                                        on()};
  builder_.start_symtab("merged.c", "/src", at(0));
  builder_.record_line(*builder_.current_subfile(), 4, at(3));
  open_function("f", at(0));
  open_copy("sel", at(3), 11);
  const block *copy = close_scope(at(5));
  open_copy("sel", at(7));
  const block *merged = close_scope(at(9));
  const block *body = end_unit(10);
  ASSERT_TRUE(block_merged_copy(merged));
  const function_entries entries = entries_of(std::move(code), body);
  EXPECT_EQ(entries.copy_entries(*copy), (std::vector<code_entry>{{at(3), at(3)}}));
  EXPECT_EQ(entries.copy_entries(*merged), (std::vector<code_entry>{{at(7), at(5)}}))
      << "at the caller's branch, not where the copy's call goes on";
}

TEST_F(code_entries, CodeMergedFromCopiesIsTheNextCallAfterACopyThatRanItsCodeAlready) {
  // The same, but the copy's own code holds the instruction that the merged code begins with (word 4 as word 7): the
  // copy has done that work, so the merged code it goes to is the next call, and stops whichever way control comes.
  code_instruction same = on();
  same.word = 0x86006001;
  std::vector<code_instruction> code = {on(), branch(5, true), on(), branch(7), same, branch(7), on(),
                                        same, ret(),           on()};
  builder_.start_symtab("merged.c", "/src", at(0));
  builder_.record_line(*builder_.current_subfile(), 4, at(3));
  open_function("f", at(0));
  open_copy("sel", at(3), 11);
  close_scope(at(5));
  open_copy("sel", at(7));
  const block *merged = close_scope(at(9));
  const block *body = end_unit(10);
  const function_entries entries = entries_of(std::move(code), body);
  EXPECT_EQ(entries.copy_entries(*merged), (std::vector<code_entry>{{at(7), at(7)}}));
}

TEST_F(code_entries, EachTurnOfALoopUnrolledIntoOneCopyIsACallOfIt) {
  // `for (i = 0; i < 3; i++) set(t, keys[i], i);` unrolled: one copy of three ranges (words 1-2, 4-5, 7-8), each
  // coming back to the copy's first line (11), with the caller's load of the next argument (line 20) between.
  // Where the later ranges go on with another line, the ranges are one call, split around the caller's code.
  const struct {
    const char *shape;
    int later_line;
    std::vector<code_entry> entries;
  } cases[] = {
      {"each turn a call", 11, {{at(1), at(1)}, {at(4), at(4)}, {at(7), at(7)}}},
      {"one call split around the caller's code", 12, {{at(1), at(1)}}},
  };
  for (const auto &c : cases) {
    builder_.start_symtab("unroll.c", "/src", at(0));
    // Lines of each word, from 0.
    const std::vector<int> lines = {19, 11, 13, 20, c.later_line, 13, 20, c.later_line, 13, 21};
    for (int word = 0; word < int(lines.size()); ++word)
      builder_.record_line(*builder_.current_subfile(), lines[size_t(word)], at(word));
    open_function("main", at(0));
    open_copy("set", at(1), 9, false);
    block *copy = close_scope(at(9));
    for (const code_range &r : {words(1, 3), words(4, 6), words(7, 9)})
      builder_.record_block_range(copy, r.start, r.end - 1);
    const block *body = end_unit(11);
    std::vector<code_instruction> code(9, on());
    code.push_back(ret());
    code.push_back(on());
    const function_entries entries = entries_of(std::move(code), body);
    EXPECT_EQ(entries.copy_entries(*copy), c.entries) << c.shape;
    for (const code_entry &e : c.entries) EXPECT_TRUE(entries.enters_copy_at(*copy, e.at)) << c.shape;
    if (c.entries.size() > 1) {
      EXPECT_TRUE(entries.enters_copy_anew(*copy, at(3), at(4))) << "from the caller's code of the next turn";
      EXPECT_EQ(entries.line_entries(*copy->function->symtab, 13, *copy).size(), 3u) << "the copy's line, once a call";
    }
  }
}

TEST_F(code_entries, AnUnrolledCallBeginsWithTheCopyThatItsFirstLineCalls) {
  // `for (k = 0; k < 3; k++) put(r, k);` unrolled into one copy of `put` (call line 45), one range (words 1-12), four
  // words a turn: `if (full(r))` (line 25), whose inlined `full` (line 15) the compiler laid out first (words 1, 5,
  // 9), then the test, which passes over the store (line 27) to the next turn's `full`. Each turn is a call of `put`
  // and of `full`, and begins with `full`'s instruction, before any of the call's code has run.
  const std::vector<code_entry> turns = {{at(1), at(1)}, {at(5), at(5)}, {at(9), at(9)}};
  std::vector<code_instruction> code;
  for (int turn = 0; turn < 3; ++turn)
    for (const code_instruction &i : {on(), branch(5 + 4 * turn, true), on(), on()}) code.push_back(i);
  code.insert(code.begin(), on());
  for (const code_instruction &i : {on(), ret(), on()}) code.push_back(i);
  start_unit("ring.c",
             {{40, 0}, {15, 1}, {25, 2}, {27, 4}, {15, 5}, {25, 6}, {27, 8}, {15, 9}, {25, 10}, {27, 12}, {50, 13}});
  open_function("main", at(0));
  open_copy("put", at(1), 45, false);
  open_copy("full", at(1), 25, false);
  block *full = close_scope(at(10));
  for (const code_range &r : {words(1, 2), words(5, 6), words(9, 10)})
    builder_.record_block_range(full, r.start, r.end - 1);
  block *put = close_scope(at(13));
  builder_.record_block_range(put, at(1), at(13) - 1);
  block *body = close_scope(at(16));
  builder_.record_block_range(body, at(0), at(16) - 1);
  builder_.end_symtab(at(16), *record_, 0);
  const function_entries entries = entries_of(std::move(code), body);
  const symtab &file = *body->function->symtab;
  EXPECT_EQ(entries.copy_entries(*put), turns);
  EXPECT_EQ(entries.copy_entries(*full), turns) << "the callee, once a call";
  EXPECT_EQ(entries.line_entries(file, 45, *body), turns) << "the call line, once a turn";
  EXPECT_EQ(entries.line_entries(file, 25, *put), turns) << "the call's first line, before its callee";
  EXPECT_TRUE(entries.enters_copy_anew(*put, at(4), at(5))) << "from the store into the next turn";
  EXPECT_TRUE(entries.enters_copy_anew(*full, at(4), at(5))) << "the callee too";
}

TEST_F(code_entries, ACallThatBeginsStraightFromTheCallBeforeInOneCopyIsANewCall) {
  // `set(t, 1); set(t, 2);` of a two-line `set` (11, 13) laid out back to back in one copy of one range (words 1-4):
  // the second call's first line follows the first call's last.
  builder_.start_symtab("twice.c", "/src", at(0));
  const std::vector<int> lines = {19, 11, 13, 11, 13, 21};
  for (int word = 0; word < int(lines.size()); ++word)
    builder_.record_line(*builder_.current_subfile(), lines[size_t(word)], at(word));
  open_function("main", at(0));
  open_copy("set", at(1), 19, false);
  block *copy = close_scope(at(5));
  const block *body = end_unit(6);
  std::vector<code_instruction> code(5, on());
  code.push_back(ret());
  const function_entries entries = entries_of(std::move(code), body);
  ASSERT_EQ(entries.copy_entries(*copy), (std::vector<code_entry>{{at(1), at(1)}, {at(3), at(3)}}));
  const struct {
    const char *step;
    int from, to;
    bool next_call;
  } cases[] = {
      {"from the first call's last line into the second call", 2, 3, true},
      {"inside the first call", 1, 2, false},
      {"inside the second call", 3, 4, false},
      {"from the caller's code into the first call: a call, but no next one", 0, 1, false},
  };
  for (const auto &c : cases) {
    const code_range from{at(c.from), at(c.from) + 1};
    EXPECT_EQ(entries.begins_next_call(*copy, from, at(c.to)), c.next_call) << c.step;
    EXPECT_EQ(entries.stays_in_copy(*copy, from, at(c.to)), !c.next_call) << c.step;
  }
  EXPECT_FALSE(entries.loop_around_call_in_copy(*copy, at(2), at(3))) << "straight code, no loop around the calls";
}

TEST_F(code_entries, ACallersLoopLaidOutInTheCopyOfItsCallIsAroundTheCall) {
  // `while (get(&r, &c)) total += c;` with `get` inlined (words 1-9): the loop (words 4-8) is the body of one call and
  // the next call's test, its way back `bne` in word 7. Where the caller's `total += c` keeps a word of its own in the
  // loop (word 5), the caller's code runs between the calls.
  const struct {
    const char *shape;
    std::vector<code_range> copy;
    bool around;
  } cases[] = {
      {"the loop all in the copy", {words(1, 10)}, true},
      {"the caller's own word in the loop", {words(1, 5), words(6, 10)}, false},
  };
  for (const auto &c : cases) {
    builder_.start_symtab("drain.c", "/src", at(0));
    const std::vector<int> lines = {47, 33, 33, 33, 35, 35, 33, 33, 33, 35, 50, 51, 51};
    for (int word = 0; word < int(lines.size()); ++word)
      builder_.record_line(*builder_.current_subfile(), lines[size_t(word)], at(word));
    open_function("main", at(0));
    open_copy("get", at(1), 47, false);
    block *copy = close_scope(at(10));
    for (const code_range &r : c.copy) builder_.record_block_range(copy, r.start, r.end - 1);
    const block *body = end_unit(13);
    std::vector<code_instruction> code = {on(), on(), branch(9, true), on(), on(), on(), on(), branch(4, true), on(),
                                          on(), on(), ret(),           on()};
    const function_entries entries = entries_of(std::move(code), body);
    EXPECT_EQ(entries.loop_around_call_in_copy(*copy, at(5), at(6)), c.around) << c.shape;
    EXPECT_FALSE(entries.loop_around_call_in_copy(*copy, at(1), at(6))) << c.shape << ": before the loop";
  }
}

/// Variables whose location lists the tests give: only the ranges of their entries.
class listed_places final : public symbol_computed_ops {
public:
  std::unordered_map<const symbol *, std::vector<std::pair<CORE_ADDR, CORE_ADDR>>> places;

  value *read_variable(const symbol *, frame_info *) const override { return nullptr; }
  value *read_variable_at_entry(const symbol *, frame_info *) const override { return nullptr; }
  bool read_needs_frame(const symbol *) const override { return true; }
  void describe_location(const symbol *, CORE_ADDR, ui_file &) const override {}
  bool location_has_loclist() const override { return true; }
  std::vector<std::pair<CORE_ADDR, CORE_ADDR>> location_ranges(const symbol *sym) const override {
    const auto found = places.find(sym);
    return found != places.end() ? found->second : std::vector<std::pair<CORE_ADDR, CORE_ADDR>>{};
  }
  /// Beside each place, where a test gives them, the register that holds the variable there.
  std::unordered_map<const symbol *, std::vector<int>> registers;
  std::optional<int> dwarf_register_at(const symbol *sym, CORE_ADDR pc) const override {
    const auto found = registers.find(sym);
    if (found == registers.end()) return std::nullopt;
    const std::vector<std::pair<CORE_ADDR, CORE_ADDR>> &at = places.at(sym);
    for (size_t i = 0; i < at.size() && i < found->second.size(); ++i)
      if (at[i].first <= pc && pc < at[i].second) return found->second[i];
    return std::nullopt;
  }
  std::optional<int> register_at(const symbol *sym, CORE_ADDR pc) const override { return dwarf_register_at(sym, pc); }
  /// Where a test gives it, the one register that holds the variable over all of its scope.
  std::unordered_map<const symbol *, int> scope_registers;
  std::optional<std::vector<int>> scope_registers_read_at(const symbol *sym, const symbol &, CORE_ADDR) const override {
    const auto found = scope_registers.find(sym);
    return found != scope_registers.end() ? std::optional(std::vector{found->second}) : std::nullopt;
  }
  bool same_location(const symbol *sym, const symbol *other) const override {
    const auto mine = scope_registers.find(sym), theirs = scope_registers.find(other);
    return mine != scope_registers.end() && theirs != scope_registers.end() && mine->second == theirs->second;
  }
  void tracepoint_var_ref(const symbol *, veskarch *, agent_expr &, axs_value &) const override {}
};

/// The tests' one registration of listed places: the table of address classes is small.
listed_places listed;
int listed_index() {
  static const int index = register_symbol_computed_impl(LOC_COMPUTED, &listed);
  return index;
}

TEST_F(code_entries, EachTurnOfAnUnrolledLoopAroundAOneLineCopyIsACallOfIt) {
  // `for (i = 0; i < 3; i++) { sink = i; t += twice(i); }` unrolled, with `twice` one line (4): one copy of three
  // ranges (words 2-3, 5-6, 8-9), each only the copy's line, with the caller's store of line 11 before each, and the
  // copy's parameter placed anew for each; or with the call line's own code of each turn (12) there. Where the
  // parameter gets its first place only in the second range, the caller's code between computes the argument of one
  // call split around it; and where that code is of a line that did not lead into the copy (line 9, scheduled among
  // its code), the ranges are one call too.
  const std::vector<std::pair<CORE_ADDR, CORE_ADDR>> each_turn = {{at(2), at(5)}, {at(5), at(8)}, {at(8), at(10)}};
  const std::vector<code_entry> calls = {{at(2), at(2)}, {at(5), at(5)}, {at(8), at(8)}};
  const struct {
    const char *shape;
    int before, between;
    std::vector<std::pair<CORE_ADDR, CORE_ADDR>> places;
    std::vector<code_entry> entries;
  } cases[] = {
      {"each turn a call", 11, 11, each_turn, calls},
      {"each turn a call, the call line's code between", 12, 12, each_turn, calls},
      {"an argument computed between the parts of one call", 11, 11, {{at(5), at(10)}}, {{at(2), at(2)}}},
      {"one call split around the code of another line", 11, 9, each_turn, {{at(2), at(2)}}},
  };
  for (const auto &c : cases) {
    builder_.start_symtab("turns.c", "/src", at(0));
    const std::vector<int> lines = {c.before, c.before, 4, 4, c.between, 4, 4, c.between, 4, 4, 14, 15, 15};
    for (int word = 0; word < int(lines.size()); ++word)
      builder_.record_line(*builder_.current_subfile(), lines[size_t(word)], at(word));
    open_function("main", at(0));
    open_copy("twice", at(2), 12, false);
    symbol *x = add("x", &builder_.local_symbols, VAR_DOMAIN, LOC_COMPUTED);
    x->is_argument = true;
    x->aclass_index = listed_index();
    listed.places[x] = c.places;
    block *copy = close_scope(at(10));
    for (const code_range &r : {words(2, 4), words(5, 7), words(8, 10)})
      builder_.record_block_range(copy, r.start, r.end - 1);
    block *body = close_scope(at(13));
    builder_.record_block_range(body, at(0), at(13) - 1);
    builder_.end_symtab(at(13), *record_, 0);
    std::vector<code_instruction> code(11, on());
    code.push_back(ret());
    code.push_back(on());
    const function_entries entries = entries_of(std::move(code), body);
    EXPECT_EQ(entries.copy_entries(*copy), c.entries) << c.shape;
    EXPECT_EQ(entries.line_entries(*copy->function->symtab, 4, *copy), c.entries) << c.shape << ": the copy's line";
    if (c.entries.size() > 1) {
      EXPECT_TRUE(entries.enters_copy_anew(*copy, at(4), at(5))) << "from the caller's code of the next turn";
      const std::vector<code_entry> turns = {{at(0), at(0)}, {at(4), at(4)}, {at(7), at(7)}};
      EXPECT_EQ(entries.line_entries(*copy->function->symtab, 12, *body), c.before == 12 ? turns : calls)
          << c.shape << ": the call line, once a turn";
      EXPECT_EQ(entries.line_entries(*copy->function->symtab, c.before, *body), turns)
          << c.shape << ": the caller's line before the call, once a turn";
    }
  }
}

TEST_F(code_entries, ACallWhoseFirstLoadWasTakenOutOfTheLoopAroundBeginsInTheLoop) {
  // `for (tick...) { now++; while ((t = pop()) != NULL) t->fire(t); }` with `pop` inlined: its first load of the
  // list's head (word 1, line 26) taken out of the loop of ticks (words 3-17), whose later turns keep it in a
  // register; each tick's first call begins with the test (4-9, line 27), after the caller's `now++` at the loop's
  // head (3), and each later one with the reload after the body's call (12-14), which goes back into the test. The
  // load runs straight on into the loop to the test: it begins no call, and a step goes through it as the caller's.
  builder_.start_symtab("tmr.c", "/src", at(0));
  const std::vector<int> lines = {40, 26, 45, 47, 27, 27, 27, 27, 27, 27, 49, 49, 26, 27, 27, 45, 45, 45, 51, 51};
  for (int word = 0; word < int(lines.size()); ++word)
    builder_.record_line(*builder_.current_subfile(), lines[size_t(word)], at(word));
  open_function("main", at(0));
  open_copy("pop", at(1), 24, false);
  block *copy = close_scope(at(15));
  for (const code_range &r : {words(1, 2), words(4, 10), words(12, 15)})
    builder_.record_block_range(copy, r.start, r.end - 1);
  const block *body = end_unit(20);
  const function_entries entries = entries_of(
      {on(),           /*load*/ on(),    on(), /*head*/ on(),   /*test*/ on(), branch(15, true), on(),
       on(),           branch(15, true), on(), /*fire*/ call(), on(),          /*reload*/ on(),  branch(7, true),
       on(),
       /*latch*/ on(), branch(3, true),  on(), ret(),           on()},
      body);
  std::vector<code_entry> found = entries.copy_entries(*copy);
  std::ranges::sort(found, {}, &code_entry::at);
  EXPECT_EQ(found, (std::vector<code_entry>{{at(4), at(4)}, {at(12), at(12)}}));
  EXPECT_FALSE(entries.enters_copy_at(*copy, at(1)));
  EXPECT_FALSE(entries.enters_copy_anew(*copy, at(0), at(1))) << "a step from the caller's code before the loop";
  EXPECT_TRUE(entries.hoisted_out_of_loop(*copy, at(1)));
  EXPECT_FALSE(entries.hoisted_out_of_loop(*copy, at(4))) << "the call's start in the loop";
}

TEST_F(code_entries, TurnsOfAnUnrolledLoopInOneRangeAreToldByValuesGivenAnew) {
  // `for (i = 0; i < 3; i++) t += twice(e[i]);` unrolled with the three turns of the one-line `twice` (line 4) laid
  // out in one range (words 2-7), two words a turn, no row between: the copy's parameter gets a new place at each
  // turn, and so does the caller's element where the loop around it gives it one. Where only the parameter moves,
  // one call keeps its argument in another register; so it does where the instruction before each new place moves
  // the parameter's value there from the register it was in, though the element is given anew.
  const std::vector<std::pair<CORE_ADDR, CORE_ADDR>> each_turn = {{at(2), at(4)}, {at(4), at(6)}, {at(6), at(10)}};
  const std::vector<std::pair<CORE_ADDR, CORE_ADDR>> element_each_turn = {
      {at(0), at(4)}, {at(4), at(6)}, {at(6), at(10)}};
  const struct {
    const char *shape;
    std::vector<std::pair<CORE_ADDR, CORE_ADDR>> element;
    std::vector<code_entry> entries;
    bool moved = false;
  } cases[] = {
      {"the element given anew each turn", element_each_turn, {{at(2), at(2)}, {at(4), at(4)}, {at(6), at(6)}}},
      {"the parameter moved in one call", {{at(0), at(10)}}, {{at(2), at(2)}}},
      {"the parameter's value moved to another register", element_each_turn, {{at(2), at(2)}}, true},
  };
  for (const auto &c : cases) {
    builder_.start_symtab("reduce.c", "/src", at(0));
    const std::vector<int> lines = {11, 11, 4, 4, 4, 4, 4, 4, 14, 15, 15};
    for (int word = 0; word < int(lines.size()); ++word)
      builder_.record_line(*builder_.current_subfile(), lines[size_t(word)], at(word));
    open_function("main", at(0));
    symbol *element = add("e", &builder_.local_symbols, VAR_DOMAIN, LOC_COMPUTED);
    element->aclass_index = listed_index();
    listed.places[element] = c.element;
    open_copy("twice", at(2), 12, false);
    symbol *x = add("x", &builder_.local_symbols, VAR_DOMAIN, LOC_COMPUTED);
    x->is_argument = true;
    x->aclass_index = listed_index();
    listed.places[x] = each_turn;
    listed.registers[x] = {8, 9, 10};
    block *copy = close_scope(at(8));
    builder_.record_block_range(copy, at(2), at(8) - 1);
    block *body = close_scope(at(11));
    builder_.record_block_range(body, at(0), at(11) - 1);
    builder_.end_symtab(at(11), *record_, 0);
    std::vector<code_instruction> code(9, on());
    if (c.moved) {
      code[3] = move(8, 9);
      code[5] = move(9, 10);
    }
    code.push_back(ret());
    code.push_back(on());
    const function_entries entries = entries_of(std::move(code), body);
    EXPECT_EQ(entries.copy_entries(*copy), c.entries) << c.shape;
    EXPECT_EQ(entries.line_entries(*copy->function->symtab, 4, *copy), c.entries) << c.shape << ": the copy's line";
    EXPECT_EQ(entries.line_entries(*copy->function->symtab, 12, *body), c.entries) << c.shape << ": the call line";
    listed.registers.erase(x);
  }
}

TEST_F(code_entries, AStopAfterATransferTheStepRanIsItsSlotWhereTheSlotRuns) {
  const auto annulled = [](code_instruction i) {
    i.annulled = true;
    return i;
  };
  const struct {
    const char *shape;
    code_instruction transfer;
    code_range ran;
    std::optional<CORE_ADDR> slot_of;
  } cases[] = {
      {"a branch the step ran last, one instruction", branch(6), words(1, 2), at(1)},
      {"a branch within the range the step ran", branch(6, true), words(0, 2), at(1)},
      {"a conditional branch that annuls its slot where it goes on: taken, as it ran the slot",
       annulled(branch(6, true)), words(1, 2), at(1)},
      {"a branch the step did not run: control came to the stop another way", branch(6), words(3, 4), std::nullopt},
      {"an unconditional branch that annuls its slot, which never runs", annulled(branch(6)), words(1, 2),
       std::nullopt},
      {"an instruction that transfers nothing", on(), words(1, 2), std::nullopt},
  };
  for (const auto &c : cases) {
    const function_entries entries = entries_of({on(), c.transfer, on(), on(), on(), on(), on(), ret(), on()});
    EXPECT_EQ(entries.transfer_run_into_slot(at(2), c.ran), c.slot_of) << c.shape;
  }
  // Before the function's first instruction there is no transfer.
  EXPECT_EQ(entries_of({on(), ret(), on()}).transfer_run_into_slot(at(0), words(0, 1)), std::nullopt);
}

TEST_F(code_entries, CodeOfNoLineWhereALinesPassBeginsIsThatLine) {
  // Line 1 tests and branches past line 2; on the other path an instruction of no line sets up line 2's loop, whose
  // head is its first row and which its own test leaves for line 3. A breakpoint on line 2 stops at the set-up, once
  // a pass, and a stop there is at line 2; code of no line inside the loop begins no pass.
  std::vector<code_instruction> code = {on(),
                                        branch(11, true),
                                        on(),
                                        /*set-up*/ on(),
                                        /*head*/ on(),
                                        branch(11, true),
                                        on(),
                                        /*no line*/ on(),
                                        branch(4),
                                        on(),
                                        on(),
                                        /*line 3*/ on(),
                                        ret(),
                                        on()};
  start_unit("scan.c", {{1, 0}, {0, 3}, {2, 4}, {0, 7}, {2, 8}, {0, 10}, {3, 11}});
  open_function("scan", at(0));
  const block *body = end_unit(14);
  const function_entries entries = entries_of(std::move(code), body);
  const std::optional<symtab_and_line> begun = entries.line_begun_at(at(3), *body);
  ASSERT_TRUE(begun.has_value());
  EXPECT_EQ(begun->line, 2);
  EXPECT_EQ(begun->pc, at(3));
  EXPECT_EQ(begun->end, at(4)) << "up to the line's row";
  EXPECT_FALSE(entries.line_begun_at(at(4), *body)) << "a row of its own";
  EXPECT_FALSE(entries.line_begun_at(at(7), *body)) << "inside the loop";
}

TEST_F(code_entries, ALineScheduledInTwoPartsInOneTurnIsOnePass) {
  // A loop whose head loads for line 7, counts on for line 6, adds for line 7 and branches back for line 6: the
  // second part of each line goes on with the pass begun by its first in the same turn. Below it, a `for` laid out
  // as unoptimised code: its set-up, a branch to its test, the body (line 9), its increment and the test; the
  // increment, after the body, begins the line's next pass, though the test at the loop's head came before it.
  std::vector<code_instruction> code = {on(),
                                        /*head*/ on(),
                                        on(),
                                        on(),
                                        branch(1, true),
                                        on(),
                                        /*set-up*/ on(),
                                        branch(12),
                                        on(),
                                        /*body*/ on(),
                                        /*increment*/ on(),
                                        on(),
                                        /*test*/ on(),
                                        branch(9, true),
                                        on(),
                                        on(),
                                        ret(),
                                        on()};
  builder_.start_symtab("parts.c", "/src", at(0));
  for (auto [line, word] :
       std::vector<std::pair<int, int>>{{5, 0}, {7, 1}, {6, 2}, {7, 3}, {6, 4}, {8, 6}, {9, 9}, {8, 10}, {10, 15}})
    builder_.record_line(*builder_.current_subfile(), line, at(word));
  open_function("parts", at(0));
  const block *body = end_unit(18);
  const symtab *file = body->function->symtab;
  ASSERT_NE(file, nullptr);
  const function_entries entries = entries_of(std::move(code), body);
  const struct {
    int line, word;
    bool goes_on;
  } cases[] = {{7, 1, false}, {6, 2, false}, {7, 3, true}, {6, 4, true}, {8, 10, false}, {8, 12, false}};
  for (const auto &c : cases)
    EXPECT_EQ(entries.continues_line_at(*file, c.line, at(c.word), *body), c.goes_on)
        << "line " << c.line << " at word " << c.word;
}

TEST_F(code_entries, TheCallersCodeBetweenACopysRangesIsTheCallsWorkWhereTheCopyUsesItsValues) {
  // `q_put(&q, script[i++])` in a loop tested by line 104: the copy's first loads (words 1-2), the caller's code of
  // line 104 (word 3), the rest of the copy (4-5), line 106 (6). Register 3 is the word's value; the copy goes on
  // with it where it reads it before it sets it.
  const auto writes = [](code_instruction x, int r) {
    x.writes = register_set{1} << r;
    return x;
  };
  const auto reads = [](code_instruction x, int r) {
    x.reads = register_set{1} << r;
    return x;
  };
  code_instruction compare = writes(on(), 5);
  compare.sets_conditions = true;
  code_instruction test = branch(6, true);
  test.tests_conditions = true;
  const struct {
    const char *shape;
    std::vector<code_instruction> between_and_after;
    bool feeds;
  } cases[] = {
      {"the call's argument, loaded there and stored by the copy", {writes(on(), 3), reads(on(), 3), on()}, true},
      {"a count taken on for the next turn's test, which the copy never reads",
       {writes(on(), 5), reads(on(), 3), on()},
       false},
      {"a value that the copy sets anew before it reads it", {writes(on(), 3), writes(on(), 3), reads(on(), 3)}, false},
      {"a compare whose result the copy's branch goes by", {compare, test, on()}, true},
  };
  for (const auto &c : cases) {
    builder_.start_symtab("fsm.c", "/src", at(0));
    const std::vector<int> lines = {104, 20, 21, 104, 23, 24, 106};
    for (int word = 0; word < int(lines.size()); ++word)
      builder_.record_line(*builder_.current_subfile(), lines[size_t(word)], at(word));
    open_function("main", at(0));
    open_copy("q_put", at(1), 18, false);
    block *copy = close_scope(at(6));
    for (const code_range &r : {words(1, 3), words(4, 6)}) builder_.record_block_range(copy, r.start, r.end - 1);
    const block *body = end_unit(9);
    std::vector<code_instruction> code = {on(), on(), on()};
    code.insert(code.end(), c.between_and_after.begin(), c.between_and_after.end());
    for (const code_instruction &x : {reads(on(), 5), ret(), on()}) code.push_back(x);
    const function_entries entries = entries_of(std::move(code), body);
    ASSERT_TRUE(entries.continues_copy_at(*copy, at(3))) << c.shape;
    EXPECT_EQ(entries.feeds_copy_at(*copy, at(3)), c.feeds) << c.shape;
  }
}

TEST_F(code_entries, ALineWhoseEarlierPartInATurnStartsNoStatementBeginsAtItsStatement) {
  // `while (n--) *d++ = *s++;`: line 21 tests once before the loop; the loop's head counts down, a row of line 21
  // that starts no statement, then line 22 loads, line 21 tests, line 22 stores, and code of no line branches back.
  // The test is where the user sees line 21 in each turn.
  std::vector<code_instruction> code = {on(), on(),  /*head*/ on(), on(), on(), on(), branch(2, true),
                                        on(), ret(), on()};
  builder_.start_symtab("count.c", "/src", at(0));
  for (auto [line, word, statement] : std::vector<std::tuple<int, int, bool>>{{20, 0, true},
                                                                              {21, 1, true},
                                                                              {21, 2, false},
                                                                              {22, 3, true},
                                                                              {21, 4, true},
                                                                              {22, 5, true},
                                                                              {0, 6, true},
                                                                              {23, 8, true}})
    builder_.record_line(*builder_.current_subfile(), line, at(word), statement);
  open_function("count", at(0));
  const block *body = end_unit(10);
  const function_entries entries = entries_of(std::move(code), body);
  EXPECT_FALSE(entries.continues_line_at(*body->function->symtab, 21, at(4), *body));
  EXPECT_TRUE(entries.continues_line_at(*body->function->symtab, 22, at(5), *body)) << "the store after the load";
}

TEST_F(code_entries, AWhileTestedAgainAtTheFootOfALoopEnteredTwiceBeginsAnew) {
  // `for (;;) { while (t) ...; (line 12); }` laid out with the `while` (line 11) tested first before the loop, which
  // goes either into its own loop or past it to line 12, and again at the outer loop's foot: the outer loop has two
  // ways in, and no head. The test at the foot begins the line's next pass.
  std::vector<code_instruction> code = {on(),
                                        branch(6, true),
                                        on(),
                                        /*own loop*/ on(),
                                        branch(3, true),
                                        on(),
                                        /*line 12*/ on(),
                                        /*foot*/ on(),
                                        branch(3, true),
                                        on(),
                                        on(),
                                        ret(),
                                        on()};
  start_unit("twice.c", {{5, 0}, {11, 1}, {12, 6}, {11, 7}, {13, 10}});
  open_function("twice", at(0));
  const block *body = end_unit(13);
  const function_entries entries = entries_of(std::move(code), body);
  EXPECT_FALSE(entries.continues_line_at(*body->function->symtab, 11, at(7), *body));
}

TEST_F(code_entries, AWhileTestedAfterTheBodyInARowOfNoStatementBeginsEachTurn) {
  // `while (!empty()) handle();` tested once before the loop (words 1-2), then after the body (words 3-4) by a row
  // of line 2 that the compiler did not mark as a statement (words 5-7), the way back its `bne` to the body. A step
  // from the body comes to the line anew there, each turn; not where the source writes no `while`.
  const struct {
    const char *shape;
    const char *line_2;
    bool begins;
  } cases[] = {
      {"a while", "  while (!empty())", true},
      {"a plain statement", "  sink = empty();", false},
  };
  for (const auto &c : cases) {
    const scratch_directory dir;
    dir.write("drain.c", std::string("int main(void) {\n") + c.line_2 + "\n    handle();\n  return 0;\n}\n");
    builder_.start_symtab("drain.c", dir / "", at(0));
    for (auto [line, word, statement] :
         std::vector<std::tuple<int, int, bool>>{{1, 0, true}, {2, 1, true}, {3, 3, true}, {2, 5, false}, {4, 8, true}})
      builder_.record_line(*builder_.current_subfile(), line, at(word), statement);
    open_function("main", at(0));
    const block *body = end_unit(10);
    std::vector<code_instruction> code = {on(), branch(8, true), on(), on(),  on(),
                                          on(), branch(3, true), on(), ret(), on()};
    const function_entries entries = entries_of(std::move(code), body);
    EXPECT_EQ(entries.turn_of_line_begins_at(at(5), *body), c.begins) << c.shape;
    EXPECT_FALSE(entries.turn_of_line_begins_at(at(6), *body)) << c.shape << ": inside the row";
    EXPECT_FALSE(entries.turn_of_line_begins_at(at(1), *body)) << c.shape << ": the test before the loop, a statement";
  }
}

TEST_F(code_entries, WithoutAMapAStretchIsEnteredAtItsStart) {
  const function_entries entries(nullptr, nullptr);
  EXPECT_EQ(entries.entries_into(std::vector<code_range>{words(2, 4), words(6, 8)}),
            (std::vector<code_entry>{{at(2), at(2)}}));
  EXPECT_TRUE(entries.entries_into({}).empty());
}

TEST_F(code_entries, WithoutAMapACopyIsEnteredAtTheStartOfEachOfItsRanges) {
  // A copy in words 2-3 and 6-7, with the caller's code between; nothing tells how control comes in.
  builder_.start_symtab("copy.c", "/src", at(0));
  open_function("f", at(0));
  open_copy("g", at(2));
  block *copy = close_scope(at(8));
  builder_.record_block_range(copy, at(2), at(4) - 1);
  builder_.record_block_range(copy, at(6), at(8) - 1);
  close_scope(at(10));
  builder_.end_symtab(at(10), *record_, 0);
  const function_entries entries(nullptr, nullptr);
  const struct {
    int word;
    bool entered;
  } cases[] = {{2, true}, {3, false}, {4, false}, {6, true}, {7, false}};
  for (const auto &c : cases) EXPECT_EQ(entries.enters_copy_at(*copy, at(c.word)), c.entered) << "word " << c.word;
  EXPECT_TRUE(entries.enters_copy_anew(*copy, at(5), at(6))) << "from the caller's code";
  EXPECT_FALSE(entries.enters_copy_anew(*copy, at(2), at(3))) << "inside it";
  EXPECT_EQ(entries.copy_start(*copy), at(2));
}

TEST(place_walk, MeetsEachPlaceOnceDeepestOrNearestFirst) {
  // A diamond from 0: 0 leads to 1 and 2, both lead to 3.
  const auto after = [](code_place p) -> std::vector<code_place> {
    if (p.pc == 0) return {{1, false}, {2, false}};
    if (p.pc == 1 || p.pc == 2) return {{3, false}};
    return {};
  };
  const auto order = [&](place_walk::order taken) {
    place_walk walk({0, false}, taken);
    std::vector<CORE_ADDR> met;
    while (const std::optional<code_place> p = walk.next()) {
      met.push_back(p->pc);
      for (const code_place q : after(*p)) walk.add(q);
    }
    EXPECT_EQ(walk.seen().size(), 4u);
    return met;
  };
  EXPECT_EQ(order(place_walk::order::nearest_first), (std::vector<CORE_ADDR>{0, 1, 2, 3}));
  EXPECT_EQ(order(place_walk::order::last_found_first), (std::vector<CORE_ADDR>{0, 2, 3, 1}));
}

TEST(places_of, EachInstructionInOrderThenAsADelaySlot) {
  const std::vector<code_range> ranges{{8, 16}, {24, 28}};
  EXPECT_EQ(places_of(ranges, 4),
            (std::vector<code_place>{{8, false}, {8, true}, {12, false}, {12, true}, {24, false}, {24, true}}));
  EXPECT_TRUE(ranges_hold(ranges, 12));
  EXPECT_FALSE(ranges_hold(ranges, 16));
}

TEST_F(code_entries, CodeOfNoLineThatRunsIntoACopyShowsTheCopysFirstLineAtItsStart) {
  // The caller's line 1 (words 0-1), code of no line (2-3), the copy's line 5 (4-7), the caller's line 2 (8-9). The
  // first copy begins with the code of no line, the second only at its row.
  start_unit("set.c", {{1, 0}, {0, 2}, {5, 4}, {2, 8}});
  open_function("main", at(0));
  open_copy("set", at(2), 4);
  const block *with_set_up = close_scope(at(8));
  const block *body = end_unit(10);
  block from_its_row;
  from_its_row.startaddr = at(4);
  from_its_row.endaddr = at(8);
  const function_entries entries(nullptr, body);
  for (int word : {2, 3}) {
    const std::optional<symtab_and_line> first = entries.copy_line_entered_through(*with_set_up, at(word));
    ASSERT_TRUE(first.has_value()) << word;
    EXPECT_EQ(first->line, 5) << word;
    EXPECT_EQ(first->pc, at(2)) << word;
  }
  EXPECT_FALSE(entries.copy_line_entered_through(*with_set_up, at(4))) << "the copy's own row";
  EXPECT_FALSE(entries.copy_line_entered_through(*with_set_up, at(1))) << "the caller's line";
  EXPECT_FALSE(entries.copy_line_entered_through(from_its_row, at(3))) << "before the copy's start";
}

TEST_F(code_entries, CodeOfARowThatOnlyItsOwnLoopReachesIsStrayUnlessItOnlyReturns) {
  // Line 1 (word 0), then one row of line 2 over the rest: a branch over the middle to the row's return, and in the
  // middle a loop (3 up to `loop_end`) that nothing before it leads to, which never leaves it, or leaves it for a
  // second return or for the row's own. Only the way to a second return is the line's code.
  constexpr int middle = 200, loop_end = middle + 7, second_return = loop_end, own_return = loop_end + 2,
                end = loop_end + 4;
  const struct {
    const char *name;
    std::optional<int> exit;
    bool stray;
  } cases[] = {
      {"a loop that never leaves", std::nullopt, true},
      {"a loop that leaves for a second return", second_return, false},
      {"a loop that leaves for the row's return", own_return, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<code_instruction> code{on(), branch(own_return), on()};
    code.resize(middle + 3);
    code.insert(code.end(), {c.exit ? branch(*c.exit, true) : on(), on(), branch(3), on(), ret(), on(), ret(), on()});
    ASSERT_EQ(code.size(), size_t(end));
    start_unit("loop.c", {{1, 0}, {2, 1}});
    open_function("main", at(0));
    const block *body = end_unit(end);
    const function_entries entries = entries_of(std::move(code), body);
    if (c.stray)
      EXPECT_EQ(entries.stray_at(at(5)), words(3, second_return));
    else
      EXPECT_FALSE(entries.stray_at(at(5)));
    EXPECT_FALSE(entries.stray_at(at(1)));
    EXPECT_FALSE(entries.stray_at(at(second_return))) << "a second return";
    EXPECT_FALSE(entries.stray_at(at(own_return)));
  }
}

TEST_F(code_entries, RowsThatReachOverMuchOfTheAddressSpaceRunOnlyInTheUnitsFunctions) {
  // A damaged line table: line 5's row runs from far below the function up to it, and line 2's from inside it up to
  // the top of the address space.
  builder_.start_symtab("far.c", "/src", at(0));
  for (auto [line, pc] : std::vector<std::pair<int, CORE_ADDR>>{{5, 0x100}, {1, at(0)}, {2, at(2)}, {3, 0xfffffff0}})
    builder_.record_line(*builder_.current_subfile(), line, pc);
  open_function("main", at(0));
  const block *body = end_unit(4);
  const symtab *file = find_pc_line(at(2), false).symtab;
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(line_row_bodies(*file, 2), (std::vector<std::pair<const block *, CORE_ADDR>>{{body, at(2)}}));
  EXPECT_TRUE(line_row_bodies(*file, 5).empty());
  EXPECT_EQ(line_row_bodies(*file, 1), (std::vector<std::pair<const block *, CORE_ADDR>>{{body, at(0)}}));
}

TEST(code_laid_out_again, IsTheSameWordsAsFarAsTheShorterRunWithBranchesElsewhereOnlyWhereAllowed) {
  const auto plain = [](uint32_t word) { return code_instruction{.word = word}; };
  const auto branch_to = [](int to, uint32_t word) {
    return code_instruction{
        .flow = code_flow::branch, .conditional = true, .delayed = true, .target = at(to), .word = word};
  };
  // Three turns of one loop laid out one after another, the last one's branch going past the loop (word 11), then
  // a turn whose second instruction is another.
  std::vector<code_instruction> words_of{plain(1), branch_to(0, 7),  plain(3), plain(1), branch_to(3, 8), plain(3),
                                         plain(1), branch_to(11, 9), plain(3), plain(1), plain(2),        plain(3)};
  const code_map code(at(0), std::vector<code_range>{words(0, 12)}, std::move(words_of), 4, 0);
  const struct {
    const char *name;
    code_range first, again;
    bool branches_elsewhere, same;
  } cases[] = {
      {"the same words", words(0, 1), words(3, 4), false, true},
      {"a branch that goes elsewhere", words(0, 3), words(3, 6), false, false},
      {"a branch that may go elsewhere", words(0, 3), words(6, 9), true, true},
      {"a plain instruction where a branch was", words(6, 9), words(9, 12), true, false},
      {"a shorter run laid out again", words(0, 3), words(9, 10), false, true},
      {"code past the map's end", words(9, 12), words(12, 15), false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(laid_out_again(code, c.first, c.again, c.branches_elsewhere), c.same);
  }
}

TEST_F(code_entries, AParameterOfCodeMergedFromCopiesIsWhereEveryCopyRunningIntoItHoldsIt) {
  // Two copies of `push` (words 3-5 and 6-8), the first branching and the second running on into code merged from
  // copies of `push` (9-10), which gives `v` no location: the copies' `v` tells its value, where both hold it in the
  // same register and nothing on the way in writes it.
  const std::vector<code_instruction> shared = {on(),
                                                branch(6, true),
                                                on(),
                                                /*first copy*/ on(),
                                                branch(9),
                                                on(),
                                                /*second copy*/ on(),
                                                on(),
                                                on(),
                                                /*merged*/ on(),
                                                ret(),
                                                on()};
  const struct {
    const char *shape;
    int first, second;
    std::vector<std::pair<int, code_instruction>> changed;
    bool found;
  } cases[] = {
      {"both copies hold it in one register", 5, 5, {}, true},
      {"the copies hold it in two registers", 5, 6, {}, false},
      {"the first copy's branch writes the register in its slot", 5, 5, {{5, move(1, 5)}}, false},
      {"the second copy's last instruction writes it", 5, 5, {{8, move(1, 5)}}, false},
      {"the caller's own code runs into the merged code too: a call of its own", 5, 5, {{1, branch(9, true)}}, false},
  };
  for (const auto &c : cases) {
    std::vector<code_instruction> code = shared;
    for (const auto &[word, x] : c.changed) code[size_t(word)] = x;
    builder_.start_symtab("merged.cc", "/src", at(0));
    builder_.record_line(*builder_.current_subfile(), 20, at(0));
    builder_.record_line(*builder_.current_subfile(), 4, at(3));
    builder_.record_line(*builder_.current_subfile(), 0, at(9));
    open_function("main", at(0));
    std::vector<const symbol *> params;
    for (const auto &[start, reg] : {std::pair(3, c.first), std::pair(6, c.second)}) {
      open_copy("push", at(start), 3);
      symbol *v = add("v", &builder_.local_symbols, VAR_DOMAIN, LOC_COMPUTED);
      v->is_argument = true;
      v->aclass_index = listed_index();
      listed.scope_registers[v] = reg;
      params.push_back(v);
      close_scope(at(start + 3));
    }
    open_copy("push", at(9));
    symbol *merged_v = add("v", &builder_.local_symbols, VAR_DOMAIN, LOC_OPTIMIZED_OUT);
    merged_v->is_argument = true;
    const block *merged = close_scope(at(11));
    const block *body = end_unit(12);
    ASSERT_TRUE(block_merged_copy(merged)) << c.shape;
    const function_entries entries = entries_of(std::move(code), body);
    const symbol *source = entries.merged_parameter_source(*merged, *merged_v, at(9));
    EXPECT_EQ(source != nullptr, c.found) << c.shape;
    if (source != nullptr) EXPECT_TRUE(source == params[0] || source == params[1]) << c.shape;
    for (const symbol *v : params) listed.scope_registers.erase(v);
  }
}

} // namespace
} // namespace vesk
