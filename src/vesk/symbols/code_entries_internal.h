// What the rules for the entries of a function's code share: the stretch of code that a line or a copy is, and the
// walks over ranges and rows that the rules for passes, copies and lines all make.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/code_map.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace vesk {

/// Sorted, merged where they touch or overlap.
std::vector<code_range> normalized(std::vector<code_range> ranges);

/// The innermost block of a function (an inlined copy or the function's body) that holds `pc`.
const block *function_block_at(CORE_ADDR pc);

/// Whether `call`, one of `unrolled`'s calls, is a turn of a loop of an inlined copy's own that the compiler unrolled
/// inside the copy (a byte's eight bit steps), not a call of the copy.
bool copys_own_turn(const unrolled_calls &unrolled, std::span<const code_range> call);

/// The line of `copy` whose code the instruction at `pc` is: its own row's, or the line that calls the copy inside
/// it that holds `pc`; 0 elsewhere.
int line_in_copy(const block &copy, CORE_ADDR pc);

/// The code of `a` that `b` (sorted, not overlapping) does not hold.
std::vector<code_range> without(std::span<const code_range> a, std::span<const code_range> b);

/// The code that both `a` and `b` hold, the parts of each range of `a` in each of `b`, in that order.
std::vector<code_range> overlap(std::span<const code_range> a, std::span<const code_range> b);

/// Whether the code of `again` begins with the instructions of `first` laid out again, compared as far as the shorter
/// of the two runs; with `branches_elsewhere`, a branch may go elsewhere than its like (the last turn of an unrolled
/// loop branching past it).
bool laid_out_again(const code_map &code, code_range first, code_range again, bool branches_elsewhere);

/// A row of the line table met walking code: the address where the walk came into it.
struct row_met {
  CORE_ADDR at = 0;
  symtab_and_line row;
};

/// The rows of the line table over `ranges`, from the start of each range on to the end of each row in turn (one
/// instruction of `width` bytes on, where a row ends no farther).
std::vector<row_met> rows_over(std::span<const code_range> ranges, unsigned width);

/// The function body or inlined copy in which the code of `line` of `file` at block `b` runs (`line_body`); null
/// where no function holds `b`.
const block *running_body(const block *b, const symtab &file, int line);

/// A line of a file, in the function body or inlined copy where its code runs.
struct source_line {
  const symtab &file;
  int line;
  const block &within;
  /// Whether the source writes the line as the body of a loop headed on a line before it (`do`, `for (...)`,
  /// `while (...)`), or as the `while` that closes a `do` loop: where its code is all the loop, each turn runs it anew.
  bool loop_body = false;
  /// Whether the source writes the line as an `if`, which heads no loop: where the compiler laid its test out again as
  /// a loop's latch (at a `goto` back to the label before it), each time control comes to it runs the line anew.
  bool heads_no_loop = false;
};

/// Whether the code at `pc` is a row of a line that the source writes before `line`, in the body or copy where that
/// line runs.
bool row_of_earlier_line(const source_line &line, CORE_ADDR pc);

/// A stretch of code and what counts as its: its ranges, the caller's code that the compiler put among them and that
/// only they lead to and that leads only back into them, with no call, return or jump on the way, and code of no
/// line that leads only into them, or that only they lead to and that leads back into them.
struct stretch_code {
  const code_map &code;
  std::span<const code_range> ranges;
  std::set<code_place> among;
  /// The line whose code the stretch is, where it is a line's and the line is known.
  const source_line *line = nullptr;
  /// The calls of the function's copies that the compiler unrolled: the code between two of them is in two turns.
  const unrolled_calls *unrolled = nullptr;
  /// The function's code of no line.
  std::span<const code_range> unlined = {};
  /// Where the stretch is an inlined copy's code or a line of one: the copy, and whether that is known (a copy's
  /// ranges given alone are the copy's code, and what lies outside them is its caller's).
  const block *copy = nullptr;
  bool in_copy = false;
  /// Whether `ranges` are in address order and apart (`ranges_in_order`).
  bool ordered = false;
  /// The places of another inlined copy of a function from which control runs on into a tail that the compiler gave
  /// both copies and that is this stretch's code (`function_entries::continues_other_copy`): coming in from there, the
  /// pass that the other copy's line began goes on, and none begins here.
  std::set<code_place> going_on;

