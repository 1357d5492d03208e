// Where the body of a loop or an `if` runs that keeps no row of its own, its code among the heading line's: in the
// delay slot of a branch, where a test's branch goes, past the test, or where it leaves for the code after it.

#include "vesk/symbols/code_entries.h"

#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries_internal.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vesk {

namespace {

/// Whether the body's code lies between the loop's test and its branch back, where the slot has none: after the
/// last instruction before `branch` that sets the condition codes the branch goes by, an instruction that writes a
/// register (`inc %o2` after `cmp %o3, 0`). Code placed after the test runs once each time the test is made, as
/// code in the slot does; code before it gives no sign of being the body's.
bool body_after_test(const code_map &code, std::span<const code_range> own, CORE_ADDR head, CORE_ADDR branch) {
  const unsigned width = code.width();
  bool body = false;
  for (CORE_ADDR at = branch; at > head;) {
    at -= width;
    const code_instruction *x = code.instruction_at(at);
    if (x == nullptr || x->flow != code_flow::on || !ranges_hold(own, at)) return false;
    if (x->sets_conditions) return body;
    if (x->writes != 0) body = true;
  }
  return false;
}

} // namespace

std::optional<code_entry> function_entries::body_in_branch_slot(const symtab &file, int heading,
                                                                const block &within) const {
  if (code_ == nullptr) return std::nullopt;
  const code_map &code = *code_;
  const unsigned width = code.width();
  const std::vector<code_range> own = line_code(file, heading, within);
  if (own.empty()) return std::nullopt;
  // The one loop that lies all in the heading line's code.
  const code_loop *loop = nullptr;
  for (const code_loop &l : code.loops()) {
    if (!ranges_hold(own, l.head) || !without(l.body, own).empty()) continue;
    if (loop != nullptr && loop->head != l.head) return std::nullopt;
    if (loop != nullptr && loop->back != l.back) return std::nullopt;
    loop = &l;
  }
  if (loop == nullptr) return std::nullopt;
  // Its branch back, conditional and delayed, with the body's code in its delay slot.
  CORE_ADDR branch = loop->back;
  const auto goes_back = [&](CORE_ADDR at) {
    const code_instruction *x = code.instruction_at(at);
    return x != nullptr && x->flow == code_flow::branch && x->conditional && x->delayed && !x->annulled &&
           x->target == loop->head;
  };
  if (!goes_back(branch)) branch -= width;
  if (!goes_back(branch)) return std::nullopt;
  const code_instruction *slot = code.instruction_at(branch + width);
  if (slot == nullptr || slot->flow != code_flow::on || !ranges_hold(own, branch + width)) return std::nullopt;
  if (slot->writes == 0 && !body_after_test(code, own, loop->head, branch)) return std::nullopt;
  // Entered at its head only, by running on into it from the code before.
  const code_place head{loop->head, false};
  bool entered = false;
  for (const code_place p : code.places_before(head)) {
    if (code_map::place_in(p, loop->body, width)) continue;
    const code_instruction *x = code.instruction_at(p.pc);
    if (p.as_slot || p.pc + width != head.pc || x == nullptr || x->flow != code_flow::on) return std::nullopt;
    entered = true;
  }
  if (!entered) return std::nullopt;
  // Left only past the branch's delay slot where it does not go round: the loop's test is its head's code, and no
  // test before the loop goes by it.
  const code_place out{branch + 2 * width, false};
  for (const code_place p : places_of(loop->body, width))
    for (const code_place n : code.places_after(p))
      if (!code_map::place_in(n, loop->body, width) && n != out) return std::nullopt;
  for (const code_place p : code.places_before(out))
    if (!code_map::place_in(p, loop->body, width)) return std::nullopt;
  // The body's work: the slot, or the code between the test and the branch. It runs on the way out too. Where the
  // loop's test reads what it writes, it is the loop's step, which the compiler began one turn early (a pointer
  // set one before the string, `s1++;`): its run on the way out is not the body's. Else it is a turn's own work (a
  // sum that the branch back, testing the next turn's value, leaves behind it), and the body runs on either way.
  CORE_ADDR work = branch + width, work_end = branch + 2 * width;
  if (slot->writes == 0) {
    work = branch;
    while (work > loop->head && !code.instruction_at(work - width)->sets_conditions) work -= width;
    work_end = branch;
  }
  register_set written = 0;
  for (CORE_ADDR at = work; at < work_end; at += width) written |= code.instruction_at(at)->writes;
  bool feeds_test = false;
  for (const code_range &r : loop->body)
    for (CORE_ADDR at = r.start; at < r.end; at += width)
      if (const code_instruction *x = code.instruction_at(at); (at < work || at >= work_end) && x != nullptr)
        feeds_test |= (x->reads & written) != 0;
  return code_entry{loop->head, branch, feeds_test ? transfer_way::taken : transfer_way::either};
}

