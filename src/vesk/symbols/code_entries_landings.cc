// Where a statement without code of its own runs: where the jump of a `goto`, `break` or `return` lands, what a line
// runs on to, the start of an `if` body merged with another path, and the way on where a value equals a constant.

#include "vesk/symbols/code_entries.h"

#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries_internal.h"
#include "vesk/symbols/line_lookup.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <ranges>
#include <set>
#include <span>
#include <vector>

namespace vesk {

std::vector<code_entry> function_entries::jump_landings(const symtab &file, int head_from, int head_to,
                                                        std::span<const int> targets, const block &within,
                                                        int own_first, int own_last) const {
  std::vector<code_entry> found;
  if (code_ == nullptr) return found;
  const unsigned width = code_->width();
  const auto code_of = [&](auto lines) {
    std::vector<code_range> ranges;
    for (const int l : lines)
      for (const code_range &r : line_code(file, l, within)) ranges.push_back(r);
    return normalized(std::move(ranges));
  };
  // A test without code of its own was merged into the code of the statement before it, which branches for it.
  std::vector<code_range> head = code_of(std::views::iota(head_from, head_to + 1));
  while (head.empty() && head_from > own_first + 1) head = code_of(std::views::iota(--head_from, head_to + 1));
  const std::vector<code_range> target = code_of(targets);
  if (head.empty() || target.empty()) return found;
  const auto in_head = [&](code_place p) { return code_map::place_in(p, head, width); };
  // Code of no line of the function, or of a line of another function that the compiler merged into its code.
  const auto on_the_way = [&](code_place p) {
    if (ranges_hold(unlined(), p.pc)) return true;
    const symtab_and_line row = find_pc_line(p.pc, false);
    return row.line == 0 || row.symtab != &file || row.line < own_first || row.line > own_last;
  };
  // Whether control runs from `at` straight on into the target's code through code on the way only, without
  // passing `avoid`. A way back into the test's code (the second range of a copy that the test's line calls, after
  // an instruction of no line laid between its ranges) has not left the test.
  const auto runs_into_target = [&](code_place at, std::span<const CORE_ADDR> avoid) {
    for (int steps = 0;; ++steps) {
      if (std::ranges::find(avoid, at.pc) != avoid.end() || (steps > 0 && in_head(at))) return false;
      if (!at.as_slot && ordered_ranges_hold(target, at.pc)) return true;
      const std::vector<code_place> after = code_->places_after(at);
      if (steps >= 16 || !on_the_way(at) || after.size() != 1) return false;
      at = after.front();
    }
  };
  const auto only_from_head = [&](code_place q) {
    const std::vector<code_place> before = code_->places_before(q);
    return !before.empty() && q.pc != code_->entry() && std::ranges::all_of(before, in_head);
  };
  std::set<CORE_ADDR> seen;
  std::vector<code_place> leaving;
  for (const code_place p : places_of(head, width)) {
    for (const code_place q : code_->places_after(p)) {
      if (q.as_slot || seen.contains(q.pc)) continue;
      // An unconditional branch to the target that only a way out of the test reaches leaves the test for the target
      // there, whatever its row: the test's own (the exit of a loop that the compiler made of the test and the code
      // after it) or the line it goes back to (a `goto` to the top of a loop around).
      const code_instruction *insn = code_->instruction_at(q.pc);
      if (insn != nullptr && insn->flow == code_flow::branch && !insn->conditional && insn->target &&
          !in_head({*insn->target, false}) && !ordered_ranges_hold(target, q.pc) && (in_head(q) || !on_the_way(q)) &&
          only_from_head(q)) {
        leaving.push_back(q);
        continue;
      }
      if (in_head(q)) continue;
      // Code of no line of the function's on the way, which runs straight on into the target's code, is where the
      // jump lands, where control comes to it from the test only.
      if (!runs_into_target(q, {}) || !only_from_head(q)) continue;
      seen.insert(q.pc);
      found.push_back({q.pc, q.pc});
    }
  }
  // Such a branch counts the way out alone where it does not run on through a place found above, and only where no
  // other way out of the test runs straight into the target's code, which would go uncounted.
  std::vector<CORE_ADDR> landed;
  for (const code_entry &e : found) landed.push_back(e.at);
  const auto leaves_through = [&](code_place p) {
    return std::ranges::any_of(leaving, [&](code_place b) { return p.pc == b.pc || p.pc == b.pc + width; });
  };
  for (const code_place p : places_of(head, width))
    for (const code_place q : code_->places_after(p))
      if (!q.as_slot && !in_head(q) && !leaves_through(p) && ordered_ranges_hold(target, q.pc) &&
          std::ranges::find(landed, q.pc) == landed.end())
        leaving.clear();
  for (const code_place q : leaving) {
    const code_instruction *insn = code_->instruction_at(q.pc);
    if (seen.contains(q.pc) || !runs_into_target({*insn->target, false}, landed)) continue;
    seen.insert(q.pc);
    found.push_back({q.pc, q.pc});
  }
  return found;
}

std::optional<std::vector<code_entry>> function_entries::landings_after(const symtab &file, int before,
                                                                        const block &within, int own_first,
                                                                        int own_last, bool past_last_work,
                                                                        bool through_calls) const {
  if (code_ == nullptr) return std::nullopt;
  const unsigned width = code_->width();
  const std::vector<code_range> from = line_code(file, before, within);
  if (from.empty()) return std::vector<code_entry>{};
  const auto in_from = [&](code_place p) { return code_map::place_in(p, from, width); };
  const auto no_line_of_function = [&](code_place p) {
    if (ranges_hold(unlined(), p.pc)) return true;
    const symtab_and_line row = find_pc_line(p.pc, false);
    return row.line == 0 || row.symtab != &file || row.line < own_first || row.line > own_last;
  };
  // Plain code of no line that runs straight on into the line's code again is a gap in it that the compiler filled
  // with a later line's set-up (`t = 0;` between a call's loop and the store of its value): the line goes on there.
  const auto runs_back_into_line = [&](code_place q) {
    for (int steps = 0; steps < 16; ++steps) {
      const code_instruction *x = code_->instruction_at(q.pc);
      if (x == nullptr || x->flow != code_flow::on || code_->places_after(q) != std::vector{code_place{q.pc + width}})
        return false;
      q = code_place{q.pc + width};
      if (in_from(q)) return true;
      if (!no_line_of_function(q)) return false;
    }
    return false;
  };
  std::vector<code_entry> found;
  for (const code_place p : places_of(from, width)) {
    const code_instruction *insn = code_->instruction_at(p.pc);
    // A jump whose places the map cannot follow may go anywhere.
    if (insn != nullptr && insn->flow == code_flow::jump && !insn->target) return std::nullopt;
    for (const code_place q : code_->places_after(p)) {
      if (in_from(q)) continue;
      const std::vector<code_place> ways = code_->places_before(q);
      if (q.as_slot || !no_line_of_function(q) || !std::ranges::all_of(ways, in_from)) {
        // The line's last work, run straight on into code that is not the line's alone.
        const code_instruction *last = code_->instruction_at(p.pc - width);
        // A call's return there: no instruction of the way runs after the join but the other ways' too, and only the
        // call tells this way's passes.
        if (through_calls && !q.as_slot && q.pc == p.pc + width && last != nullptr && last->flow == code_flow::call &&
            last->delayed) {
          const code_entry returned{.at = p.pc, .once = q.pc, .marked_at = {p.pc - width}};
          if (std::ranges::find(found, returned) == found.end()) found.push_back(returned);
          continue;
        }
        if (!past_last_work || p.as_slot || q.as_slot || q.pc != p.pc + width || insn == nullptr ||
            insn->flow != code_flow::on || (last != nullptr && last->delayed))
          return std::nullopt;
        if (std::ranges::none_of(found, [&](const code_entry &e) { return e.decided_at == q.pc; }))
          found.push_back({.at = q.pc, .once = p.pc, .decided_at = q.pc});
        continue;
      }
      if (runs_back_into_line(q)) continue;
      if (std::ranges::none_of(found, [&](const code_entry &e) { return e.at == q.pc; })) found.push_back({q.pc, q.pc});
    }
  }
  if (found.empty()) return std::nullopt;
  return found;
}

std::vector<code_entry> function_entries::merged_body_landings(const symtab &file, int head_from, int head_to, int past,
                                                               const block &within, int own_first, int own_last,
                                                               const std::function<bool(const block &)> &calls,
                                                               bool after_statements) const {
  std::vector<code_entry> found;
  if (code_ == nullptr) return found;
  const unsigned width = code_->width();
  std::vector<code_range> head;
  for (int l = head_from; l <= head_to; ++l)
    for (const code_range &r : line_code(file, l, within)) head.push_back(r);
  head = normalized(std::move(head));
  // A part of the test's rows that control comes to only from the code of a line past the `if` is another test that
  // the compiler gave the test's row, where the two branch to the same code (another state's test for the same calls).
  const auto of_later_line = [&](code_place p) {
    if (ranges_hold(unlined(), p.pc)) return false;
    const symtab_and_line row = find_pc_line(p.pc, false);
    return row.line > past && row.symtab == &file && row.line <= own_last;
  };
  std::erase_if(head, [&](const code_range &r) {
    bool entered = false;
    for (const code_place p : places_of(std::span(&r, 1), width))
      for (const code_place b : code_->places_before(p)) {
        if (code_map::place_in(b, std::span(&r, 1), width)) continue;
        if (!of_later_line(b)) return false;
        entered = true;
      }
    return entered;
  });
  if (head.empty()) return found;
  const auto in_head = [&](code_place p) { return code_map::place_in(p, head, width); };
  // Whether control from `at` runs straight on, through code of no line of the function only, into a copy of a call
  // that the body makes, inside `within`, and the instructions it passes on the way. (The compiler may give a jump
  // there the test's row.)
  const auto runs_into_call = [&](code_place at, std::set<CORE_ADDR> &passed) {
    for (int steps = 0; steps < 24; ++steps) {
      // After statements, a way that comes back into their code has not left it.
      if (after_statements && steps > 0 && in_head(at)) return false;
      if (!at.as_slot) {
        for (const block *b = block_for_pc(at.pc); b != nullptr && b != &within; b = b->superblock)
          if (block_inlined_p(b) && contained_in(b, &within) && calls(*b)) return true;
        if (!in_head(at) && !ranges_hold(unlined(), at.pc)) {
          const symtab_and_line row = find_pc_line(at.pc, false);
          if (row.line != 0 && row.symtab == &file && row.line >= own_first && row.line <= own_last) return false;
        }
        passed.insert(at.pc);
      }
      const std::vector<code_place> after = code_->places_after(at);
      if (after.size() != 1) return false;
      at = after.front();
    }
    return false;
  };
  bool elsewhere = false;
  std::vector<std::set<CORE_ADDR>> ways;
  for (const code_place p : places_of(head, width)) {
    if (!code_->reached(p)) continue;
    // The transfer whose delay slot this is, whose way decides where control goes on.
    const code_instruction *t = p.as_slot ? code_->instruction_at(p.pc - width) : nullptr;
    const CORE_ADDR branch_at = p.pc - width;
    for (const code_place q : code_->places_after(p)) {
      if (in_head(q)) continue;
      std::set<CORE_ADDR> passed;
      if (!runs_into_call(q, passed)) {
        elsewhere = true;
        continue;
      }
      code_entry e{q.pc, q.pc};
      if (t != nullptr && t->flow == code_flow::branch && t->conditional && t->target) {
        const bool taken = !q.as_slot && q.pc == *t->target && q.pc != branch_at + 2 * width;
        const bool on = !q.as_slot && q.pc == branch_at + 2 * width && q.pc != *t->target;
        if (taken == on) return {};
        e = {q.pc, branch_at, taken ? transfer_way::taken : transfer_way::not_taken};
      } else if (!std::ranges::all_of(code_->places_before(q), in_head)) {
        // Where other ways come to that code too, the stop is at the last of the test's code on the way.
        e = {q.pc, t != nullptr ? branch_at : p.pc};
      }
      if (std::ranges::find(found, e) == found.end()) {
        found.push_back(e);
        ways.push_back(std::move(passed));
      }
    }
  }
  if (!elsewhere && !after_statements) return {};
  // A way that another runs on through (a jump of the test's row in the merged code) is that way's, and the paths
  // that come to it from elsewhere are none of the body's.
  std::vector<code_entry> kept;
  for (size_t i = 0; i < found.size(); ++i) {
    bool passed_on = false;
    for (size_t j = 0; j < found.size() && !passed_on; ++j) passed_on = j != i && ways[j].contains(found[i].once);
    if (!passed_on) kept.push_back(found[i]);
  }
  return kept;
}

std::optional<code_entry> function_entries::equal_constant_entry(const symtab &file, int test_line, long long constant,
                                                                 const block &within) const {
  if (code_ == nullptr) return std::nullopt;
  const unsigned width = code_->width();
  const std::vector<code_range> test = line_code(file, test_line, within);
  std::optional<unsigned> value;
  std::optional<code_entry> found;
  for (const code_place p : places_of(test, width)) {
    if (p.as_slot) continue;
    const code_instruction *compare = code_->instruction_at(p.pc);
    if (compare == nullptr || !compare->compares_constant) continue;
    if (value && *value != compare->compares_constant->first) return std::nullopt;
    value = compare->compares_constant->first;
    if (compare->compares_constant->second != constant) continue;
    // The branch that goes by the compare, past plain instructions of the test that leave the codes as they are.
    CORE_ADDR at = p.pc + width;
    const code_instruction *branch = code_->instruction_at(at);
    for (int passed = 0; passed < 8 && branch != nullptr && branch->flow == code_flow::on && !branch->sets_conditions &&
                         ranges_hold(test, at);
         ++passed)
      branch = code_->instruction_at(at += width);
    if (branch == nullptr || branch->flow != code_flow::branch || !branch->conditional || !branch->delayed ||
        !branch->target || !branch->taken_when_equal || !ranges_hold(test, at))
      continue;
    if (found) return std::nullopt;
    found = *branch->taken_when_equal ? code_entry{*branch->target, at, transfer_way::taken}
                                      : code_entry{at + 2 * width, at, transfer_way::not_taken};
  }
  return found;
}

} // namespace vesk