  /// Whether the stretch's ranges hold `pc`.
  bool holds(CORE_ADDR pc) const { return ordered ? ordered_ranges_hold(ranges, pc) : ranges_hold(ranges, pc); }
  /// Whether `p` is in the stretch's ranges, as `code_map::place_in` tells it.
  bool place_held(code_place p) const {
    return holds(p.pc) || (p.as_slot && p.pc >= code.width() && holds(p.pc - code.width()));
  }
  /// Whether `pc` is code with a line that is not the stretch's: outside the copy, for a line of one.
  bool foreign(CORE_ADDR pc) const {
    if (ranges_hold(unlined, pc)) return false;
    return copy != nullptr ? !contained_in(block_for_pc(pc), copy) : !holds(pc);
  }
  /// Whether the loop runs some of the copy's caller's code, where the stretch is in a copy: a loop of the caller
  /// that the copy lies in, however the compiler laid it out around the copy.
  bool callers_loop(const code_loop &loop) const {
    return in_copy && std::ranges::any_of(places_of(loop.body, code.width()),
                                          [&](code_place p) { return !p.as_slot && code.reached(p) && foreign(p.pc); });
  }

  bool member(code_place p) const { return place_held(p) || among.contains(p); }
  /// The places where control comes in from outside, each with the places it comes from (none: the caller, at the
  /// function's entry).
  std::map<code_place, std::vector<std::optional<code_place>>> entries() const {
    std::map<code_place, std::vector<std::optional<code_place>>> found;
    const auto look = [&](code_place q) {
      if (!member(q)) return;
      const std::vector<code_place> before = code.places_before(q);
      // Code that nothing the map follows leads to is reached through a table of addresses or a computed jump.
      if (q == code_place{code.entry(), false} || (!q.as_slot && before.empty() && code.reached(q)))
        found[q].push_back(std::nullopt);
      for (const code_place p : before)
        if (!member(p) && !going_on.contains(p)) found[q].push_back(p);
    };
    for (const code_edge &e : code.edges_into(ranges))
      if (!e.from || (!member(*e.from) && !going_on.contains(*e.from))) found[e.to].push_back(e.from);
    // Only the code that the map read can be reached: a block's ranges may claim far more.
    for (const code_place p : places_of(overlap(ranges, code.ranges()), code.width()))
      if (!p.as_slot && code.reached(p) && code.places_before(p).empty() && p.pc != code.entry())
        found[p].push_back(std::nullopt);
    for (const code_place &q : among) look(q);
    return found;
  }
};

stretch_code make_stretch(const code_map &code, std::span<const code_range> ranges, std::span<const code_range> unlined,
                          stretch_kind kind, const source_line *line, const unrolled_calls *unrolled = nullptr);

/// Where a breakpoint stops once each time control comes there from `p`: at `p`, or at the transfer whose delay
/// slot `p` is, which runs once for it unless only a taken branch runs its slot.
CORE_ADDR stop_for(const code_map &code, code_place p);

/// What code sets: registers, and the integer condition codes.
struct values_set {
  register_set registers = 0;
  bool conditions = false;
};
/// Whether the code from `at` on, as far as it runs straight through places that `within` holds, uses one of `values`
/// before it sets it anew (a conditional branch uses the condition codes).
bool uses_before_setting(const code_map &code, code_place at, values_set values,
                         const std::function<bool(code_place)> &within);