/// Whether the instruction at `on`, of no line right past a range of the inlined copy `within`, in the code of the
/// caller around it, is the copy's own code that the compiler laid out there: it computes the value that the copy
/// returns, which the caller's code at `join`, where both ways out of the copy's test come, uses, and nothing on the
/// way there changes it (`return &e->v;` of a lookup, whose result the caller tests next). Code of the caller that
/// only follows the copy does not give the caller's next code a value no way from inside the copy gives it too.
bool computes_copy_value(const code_map &code, const block &within, CORE_ADDR on, CORE_ADDR join) {
  const unsigned width = code.width();
  if (!block_inlined_p(&within) || find_pc_line(on, false).line != 0 || ranges_hold(block_code(within), join))
    return false;
  const std::vector<code_range> ranges = block_code(within);
  if (std::ranges::none_of(ranges, [&](const code_range &r) { return r.end == on; })) return false;
  const block *caller = function_block_at(on);
  if (caller == nullptr || !contained_in(&within, caller) || function_block_at(join) != caller) return false;
  const code_instruction *x = code.instruction_at(on), *use = code.instruction_at(join);
  if (x == nullptr || use == nullptr || x->flow != code_flow::on || x->window || std::popcount(x->writes) != 1 ||
      (use->reads & x->writes) == 0)
    return false;
  // On to `join` without another write of the value: straight, or by a jump whose delay slot leaves it.
  for (CORE_ADDR a = on + width; a != join; a += width) {
    const code_instruction *y = code.instruction_at(a);
    if (y == nullptr || (y->writes & x->writes) != 0 || a > on + 3 * width) return false;
    if (y->flow == code_flow::branch && !y->conditional && y->target == join) {
      const code_instruction *slot = code.instruction_at(a + width);
      return y->annulled || (slot != nullptr && (slot->writes & x->writes) == 0 && slot->flow == code_flow::on);
    }
    if (y->flow != code_flow::on) return false;
  }
  return true;
}

bool returns_into_copy(const code_map &code, const block &within, CORE_ADDR on) {
  const unsigned width = code.width();
  if (!block_inlined_p(&within)) return false;
  const std::vector<code_range> ranges = block_code(within);
  if (std::ranges::none_of(ranges, [&](const code_range &r) { return r.end == on; })) return false;
  const block *caller = function_block_at(on);
  if (caller == nullptr || caller == &within || !contained_in(&within, caller)) return false;
  const auto copy_less = [&](CORE_ADDR a) {
    const code_instruction *x = code.instruction_at(a);
    return x != nullptr && !x->window && !ranges_hold(ranges, a) && function_block_at(a) == caller &&
           find_pc_line(a, false).line == 0;
  };
  for (CORE_ADDR a = on; a < on + 4 * width; a += width) {
    if (a != on) {
      const std::vector<code_place> before = code.places_before({a, false});
      if (before.size() != 1 || before.front() != code_place{a - width, false}) return false;
      if (ranges_hold(ranges, a)) return true;
    }
    if (!copy_less(a)) return false;
    const code_instruction *x = code.instruction_at(a);
    if (x->flow == code_flow::on) continue;
    if (x->flow != code_flow::branch || x->conditional || !x->delayed || !x->target || !ranges_hold(ranges, *x->target))
      return false;
    const code_instruction *slot = code.instruction_at(a + width);
    return x->annulled || (slot != nullptr && slot->flow == code_flow::on && copy_less(a + width));
  }
  return false;
}

