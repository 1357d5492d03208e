// The turns of the loops that the compiler unrolled: the calls and own code laid out again for each turn, the
// constants that tell the turns apart, and whether a place lies in a later turn than another.

#include "vesk/symbols/code_entries.h"

#include "libquarn/file_name.h"
#include "vesk/support/address_map.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries_internal.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

namespace vesk {

std::optional<LONGEST> count_as_line_runs_on(const code_map &code, const unrolled_calls::count &c, code_place from,
                                             const std::function<bool(code_place, code_place)> &goes_on) {
  for (int steps = 0; steps < 4; ++steps) {
    if (const std::optional<LONGEST> value = c.at(from.pc)) return value;
    const code_instruction *x = from.as_slot ? nullptr : code.instruction_at(from.pc);
    const code_place next{from.pc + code.width(), false};
    if (x == nullptr || x->flow != code_flow::on || !goes_on(from, next)) break;
    from = next;
  }
  return std::nullopt;
}

bool function_entries::count_in_later_turn(CORE_ADDR first, CORE_ADDR pc, const block &within) const {
  // A line of a copy is none of the function's own: the loop around it is its caller's, and each turn calls the copy
  // anew.
  if (function_block_of(&within) != body_) return false;
  const block *at = block_for_pc(pc);
  // Where the line's code at `first` comes before the count's first value, the value that the count takes as that
  // line's rows run on.
  const symtab_and_line line = find_pc_line(first, false);
  const auto same_line = [&](code_place, code_place next) {
    const symtab_and_line row = find_pc_line(next.pc, false);
    return only_run_on_into(*code_, next.pc) && line.symtab != nullptr && row.symtab == line.symtab &&
           row.line == line.line;
  };
  return std::ranges::any_of(unrolled().counts, [&](const unrolled_calls::count &c) {
    const std::optional<LONGEST> then =
        code_ != nullptr ? count_as_line_runs_on(*code_, c, {first, false}, same_line) : c.at(first);
    const std::optional<LONGEST> now = c.at(pc);
    return contained_in(at, c.scope) && then && now && *then != *now && c.firsts.contains(*then) &&
           !c.firsts.contains(*now);
  });
}

bool function_entries::in_later_turn(CORE_ADDR first, CORE_ADDR pc, const block &within) const {
  if (code_ == nullptr || first == pc) return false;
  const unsigned width = code_->width();
  const code_place from{first, false}, to{pc, false};
  if (count_in_later_turn(first, pc, within)) return true;
  // A line of an inlined copy runs anew in each call of it: only a loop inside the copy has turns for the line.
  const block *function = function_block_of(&within);
  const bool in_copy = function != nullptr && block_inlined_p(function);
  // Nor does a later call of the copy, where the compiler made one copy of the calls of a loop around it that it
  // unrolled, come in a later turn of that loop for the copy's lines: each call runs them anew, whatever the calls
  // of the copies inside the call before were.
  if (in_copy) {
    const std::vector<std::vector<code_range>> calls = copy_calls(*function, copy_code(*function)).calls;
    const auto call_holding = [&](CORE_ADDR a) {
      return std::ranges::find_if(calls, [&](const std::vector<code_range> &call) { return ranges_hold(call, a); });
    };
    if (call_holding(first) != call_holding(pc)) return false;
  }
  // A later call of a copy inside `within`, which the pass from `first` comes to only through the call before.
  // The line that calls the copy runs there: its own rows, the copies that it calls, and code of no line.
  const auto on_call_line = [&](code_place n, const block &copy) {
    const block *at = block_for_pc(n.pc);
    if (!contained_in(at, &within)) return false;
    if (ranges_hold(unlined(), n.pc)) return true;
    if (const block *callee = outermost_inlined_copy(at, &within))
      return callee == &copy ||
             (callee->function->line == copy.function->line && callee->function->symtab == copy.function->symtab);
    const symtab_and_line row = find_pc_line(n.pc, false);
    return row.line == 0 || block_called_on_line(&copy, row.symtab, row.line);
  };
  if (enters_call_after(*code_, unrolled(), unlined(), from, to, on_call_line, &within)) return true;
  return std::ranges::any_of(unrolled().calls, [&](const std::vector<code_range> &call) {
    const code_place start{call.front().start, false};
    // A turn of a loop of the function's own holds no copy that the place could lie in; a turn of a loop of a
    // copy's own, unrolled inside it, is a turn of the copy's lines.
    const block *copy = function_block_at(start.pc);
    if (copy == nullptr) return false;
    const bool copys_own = block_inlined_p(copy) && contained_in(&within, copy) &&
                           std::ranges::any_of(unrolled().turns, [&](const unrolled_calls::turn &t) {
                             return t.copy == nullptr && (t.start == start.pc || t.before == start.pc);
                           });
    if (!copys_own && block_inlined_p(copy) && contained_in(&within, copy)) return false;
    if (!copys_own && in_copy && (copy == function || !contained_in(copy, function))) return false;
    if (code_map::place_in(to, call, width) || (from != start && code_map::place_in(from, call, width))) return false;
    return code_->dominates(from, start) && code_->dominates(start, to);
  });
}

bool function_entries::begins_next_turn(CORE_ADDR first, CORE_ADDR pc) const {
  // A turn that begins with code of no line (the next count's argument), which runs straight on into the turn's
  // row, begins its pass at that row too.
  const auto begun_at = [&](CORE_ADDR start) {
    if (start == pc) return true;
    if (code_ == nullptr || start > pc || pc - start > 4 * code_->width()) return false;
    for (CORE_ADDR a = start; a < pc; a += code_->width())
      if (!ranges_hold(unlined(), a) || !only_run_on_into(*code_, a + code_->width())) return false;
    return true;
  };
  return first != pc && std::ranges::any_of(unrolled().turns, [&](const unrolled_calls::turn &t) {
           return t.before <= first && first < t.start && begun_at(t.start);
         });
}

std::span<const constant_places> function_entries::constants() const {
  if (constants_) return *constants_;
  constants_.emplace();
  const blockvector *vector = body_ != nullptr ? blockvector_for_pc(body_->startaddr, nullptr) : nullptr;
  if (vector == nullptr) return *constants_;
  for (const block *b : vector->blocks) {
    // The function's own blocks, and those of its inlined copies' own loops.
    const block *home = b->dict != nullptr && b->function == nullptr ? function_block_of(b) : nullptr;
    if (b == body_ || home == nullptr || (home != body_ && !(block_inlined_p(home) && contained_in(home, body_))))
      continue;
    add_constant_places(*b, *constants_);
  }
  return *constants_;
}

namespace {

/// The distinct constants that the variable holds at its places.
std::set<LONGEST> distinct_values(const constant_places &c) {
  std::set<LONGEST> distinct;
  for (const auto &v : c.values) distinct.insert(v.second);
  return distinct;
}

} // namespace

void add_constant_places(const block &b, std::vector<constant_places> &found) {
  block_iterator iterator;
  for (const symbol *sym = block_iterator_first(&b, iterator); sym != nullptr; sym = block_iterator_next(iterator)) {
    const symbol_computed_ops *ops = symbol_impl_of(sym->aclass_index).ops_computed;
    if (ops == nullptr || sym->is_argument) continue;
    constant_places c{sym, &b, {}, true};
    for (const auto &[from, to] : ops->location_ranges(sym)) {
      if (from >= to) continue;
      if (const std::optional<LONGEST> value = ops->constant_at(sym, from))
        c.values.push_back({{from, to}, *value});
      else
        c.all_constant = false;
    }
    if (distinct_values(c).size() >= 2) found.push_back(std::move(c));
  }
}

const unrolled_calls &function_entries::unrolled() const {
  if (unrolled_) return *unrolled_;
  unrolled_.emplace();
  if (code_ == nullptr || body_ == nullptr || blockvector_for_pc(body_->startaddr, nullptr) == nullptr)
    return *unrolled_;
  add_unrolled_copy_calls(*unrolled_);
  add_unrolled_call_sites(*unrolled_);
  add_own_unrolled_turns(*unrolled_);
  add_unrolled_counts(*unrolled_);
  return *unrolled_;
}

void function_entries::add_unrolled_copy_calls(unrolled_calls &found) const {
  for (const block *b : blockvector_for_pc(body_->startaddr, nullptr)->blocks) {
    if (b == body_ || !block_inlined_p(b) || !contained_in(b, body_)) continue;
    // The copy's own calls, without a loop around it that calls it anew at each turn, which is no unrolled loop; a
    // copy inlined into the calls of another is in their turns already.
    const copy_cut cut = calls_of(code_.get(), *b, copy_code(*b), unlined(), {}, constants());
    const std::vector<std::vector<code_range>> &calls = cut.calls;
    if (calls.size() < 2) continue;
    found.calls.insert(found.calls.end(), calls.begin(), calls.end());
    found.sunk.insert(found.sunk.end(), cut.sunk.begin(), cut.sunk.end());
    for (size_t i = 1; i < calls.size(); ++i) {
      // Where the count lags behind the calls, the caller's code after a call is that call's turn: the next turn
      // begins with the next call, with no code of its own before it.
      if (cut.lagging)
        found.between.push_back({calls[i].front().start, calls[i].front().start});
      else
        found.between.push_back({calls[i - 1].back().end, calls[i].front().start});
      found.turns.push_back({b, calls[i - 1].front().start, calls[i].front().start});
    }
  }
}

/// A call written once in the body of a loop that the compiler unrolled, each turn's call inlined apart (a call
/// through a table of handlers, made direct in each turn): each copy is a block of its own, and their calls have the
/// same file, line and column. Copies called from two columns of one line are two calls of one pass (`f(g(x))`); of
/// one column, where one runs before the other, the same call in two turns. Only where the source writes the line as
/// a loop's body, and a block around both copies declares a variable on a line before it that kept no code (the
/// loop's heading, whose test and latch are gone): the calls of a macro have the column of the macro's use, and run
/// in one turn of a loop that the compiler kept.
void function_entries::add_unrolled_call_sites(unrolled_calls &found) const {
  std::vector<std::pair<const block *, std::vector<code_range>>> copies;
  for (const block *b : blockvector_for_pc(body_->startaddr, nullptr)->blocks)
    if (b != body_ && block_inlined_p(b) && contained_in(b, body_) && b->function->call_column != 0 &&
        b->function->symtab != nullptr && b->function->line > 0)
      if (std::vector<code_range> code = copy_code(*b); !code.empty()) copies.emplace_back(b, std::move(code));
  std::ranges::sort(copies, {}, [](const auto &c) { return c.second.front().start; });
  const auto in_unrolled_loop = [&](const block &a, const block &b) {
    for (const block *around = b.superblock; around != nullptr && around->function == nullptr;
         around = around->superblock) {
      if (!contained_in(&a, around) || around->dict == nullptr) continue;
      block_iterator iterator;
      for (const symbol *sym = block_iterator_first(around, iterator); sym != nullptr;
           sym = block_iterator_next(iterator))
        if (sym->symtab == b.function->symtab && sym->line > 0 && sym->line < b.function->line &&
            line_code(*sym->symtab, sym->line, *function_block_of(around)).empty())
          return true;
    }
    return false;
  };
  // The last copy of each call site met, in address order, and whether its code is among the calls yet.
  std::map<std::tuple<const symtab *, int, int, const block *>, std::pair<size_t, bool>> last;
  for (size_t i = 0; i < copies.size(); ++i) {
    const auto &[later, code] = copies[i];
    const symbol &call = *later->function;
    const auto [site, first] =
        last.try_emplace({call.symtab, call.line, call.call_column, function_block_of(later->superblock)}, i, false);
    if (first) continue;
    const auto &[earlier, earlier_code] = copies[site->second.first];
    const bool earlier_placed = site->second.second;
    site->second = {i, false};
    if (contained_in(later, earlier) || contained_in(earlier, later) ||
        !written_as_loop_body(*call.symtab, call.line) || !in_unrolled_loop(*earlier, *later) ||
        !code_->dominates({earlier_code.front().start, false}, {code.front().start, false}))
      continue;
    if (!earlier_placed) found.calls.push_back(earlier_code);
    site->second.second = true;
    found.calls.push_back(code);
    found.between.push_back({std::min(earlier_code.back().end, code.front().start), code.front().start});
    found.turns.push_back({later, earlier_code.front().start, code.front().start});
  }
}

namespace {

/// The row that begins the turn where a loop's count `sym` is given its new value at `at`, in code of no line between
/// two rows of the body's line (the body's function body `body`), which runs straight on from the one into the other
/// (an argument of the turn's call set there): the second row, and the first, which holds the turn before. None
/// where `at` is no such place.
std::optional<std::pair<symtab_and_line, symtab_and_line>>
rows_around_unlined_turn(const code_map &code, const block *body, const symbol &sym, CORE_ADDR at) {
  const unsigned step = code.width();
  const symtab_and_line row = find_pc_line(at, false);
  if (row.symtab != nullptr || row.line != 0 || function_block_at(at) != body) return std::nullopt;
  const symtab_and_line before = find_pc_line(at - step, false);
  CORE_ADDR next = at;
  while (next < at + 4 * step && only_run_on_into(code, next + step) && find_pc_line(next, false).line == 0)
    next += step;
  const symtab_and_line after = find_pc_line(next, false);
  if (before.symtab != nullptr && before.line > sym.line && before.end == at && after.pc == next &&
      after.symtab == before.symtab && after.line == before.line && function_block_at(next) == body &&
      code.loops_at(next).empty() && only_run_on_into(code, at))
    return std::pair(before, after);
  return std::nullopt;
}

/// Cuts `turns`, the turns found so far in address order, at `at`: the turn before ends there, from `start` on if it
/// is the first, and the next runs on to `end`.
void cut_turn(std::vector<code_range> &turns, CORE_ADDR start, CORE_ADDR at, CORE_ADDR end) {
  if (turns.empty() || turns.back().end <= start) turns.push_back({start, at});
  turns.push_back({at, end});
  turns[turns.size() - 2].end = at;
}

/// Whether a loop's count goes from `before` to `after` by `step`, or by several steps in its direction: the turns
/// between kept no code of the count's place (a row sum's last adds scheduled into code of no line).
bool steps_from(LONGEST before, LONGEST after, LONGEST step) {
  const LONGEST d = after - before;
  return step == 0 ? d == 0 : d % step == 0 && d / step >= 1;
}

/// Where a turn begins, in a block `b` whose count is one of a loop the compiler unrolled into straight code: the
/// function's own body's (`home` is `body`), or an inlined copy's own.
struct unrolled_block {
  const code_map &code;
  const block *body, *b, *home;