/// Whether the code from `at` on, on some way through places that `within` holds (each way of a branch, and on past a
/// call with the caller's own registers), uses one of `values` before it sets it anew.
bool uses_on_some_way_before_setting(const code_map &code, code_place at, values_set values,
                                     const std::function<bool(code_place)> &within);

/// Whether control comes to `pc` only by running on from the instruction before it.
bool only_run_on_into(const code_map &code, CORE_ADDR pc);

/// Whether the code of no line at `on`, right past a range of the inlined copy `within`, in the code of the caller
/// around it, is the copy's own code that the compiler laid out there: from `on`, control runs straight, with no other
/// way in, back into the copy's code within a few instructions, or by a jump there whose delay slot is of no line
/// too (the product of a loop's body that the compiler reduced to a move, laid out past the branch that skips the
/// body, before the jump back to the copy's loop).
bool returns_into_copy(const code_map &code, const block &within, CORE_ADDR on);

/// Whether control comes to `pc`, in `r`, by running on from the instruction before it and otherwise only back from
/// later code of `r`: the head of a loop that lies in `r` from `pc` on, which the code before runs straight into.
bool run_on_into_loop_head(const code_map &code, CORE_ADDR pc, code_range r);
/// Whether every way into `pc` from outside the code of one call of an inlined copy (`stretch`) comes from the copy's
/// code `ranges` of its other calls (with `from_later`, from code laid out after `pc`, a way back).
bool entered_only_from_other_calls(const stretch_code &stretch, std::span<const code_range> ranges, CORE_ADDR pc,
                                   bool from_later);
/// Whether `pc`, in the copy's call `call` (whose code, with what counts as its, is `stretch`) past where its code
/// begins, is reached from outside that code only back from the copy's code `ranges` of a call laid out after it: the
/// test that the compiler laid out again on another way into the copy, or the latch of the caller's loop rotated round
/// it, goes on there into the rest of the call. The call that control comes from goes on; none begins.
bool goes_on_from_later_call(const stretch_code &stretch, std::span<const code_range> ranges,
                             std::span<const code_range> call, CORE_ADDR pc);
/// Whether the copy's entry `e`, one of `entries`, is the next turn's set-up whose stop is the head of a loop around
/// it, where another of the entries begins (`function_entries::next_turn_head`).
bool stops_at_next_turn_head(const code_map &code, const code_entry &e, std::span<const code_entry> entries);

/// The value that the count `c` of a loop that the compiler unrolled is given first as code runs straight on from
/// `from`, within a few instructions, while `goes_on(at, next)` tells that the code at `next`, after `at`, is still
/// the line's: where a line's first row comes before the count is given its first value, the value that it takes as
/// the line's code runs on (the first turn's count given in the line's next row).
std::optional<LONGEST> count_as_line_runs_on(const code_map &code, const unrolled_calls::count &c, code_place from,
                                             const std::function<bool(code_place, code_place)> &goes_on);

/// Whether the count of a loop of the function's own that the compiler unrolled into straight code tells the
/// line's places `q` and `p` apart: the count, a constant in each turn, has two values there, and none of the line's
/// code on every way to `p` had `p`'s value (a row of the line that the compiler scheduled among a later line's code,
/// laid out after the row its turn began with, goes on with that turn).
bool counted_apart(const stretch_code &stretch, code_place q, code_place p);

/// Whether `p` enters a later call of a copy that the compiler unrolled with the loop around it, where that call
/// begins or through code of no line that leads only into it, and control from `q`, outside that call, comes to `p`
/// through the code of the call before and only so, over places that `inside` holds for that copy (the code of the
/// line that calls it): `q` is in an earlier turn. A pass that leaves that code on the way (a loop around the line,
/// unrolled too, whose next turn runs other lines first) comes to `p` in no later turn of the line's loop. With
/// `around`, only the calls of copies inside that block count: a later call of the copy that holds it runs its lines
/// anew, in no later turn. With `from_call_before`, a `q` in the call before is in the turn before, however its pass
/// goes on (the line's own stretch, whose passes end where its code does).
bool enters_call_after(const code_map &code, const unrolled_calls &unrolled, std::span<const code_range> unlined,
                       code_place q, code_place p, const std::function<bool(code_place, const block &)> &inside,
                       const block *around = nullptr, bool from_call_before = false);