namespace {

/// The code of a line that heads an `if`, and its conditional branches with a delay slot whose target and sense are
/// known, the test's ways on.
struct line_tests {
  std::vector<code_range> own;
  std::vector<std::pair<CORE_ADDR, const code_instruction *>> branches;
};

line_tests tests_of_line(const function_entries &entries, const symtab &file, int heading, const block &within) {
  line_tests tests;
  const code_map *code = entries.code();
  if (code == nullptr) return tests;
  tests.own = entries.line_code(file, heading, within);
  for (const code_range &r : tests.own)
    for (CORE_ADDR at = r.start; at < r.end; at += code->width())
      if (const code_instruction *x = code->instruction_at(at); x != nullptr && x->flow == code_flow::branch &&
                                                                x->conditional && x->delayed && x->target &&
                                                                x->taken_when_equal)
        tests.branches.emplace_back(at, x);
  return tests;
}

/// Whether the code at `on`, past a test's branch, only sets a register on its way to a jump to where other ways join
/// (in the jump's delay slot or before it), where another branch of the test's code `own`, to the same place, sets the
/// same register (in its delay slot or right before it): the compiler made the test a choice of that register's
/// value, which the code at the join uses on every way (`is_vowel(c)`'s 0 or 1 for a count's `v++;`).
bool chooses_value_for_join(const code_map &code, std::span<const code_range> own, CORE_ADDR on) {
  const unsigned width = code.width();
  // A register that an instruction sets, and nothing else.
  const auto sets_only = [](const code_instruction *x) {
    return x != nullptr && x->flow == code_flow::on && !x->accesses && !x->window && !x->sets_conditions;
  };
  register_set chosen = 0;
  std::optional<CORE_ADDR> join;
  for (CORE_ADDR a = on; a < on + 4 * width && !join; a += width) {
    const code_instruction *x = code.instruction_at(a);
    if (x != nullptr && x->flow == code_flow::branch && !x->conditional && x->delayed && !x->annulled && x->target) {
      const code_instruction *slot = code.instruction_at(a + width);
      if (!sets_only(slot)) return false;
      chosen |= slot->writes;
      join = x->target;
    } else if (sets_only(x)) {
      chosen |= x->writes;
    } else {
      return false;
    }
  }
  if (!join || chosen == 0) return false;
  for (const code_range &r : own)
    for (CORE_ADDR at = r.start; at < r.end; at += width) {
      const code_instruction *x = code.instruction_at(at);
      if (x == nullptr || x->flow != code_flow::branch || !x->conditional || !x->delayed || x->annulled ||
          x->target != join)
        continue;
      const code_instruction *slot = code.instruction_at(at + width), *before = code.instruction_at(at - width);
      if ((sets_only(slot) && slot->writes == chosen) || (sets_only(before) && before->writes == chosen)) return true;
    }
  return false;
}

/// Whether the conditional branch at `at` goes by a compare of a register with a constant before it in its straight
/// run, the last instruction there to set the condition codes.
bool compared_with_constant(const code_map &code, CORE_ADDR at) {
  const unsigned width = code.width();
  for (CORE_ADDR a = at - width; a + 8 * width > at; a -= width) {
    const code_instruction *x = code.instruction_at(a);
    if (x == nullptr || x->flow != code_flow::on) return false;
    if (x->sets_conditions) return x->compares_constant.has_value();
    const std::vector<code_place> before = code.places_before({a, false});
    if (before.size() != 1 || before.front() != code_place{a - width, false}) return false;
  }
  return false;
}

/// The inlined copy, right inside the body `within`, that holds `pc`: the copy of a call that the code of `within`
/// makes there; none where `pc` is `within`'s own code.
const block *call_copy_at(const block &within, CORE_ADDR pc) {
  const block *copy = nullptr;
  for (const block *b = block_for_pc(pc); b != nullptr && b != &within; b = b->superblock)
    if (block_inlined_p(b)) copy = b;
  return copy;
}

/// Whether the code at `on`, past the test's branch at `at` in the code `ranges` of one call of an inlined copy,
/// where that branch goes on past its delay slot, leaves the call doing none of the work of the copy's lines: by a
/// jump out of the call that is code of no line or goes on with the test's own row (the work of the caller's body
/// scheduled in its delay slot); or, out of the call already, at code that only this way reaches. The branch's own
/// slot does no work, so a stop at `on` comes before any of the caller's body.
bool call_left_past_test(const code_map &code, std::span<const code_range> ranges, CORE_ADDR at, CORE_ADDR on) {
  const unsigned width = code.width();
  const code_instruction *slot = code.instruction_at(at + width);
  if (slot == nullptr || slot->flow != code_flow::on || slot->writes != 0 || slot->reads != 0) return false;
  if (!ranges_hold(ranges, on)) return true;
  const code_instruction *jump = code.instruction_at(on);
  if (jump == nullptr || jump->flow != code_flow::branch || jump->conditional || !jump->delayed || jump->annulled ||
      !jump->target || ranges_hold(ranges, *jump->target))
    return false;
  const symtab_and_line row = find_pc_line(on, false), test = find_pc_line(at, false);
  return row.line == 0 || (row.symtab == test.symtab && row.line == test.line && row.pc <= at);
}

} // namespace

