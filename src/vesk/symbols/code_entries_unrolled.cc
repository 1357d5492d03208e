// The rules for the turns of loops that the compiler unrolled around a call of an inlined copy, or in a copy's own
// code: where a count of the copy's own loop begins again, where the caller's code between two calls ends the turn
// before, and where code past the turns goes on with the last.

#include "vesk/symbols/code_entries.h"

#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries_internal.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace vesk {

bool goes_on_with_call(const code_map &code, std::span<const code_range> call, CORE_ADDR pc) {
  const unsigned width = code.width();
  const code_instruction *x = code.instruction_at(pc);
  if (call.empty() || call.back().end != pc || x == nullptr || x->window) return false;
  // Only the caller's code after a copy's call: the turns of a loop of the function's own run on into each other.
  const block *copy = function_block_at(call.front().start), *at = function_block_at(pc);
  if (copy == nullptr || !block_inlined_p(copy) || at == nullptr || contained_in(at, copy)) return false;
  // The registers it reads, back over the call's last straight instructions to the one that wrote each.
  const register_set wanted = x->reads;
  for (CORE_ADDR a = pc - width; wanted != 0 && a >= call.back().start && only_run_on_into(code, a + width);
       a -= width) {
    const code_instruction *w = code.instruction_at(a);
    if (w == nullptr || w->flow != code_flow::on || w->window) break;
    if ((w->writes & wanted) != 0) return true;
  }
  return false;
}

bool takes_result_before(const code_map &code, std::span<const code_range> call, CORE_ADDR from, CORE_ADDR to) {
  const unsigned width = code.width();
  if (call.empty() || call.back().end != from) return false;
  // The registers that the call's last straight instructions wrote.
  register_set wrote = 0;
  for (CORE_ADDR a = from - width;
       a >= call.back().start && a + 16 * width >= from && only_run_on_into(code, a + width); a -= width) {
    const code_instruction *w = code.instruction_at(a);
    if (w == nullptr || w->flow != code_flow::on || w->window) break;
    wrote |= w->writes;
  }
  for (CORE_ADDR a = from; a < to && wrote != 0; a += width) {
    const code_instruction *x = code.instruction_at(a);
    if (x == nullptr || x->window) return false;
    if ((x->reads & wrote) != 0) return true;
    wrote &= ~x->writes;
  }
  return false;
}

bool joins_paths_from(const code_map &code, const block &copy, CORE_ADDR from, CORE_ADDR pc) {
  const unsigned width = code.width();
  const code_instruction *x = code.instruction_at(pc - width);
  const std::vector<code_place> into = code.places_before({pc, false});
  // The paths of the copy's own test: a test of another copy's laid out there joins its own.
  return x != nullptr && x->flow == code_flow::on && pc - width >= from && into.size() >= 2 &&
         std::ranges::all_of(into, [&](code_place q) {
           return q.pc >= from && q.pc < pc && function_block_at(q.as_slot ? q.pc - width : q.pc) == &copy;
         });
}

bool rows_of_one_line(const block &copy, std::span<const code_range> ranges, unsigned width) {
  std::optional<std::pair<const symtab *, int>> only;
  for (const auto &[at, row] : rows_over(ranges, width)) {
    if (row.line == 0 || row.symtab == nullptr || function_block_at(at) != &copy) continue;
    const std::pair<const symtab *, int> l{row.symtab, row.line};
    if (only && *only != l) return false;
    only = l;
  }
  return only.has_value();
}

std::vector<const constant_places *> own_counts(const block &copy, std::span<const code_range> ranges,
                                                std::span<const constant_places> constants) {
  std::vector<const constant_places *> counts;
  for (const constant_places &c : constants) {
    if (c.scope == nullptr || c.scope->superblock != &copy || !c.all_constant) continue;
    std::set<LONGEST> distinct;
    for (const auto &v : c.values) distinct.insert(v.second);
    if (distinct.size() < 3) continue;
    const LONGEST step = *std::next(distinct.begin()) - *distinct.begin();
    bool even = true;
    for (auto a = distinct.begin(), b = std::next(a); even && b != distinct.end(); ++a, ++b) even = *b - *a == step;
    // Each range lays out a run of the loop's turns, two places of the count or more: a range of one turn is a call
    // whose other turns the compiler took from the call before (a sum kept over the calls), which the count does not
    // tell.
    const bool runs = std::ranges::all_of(ranges, [&](const code_range &r) {
      return std::ranges::count_if(c.values, [&](const auto &v) { return r.contains(v.first.start); }) >= 2;
    });
    if (even && runs) counts.push_back(&c);
  }
  return counts;
}