/// Whether a whole call of a copy that the compiler unrolled with the loop around it runs between `q` and `p`: they
/// are in two turns of that loop. A copy whose code holds the call is one pass over it.
bool unrolled_turns_apart(const stretch_code &stretch, stretch_kind kind, code_place q, code_place p);

/// Whether control comes to `p` anew in each turn of a loop that `q` lies outside of: a call of an inlined copy
/// inside the loop is a new call each turn, though every path to it passes `q` (a loop's test laid out once before
/// the loop and once after its body), and so is each of its lines; so is a line of a function body whose first turn
/// the compiler laid out before the loop. A loop that is all the copy's own is part of the call. For a line, a loop
/// that is all the line's own is part of its pass, and so is one that the line heads, where no line written before it
/// runs in the loop and the line's own code goes back round it or leaves it (a `for` line's test and latch, a `while`
/// test at the top; not a body line that the latch of no line of a `for` without rows leads back to), where for a
/// line of a copy the loop goes back round in the copy
/// (the copy's `for`) and runs none of the copy's caller's code; a loop that runs such a line brings control back to
/// the line anew at each turn (a body line's later turns, after a first turn laid out before the loop). The turns of a
/// loop that the compiler unrolled are apart too.
bool turns_apart(const stretch_code &stretch, stretch_kind kind, code_place q, code_place p);

/// Whether the source writes the stretch's line as the body of a loop headed on a line before it: where the line's
/// code is all the loop, as the compiler makes of a `do` body whose closing test it gives the body's row, or of a
/// `for` body whose heading it gives no row, each turn runs the line anew. The code alone is laid out as a line that
/// is a whole loop of its own (`while (c) s++;`), which runs once each time control comes into it.
bool written_in_loop_body(const stretch_code &stretch);

/// The same, for the loop whose way back is at `back`, in the body where the line runs: not a loop of a copy that the
/// line calls, which is part of the line's pass.
bool written_in_loop_body(const stretch_code &stretch, CORE_ADDR back);

/// Whether the loop's code lies all in the stretch.
bool loop_of(const code_loop &loop, const stretch_code &stretch);

/// Whether control can leave the loop: an endless loop is left by no path.
bool left(const code_loop &loop, const code_map &code);

/// Whether control comes to the line's entry `p` at each turn of a loop from the code of a line written before it in
/// the same body, inside that loop, where the line's other entry `q` lies outside the loop: the latch of a `for`
/// written above the line, whose increment leads back into the line's code through code of no line. Each such turn is
/// a pass of the line, though `q`, before the loop, is on every way there.
bool anew_each_turn(const stretch_code &stretch, stretch_kind kind, code_place q, code_place p);

/// Whether the line's code at the loop's head does the body's work before any test: from the head, control comes
/// straight, past no branch that goes two ways, to code of another line of the same body in the loop. The first line
/// of a `do` body, which the compiler gave the closing test's row too, is such a line: it runs at each turn, where a
/// `for` or `while` test at the head decides whether the body runs (a test of two parts, `c == ' ' || c == '\t'`,
/// may go on into the body from its first part).
bool works_before_test(const stretch_code &stretch, std::span<const code_range> body, CORE_ADDR head);