std::vector<code_entry> function_entries::body_at_test_target(const symtab &file, int heading, const block &within,
                                                              test_sense sense, bool leaves_copy) const {
  if (code_ == nullptr) return {};
  const code_map &code = *code_;
  const unsigned width = code.width();
  const std::vector<code_range> own = line_code(file, heading, within);
  std::vector<code_entry> found;
  // Whether control comes to `to`, code past the heading's own, only where a test of the heading goes on: in order
  // past a test's slot, or through a jump of the heading's own with nothing in its slot that only such a way reaches.
  // The compiler may lay the test out twice (once for each way that a call before it returns a value), each going
  // on into the one body.
  const auto test_goes_on_into = [&](code_place q, CORE_ADDR to) {
    const code_instruction *x = q.as_slot ? code.instruction_at(q.pc - width) : nullptr;
    return x != nullptr && x->flow == code_flow::branch && x->conditional && x->delayed && !x->annulled &&
           ranges_hold(own, q.pc - width) && q.pc + width == to;
  };
  const auto entered_only_past_tests = [&](CORE_ADDR to) {
    if (ranges_hold(own, to) || function_block_at(to) != &within) return false;
    const std::vector<code_place> before = code.places_before({to, false});
    return !before.empty() && std::ranges::all_of(before, [&](code_place q) {
      if (test_goes_on_into(q, to)) return true;
      const CORE_ADDR at = q.pc - width;
      const code_instruction *jump = q.as_slot ? code.instruction_at(at) : nullptr, *slot = code.instruction_at(q.pc);
      if (jump == nullptr || jump->flow != code_flow::branch || jump->conditional || !jump->delayed || jump->annulled ||
          jump->target != to || slot == nullptr || slot->flow != code_flow::on || slot->writes != 0 ||
          slot->reads != 0 || !ranges_hold(own, at))
        return false;
      const std::vector<code_place> into = code.places_before({at, false});
      return !into.empty() && std::ranges::all_of(into, [&](code_place p) { return test_goes_on_into(p, at); });
    });
  };
  // One test in each piece of the heading line's code: a loop around the `if` that the compiler unrolled lays out the
  // test again at each turn, and each turn's test must tell where its body runs.
  bool untold = false;
  for (const code_range &r : own) {
    // The turns of the piece: the piece itself where the heading line keeps rows in it; where it keeps none, each
    // inlined copy of its call there, which a loop unrolled around the line lays out once a turn.
    bool rowless = true;
    if (file.linetable != nullptr)
      for (const linetable_entry &row : file.linetable->items)
        if (row.line == heading && row.pc >= r.start && row.pc < r.end) rowless = false;
    struct turn {
      const std::vector<code_range> *call = nullptr;
      std::optional<code_entry> entry;
      bool tests = false;
    };
    std::vector<turn> turns;
    // The branch right past a piece that ends in the compare is the test's too, where the compiler gave it no line.
    CORE_ADDR end = r.end;
    if (const code_instruction *last = code.instruction_at(r.end - width), *next = code.instruction_at(r.end);
        last != nullptr && last->sets_conditions && last->flow == code_flow::on && next != nullptr &&
        next->flow == code_flow::branch && next->conditional && find_pc_line(r.end, false).line == 0)
      end = r.end + width;
    for (CORE_ADDR at = r.start; at < end; at += width) {
      const code_instruction *x = code.instruction_at(at);
      if (x == nullptr || x->flow != code_flow::branch || !x->conditional || !x->delayed || x->annulled || !x->target)
        continue;
      // Taken where the test fails: by equality, as its last condition holds on unequal or equal sides; or by order,
      // after a compare of a register with a constant, as the source orders a value against one.
      std::optional<bool> taken_where_fails;
      if (x->taken_when_equal && sense.unequal)
        taken_where_fails = *x->taken_when_equal == *sense.unequal;
      else if (x->taken_when_greater && sense.greater && compared_with_constant(code, at))
        taken_where_fails = *x->taken_when_greater != *sense.greater;
      if (!taken_where_fails) continue;
      // The call that the test is of, where the compiler made one copy of the calls of a loop it unrolled.
      const block *copy = call_copy_at(within, at);
      const std::vector<code_range> *call = nullptr;
      if (copy != nullptr)
        for (const std::vector<code_range> &c : unrolled().calls)
          if (ranges_hold(c, at)) call = &c;
      std::vector<code_range> copy_ranges;
      if (copy != nullptr && call == nullptr) copy_ranges = block_code(*copy);
      const std::span<const code_range> call_ranges = call != nullptr ? *call : copy_ranges;
      const std::vector<code_range> *key = rowless ? call : nullptr;
      auto t = std::ranges::find(turns, key, &turn::call);
      if (t == turns.end()) t = turns.insert(turns.end(), turn{key});
      t->tests = true;
      // Taken where the test holds (on equal sides where it holds on them), the body is where it goes; taken where
      // the test fails, past its delay slot, where only the branch going on comes.
      std::optional<code_entry> e;
      if (*taken_where_fails) {
        const CORE_ADDR on = at + 2 * width;
        // The heading line's own code past the test may be only the jump to where the body's code lies, with nothing
        // in its slot.
        const code_instruction *jump = code.instruction_at(on), *slot = code.instruction_at(on + width);
        const bool jumps_on = jump != nullptr && jump->flow == code_flow::branch && !jump->conditional &&
                              jump->delayed && !jump->annulled && slot != nullptr && slot->flow == code_flow::on &&
                              slot->writes == 0 && slot->reads == 0;
        const bool stays = (ranges_hold(own, on) && !jumps_on) ||
                           (function_block_at(on) != &within && !returns_into_copy(code, within, on));
        const bool leaves_call = stays && copy != nullptr && call_left_past_test(code, call_ranges, at, on);
        if (stays && !leaves_call) continue;
        // A branch of an inlined copy that the heading calls tests what the copy compares, whose sense the `if`'s
        // words do not tell; where its way on only chooses a value for the join, that may be the way where the test
        // fails.
        if (function_block_at(at) != &within && chooses_value_for_join(code, own, on)) continue;
        const symtab_and_line row = find_pc_line(on, false);
        const std::vector<code_place> before = code.places_before({on, false});
        // Where the tests laid out twice go on into one body, the body is entered where their ways meet.
        if (jumps_on && !leaves_call && entered_only_past_tests(*jump->target)) {
          t->entry = code_entry{*jump->target, *jump->target};
          continue;
        }
        if (!jumps_on && !leaves_call && before.size() > 1 && entered_only_past_tests(on)) {
          t->entry = code_entry{on, on};
          continue;
        }
        if ((row.symtab == &file && row.line == heading && !jumps_on) || before.size() != 1 ||
            before.front() != code_place{at + width, true})
          continue;
        // Out of the call already, in code that a stop would show as another line's (the next statement's copy),
        // the stop is at the test, on its way on.
        e = leaves_call && !ranges_hold(call_ranges, on) ? code_entry{on, at, transfer_way::not_taken}
                                                         : code_entry{on, on};
      } else {
        // In a copy, the code right past one of its ranges may be the body's too, where it gives what the copy
        // returns, and a `return` leaves the copy wherever the branch goes.
        const CORE_ADDR to = *x->target;
        const bool outside = function_block_at(to) != &within;
        if (ranges_hold(own, to) || (outside && !computes_copy_value(code, within, to, to + width) &&
                                     !(leaves_copy && block_inlined_p(&within) && !ranges_hold(copy_code(within), to))))
          continue;
        const symtab_and_line row = find_pc_line(to, false);
        if (row.symtab == &file && row.line == heading) continue;
        // Where other ways come there too (the other way past the body joins there), the body runs where the branch
        // is taken.
        const std::vector<code_place> before = code.places_before({to, false});
        const bool only_this_way = before.size() == 1 && before.front() == code_place{at + width, true};
        e = only_this_way && !outside ? code_entry{to, to} : code_entry{to, at, transfer_way::taken};
      }
      if (t->entry) return {};
      t->entry = e;
    }
    for (const turn &t : turns)
      if (t.entry) {
        if (std::ranges::find(found, *t.entry) == found.end()) found.push_back(*t.entry);
      } else {
        untold |= t.tests;
      }
  }
  if (untold && found.size() > 1) return {};
  return found;
}