bool kept_to_end(const unrolled_calls::count &c, CORE_ADDR pc) {
  const block *body = function_block_of(c.scope);
  if (body == nullptr) return false;
  return std::ranges::any_of(c.values,
                             [&](const auto &v) { return v.first.contains(pc) && v.first.end >= body->endaddr; });
}

bool in_scope_apart(std::span<const code_range> call, code_place q, code_place p) {
  const block *copy = function_block_at(call.front().start);
  if (copy == nullptr || !block_inlined_p(copy)) return false;
  const block *body = function_block_of(copy->superblock);
  // The innermost block of the function's own around the copy, short of its body.
  const block *scope = copy->superblock;
  while (scope != nullptr && scope != body && scope->function != nullptr) scope = scope->superblock;
  if (scope == nullptr || scope == body || contained_in(block_for_pc(q.pc), scope) ||
      contained_in(block_for_pc(p.pc), scope))
    return false;
  // The innermost block of the function's own around both places.
  const block *both = block_for_pc(q.pc);
  while (both != nullptr && both != body && (both->function != nullptr || !contained_in(block_for_pc(p.pc), both)))
    both = both->superblock;
  return both != nullptr && both != body && function_block_of(both) == body && !contained_in(copy, both);
}

bool ends_turn_before(const code_map &code, const unrolled_calls &unrolled, size_t i) {
  const code_range &gap = unrolled.between[i];
  const unrolled_calls::turn &turn = unrolled.turns[i];
  if (turn.copy == nullptr || gap.start == gap.end || gap.end != turn.start) return false;
  const auto call = std::ranges::find_if(
      unrolled.calls, [&](const std::vector<code_range> &c) { return c.front().start == turn.before; });
  return call != unrolled.calls.end() && goes_on_with_call(code, *call, gap.start);
}

bool in_later_own_turn(const unrolled_calls &unrolled, const code_map &code, code_place q, code_place p,
                       std::span<const code_range> own) {
  const unsigned width = code.width();
  const auto turn_holding = [&](code_place at) -> const std::vector<code_range> * {
    for (const std::vector<code_range> &call : unrolled.calls)
      if (copys_own_turn(unrolled, call) && code_map::place_in(at, call, width)) return &call;
    return nullptr;
  };
  const std::vector<code_range> *later = turn_holding(p), *earlier = turn_holding(q);
  if (later == nullptr || earlier == nullptr || later == earlier || p.as_slot) return false;
  const auto first_of_own = [&] {
    if (later->front().start == p.pc) return true;
    if (own.empty() || row_starting_at(p.pc) == nullptr || !code_map::place_in(p, own, width)) return false;
    for (CORE_ADDR a = later->front().start; a < p.pc; a += width)
      if (code_map::place_in({a, false}, own, width)) return false;
    return true;
  };
  return first_of_own() && earlier->front().start < p.pc &&
         function_block_at(later->front().start) == function_block_at(earlier->front().start) && code.dominates(q, p);
}