/// The code of the innermost loop around `p` that the stretch controls, where control comes to `p` only from the
/// loop's own code (`from`, the places it comes from, all lie in it; for the test at the head below, from the code
/// before too): every way back to the loop's head is the stretch's code, and the loop is not all of it. Such a line,
/// a `for` whose latch and test follow the body, runs once from where control comes into the loop, however often the
/// body comes back into it. So does a line whose own code is the loop's head and leaves the loop, where the ways back
/// to the head are code of no line: a `while` test at the top of its loop, whose latch the compiler made of no line
/// where the body's paths join; and a line, of the function or of a copy, that its text begins with `while`, at its
/// loop's head, which the end of the body runs on or jumps back into (from a line without a `continue` or `goto`).
std::optional<std::vector<code_range>> controlled_loop(const stretch_code &stretch, code_place p,
                                                       std::span<const std::optional<code_place>> from);

/// Where `source`, a way into the loop whose code is `body` that a line's test at the top controls, is code of no
/// line at the head of a loop around it that runs straight on into the test, and every way back to it is the end of
/// the body (the compiler laid a path of the body out apart, and that path comes back before the test): the ways
/// into that loop, from outside it, are where control comes into the line's loop.
std::optional<std::vector<code_place>> ways_round_unlined_head(const stretch_code &stretch, code_place source,
                                                               std::span<const code_range> body);

/// The line of the stretch's line's file whose row holds `a`, where `a` is code of the function body that the line
/// runs in, or of a copy inlined there, which runs at the line that calls it: none for code of another body or file,
/// of no line, or where the stretch is no line's.
std::optional<int> body_line_at(const stretch_code &stretch, CORE_ADDR a);

/// Whether `q`, a way back to the loop's head `head`, is the end of the body's code, of a line written after the
/// stretch's line, that runs on or jumps back into the loop's test at the top; a jump back from inside the body, a
/// `continue`, comes into the line anew.
bool runs_back_from_body(const stretch_code &stretch, code_place q, CORE_ADDR head);

/// Where a breakpoint stops once for each time control comes from `source`, outside the stretch, to `to`, inside a
/// loop: the transfer that leads there, where it runs only to go there, or a conditional branch that goes there
/// where it is taken (a stop there counts only then), or where it is not (a branch that goes on into the loop past
/// its delay slot, as a caller's latch does into a copy that is all loop laid out after it). Nothing where the way
/// in is none of these, or is the stretch's own.
std::optional<code_entry> way_into_loop(const stretch_code &stretch, code_place source, CORE_ADDR to);

/// Whether the stretch's code at `from`, a row of an inlined copy (its first line, or set-up of no line), is that
/// copy's first code hoisted above a loop of the caller's around `to`, where a later line of the same copy goes on
/// with it: from `from`, control runs straight, with no test, call or return on the way, through the caller's code
/// into the loop's head and on to `to`. The call
/// begins at `to`, in the loop (the first `head` load of a `while ((t = pop()) != NULL)` that the compiler took out of
/// the loop of ticks around it, whose later turns keep the value in a register): `from` begins no pass of its own.
bool hoisted_above_loop(const stretch_code &stretch, code_place from, code_place to);

/// The entries that begin a pass of their own. A breakpoint stops wherever its place runs, also when control comes
/// to it from inside the stretch: an entry whose every path in the stretch runs on to another entry is counted at
/// that one (where one path of a line's test runs a row of its own first), and an entry that every path to it from
/// the function's entry reaches through another one is part of that one's pass (the increment of a loop's test
/// written on one line), unless a loop around it brings control back to it anew at each turn (`turns_apart`). An
/// entry that every pass begun at another runs on to through code outside the stretch, or that a line's pass begun
/// at another runs on to through code of no line on some path, is stopped at only on the other ways in. Where such a
/// loop is the caller's around a line of an inlined copy, and the line's code before the loop begins the first call's
/// pass and runs on into the first turn, that turn goes on with the pass, and only the later turns stop anew.
std::vector<code_entry> passes(const stretch_code &stretch, stretch_kind kind,
                               std::vector<std::pair<code_entry, code_place>> found);

/// Whether control comes to `p`, code of no line, only from the stretch's own code, back through code of no line at
/// each place of which `passes` holds: the stretch's pass runs on there.
bool reached_only_from_stretch(const stretch_code &stretch, code_place p,
                               const std::function<bool(code_place)> &passes);