std::vector<code_entry> function_entries::way_on_to(const symtab &file, int heading, const block &within,
                                                    std::span<const CORE_ADDR> joins) const {
  if (code_ == nullptr || joins.empty()) return {};
  const code_map &code = *code_;
  const unsigned width = code.width();
  const auto joined = [&](CORE_ADDR pc) { return std::ranges::find(joins, pc) != joins.end(); };
  // Control at `pc` comes to a join: it is one, or a jump there with nothing in its slot.
  const auto comes_to_join = [&](CORE_ADDR pc) {
    if (joined(pc)) return true;
    const code_instruction *jump = code.instruction_at(pc), *slot = code.instruction_at(pc + width);
    return jump != nullptr && jump->flow == code_flow::branch && !jump->conditional && jump->delayed &&
           !jump->annulled && jump->target && joined(*jump->target) && slot != nullptr && slot->flow == code_flow::on &&
           slot->writes == 0 && slot->reads == 0;
  };
  std::vector<code_entry> found;
  for (const code_range &r : line_code(file, heading, within)) {
    std::optional<code_entry> in_piece;
    for (CORE_ADDR at = r.start; at < r.end; at += width) {
      const code_instruction *x = code.instruction_at(at);
      if (x == nullptr || x->flow != code_flow::branch || !x->conditional || !x->delayed || x->annulled || !x->target)
        continue;
      const CORE_ADDR on = at + 2 * width, to = *x->target;
      const bool on_joins = comes_to_join(on);
      if (on_joins == comes_to_join(to)) continue;
      const CORE_ADDR there = on_joins ? on : to;
      if ((!joined(there) && function_block_at(there) != &within) || in_piece) return {};
      // Where only this branch comes, the way on is there; where other ways come too, at the branch, on its way.
      const std::vector<code_place> before = code.places_before({there, false});
      if (before.size() == 1 && before.front() == code_place{at + width, true})
        in_piece = code_entry{there, there};
      else
        in_piece = code_entry{there, at, on_joins ? transfer_way::not_taken : transfer_way::taken};
    }
    if (in_piece) found.push_back(*in_piece);
  }
  return found;
}