  /// Whether a loop at `at` is the count's own: a loop around the count's code that holds code outside the count's
  /// block is one of the code around it.
  bool own_loop_at(CORE_ADDR at) const {
    return std::ranges::any_of(code.loops_at(at), [&](const code_loop *l) {
      return home == body || std::ranges::all_of(places_of(l->body, code.width()), [&](code_place q) {
               return q.as_slot || !code.reached(q) || contained_in(block_for_pc(q.pc), b);
             });
    });
  }
  /// Whether control comes to `at` only from the code of the turn before, `before`, where its paths join (a bit
  /// step's `if` without an `else` branch of its own, whose test branches past the turn's last instruction).
  bool joins_turn_before(const code_range &before, CORE_ADDR at) const {
    const std::vector<code_place> from = code.places_before({at, false});
    return before.end == at && !from.empty() &&
           std::ranges::all_of(from, [&](code_place p) { return before.contains(p.pc); });
  }
  /// Whether `now` holds the same instructions as the turn before, from the start of its place `before` with the
  /// count's value before (the last turn's may be shorter, its tail merged with the code after the loop).
  bool same_as_turn_before(const code_range &before, const code_range &now) const {
    const CORE_ADDR length = now.start - before.start;
    if (before.end != now.start || length == 0 || length > 64 * code.width() || now.end <= now.start) return false;
    // A branch of the last turn may go elsewhere, past the loop.
    return laid_out_again(code, before, now, true);
  }
  /// Whether the count steps on to its next value at the start of `places[i]`, where `values` (beside `places`) are
  /// the constants it holds: every place holds one, each place ends where the next begins, the values go up or down
  /// by one step (or skip the turns that kept no place), three of them or more, and the place begins with code that
  /// runs on, not the jump that leaves the loop with the value past its last turn. The compiler unrolled the loop into
  /// one row and laid its turns' loads out before their sums: the turns are not laid out again, but the count tells
  /// them apart. Where the places begin with a later value than the count's first (`resumed`), the first place
  /// begins a turn too: the turns before it have no place of their own.
  bool steps_on(std::span<const code_range> places, std::span<const std::optional<LONGEST>> values, size_t i,
                bool resumed) const {
    if ((i == 0 && !resumed) || values.size() != places.size() || places.empty()) return false;
    // The last place may hold the value that the loop leaves the count with as an expression of no constant (`n--`
    // past a `while (n-- > 0)`'s last turn): it begins no turn, and the turns before it step on as the others do.
    const size_t counted = values.back() ? places.size() : places.size() - 1;
    if (counted < 3 || i >= counted) return false;
    for (size_t k = 0; k < places.size(); ++k)
      if ((k < counted && !values[k]) || (k > 0 && places[k - 1].end != places[k].start)) return false;
    const LONGEST step = *values[1] - *values[0];
    for (size_t k = 1; k < counted; ++k)
      if (step == 0 || !steps_from(*values[k - 1], *values[k], step)) return false;
    const code_instruction *x = code.instruction_at(places[i].start);
    // A turn before the last may begin with its test's branch, which the compiler gave the count's new value.
    if (x == nullptr ||
        (x->flow != code_flow::on && !(x->flow == code_flow::branch && x->conditional && i + 1 < places.size())))
      return false;
    if (i == 0) return true;
    // The last value, which the count keeps on past the row into the code after the loop, where the code does not
    // begin as the turn before's does, is the one the loop leaves it with: the code there (the sum of the turns'
    // products, laid out after them) goes on with the last turn. The same operation on the next turn's values (the
    // last bit step of a checksum, whose place the caller's code after the call splits) begins a turn.
    const code_instruction *before = code.instruction_at(places[i - 1].start);
    return i + 1 < places.size() || places[i].end <= find_pc_line(places[i].start, false).end ||
           (before != nullptr && before->operation == x->operation);
  }
  /// Where the copy's own code in `place`, a place of its count, begins: past the caller's instructions that the
  /// compiler scheduled at its start, which run straight on into it (the next call's load of its argument, put among
  /// the bit steps of the call before). The count's new value is that code's.
  CORE_ADDR past_caller_lead(const code_range &place) const {
    const unsigned width = code.width();
    CORE_ADDR at = place.start;
    for (int steps = 0; steps < 4 && at + width < place.end; ++steps) {
      const block *in = function_block_at(at);
      const code_instruction *x = code.instruction_at(at);
      if (in == nullptr || in == home || contained_in(in, home) || x == nullptr || x->flow != code_flow::on ||
          !only_run_on_into(code, at + width))
        break;
      at += width;
    }
    return function_block_at(at) == home ? at : place.start;
  }
  /// The turns, in address order, that the count `sym` begins where it is given a value anew at the starts of
  /// `places` (sorted, the constants it holds there beside them in `values`; `resumed` where they begin with a later
  /// value than the count's first), the calls of copies unrolled with the loop being `found`'s.
  std::vector<code_range> turns_of(const symbol &sym, std::span<const code_range> places,
                                   std::span<const std::optional<LONGEST>> values, bool resumed,
                                   const unrolled_calls &found) const {
    const unsigned width = code.width();
    std::vector<code_range> turns;
    for (size_t i = 0; i < places.size(); ++i) {
      const CORE_ADDR at = home == body ? places[i].start : past_caller_lead(places[i]);
      if (const auto rows = home == body ? rows_around_unlined_turn(code, body, sym, at) : std::nullopt) {
        cut_turn(turns, rows->first.pc, rows->second.pc, rows->second.end);
        continue;
      }
      symtab_and_line row = find_pc_line(at, false);
      // In a copy, the turn's code may begin with code of no line (the next count's argument to a call) that runs
      // straight on into the turn's own row: the turn begins where the count is given its value, before that row.
      CORE_ADDR lined = at;
      for (int steps = 0; home != body && i > 0 && row.line == 0 && steps < 4; ++steps) {
        const code_instruction *x = code.instruction_at(lined);
        if (x == nullptr || x->flow != code_flow::on || !only_run_on_into(code, lined + width) ||
            function_block_at(lined + width) != home)
          break;
        lined += width;
        row = find_pc_line(lined, false);
      }
      if (row.line == 0) lined = at;
      // In a copy, the turn's code laid out again may begin a row of its own, after the turn before's code of no
      // line.
      const bool own_row = home != body && i > 0 && row.pc == lined;
      const bool turn =
          row.symtab != nullptr && row.line > sym.line && (row.pc < at || own_row) && at < row.end &&
          function_block_at(at) == home && !own_loop_at(at) &&
          (only_run_on_into(code, at) || (home != body && i > 0 && joins_turn_before(places[i - 1], at))) &&
          (home == body || (i > 0 && same_as_turn_before(places[i - 1], places[i])) ||
           steps_on(places, values, i, resumed));
      if (!turn) continue;
      // Where the row begins right after a call of a copy unrolled with the loop (the call's turn ends there), the
      // count's new value a few instructions into the row, which runs straight on to it, is that turn's: the
      // compiler gives it the value late.
      // A count of a copy's own loop is given its values where the copy's code is: in a copy of several calls that the
      // compiler unrolled with the loop around, its first turns begin in the row that begins the call.
      bool lags =
          home == body && std::ranges::any_of(found.between, [&](const code_range &g) { return g.start == row.pc; });
      for (CORE_ADDR a = row.pc + width; a <= at && lags; a += width) lags = only_run_on_into(code, a);
      // Unless the row's code before the new value takes what that call wrote: it is the rest of the call's turn,
      // and the new value begins the next turn (the next call's argument set after the sum of the turn before).
      if (lags && std::ranges::any_of(found.calls, [&](const std::vector<code_range> &call) {
            return call.back().end == row.pc && takes_result_before(code, call, row.pc, at);
          }))
        lags = false;
      if (lags) continue;
      // A turn of a copy's own loop runs on past the row while the count keeps its value, through the copy's own
      // code (the stores of the next fields of an unrolled initialiser's turn): it ends where the value does.
      CORE_ADDR end = row.end;
      while (home != body && end < places[i].end && function_block_at(end) == home) end += width;
      // The turn before begins at the copy's own code, not at the caller's code before it where the count was placed
      // first.
      CORE_ADDR start = own_row ? places[i - 1].start : row.pc;
      while (home != body && start < at && !contained_in(block_for_pc(start), home)) start += width;
      cut_turn(turns, start, at, end);
    }
    return turns;
  }
};

/// Whether the heading line of a loop whose count is placed at `placed` (sorted, with the constants it holds there)
/// kept none of its code, or only code past the turns, where the count holds the value that the loop leaves it with,
/// a step past the turns' values (an increment of the caller's that the compiler summed over all the turns).
bool heading_kept_only_past_turns(std::span<const code_range> heading,
                                  std::span<const std::pair<code_range, std::optional<LONGEST>>> placed) {
  if (heading.empty()) return true;
  if (placed.size() < 3) return false;
  const auto &[last, left] = placed.back();
  const std::optional<LONGEST> before = placed[placed.size() - 2].second, first = placed[placed.size() - 3].second;
  if (!left || !before || !first || *left - *before != *before - *first || *left == *before) return false;
  return std::ranges::all_of(heading, [&](const code_range &r) { return r.start >= last.start && r.end <= last.end; });
}

/// Joins each place of a count in a copy (sorted) with the next where both hold the same constant and only a few
/// instructions lie between: one turn that the compiler split around the caller's code it scheduled there (the next
/// statement's store, or the load of the next call's argument), not two.
void join_split_places(std::vector<std::pair<code_range, std::optional<LONGEST>>> &placed, unsigned width) {
  std::vector<std::pair<code_range, std::optional<LONGEST>>> joined;
  for (const auto &p : placed) {
    if (!joined.empty() && p.second && joined.back().second == p.second && joined.back().first.end <= p.first.start &&
        p.first.start - joined.back().first.end <= 4 * width) {
      joined.back().first.end = p.first.end;
      continue;
    }
    joined.push_back(p);
  }
  placed = std::move(joined);
}

/// Adds `turns` to `found` as calls, and where two of them touch, the turn that begins where the one before ends.
void add_turns(unrolled_calls &found, std::span<const code_range> turns) {
  for (size_t i = 0; i < turns.size(); ++i) {
    found.calls.push_back({turns[i]});
    if (i > 0 && turns[i - 1].end == turns[i].start) {
      found.between.push_back({turns[i].start, turns[i].start});
      found.turns.push_back({nullptr, turns[i - 1].start, turns[i].start});
    }
  }
}

} // namespace

bool function_entries::own_loop_in_copy(const block &copy) const {
  // The function's source writes a loop, and the copy's code is one call: a loop unrolled around the calls gives each
  // call's variables their values anew, which the turns of a loop of the copy's own do not.
  const symbol *function = block_inlined_p(&copy) ? declared_function(*copy.function) : nullptr;
  return function != nullptr && function->symtab != nullptr &&
         !function_writes_no_loop(*function->symtab, function->line) &&
         copy_calls(copy, copy_code(copy)).calls.size() == 1;
}

/// A loop of the function's own that the compiler unrolled into straight code, whose heading line kept no code: where
/// its variable (the count) is given a value anew inside a row of the body's line, a turn begins. So does a loop of an
/// inlined copy's own, unrolled inside the copy (a byte's eight bit steps), where the count's new value comes where
/// the turn's code is laid out again, inside no loop of the copy's own; its count may be declared in the copy's
/// own block, where the copy is one call.
void function_entries::add_own_unrolled_turns(unrolled_calls &found) const {
  for (const block *b : blockvector_for_pc(body_->startaddr, nullptr)->blocks) {
    if (b == body_ || b->dict == nullptr || !contained_in(b, body_) ||
        (b->function != nullptr && !own_loop_in_copy(*b)))
      continue;
    const block *home = function_block_of(b);
    if (home == nullptr) continue;
    const unrolled_block loop{*code_, body_, b, home};
    block_iterator iterator;
    for (const symbol *sym = block_iterator_first(b, iterator); sym != nullptr; sym = block_iterator_next(iterator)) {
      const symbol_computed_ops *ops = symbol_impl_of(sym->aclass_index).ops_computed;
      // A parameter counts the copy's own loop where the copy's code changes it (`while (n-- > 0)`).
      if (ops == nullptr || (sym->is_argument && b->function == nullptr) || sym->symtab == nullptr || sym->line <= 0)
        continue;
      std::vector<std::pair<code_range, std::optional<LONGEST>>> placed;
      for (const auto &[from, to] : ops->location_ranges(sym))
        placed.push_back({{from, to}, from < to ? ops->constant_at(sym, from) : std::nullopt});
      if (placed.size() < 2) continue;
      // The count of a loop of the function's own body holds a constant in its turns: a variable that only ever lives
      // in registers and memory (a value a test reads, `x` of `if (get(v, &x) && x != 0)`) counts no turns, though
      // it moves from one to another inside a row.
      if (home == body_ && std::ranges::none_of(placed, [](const auto &p) { return p.second.has_value(); })) continue;
      std::ranges::sort(placed, {}, [](const auto &p) { return p.first.start; });
      if (!heading_kept_only_past_turns(line_code(*sym->symtab, sym->line, *home), placed)) continue;
      if (home != body_) join_split_places(placed, code_->width());
      // Each run of places that touch, where the count steps on as it first does (past the turns that kept no place of
      // their own), is one layout of the loop's turns: in a copy laid out again for each turn of a loop around it that
      // the compiler did not unroll (a double loop's inner one, in each version of the outer), or for each call of a
      // loop around it that the compiler unrolled, where the count begins again (a row sum's count in each turn of
      // the loop over the rows). A run may begin past the count's first value, the first turns' code scheduled with
      // the call before, which gives them no place. The turns of the function's own loop are all one run.
      const std::optional<LONGEST> first = placed.front().second;
      const std::optional<LONGEST> step =
          placed.size() >= 2 && first && placed[1].second ? std::optional(*placed[1].second - *first) : std::nullopt;
      for (size_t from = 0; from < placed.size();) {
        size_t to = from + 1;
        while (to < placed.size() &&
               (home == body_ || (placed[to - 1].first.end == placed[to].first.start &&
                                  (!step || (placed[to - 1].second && placed[to].second &&
                                             steps_from(*placed[to - 1].second, *placed[to].second, *step))))))
          ++to;
        // The place right after the run that holds no constant is the value that the loop leaves the count with, as
        // an expression (`n--` past a `while (n-- > 0)`'s last turn): it goes with the run, whose last turn it ends.
        if (home != body_ && step && to < placed.size() && !placed[to].second &&
            placed[to - 1].first.end == placed[to].first.start)
          ++to;
        const bool resumed =
            from > 0 && step && *step != 0 && placed[from].second && (*placed[from].second - *first) / *step > 0;
        std::vector<code_range> places;
        std::vector<std::optional<LONGEST>> values;
        for (size_t k = from; k < to; ++k) {
          places.push_back(placed[k].first);
          values.push_back(placed[k].second);
        }
        std::vector<code_range> turns = loop.turns_of(*sym, places, values, resumed, found);
        if (resumed && home != body_)
          split_resumed_first_turn(*code_, *home, turns, (*placed[from].second - *first) / *step);
        add_turns(found, turns);
        from = to;
      }
    }
  }
}

/// The counts of loops of the function's own that the compiler unrolled, whose heading line kept no code: each
/// declared in its loop's heading statement, whose block is the loop's.
void function_entries::add_unrolled_counts(unrolled_calls &found) const {
  const unsigned width = code_->width();
  std::vector<constant_places> counts(constants().begin(), constants().end());
  // A count that the function's body declares, just before the loop statement it counts: the lines after its own
  // have no code up to the loop's body. It takes at least three values one step apart, as a count of turns does; a
  // variable that the body's paths give two values is no count. A count declared farther up is taken too where the
  // first `for` after its declaration that gives it a value kept no code of that heading, and the line after the
  // heading is the loop's body: `for (round = 0; round < 2; round++)`, whose two turns and the value the loop leaves
  // it make three.
  const auto headed_by_for = [&](const symbol &sym) {
    const std::optional<std::string> text = source_file_text(*sym.symtab);
    if (!text) return false;
    const std::optional<int> end = function_definition_end(*text, sym.line);
    for (int h = sym.line + 1; end && h < *end; ++h)
      if (for_heading_assigns(*text, h, symbol_natural_name(sym)))
        return !line_has_code(*sym.symtab, h) && written_as_loop_body(*sym.symtab, h + 1);
    return false;
  };
  std::set<const symbol *> headed;
  std::vector<constant_places> body_variables;
  add_constant_places(*body_, body_variables);
  for (constant_places &c : body_variables) {
    const symbol &sym = *c.variable;
    if (sym.symtab == nullptr || sym.line <= 0) continue;
    int next = sym.line + 1;
    while (next < sym.line + 4 && !line_has_code(*sym.symtab, next)) ++next;
    const std::set<LONGEST> distinct = distinct_values(c);
    const LONGEST step = distinct.size() >= 2 ? *std::next(distinct.begin()) - *distinct.begin() : 0;
    bool even = distinct.size() >= 3;
    for (auto a = distinct.begin(), b = std::next(a); even && b != distinct.end(); ++a, ++b) even = *b - *a == step;
    if (!even) continue;
    if (next > sym.line + 1 && written_as_loop_body(*sym.symtab, next)) {
      counts.push_back(std::move(c));
    } else if (headed_by_for(sym)) {
      headed.insert(&sym);
      counts.push_back(std::move(c));
    }
  }
  for (const constant_places &c : counts) {
    const symbol &sym = *c.variable;
    if (function_block_of(c.scope) != body_ || sym.symtab == nullptr || sym.line <= 0 ||
        !line_code(*sym.symtab, sym.line, *body_).empty())
      continue;
    unrolled_calls::count count{c.scope, c.values, {}};
    // Such a count is placed, where its turn ends, as the sum that its increment gives (`round + 1`), which no
    // constant reads: the next turn's value, right after it, comes by running on from that turn.
    std::vector<std::pair<CORE_ADDR, CORE_ADDR>> sums;
    if (headed.contains(&sym))
      if (const symbol_computed_ops *ops = symbol_impl_of(sym.aclass_index).ops_computed)
        sums = ops->location_ranges(&sym);
    const auto placed = [&](CORE_ADDR a) {
      return std::ranges::any_of(count.values, [&](const auto &v) { return v.first.contains(a); }) ||
             std::ranges::any_of(sums, [&](const auto &r) { return r.first <= a && a < r.second; });
    };
    for (const auto &[range, value] : count.values)
      for (CORE_ADDR a = range.start; a < range.end && code_->contains(a); a += width)
        if (std::ranges::any_of(code_->places_before({a, false}), [&](code_place p) { return !placed(p.pc); }))
          count.firsts.insert(value);
    found.counts.push_back(std::move(count));
  }
}

std::optional<LONGEST> unrolled_calls::count::at(CORE_ADDR pc) const {
  for (const auto &[range, value] : values)
    if (range.contains(pc)) return value;
  return std::nullopt;
}

bool unrolled_calls::begins_call_of(const block &copy, CORE_ADDR pc) const {
  return std::ranges::any_of(turns,
                             [&](const turn &t) { return t.copy == &copy && (t.before == pc || t.start == pc); });
}

} // namespace vesk