/// The entries of the stretch, with the place of each.
std::vector<std::pair<code_entry, code_place>> stretch_entries(const stretch_code &stretch, stretch_kind kind);

/// The entries of `ranges` of a function whose code is `code`, null where no map could be made; control that comes
/// in from `going_on` begins no pass (`stretch_code::going_on`).
std::vector<code_entry> entries_of(const code_map *code, std::span<const code_range> unlined,
                                   std::span<const code_range> ranges, stretch_kind kind, const source_line *line,
                                   const unrolled_calls *unrolled, const std::set<code_place> &going_on = {});

/// Whether `line`, whose code is `ranges`, is one of the body of the loop whose code is `body` (with its head, where
/// the map finds the loop): the loop runs lines written after it, and none of the line's code decides the loop's
/// turns, neither a way back to the head nor a test that leaves the loop, but where it only enters a loop of its own.
bool line_in_loop_body(const code_map &code, std::span<const code_range> unlined, std::span<const code_range> ranges,
                       const source_line &line, std::span<const code_range> body, std::optional<CORE_ADDR> head);

/// Whether `line` of the file of `file` lies outside the body of every function, as the source tells where it can be
/// read: outside every definition, on the line that begins one (its name), or on the line that opens its body.
bool before_function_body(const symtab &file, int line);

/// Whether the line, of a function's own body or of an inlined copy, begins with a `while` in its source text: the
/// line heads that loop. False without the source file.
bool heads_while_loop(const source_line &line);
/// The same for a `for`.
bool heads_for_loop(const source_line &line);

/// Whether the source of the function whose definition holds `line` of the file of `file` can be read and writes no
/// loop in it (`loop_written_in`): an inlined copy of it has no loop of its own.
bool function_writes_no_loop(const symtab &file, int line);

/// Whether `line` of the file of `file` holds a `continue` or a `goto`, as its source text tells; true without the
/// file, where a jump of its code may be either.
bool jumps_back_by_keyword(const symtab &file, int line);

/// Adds the variables of `b` itself that hold a constant in places of two values or more.
void add_constant_places(const block &b, std::vector<constant_places> &found);

/// The row of the line table that starts at `pc` with a line, or null.
const linetable_entry *row_starting_at(CORE_ADDR pc);

/// The copy's code cut where a new call of it begins: at a range that only the caller's code of a line leads to, that
/// none of the copy's code before it leads into, and that comes back to the line where the copy begins once other
/// lines of the copy ran, or once the caller's code between, running straight on from the range before, ran a
/// statement of a line that also ran in the caller's code that led into the call before (`sink = i;` before each
/// turn's `t += twice(i);`) and gave the copy's parameters their values anew, or where the copy's parameters and the
/// values around it are given anew right where it starts, outside any loop of the copy. The compiler unrolled a loop
/// around the call into one copy of several ranges, one for each turn; each is a call. Inside a range, straight code
/// that runs on into a statement of that line after other lines of the copy ran, or into a place where the values
/// are given anew, begins a turn too: the compiler laid two turns out as one range (the next turn's test right
/// after the last store of a stack's `push`, the elements of a `reduce` summed in one row).
/// A loop of the code around the copy that calls it anew at each turn is no loop of the copy's own, though all its
/// code lies in the copy's ranges: its way back lies in a row of the copy's first line, which the source writes as an
/// `if` (`written_as_if`), and leads to a row of a later line of the copy (a drain `while (get(&r, &c)) total += c;`
/// whose body is only the delay slot of the next call's test).
/// Where a loop's count around the copy (of the function's `constants`) holds one value over each turn, the count
/// tells the turns too. So does a range that lays out again, kind for kind of operation and line for line, a loop of
/// the copy's own that the call before holds, once that call ran a line written after its loop: each turn's call has
/// its own loop (a table search unrolled with the loop over the table, one compare loop an entry).
/// The cut tells whether the copy's own lines told a call apart.
copy_cut calls_of(const code_map *code, const block &copy, std::span<const code_range> ranges,
                  std::span<const code_range> unlined, const std::function<bool(const symtab &, int)> &written_as_if,
                  std::span<const constant_places> constants);