bool function_entries::line_runs_on_to(const symtab &file, int line, const block &within, CORE_ADDR pc) const {
  if (code_ == nullptr) return true;
  const code_map &code = *code_;
  const unsigned width = code.width();
  const std::vector<code_range> own = line_code(file, line, within);
  std::vector<code_place> starts;
  for (const code_place p : places_of(own, width))
    for (const code_place n : code.places_after(p))
      if (!code_map::place_in(n, own, width)) starts.push_back(n);
  if (own.empty()) return true;
  // Back to code that every way into the line passes first, where the function's work begins again.
  const code_place line_start{own.front().start, false};
  place_walk walk(starts);
  while (const std::optional<code_place> p = walk.next()) {
    if (p->pc == pc && !p->as_slot) return true;
    if (!p->as_slot && code.dominates(*p, line_start)) continue;
    if (walk.seen().size() > 4096) return true;
    for (const code_place n : code.places_after(*p)) walk.add(n);
  }
  return false;
}

std::optional<std::vector<code_entry>> function_entries::body_left_for(const symtab &file, int heading, int last_line,
                                                                       const block &within, CORE_ADDR join) const {
  if (code_ == nullptr) return std::nullopt;
  const code_map &code = *code_;
  const unsigned width = code.width();
  const auto of_body = [&](CORE_ADDR pc) {
    const symtab_and_line row = find_pc_line(pc, false);
    return function_block_at(pc) == &within && row.symtab == &file && row.line > heading && row.line <= last_line;
  };
  const std::vector<code_place> into = code.places_before({join, false});
  std::vector<code_entry> found;
  for (const code_place q : into) {
    const code_instruction *x = code.instruction_at(q.pc);
    if (x == nullptr) return std::nullopt;
    std::optional<code_entry> e;
    if (!q.as_slot) {
      // The body's code runs straight on into the join from its last instruction, which is no transfer's delay
      // slot: the stop waits for it and is decided at the join, where the body has finished.
      const code_instruction *before = code.instruction_at(q.pc - width);
      if (x->flow == code_flow::on && of_body(q.pc) && (before == nullptr || !before->delayed))
        e = code_entry{.at = join, .once = q.pc, .decided_at = join};
    } else if (const code_instruction *jump = code.instruction_at(q.pc - width);
               jump != nullptr && jump->flow == code_flow::branch && !jump->conditional && !jump->annulled &&
               of_body(q.pc) && (of_body(q.pc - width) || find_pc_line(q.pc - width, false).line == 0)) {
      // Its jump to the join, whose delay slot holds the body's last work (or the next test's load that the compiler
      // scheduled there): the stop is at the jump.
      e = code_entry{join, q.pc - width};
    }
    // A way from the body's code that is neither: it cannot be told where the body ends.
    if (!e && (of_body(q.pc) || (q.as_slot && of_body(q.pc - width)))) return std::nullopt;
    if (!e) continue;
    if (!found.empty()) return std::nullopt;
    found.push_back(*e);
  }
  if (!found.empty() && function_block_at(join) != &within) return std::nullopt;
  // Where only the body comes to the join, the join's own stop is the body's.
  if (into.size() == 1 && !found.empty()) return std::vector{code_entry{join, join}};
  return found;
}

std::optional<code_entry> function_entries::body_past_test(const symtab &file, int heading, const block &within,
                                                           bool holds_when_unequal) const {
  const auto [own, branches] = tests_of_line(*this, file, heading, within);
  std::optional<code_entry> found;
  for (const auto &[at, x] : branches) {
    const code_map &code = *code_;
    const unsigned width = code.width();
    // Taken where the test fails, so that the way on is the body's.
    if (x->taken_when_equal != holds_when_unequal) continue;
    // Where it goes on past its slot: code of no line of the same body, reached only that way, that runs on to
    // where the branch goes, as the code of an `if` without `else` does to where its test skips it. In a copy,
    // the code right past its last range may be the body's too, where it computes what the copy returns (below).
    const CORE_ADDR on = at + 2 * width, join = *x->target;
    if (join <= on || ranges_hold(own, on)) continue;
    if (function_block_at(on) != &within && !computes_copy_value(code, within, on, join)) continue;
    const std::vector<code_place> before = code.places_before({on, false});
    if (before.empty() || std::ranges::any_of(before, [&](code_place p) { return p.pc != at + width; })) continue;
    bool joins = false;
    for (CORE_ADDR a = on; a < on + 8 * width && !joins; a += width) {
      const code_instruction *y = code.instruction_at(a);
      if (y == nullptr || find_pc_line(a, false).line != 0) break;
      if (y->flow == code_flow::on) {
        joins = a + width == join;
        continue;
      }
      const code_instruction *slot = code.instruction_at(a + width);
      joins = y->flow == code_flow::branch && !y->conditional && y->target == join && slot != nullptr &&
              slot->flow == code_flow::on && (y->annulled || find_pc_line(a + width, false).line == 0);
      break;
    }
    if (!joins) continue;
    if (found) return std::nullopt;
    found = code_entry{on, on};
  }
  return found;
}