std::vector<CORE_ADDR> turns_at_repeated_calls(const stretch_code &stretch) {
  if (stretch.line == nullptr || stretch.copy != nullptr || stretch.unrolled == nullptr ||
      stretch.unrolled->calls.empty())
    return {};
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  const source_line &own = *stretch.line;
  const auto own_row = [&](CORE_ADDR a) {
    const symtab_and_line row = find_pc_line(a, false);
    return function_block_at(a) == &own.within && row.symtab == &own.file && row.line == own.line;
  };
  // The line's own calls of functions that are not inlined, by the function called, in address order.
  std::map<CORE_ADDR, std::vector<CORE_ADDR>> calls;
  for (const code_place p : places_of(stretch.ranges, width)) {
    const code_instruction *x = p.as_slot ? nullptr : code.instruction_at(p.pc);
    if (x != nullptr && x->flow == code_flow::call && x->target && own_row(p.pc)) calls[*x->target].push_back(p.pc);
  }
  std::vector<CORE_ADDR> turns;
  for (const auto &[target, made] : calls) {
    // Each two calls one after the other: a call of the unrolled copies begins between them, or the line's own code
    // runs straight on from where the first returns to the second.
    std::vector<CORE_ADDR> straight;
    size_t apart = 0;
    for (size_t k = 1; k < made.size(); ++k) {
      const CORE_ADDR back = made[k - 1] + 2 * width;
      const bool call_between = std::ranges::any_of(stretch.unrolled->calls, [&](const std::vector<code_range> &c) {
        return c.front().start > made[k - 1] && c.front().start < made[k] &&
               code.dominates({made[k - 1], false}, {c.front().start, false}) &&
               code.dominates({c.front().start, false}, {made[k], false});
      });
      bool runs_on = back <= made[k] && own_row(back) && code_map::place_in({back, false}, stretch.ranges, width);
      for (CORE_ADDR a = back + width; runs_on && a <= made[k]; a += width)
        runs_on = only_run_on_into(code, a) && own_row(a);
      // Only the last turns: calls of a copy between the calls that run on from each other are calls of a line that
      // calls the function more than once a turn.
      if (call_between && !straight.empty()) return {};
      if (call_between)
        ++apart;
      else if (runs_on)
        straight.push_back(back);
      else
        return {};
    }
    // The turns before tell that each calls it once.
    if (apart >= 2) turns.insert(turns.end(), straight.begin(), straight.end());
  }
  return turns;
}

bool apart_by_repeated_call(const stretch_code &stretch, code_place q, code_place p) {
  if (p.as_slot || q.pc >= p.pc) return false;
  const std::vector<CORE_ADDR> turns = turns_at_repeated_calls(stretch);
  return std::ranges::find(turns, p.pc) != turns.end() &&
         stretch.code.dominates(q, {p.pc - 2 * stretch.code.width(), false});
}

bool own_turn_in_copy(const unrolled_calls::turn &turn, const block &copy) {
  return turn.copy == nullptr && function_block_at(turn.start) == &copy;
}

void add_entries_at_repeated_calls(const stretch_code &stretch,
                                   std::vector<std::pair<code_entry, code_place>> &entries) {
  if (entries.size() < 2) return;
  const std::vector<CORE_ADDR> turns = turns_at_repeated_calls(stretch);
  for (const CORE_ADDR at : turns)
    if (std::ranges::none_of(entries, [&](const auto &e) { return e.first.at == at; }))
      entries.push_back({{at, at}, {at, false}});
}