/// The ways from the code of one call of a copy that the compiler unrolled with the loop around it, `before`, straight
/// into the next call's code `next` (or into code of no line that leads only into it), at a place that the next
/// call's own code comes to as well: the conditional branches of the call before that go there where they are taken
/// (a search's mismatch, sent on to the next turn's compare past the caller's test between). A stop at such a branch
/// counts only where it is taken: the next call's own way there is no new call.
std::vector<std::pair<code_entry, code_place>> branches_into_next_call(const code_map &code,
                                                                       std::span<const code_range> unlined,
                                                                       std::span<const code_range> before,
                                                                       std::span<const code_range> next);

// Parameters and variables given their values anew (code_entries_values.cc).
bool arguments_given_anew(const code_map *code, const block &copy, std::span<const code_range> before, CORE_ADDR from,
                          CORE_ADDR to);
bool symbol_placed_anew_at(const code_map *code, const symbol &sym, const symbol_computed_ops &ops, CORE_ADDR pc);
bool placed_anew_at(const code_map *code, const block &b, CORE_ADDR pc, bool arguments);
bool arguments_placed_anew_at(const block &copy, CORE_ADDR pc, std::optional<CORE_ADDR> from = std::nullopt);
bool turn_placed_at(const code_map *code, const block &copy, CORE_ADDR pc);

// A call's code scheduled among other code (code_entries_scheduled.cc).
bool tests_conditions_set_before(const code_map &code, std::span<const code_range> ranges, code_range before,
                                 CORE_ADDR pc);
bool takes_result_of_call(const code_map &code, const block &copy, std::span<const code_range> before, CORE_ADDR pc);
bool interleaved_with_call_before(const code_map &code, const block &copy, code_range before, code_range piece,
                                  int first);
std::optional<CORE_ADDR> callee_before_first_line(const code_map &code, const block &copy,
                                                  std::span<const code_range> before, CORE_ADDR start,
                                                  const symtab &file, int first);

// The turns of unrolled loops (code_entries_unrolled.cc).

/// Whether the caller's code at `pc`, where the unrolled call `call` of a copy ends, goes on with that call's turn:
/// the instruction there reads a value that the call's last straight code wrote (`tot += row_sum(...)`'s sum, right
/// after the copy's last load).
bool goes_on_with_call(const code_map &code, std::span<const code_range> call, CORE_ADDR pc);
/// Whether the code in [`from`, `to`), which runs straight on from where the unrolled call `call` ends at `from`,
/// reads a value that the call's last straight code wrote before anything else writes it.
bool takes_result_before(const code_map &code, std::span<const code_range> call, CORE_ADDR from, CORE_ADDR to);
/// Whether control comes to `pc` only from the code of `copy` since `from` before it, on the way straight on and
/// where the paths of the copy's test there join (a test without an `else` of its own, that branches past the turn's
/// last instruction): the turn's code before `pc` is done.
bool joins_paths_from(const code_map &code, const block &copy, CORE_ADDR from, CORE_ADDR pc);
/// Whether the rows of the copy's own code in `ranges` (not those of the copies inside it) are all of one line of
/// one file: its lines then tell nothing of where one call of it ends.
bool rows_of_one_line(const block &copy, std::span<const code_range> ranges, unsigned width);
/// The counts of loops of the copy's own that the compiler unrolled whole in it, of the function's `constants`: a
/// variable of a block right inside the copy (a loop that no other loop of the copy's holds), a constant at each of
/// its places, three values or more one step apart, and two places or more in each of the copy's `ranges`.
std::vector<const constant_places *> own_counts(const block &copy, std::span<const code_range> ranges,
                                                std::span<const constant_places> constants);