std::optional<code_entry> function_entries::braced_body_past_test(const symtab &file, int heading, int after,
                                                                  const block &within, bool ends_in_jump,
                                                                  bool at_jump) const {
  if (code_ == nullptr) return std::nullopt;
  const code_map &code = *code_;
  const unsigned width = code.width();
  const std::vector<code_range> own = line_code(file, heading, within);
  const auto line_at = [&](CORE_ADDR pc) { return find_pc_line(pc, false).line; };
  // Where control goes on from `from` through code of no line that only computes, the row it comes to first.
  const auto first_row_from = [&](CORE_ADDR from) {
    for (CORE_ADDR a = from; a < from + 8 * width; a += width) {
      if (const int l = line_at(a); l != 0) return l;
      const code_instruction *y = code.instruction_at(a);
      if (y == nullptr || y->flow != code_flow::on) break;
    }
    return 0;
  };
  std::optional<code_entry> found;
  for (const code_range &r : own)
    for (CORE_ADDR at = r.start; at < r.end; at += width) {
      const code_instruction *x = code.instruction_at(at);
      if (x == nullptr || x->flow != code_flow::branch || !x->conditional || !x->delayed || !x->target) continue;
      // The way the branch goes is past the body, to the code of the line after it; the way on is the body's.
      const CORE_ADDR on = at + 2 * width, join = *x->target;
      if (join <= on || ranges_hold(own, on) || line_at(on) != 0 || function_block_at(on) != &within ||
          first_row_from(join) != after)
        continue;
      const std::vector<code_place> before = code.places_before({on, false});
      if (before.empty() || std::ranges::any_of(before, [&](code_place p) { return p.pc != at + width; })) continue;
      // The body's code of no line runs on into where the branch goes, or ends in its jump elsewhere (a `goto`),
      // which the compiler may give the heading's row.
      bool whole = false;
      std::optional<CORE_ADDR> jump;
      for (CORE_ADDR a = on; a < on + 8 * width && !whole; a += width) {
        const code_instruction *y = code.instruction_at(a);
        if (y == nullptr) break;
        if (y->flow == code_flow::on) {
          if (line_at(a) != 0) break;
          whole = a + width == join;
          continue;
        }
        jump = a;
        const code_instruction *slot = code.instruction_at(a + width);
        const auto of_body = [&](CORE_ADDR pc) { return line_at(pc) == 0 || (ends_in_jump && line_at(pc) == heading); };
        whole = y->flow == code_flow::branch && !y->conditional && y->target && of_body(a) && slot != nullptr &&
                slot->flow == code_flow::on && (y->annulled || of_body(a + width)) &&
                (*y->target == join || ends_in_jump);
        break;
      }
      // The jump that ends the body runs where its branch does.
      if (!whole || (at_jump && (!jump || *code.instruction_at(*jump)->target == join))) continue;
      if (found) return std::nullopt;
      found = at_jump ? code_entry{*jump, *jump} : code_entry{on, on};
    }
  return found;
}

namespace {

/// The register that the variable named `name`, seen from the block at `pc` out to `within`, alone is in at `pc`, in
/// the architecture's numbering; none where no such variable is in one register there.
std::optional<int> variable_register_at(const block &within, CORE_ADDR pc, std::string_view name) {
  for (const block *b = block_for_pc(pc); b != nullptr; b = b->superblock) {
    block_iterator iterator;
    for (const symbol *sym = block_iterator_first(b, iterator); sym != nullptr; sym = block_iterator_next(iterator)) {
      if (symbol_natural_name(*sym) != name) continue;
      const symbol_computed_ops *ops = symbol_impl_of(sym->aclass_index).ops_computed;
      if (ops == nullptr) return std::nullopt;
      return ops->location_has_loclist() ? ops->register_at(sym, pc) : ops->scope_register_at(sym, pc);
    }
    if (b == &within) break;
  }
  return std::nullopt;
}

/// Whether `on` lies right past a range of the inlined copy `within`, in the code of a caller around it.
bool move_past_copy(const block &within, CORE_ADDR on) {
  if (!block_inlined_p(&within)) return false;
  const std::vector<code_range> ranges = block_code(within);
  if (std::ranges::none_of(ranges, [&](const code_range &r) { return r.end == on; })) return false;
  const block *caller = function_block_at(on);
  return caller != nullptr && caller != &within && contained_in(&within, caller);
}

} // namespace