void add_entries_at_folded_turns(const stretch_code &stretch, std::vector<std::pair<code_entry, code_place>> &entries) {
  if (stretch.line == nullptr || stretch.copy != nullptr || entries.size() < 2) return;
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  const source_line &own = *stretch.line;
  // An instruction that runs on, control coming to it only from the one before where `after` is (the first has
  // other ways in).
  const auto straight = [&](CORE_ADDR a, CORE_ADDR after) {
    const code_instruction *x = code.instruction_at(a);
    return x != nullptr && x->flow == code_flow::on && !x->window && (a <= after || only_run_on_into(code, a))
               ? x
               : nullptr;
  };
  // The turns that keep the line: its row of one instruction, which changes a register by what it held (`ran++`),
  // between the row of the line before it and that of the line after, each running straight on into the next.
  struct layout {
    int before, after;
    std::vector<uint32_t> lead;
    register_set writes;
  };
  std::vector<layout> layouts;
  for (const auto &[e, p] : entries) {
    const CORE_ADDR a = e.at;
    const symtab_and_line row = find_pc_line(a, false);
    if (p.as_slot || e.once != a || row.pc != a || row.end != a + width || row.symtab != &own.file ||
        row.line != own.line || function_block_at(a) != &own.within)
      continue;
    const code_instruction *x = straight(a, a);
    if (x == nullptr || x->writes == 0 || (x->reads & x->writes) != x->writes) continue;
    const symtab_and_line before = find_pc_line(a - width, false), after = find_pc_line(row.end, false);
    if (before.symtab != &own.file || before.line == 0 || before.line == own.line || before.end != a ||
        after.symtab != &own.file || after.pc != row.end || after.line == 0 || after.line == own.line ||
        after.line == before.line)
      continue;
    layout l{before.line, after.line, {}, x->writes};
    bool runs_on = true;
    for (CORE_ADDR b = before.pc; runs_on && b < a; b += width) {
      const code_instruction *y = straight(b, before.pc);
      runs_on = y != nullptr && only_run_on_into(code, b + width);
      if (y != nullptr) l.lead.push_back(y->kind);
    }
    if (runs_on) layouts.push_back(std::move(l));
  }
  if (layouts.empty()) return;
  // A turn where the line before's row runs on into the line after's, laid out as in those turns, its last
  // instruction writing that register from no other: the compiler folded the line's change into a constant there,
  // the register's value before being known in that turn (the first). That instruction is the line's turn.
  for (CORE_ADDR a = own.within.startaddr; a < own.within.endaddr; a += width) {
    if (function_block_at(a) != &own.within) continue;
    const symtab_and_line row = find_pc_line(a, false);
    if (row.pc != a || row.symtab != &own.file) continue;
    for (const layout &l : layouts) {
      if (row.line != l.before || row.end != a + (l.lead.size() + 1) * width) continue;
      const CORE_ADDR at = row.end - width;
      const symtab_and_line after = find_pc_line(row.end, false);
      const code_instruction *x = straight(at, a);
      if (after.pc != row.end || after.symtab != &own.file || after.line != l.after || x == nullptr ||
          x->writes != l.writes || x->reads != 0)
        continue;
      bool laid_out = true;
      for (size_t k = 0; laid_out && k < l.lead.size(); ++k) {
        const code_instruction *y = straight(a + k * width, a);
        laid_out = y != nullptr && y->kind == l.lead[k];
      }
      if (laid_out && std::ranges::none_of(entries, [&](const auto &e) { return e.first.at == at; }))
        entries.push_back({{at, at}, {at, false}});
    }
  }
}

void split_resumed_first_turn(const code_map &code, const block &home, std::vector<code_range> &turns,
                              LONGEST missing) {
  if (missing < 2 || turns.size() < 3 || turns[0].end != turns[1].start || turns[1].end != turns[2].start) return;
  const CORE_ADDR length = turns[1].end - turns[1].start;
  if (length == 0 || (turns.size() > 3 && turns[2].end - turns[2].start != length)) return;
  const code_instruction *head = code.instruction_at(turns[1].start);
  if (head == nullptr) return;
  // Back from the first place's turn, a turn's length at a time: where the same kind of instruction begins a turn
  // of the copy's own code, inside the first piece, the turn before begins.
  std::vector<CORE_ADDR> starts;
  for (LONGEST n = 1; n < missing; ++n) {
    const CORE_ADDR at = turns[1].start - CORE_ADDR(n) * length;
    const code_instruction *x = code.instruction_at(at);
    if (at <= turns[0].start || x == nullptr || x->flow != code_flow::on || x->window || x->kind != head->kind ||
        function_block_at(at) != &home)
      break;
    starts.push_back(at);
  }
  if (starts.empty()) return;
  std::vector<code_range> split;
  CORE_ADDR from = turns[0].start;
  for (auto at = starts.rbegin(); at != starts.rend(); ++at) {
    split.push_back({from, *at});
    from = *at;
  }
  split.push_back({from, turns[0].end});
  turns.erase(turns.begin());
  turns.insert(turns.begin(), split.begin(), split.end());
}

} // namespace vesk