/// Whether the count holds at `pc` the value that its place there keeps up to the end of the function's code.
bool kept_to_end(const unrolled_calls::count &c, CORE_ADDR pc);
/// Whether the calls `call` of a copy lie in a block of the function's own that holds neither `q` nor `p`, which lie
/// in another such block together, apart from it: the calls are turns of a loop in that other scope (the next loop of
/// the body, unrolled around its own call), not of the loop around `q` and `p`'s line, whose last turn's code the
/// compiler sank below them.
bool in_scope_apart(std::span<const code_range> call, code_place q, code_place p);
/// Whether the caller's code between the unrolled calls `unrolled.between[i]` begins with the rest of the call
/// line's turn before (`goes_on_with_call`). The next turn begins with the next call.
bool ends_turn_before(const code_map &code, const unrolled_calls &unrolled, size_t i);
/// Whether `p` begins a turn of a loop of a copy's own that the compiler unrolled inside it (`copys_own_turn`), and
/// `q`, through which control comes to `p`, lies in an earlier turn of the same copy's: a place inside that turn (where
/// the paths of its test join) is no pass that the next turn goes on with. So does `p` where it begins a row of a
/// line's code `own` that has none in the turn before it (the turn's count given its value at another line's code:
/// the next field's store of an initialiser unrolled over an array's elements).
bool in_later_own_turn(const unrolled_calls &unrolled, const code_map &code, code_place q, code_place p,
                       std::span<const code_range> own = {});
/// The turns of a line in the body of a loop that the compiler unrolled, whose code calls a function that is not
/// inlined once a turn, that the calls tell where the unrolled copies' calls do not: where the line's own code runs
/// straight on from one call's return to the next call of the same function, with no copy's call between as between
/// the others (the last turn's call, whose argument the compiler computed in the turn before), after them all, the
/// next turn begins where the first call returns. Those places, for the line's stretch.
std::vector<CORE_ADDR> turns_at_repeated_calls(const stretch_code &stretch);
/// Whether `p` begins such a turn (`turns_at_repeated_calls`) and `q`, before it, comes to the call that returns there.
bool apart_by_repeated_call(const stretch_code &stretch, code_place q, code_place p);
/// Whether `turn` is one of a loop of `copy`'s own that the compiler unrolled inside it: the call of the copy that the
/// turn before begins with is the call's own code, which the turn ends.
bool own_turn_in_copy(const unrolled_calls::turn &turn, const block &copy);
/// Adds those turns to `entries`, the entries of the line found so far, where it has two or more.
void add_entries_at_repeated_calls(const stretch_code &stretch,
                                   std::vector<std::pair<code_entry, code_place>> &entries);
/// Cuts the first of `turns` (a copy's own loop unrolled in it, in address order), the code from where a call of the
/// copy begins to the first place of a count whose places begin `missing` turns past its first value, into as many
/// turns: the compiler laid out the call's first turns under the count's last value of the call before, which gives
/// them no place. Each turn has the length of the turns after it, and begins with the same kind of instruction, in the
/// copy's own code `home`; the call's first turn, where the call begins, keeps the rest. Left as they are where the
/// code does not go back that way.
void split_resumed_first_turn(const code_map &code, const block &home, std::vector<code_range> &turns, LONGEST missing);
/// Adds to `entries`, the entries of a line found so far where it has two or more, the turns of a loop that the
/// compiler unrolled in which it folded the line's change of a register (an increment) into a constant written at the
/// end of the line before's row: where the other turns lay the line's one instruction out between the rows of the
/// same lines before and after it, the same operations before it, and this turn runs that line before straight on
/// into the line after, the constant's write in the increment's place.
void add_entries_at_folded_turns(const stretch_code &stretch, std::vector<std::pair<code_entry, code_place>> &entries);

} // namespace vesk