std::optional<code_entry> function_entries::move_past_test(const symtab &file, int heading, const block &within,
                                                           std::string_view target, std::string_view value) const {
  if (code_ == nullptr) return std::nullopt;
  const code_map &code = *code_;
  const unsigned width = code.width();
  const std::vector<code_range> own = line_code(file, heading, within);
  std::optional<code_entry> found;
  for (const code_range &r : own)
    for (CORE_ADDR at = r.start; at < r.end; at += width) {
      const code_instruction *x = code.instruction_at(at);
      if (x == nullptr || x->flow != code_flow::branch || !x->conditional || !x->delayed || x->annulled || !x->target)
        continue;
      const CORE_ADDR on = at + 2 * width;
      // In an inlined copy the move may lie right past the copy's code, in its caller's, where the compiler's scope
      // leaves it: the stop is then at the test, in the copy, on its way on.
      const bool past_copy = function_block_at(on) != &within && move_past_copy(within, on);
      if (*x->target != on + width || ranges_hold(own, on) || find_pc_line(on, false).line != 0 ||
          (function_block_at(on) != &within && !past_copy))
        continue;
      const std::vector<code_place> before = code.places_before({on, false});
      if (before.size() != 1 || before.front() != code_place{at + width, true}) continue;
      const code_instruction *move = code.instruction_at(on), *slot = code.instruction_at(at + width);
      if (move == nullptr || slot == nullptr || move->flow != code_flow::on || !move->copies ||
          std::popcount(move->writes) != 1 || slot->flow != code_flow::on)
        continue;
      // The variables' registers as the test leaves them, which its slot does not change.
      const int written = std::countr_zero(move->writes);
      const std::optional<int> to = variable_register_at(within, at, target),
                               from = variable_register_at(within, at, value);
      std::optional<code_entry> e;
      if (to && from && *to == written && *from == int(*move->copies) && *from < 64 &&
          (slot->writes & (move->writes | register_set(1) << *from)) == 0)
        e = past_copy ? code_entry{on, at, transfer_way::not_taken} : code_entry{on, on};
      // Or the compiler kept `target` in the register of `value` (`m` in `b`'s): where the branch goes, the target is
      // in the register that holds the value at the test, and the move on the way past the slot gives it another
      // register's instead. The taken way is the assignment.
      const std::optional<int> kept = variable_register_at(within, *x->target, target);
      if (!e && !past_copy && from && kept && *from == written && *kept == written && int(*move->copies) != written &&
          (slot->writes & move->writes) == 0)
        e = code_entry{*x->target, at, transfer_way::taken};
      if (!e) continue;
      if (found) return std::nullopt;
      found = e;
    }
  return found;
}

std::optional<code_entry> function_entries::store_in_branch_slot(const symtab &file, int heading,
                                                                 const block &within) const {
  if (code_ == nullptr) return std::nullopt;
  const code_map &code = *code_;
  const unsigned width = code.width();
  const std::vector<code_range> own = line_code(file, heading, within);
  std::optional<CORE_ADDR> found;
  for (const code_loop &loop : code.loops()) {
    for (const CORE_ADDR branch : {loop.back, loop.back - width}) {
      const code_instruction *x = code.instruction_at(branch);
      if (x == nullptr || x->flow != code_flow::branch || !x->conditional || !x->delayed || x->annulled ||
          x->target != loop.head || !ranges_hold(own, branch))
        continue;
      // A store, which writes no register and reads the value and the address.
      const CORE_ADDR at = branch + width;
      const code_instruction *slot = code.instruction_at(at);
      if (slot == nullptr || slot->flow != code_flow::on || slot->writes != 0 || slot->reads == 0 ||
          slot->sets_conditions || slot->window || !ranges_hold(own, at))
        continue;
      if (found && *found != at) return std::nullopt;
      found = at;
    }
  }
  if (!found) return std::nullopt;
  return code_entry{*found, *found};
}

std::optional<code_entry> function_entries::jump_at_test(const symtab &file, int heading, const block &within,
                                                         bool holds_when_unequal, bool leaves_loop) const {
  const auto [own, branches] = tests_of_line(*this, file, heading, within);
  if (code_ == nullptr) return std::nullopt;
  const auto size = [](const code_loop &loop) {
    CORE_ADDR n = 0;
    for (const code_range &r : loop.body) n += r.end - r.start;
    return n;
  };
  std::optional<code_entry> found;
  for (const auto &[at, x] : branches) {
    // Taken where the test holds, so that the taken way is the body's jump and no other code of the body runs.
    if (x->taken_when_equal == holds_when_unequal) continue;
    const CORE_ADDR to = *x->target;
    if (function_block_at(to) != &within) continue;
    // The loop that the jump continues or leaves: the innermost of the map's loops that holds the branch.
    const code_loop *around = nullptr;
    for (const code_loop &loop : code_->loops())
      if (ranges_hold(loop.body, at) && (around == nullptr || size(loop) < size(*around))) around = &loop;
    if (around == nullptr || ranges_hold(around->body, to) == leaves_loop) continue;
    if (found) return std::nullopt;
    found = code_entry{to, at, transfer_way::taken};
  }
  return found;
}

} // namespace vesk
