// The rules for a stretch's loops: which loops it controls or is the body of, where control comes into them,
// and which of its entries lie in turns apart.

#include "vesk/symbols/code_entries.h"

#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries_internal.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <set>

namespace vesk {

bool written_in_loop_body(const stretch_code &stretch) { return stretch.line != nullptr && stretch.line->loop_body; }

bool written_in_loop_body(const stretch_code &stretch, CORE_ADDR back) {
  return written_in_loop_body(stretch) && function_block_at(back) == &stretch.line->within;
}

bool loop_of(const code_loop &loop, const stretch_code &stretch) {
  return std::ranges::all_of(places_of(loop.body, stretch.code.width()), [&](code_place p) {
    return p.as_slot || stretch.member(p) || stretch.member({p.pc, true});
  });
}

bool left(const code_loop &loop, const code_map &code) {
  return std::ranges::any_of(places_of(loop.body, code.width()), [&](code_place p) {
    return std::ranges::any_of(code.places_after(p),
                               [&](code_place q) { return !code_map::place_in(q, loop.body, code.width()); });
  });
}

namespace {

/// Whether the source writes the line as the `while` that closes a `do` loop.
bool closes_do_loop(const source_line &line) {
  const std::optional<std::string> text = source_file_text(const_cast<symtab &>(line.file));
  return text && do_loop_test_on_line(*text, line.line);
}

/// The code of the loop whose head is `head`, over all the back edges to it.
std::vector<code_range> loop_code(const code_map &code, CORE_ADDR head) {
  std::vector<code_range> body;
  for (const code_loop &l : code.loops_headed_at(head)) body.insert(body.end(), l.body.begin(), l.body.end());
  return normalized(std::move(body));
}

/// Whether the loop's code that is not the stretch's runs lines written before the stretch's line, in the body where
/// that line runs (their rows, or the inlined copies they call): the line is the test that closes the loop (`} while
/// (c);`), which runs anew at each turn, where a `for` or `while` written before the body is the loop's head.
bool closes_loop(const stretch_code &stretch, std::span<const code_range> body) {
  if (stretch.line == nullptr) return false;
  const source_line &own = *stretch.line;
  const auto called_before = [&](CORE_ADDR pc) {
    const block *copy = outermost_inlined_copy(block_for_pc(pc), &own.within);
    return copy != nullptr && copy->function != nullptr && copy->function->line > 0 &&
           copy->function->line < own.line && block_called_on_line(copy, &own.file, copy->function->line);
  };
  return std::ranges::any_of(rows_over(body, stretch.code.width()), [&](const row_met &r) {
    return !stretch.member({r.at, false}) && !ranges_hold(stretch.unlined, r.at) &&
           (row_of_earlier_line(own, r.at) || called_before(r.at));
  });
}

/// Whether the line's code in the loop whose code is `body` leads out of it, straight or through code of no line,
/// into the head of a loop of the line's own: a loop whose head is the line's code and whose every way back is too, a
/// `while` at the top of its loop. The compiler laid that test out again as the latch of a loop around, written on a
/// line that has no code (`for (;;)`): the line heads its own loop, and its code in the loop around is where control
/// comes into its loop anew at each turn, not that loop's latch.
bool enters_own_loop(const stretch_code &stretch, std::span<const code_range> body) {
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  // A loop of the line's own whose head is `h`, entered from `q` outside it.
  const auto own_loop_at = [&](code_place h, code_place q) {
    if (h.as_slot || !code_map::place_in(h, stretch.ranges, width)) return false;
    const std::vector<code_range> inner = loop_code(code, h.pc);
    if (inner.empty() || code_map::place_in(q, inner, width)) return false;
    return std::ranges::all_of(code.places_before(h), [&](code_place b) {
      return !code_map::place_in(b, inner, width) || code_map::place_in(b, stretch.ranges, width);
    });
  };
  for (const code_place q : places_of(stretch.ranges, width)) {
    if (!code_map::place_in(q, body, width) || !code.reached(q)) continue;
    for (code_place n : code.places_after(q)) {
      for (int hops = 0; hops < 16 && ranges_hold(stretch.unlined, n.pc) && code.places_after(n).size() == 1; ++hops)
        n = code.places_after(n).front();
      if (own_loop_at(n, q)) return true;
    }
  }
  return false;
}

/// The code of the cycles through `p` that do not pass `q`, where the map finds no loop: a loop entered in two places,
/// none of which comes before every way round (the compiler laid out the test of a loop again as the latch of a loop
/// around it, which it entered there). Empty where there is none, or it is larger than a walk takes.
std::vector<code_range> cycle_through(const code_map &code, code_place p, code_place q) {
  const std::optional<std::set<code_place>> cycle = code.cycle_places(p, [&](code_place n) { return n != q; });
  std::vector<code_range> round;
  if (cycle)
    for (const code_place r : *cycle) round.push_back({r.pc, r.pc + code.width()});
  return normalized(std::move(round));
}

/// Whether the line is one of the body of the loop whose code is `body` (and head `head`, where the map finds the
/// loop): the loop runs lines written after it in the body where it runs, and none of its own code decides the loop's
/// turns, neither a way back to the head (the latch and test of a `for`) nor a test that leaves the loop (a `while` at
/// its head). The first line of a `for` whose latch has no line is such a line, and so is a line whose code in the
/// loop only enters a loop of its own.
bool in_loop_body(const stretch_code &stretch, std::span<const code_range> body, std::optional<CORE_ADDR> head) {
  if (stretch.line == nullptr) return false;
  const source_line &own = *stretch.line;
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  const bool later_lines = std::ranges::any_of(rows_over(body, width), [&](const row_met &r) {
    return !stretch.member({r.at, false}) && !ranges_hold(stretch.unlined, r.at) && r.row.symtab == &own.file &&
           r.row.line > own.line && function_block_at(r.at) == &own.within;
  });
  // A loop that is all the code of a line the source writes as its body.
  if (head &&
      std::ranges::any_of(code.loops_headed_at(*head),
                          [&](const code_loop &l) { return written_in_loop_body(stretch, l.back); }) &&
      std::ranges::all_of(places_of(body, width),
                          [&](code_place q) { return q.as_slot || !code.reached(q) || stretch.member(q); }))
    return true;
  if (!later_lines) return false;
  if (enters_own_loop(stretch, body)) return true;
  const auto own_code = [&](code_place q) { return code_map::place_in(q, body, width) && stretch.member(q); };
  // The line's code that leads back to the head makes it the loop's latch, unless the line is a plain statement and
  // that code is an inlined copy's that it calls: the next call's values, set on the way round.
  const bool plain = !heads_while_loop(own) && !heads_for_loop(own) && !closes_do_loop(own);
  const auto leads_back = [&](code_place q) {
    const block *at = function_block_at(q.as_slot ? q.pc - width : q.pc);
    return own_code(q) && !(plain && at != &own.within && block_inlined_p(at));
  };
  if (head && std::ranges::any_of(code.places_before({*head, false}), leads_back)) return false;
  return std::ranges::none_of(places_of(stretch.ranges, width), [&](code_place q) {
    return code_map::place_in(q, body, width) && code.reached(q) &&
           std::ranges::any_of(code.places_after(q), [&](code_place n) { return !code_map::place_in(n, body, width); });
  });
}

/// What the count of a loop of the function's own that the compiler unrolled tells of the line's places `q` and `p`.
enum class count_says : uint8_t { nothing, apart, together };

/// Apart where `counted_apart` holds. Together where a count, in whose scope both lie, holds one value at both, in one
/// place of its list that gives it nowhere else and that ends outside every unrolled call, and no count has two values
/// there: the line's sum that the compiler sank below the last turn's drain goes on with that turn, whatever calls of
/// the next line's copy run between. A count given its next value inside a call, late, tells nothing; an outer loop's
/// count tells nothing of the inner loop's turns.
count_says count_at_turns(const stretch_code &stretch, code_place q, code_place p) {
  if (stretch.line == nullptr || stretch.copy != nullptr || stretch.unrolled == nullptr) return count_says::nothing;
  const code_map &code = stretch.code;
  // An entry at code of no line that runs straight on into the line's row (an argument of the turn set before it)
  // is in the turn of that row.
  const auto row_reached = [&](code_place e) {
    for (int steps = 0; steps < 8 && ranges_hold(stretch.unlined, e.pc); ++steps) {
      const std::vector<code_place> after = code.places_after(e);
      if (after.size() != 1 || !stretch.member(after.front())) break;
      e = after.front();
    }
    return e;
  };
  const code_place from = row_reached(q), to = row_reached(p);
  // Code that runs straight on from the one to the other, with no other line's code on the way, is one turn: the
  // count's new value between is the compiler's, given late or early.
  code_place walk = q;
  for (int steps = 0; steps < 16 && walk != p; ++steps) {
    const std::vector<code_place> after = code.places_after(walk);
    const code_instruction *x = walk.as_slot ? nullptr : code.instruction_at(walk.pc);
    if (after.size() != 1 || (!stretch.member(after.front()) && !ranges_hold(stretch.unlined, after.front().pc)) ||
        (x != nullptr && x->flow != code_flow::on))
      break;
    walk = after.front();
  }
  if (walk == p) return count_says::nothing;
  const block *at = block_for_pc(to.pc);
  // The compiler may give the count its new value a few instructions into the row that begins the turn: the value
  // that it has where the row's straight code ends.
  const symtab_and_line row = find_pc_line(to.pc, false);
  const auto turn_value = [&](const unrolled_calls::count &c) {
    std::optional<LONGEST> value = c.at(to.pc);
    for (CORE_ADDR a = to.pc + code.width(); a < row.end && a < to.pc + 4 * code.width() && only_run_on_into(code, a);
         a += code.width())
      if (const std::optional<LONGEST> later = c.at(a)) value = later;
    return value;
  };
  // The count's value in the turn that `from` begins, as the line's own code runs on.
  const auto own_code = [&](code_place at, code_place next) {
    return code.places_after(at).size() == 1 && code_map::place_in(next, stretch.ranges, code.width());
  };
  // Where a count's one place of a value holds both and ends outside every unrolled call.
  const auto held_through = [&](const unrolled_calls::count &c, LONGEST value) {
    if (std::ranges::count_if(c.values, [&](const auto &v) { return v.second == value; }) != 1) return false;
    const auto place = std::ranges::find_if(c.values, [&](const auto &v) { return v.second == value; });
    return place->first.contains(from.pc) && place->first.contains(to.pc) &&
           std::ranges::none_of(stretch.unrolled->calls, [&](const std::vector<code_range> &call) {
             return ranges_hold(call, place->first.end);
           });
  };
  bool together = false, differs = false;
  // The counts' values in the turn that `to` begins: of nested loops unrolled together, each value may have come
  // before in another turn, and only all of them together tell the turn.
  std::vector<std::pair<const unrolled_calls::count *, LONGEST>> turn;
  for (const unrolled_calls::count &c : stretch.unrolled->counts) {
    const std::optional<LONGEST> then = count_as_line_runs_on(code, c, from, own_code), now = turn_value(c);
    if (!then || !now || !contained_in(at, c.scope) || !contained_in(block_for_pc(from.pc), c.scope)) continue;
    if (*then == *now) {
      together = together || held_through(c, *now);
      turn.emplace_back(&c, *now);
      continue;
    }
    // The value that the count keeps to the end of the function's code is the one the loop leaves it with: code there
    // is past the loop's turns (the last turn's sum that the compiler sank below the next loop), in no turn of its
    // own.
    if (kept_to_end(c, to.pc)) continue;
    differs = true;
    turn.emplace_back(&c, *now);
  }
  if (differs && std::ranges::none_of(places_of(stretch.ranges, code.width()), [&](code_place r) {
        return r != p && r != to && !r.as_slot && code.dominates(r, to) &&
               std::ranges::all_of(turn, [&](const auto &v) { return v.first->at(r.pc) == v.second; });
      }))
    return count_says::apart;
  return together && !differs ? count_says::together : count_says::nothing;
}

/// Whether the line's place `p`, in none of the unrolled turns of the function's own loop and before none, is code
/// of the last turn that the compiler sank below the code of lines written after the line: every way back from `p`
/// to the line's code passes only code of such lines or of no line, some of it a loop that holds none of the line's
/// code (a sum of the turns' results kept in registers, laid out after the loop of real calls that the next lines
/// make). No turn begins after the turns end: it goes on with the last.
bool sunk_below_later_loop(const stretch_code &stretch, code_place p) {
  if (stretch.line == nullptr || stretch.copy != nullptr || stretch.unrolled == nullptr) return false;
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  const source_line &own = *stretch.line;
  const auto start_of = [](std::span<const code_range> call) { return code_place{call.front().start, false}; };
  bool turns = false;
  for (const std::vector<code_range> &call : stretch.unrolled->calls) {
    if (code_map::place_in(p, call, width) || code.dominates(p, start_of(call))) return false;
    turns = turns || stretch.member(start_of(call));
  }
  if (!turns) return false;
  const auto later_line = [&](code_place r) {
    if (ranges_hold(stretch.unlined, r.pc)) return true;
    const symtab_and_line row = find_pc_line(r.pc, false);
    return function_block_at(r.pc) == &own.within && row.symtab == &own.file && row.line > own.line;
  };
  const auto loop_of_others = [&](code_place r) {
    return std::ranges::any_of(code.loops_at(r.pc), [&](const code_loop *l) {
      return !code_map::place_in(p, l->body, width) &&
             std::ranges::none_of(places_of(l->body, width), [&](code_place b) { return stretch.member(b); });
    });
  };
  bool through_loop = false, reached_line = false;
  place_walk walk(p);
  while (const std::optional<code_place> r = walk.next()) {
    if (walk.seen().size() > 256) return false;
    const std::vector<code_place> before = code.places_before(*r);
    if (before.empty()) return false;
    for (const code_place b : before) {
      if (stretch.member(b)) {
        reached_line = true;
        continue;
      }
      if (!later_line(b)) return false;
      through_loop = through_loop || loop_of_others(b);
      walk.add(b);
    }
  }
  return reached_line && through_loop;
}

/// Whether the line's place `p` lies in a range of one call of a copy that the compiler unrolled with the loop around
/// it, which it sank below the caller's code after the call (`unrolled_calls::sunk`, the last turn's stores after
/// the next line's call), a call that control comes into from `q` before it comes to `p`, with no other call
/// beginning on the way from `q`: that range goes on with the pass that entered the call, whatever the count has
/// there.
bool in_call_entered_from(const stretch_code &stretch, code_place q, code_place p) {
  if (stretch.unrolled == nullptr ||
      std::ranges::none_of(stretch.unrolled->sunk, [&](const code_range &r) { return r.contains(p.pc); }))
    return false;
  const code_map &code = stretch.code;
  const std::vector<std::vector<code_range>> &calls = stretch.unrolled->calls;
  for (const std::vector<code_range> &call : calls) {
    const code_place start{call.front().start, false};
    if (!code_map::place_in(p, call, code.width()) || call.front().contains(p.pc) || !code.dominates(q, start) ||
        !code.dominates(start, p))
      continue;
    return std::ranges::none_of(calls, [&](const std::vector<code_range> &other) {
      const code_place begins{other.front().start, false};
      return begins != start && begins != q && code.dominates(q, begins) && code.dominates(begins, start);
    });
  }
  return false;
}

/// Whether `p`, code of no line, runs only on into `call`.
bool leads_only_into(const code_map &code, std::span<const code_range> unlined, code_place p,
                     std::span<const code_range> call) {
  if (!ranges_hold(unlined, p.pc)) return false;
  const std::vector<code_place> after = code.places_after(p);
  return !after.empty() &&
         std::ranges::all_of(after, [&](code_place n) { return code_map::place_in(n, call, code.width()); });
}

/// Whether `p` begins a later call of a copy that the compiler unrolled with the loop around it (one of the line's
/// calls after the first), or is code of no line that leads only into such a call, and the pass begun at `q`, outside
/// that call, comes to `p` only through the code of the call before: that pass is the turn before's, which has made
/// its call by then, whichever of that call's ways (its loop, or the test that skips it) it took. Past the stretch's
/// code, and code of no line, the pass is over.
bool begins_call_after_one_from(const stretch_code &stretch, code_place q, code_place p) {
  if (stretch.unrolled == nullptr) return false;
  return enters_call_after(
      stretch.code, *stretch.unrolled, stretch.unlined, q, p,
      [&](code_place n, const block &) { return stretch.member(n) || ranges_hold(stretch.unlined, n.pc); }, nullptr,
      true);
}

} // namespace

bool enters_call_after(const code_map &code, const unrolled_calls &unrolled, std::span<const code_range> unlined,
                       code_place q, code_place p, const std::function<bool(code_place, const block &)> &inside,
                       const block *around, bool from_call_before) {
  if (p.as_slot) return false;
  const unsigned width = code.width();
  const auto call_at = [&](CORE_ADDR start) {
    return std::ranges::find_if(unrolled.calls,
                                [&](const std::vector<code_range> &c) { return c.front().start == start; });
  };
  for (const unrolled_calls::turn &turn : unrolled.turns) {
    if (turn.copy == nullptr || (around != nullptr && (turn.copy == around || !contained_in(turn.copy, around))))
      continue;
    const auto before = call_at(turn.before), own = call_at(turn.start);
    if (before == unrolled.calls.end() || own == unrolled.calls.end() || code_map::place_in(q, *own, width) ||
        !(p.pc == turn.start || leads_only_into(code, unlined, p, *own)))
      continue;
    // Whether control from `q` comes to `p` over the code that `inside` holds, through the call before or not.
    const auto reaches = [&](bool through_before) {
      place_walk walk(q);
      while (const std::optional<code_place> r = walk.next()) {
        if (walk.seen().size() > 512) return true;
        for (const code_place n : code.places_after(*r)) {
          if (n == p) return true;
          const bool in_before = code_map::place_in(n, *before, width);
          if (in_before ? through_before : inside(n, *turn.copy)) walk.add(n);
        }
      }
      return false;
    };
    if ((from_call_before && code_map::place_in(q, *before, width)) || (!reaches(false) && reaches(true))) return true;
  }
  return false;
}

bool counted_apart(const stretch_code &stretch, code_place q, code_place p) {
  return count_at_turns(stretch, q, p) == count_says::apart;
}

namespace {

/// Whether a call of a copy, cut by a count that lags behind the calls (`copy_cut::lagging`), begins at `pc`: its turn
/// begins with it, and the caller's code after it goes on in that turn.
bool begins_lagging_turn(const unrolled_calls &unrolled, CORE_ADDR pc) {
  for (size_t i = 0; i < unrolled.turns.size(); ++i) {
    const unrolled_calls::turn &t = unrolled.turns[i];
    const code_range &gap = unrolled.between[i];
    if (t.copy != nullptr && (t.before == pc || t.start == pc) && gap.start == t.start && gap.end == t.start &&
        function_block_at(t.start) == t.copy)
      return true;
  }
  return false;
}

/// Whether an inlined copy around `copy`, short of the function's body, does not hold `within`.
bool in_copy_without(const block *copy, const block &within) {
  if (copy == nullptr) return false;
  for (const block *b = copy->superblock; b != nullptr && (b->function == nullptr || block_inlined_p(b));
       b = b->superblock)
    if (block_inlined_p(b) && !contained_in(&within, b)) return true;
  return false;
}

/// Whether the places `q` and `p` of the stretch's line lie outside the loop whose unrolled turns are the calls that
/// `call` is one of: outside the innermost block of the function's own around the copy (the scope of the loop's
/// count), of a line that no loop body holds in the source (a statement after the loop, whose code the compiler
/// scheduled among the last turns' copies). The calls are no turns of the line's.
bool outside_loop_around(const stretch_code &stretch, std::span<const code_range> call, code_place q, code_place p) {
  if (stretch.line == nullptr || stretch.line->loop_body) return false;
  const block *copy = function_block_at(call.front().start);
  if (copy == nullptr || !block_inlined_p(copy)) return false;
  const block *body = function_block_of(copy->superblock);
  const block *scope = copy->superblock;
  while (scope != nullptr && scope != body && scope->function != nullptr) scope = scope->superblock;
  if (scope == nullptr || scope == body || body != &stretch.line->within || contained_in(block_for_pc(q.pc), scope) ||
      contained_in(block_for_pc(p.pc), scope))
    return false;
  const std::optional<std::string> text = source_file_text(const_cast<symtab &>(stretch.line->file));
  return text && !loop_body_end(*text, stretch.line->line);
}

} // namespace

bool unrolled_turns_apart(const stretch_code &stretch, stretch_kind kind, code_place q, code_place p) {
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  if (kind == stretch_kind::line) {
    if (apart_by_repeated_call(stretch, q, p)) return true;
    if (begins_call_after_one_from(stretch, q, p)) return true;
    if (in_call_entered_from(stretch, q, p)) return false;
    const count_says says = count_at_turns(stretch, q, p);
    if (says != count_says::nothing) return says == count_says::apart;
    // Where a count whose scope holds `p` has there the value it keeps to the end of the function's code, the loop's
    // turns are over: `p` is code of the last turn that the compiler sank below them, in no turn of its own. Not
    // where the count takes that value right at `p`: the last turn begins there, and the compiler dropped the step
    // past it.
    if (stretch.unrolled != nullptr &&
        std::ranges::any_of(stretch.unrolled->counts, [&](const unrolled_calls::count &c) {
          const bool taken_here = std::ranges::any_of(c.values, [&](const auto &v) { return v.first.start == p.pc; });
          return contained_in(block_for_pc(p.pc), c.scope) && kept_to_end(c, p.pc) && !taken_here;
        }))
      return false;
    if (sunk_below_later_loop(stretch, p)) return false;
  }
  const auto holds_call = [&](std::span<const code_range> call) {
    return std::ranges::all_of(call, [&](const code_range &r) {
      return std::ranges::any_of(stretch.ranges,
                                 [&](const code_range &o) { return o.start <= r.start && r.end <= o.end; });
    });
  };
  // The turns of a loop of a copy's own, unrolled inside it, are turns only of the lines in the loop, whose code lies
  // in them: the copy's lines around the loop run once for all its turns.
  const auto in_own_turn = [&](code_place at) {
    return std::ranges::any_of(stretch.unrolled->calls, [&](const std::vector<code_range> &call) {
      return copys_own_turn(*stretch.unrolled, call) && code_map::place_in(at, call, width);
    });
  };
  if (stretch.unrolled != nullptr &&
      in_later_own_turn(*stretch.unrolled, code, q, p,
                        kind == stretch_kind::line ? stretch.ranges : std::span<const code_range>{}))
    return true;
  if (stretch.unrolled != nullptr)
    for (const std::vector<code_range> &call : stretch.unrolled->calls) {
      const code_place start{call.front().start, false};
      if (code_map::place_in(p, call, width) || (q != start && code_map::place_in(q, call, width)) ||
          (kind == stretch_kind::copy && holds_call(call)) ||
          (copys_own_turn(*stretch.unrolled, call) && !in_own_turn(p)))
        continue;
      // A copy's call that begins with a call of the line's own copy is part of it: the loop was unrolled around both.
      // A turn of a loop of the copy's own, unrolled inside it, begins with the copy's call and ends at the next.
      if (stretch.copy != nullptr && stretch.unrolled->begins_call_of(*stretch.copy, start.pc) &&
          !(function_block_at(start.pc) == stretch.copy && copys_own_turn(*stretch.unrolled, call)))
        continue;
      if (kind == stretch_kind::line && in_scope_apart(call, q, p)) continue;
      if (kind == stretch_kind::line && outside_loop_around(stretch, call, q, p)) continue;
      // For a line of an inlined copy, the calls of a copy inside another copy that does not hold the line are turns
      // of a loop of that other copy (the second call of the same template, its code laid out among the first's):
      // they tell nothing of the line's.
      if (kind == stretch_kind::line && stretch.line != nullptr && block_inlined_p(&stretch.line->within) &&
          in_copy_without(function_block_at(start.pc), stretch.line->within))
        continue;
      // Where the count lags behind the calls, a turn begins with its call: code after a call begun at `q` is that
      // call's turn until the next call begins.
      if (q == start && begins_lagging_turn(*stretch.unrolled, start.pc)) continue;
      // A call that goes on after `p`, the compiler having put the line's code among the call's, is not whole
      // between: `p` is in the turn of that call (a result kept after the first rows of the next line's copy).
      if (std::ranges::any_of(call, [&](const code_range &r) { return code.dominates(p, {r.start, false}); })) continue;
      if (code.dominates(q, start) && code.dominates(start, p)) return true;
    }
  return false;
}

bool turns_apart(const stretch_code &stretch, stretch_kind kind, code_place q, code_place p) {
  if (unrolled_turns_apart(stretch, kind, q, p)) return true;
  const code_map &code = stretch.code;
  const block *copy = nullptr;
  if (kind == stretch_kind::line) {
    if (stretch.line == nullptr) return false;
    if (block_inlined_p(&stretch.line->within)) copy = &stretch.line->within;
  }
  const auto own = [&](const code_loop &l) {
    if (kind == stretch_kind::copy) return loop_of(l, stretch);
    if (copy != nullptr && (!contained_in(block_for_pc(l.back), copy) || stretch.callers_loop(l))) return false;
    // An `if` heads no loop, whatever loop the compiler made of its test.
    if (stretch.line->heads_no_loop) return loop_of(l, stretch);
    return loop_of(l, stretch) ||
           (!closes_loop(stretch, loop_code(code, l.head)) && !in_loop_body(stretch, loop_code(code, l.head), l.head));
  };
  const std::vector<const code_loop *> around = code.loops_at(p.pc);
  const auto without_q = [&](const code_loop *l) { return !code_map::place_in(q, l->body, code.width()); };
  if (std::ranges::any_of(around, [&](const code_loop *l) { return without_q(l) && !own(*l); })) return true;
  // Round a cycle that the map finds no loop for, the line's code that enters a loop of its own comes into that loop
  // anew each time round.
  if (kind != stretch_kind::line || copy != nullptr || std::ranges::any_of(around, without_q)) return false;
  const std::vector<code_range> round = cycle_through(code, p, q);
  return !round.empty() && enters_own_loop(stretch, round);
}

bool anew_each_turn(const stretch_code &stretch, stretch_kind kind, code_place q, code_place p) {
  if (kind != stretch_kind::line || stretch.line == nullptr) return false;
  const source_line &own = *stretch.line;
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  // A loop around `p` that holds where control comes from, and not `q`.
  const auto turn_without_q = [&](code_place from) {
    return std::ranges::any_of(code.loops_at(p.pc), [&](const code_loop *l) {
      return code_map::place_in(from, l->body, width) && !code_map::place_in(q, l->body, width);
    });
  };
  return std::ranges::any_of(code.places_before(p), [&](code_place from) {
    if (stretch.member(from) || ranges_hold(stretch.unlined, from.pc)) return false;
    return row_of_earlier_line(own, from.pc) && turn_without_q(from);
  });
}

bool works_before_test(const stretch_code &stretch, std::span<const code_range> body, CORE_ADDR head) {
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  if (stretch.line == nullptr || !code_map::place_in({head, false}, stretch.ranges, width)) return false;
  const source_line &own = *stretch.line;
  const auto other_line = [&](code_place r) {
    if (code_map::place_in(r, stretch.ranges, width) || ranges_hold(stretch.unlined, r.pc)) return false;
    const symtab_and_line row = find_pc_line(r.pc, false);
    return row.symtab == &own.file && row.line != 0 && row.line != own.line && function_block_at(r.pc) == &own.within;
  };
  // Another line's code that the compiler scheduled between the line's compare and its branch, setting no
  // conditions, is inside the test, not work before it (a `for` body's `n++` between `cmp` and `bne`).
  const auto inside_test = [&](code_place r) {
    for (int steps = 0; steps < 4; ++steps) {
      const code_instruction *x = r.as_slot ? nullptr : code.instruction_at(r.pc);
      if (x == nullptr || x->sets_conditions || x->window) return false;
      if (code_map::place_in(r, stretch.ranges, width))
        return x->flow == code_flow::branch && x->conditional && !ranges_hold(stretch.unlined, r.pc);
      if (x->flow != code_flow::on || !other_line(r)) return false;
      r = {r.pc + width, false};
    }
    return false;
  };
  bool compared = false;
  place_walk walk(code_place{head, false});
  while (const std::optional<code_place> r = walk.next()) {
    if (walk.seen().size() > 4096) return false;
    if (other_line(*r) && !(compared && inside_test(*r))) return true;
    if (const code_instruction *x = r->as_slot ? nullptr : code.instruction_at(r->pc);
        x != nullptr && x->sets_conditions && code_map::place_in(*r, stretch.ranges, width))
      compared = true;
    const std::vector<code_place> after = code.places_after(*r);
    if (after.size() != 1 ||
        std::ranges::any_of(after, [&](code_place n) { return !code_map::place_in(n, body, width); }))
      continue;
    for (const code_place n : after)
      if (n.pc != head || n.as_slot) walk.add(n);
  }
  return false;
}

/// The line of the stretch's line's file whose row holds `a`, where `a` is code of the function body that the line
/// runs in, or of a copy inlined there, which runs at the line that calls it: none for code of another body or file,
/// of no line, or where the stretch is no line's.
std::optional<int> body_line_at(const stretch_code &stretch, CORE_ADDR a) {
  if (stretch.line == nullptr) return std::nullopt;
  const block *b = function_block_at(a);
  while (b != nullptr && b != &stretch.line->within && block_inlined_p(b) &&
         function_block_of(b->superblock) != &stretch.line->within)
    b = function_block_of(b->superblock);
  if (b != nullptr && b != &stretch.line->within && block_inlined_p(b) &&
      function_block_of(b->superblock) == &stretch.line->within &&
      block_called_on_line(b, &stretch.line->file, b->function->line))
    return b->function->line;
  if (b != &stretch.line->within) return std::nullopt;
  const symtab_and_line row = find_pc_line(a, false);
  if (row.symtab != &stretch.line->file || row.line == 0) return std::nullopt;
  return row.line;
}

/// Whether `q`, a way back to the loop's head `head`, is the end of the body's code, of a line written after the
/// stretch's line, that runs on or jumps back into its test at the top, where the line's own jump back is at -O0, or a
/// call there that comes back past its delay slot to the test (`t->fire(t);` before an inlined `timer_pop_due()`); a
/// jump back from inside the body, a `continue`, comes into the line anew.
bool runs_back_from_body(const stretch_code &stretch, code_place q, CORE_ADDR head) {
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  if (stretch.line == nullptr) return false;
  const CORE_ADDR a = q.as_slot ? q.pc - width : q.pc;
  const code_instruction *x = code.instruction_at(a);
  if (x == nullptr) return false;
  const bool falls = x->flow == (q.as_slot ? code_flow::call : code_flow::on) && q.pc + width == head;
  const bool jumps =
      x->flow == code_flow::branch && (x->target == head || (q.as_slot && x->conditional && q.pc + width == head));
  if (!falls && !jumps) return false;
  const std::optional<int> later = body_line_at(stretch, a);
  return later && *later > stretch.line->line && (falls || !jumps_back_by_keyword(stretch.line->file, *later));
}

namespace {

/// Whether `a` is code of another line of the body where the stretch's line runs, written before it.
bool earlier_line_at(const stretch_code &stretch, CORE_ADDR a) {
  if (stretch.member({a, false}) || ranges_hold(stretch.unlined, a)) return false;
  const std::optional<int> earlier = body_line_at(stretch, a);
  return earlier && *earlier < stretch.line->line;
}

/// Whether `q`, a way back, is code of a line written after the stretch's line in the body where it runs.
bool later_line_at(const stretch_code &stretch, code_place q) {
  const std::optional<int> later = body_line_at(stretch, q.as_slot ? q.pc - stretch.code.width() : q.pc);
  return later && *later > stretch.line->line;
}

/// The code of the loops through `head` that the line may control, and whether a line written before it goes back
/// round another loop through the head: that line heads a loop around this line's, whose body begins at the same
/// head (`for (;;)` around a `while` test at the top of its body), and its loop is left out.
struct loops_through_head {
  std::vector<code_range> body;
  bool shared = false;
};

loops_through_head own_loops_through(const stretch_code &stretch, CORE_ADDR head) {
  loops_through_head loops;
  for (const code_loop &l : stretch.code.loops_headed_at(head))
    if (earlier_line_at(stretch, l.back))
      loops.shared = true;
    else
      loops.body.insert(loops.body.end(), l.body.begin(), l.body.end());
  loops.body = normalized(std::move(loops.body));
  return loops;
}

/// Whether `q`, a way back to `head`, goes round a loop through the same head that holds none of the stretch's code:
/// another line's loop (a `while` at the top of the body of a `for (;;)` whose latch the line is).
bool others_loop(const stretch_code &stretch, CORE_ADDR head, code_place q) {
  const CORE_ADDR back = q.as_slot ? q.pc - stretch.code.width() : q.pc;
  return std::ranges::any_of(stretch.code.loops_headed_at(head), [&](const code_loop &l) {
    return l.back == back && overlap(l.body, stretch.ranges).empty();
  });
}

/// Whether control comes to `q`, code of no line, only through plain instructions of no line that the stretch's own
/// code runs straight into: no test or transfer on the way, which would be the loop's own (a test laid out again
/// where the body's paths join).
bool straight_from_stretch(const stretch_code &stretch, code_place q) {
  const code_map &code = stretch.code;
  return reached_only_from_stretch(stretch, q, [&](code_place r) {
    const code_instruction *x = r.as_slot ? nullptr : code.instruction_at(r.pc);
    return x != nullptr && x->flow == code_flow::on && code.places_after(r).size() == 1;
  });
}

/// What the ways back to the loop's head, other than the stretch's own code, are: code of no line (the latch of a
/// `while` whose body's paths join there), or, where the loop around shares the head, code of a line written after
/// this one that falls into the test at the top; or the end of the body running back into the line's test.
struct ways_back {
  bool unlined = false;
  bool from_body = false;
};

/// Whether `q`, code of no line that the stretch holds as its own, is a latch where paths of the loop's body `body`
/// join: control comes there, through such code, from code of the body that is not the stretch's.
bool joined_latch(const stretch_code &stretch, std::span<const code_range> body, code_place q) {
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  if (code_map::place_in(q, stretch.ranges, width) || !ranges_hold(stretch.unlined, q.pc)) return false;
  std::set<code_place> seen{q};
  std::vector<code_place> work{q};
  while (!work.empty()) {
    const code_place r = work.back();
    work.pop_back();
    for (const code_place b : code.places_before(r)) {
      if (!stretch.member(b)) return code_map::place_in(b, body, width);
      if (!code_map::place_in(b, stretch.ranges, width) && ranges_hold(stretch.unlined, b.pc) && seen.insert(b).second)
        work.push_back(b);
    }
  }
  return false;
}

/// The ways back to `head` of the loops `loops`; none where one is other code, which makes the loop another line's.
/// Every way back to the loop's head is the stretch's code: the latch and test of a `for`, whatever else leaves the
/// loop (a `return` or `break` in the body).
std::optional<ways_back> ways_back_to(const stretch_code &stretch, const loops_through_head &loops, CORE_ADDR head) {
  const code_map &code = stretch.code;
  ways_back back;
  for (const code_place q : code.places_before({head, false}))
    // Where the head is the line's own test, a latch of no line that the stretch holds, where the body's paths
    // join, is a way back of no line.
    if (ranges_hold(stretch.ranges, head) && code_map::place_in(q, loops.body, code.width()) && stretch.member(q) &&
        joined_latch(stretch, loops.body, q))
      back.unlined = true;
    else if (code_map::place_in(q, loops.body, code.width()) && !stretch.member(q) && !others_loop(stretch, head, q)) {
      // Code of no line that the line's own code runs straight into is the line's way back: the increment of a `for`
      // without a test whose last instruction the compiler left without a line (`c = *s++`).
      if (ranges_hold(stretch.unlined, q.pc) && straight_from_stretch(stretch, q)) continue;
      // Where the loop around shares the head, a way back from the code of a line written after this one, the
      // body's last statement falling into the test at the top, goes round this line's own loop: the pass goes on,
      // as it does through a latch of no line.
      if (ranges_hold(stretch.unlined, q.pc) || (loops.shared && later_line_at(stretch, q)))
        back.unlined = true;
      else if (runs_back_from_body(stretch, q, head))
        back.from_body = true;
      else
        return std::nullopt;
    }
  return back;
}

/// How control leaves the loop whose code is `body`: whether any of its code does, whether the stretch's own does,
/// and whether all the loop's code that runs is the stretch's.
struct loop_exits {
  bool left = false;
  bool own_left = false;
  bool all_stretch = true;
};

loop_exits exits_of(const stretch_code &stretch, std::span<const code_range> body) {
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  loop_exits exits;
  for (const code_place q : places_of(body, width)) {
    if (!code.reached(q)) continue;
    exits.all_stretch = exits.all_stretch && stretch.member(q);
    const std::vector<code_place> after = code.places_after(q);
    const bool leaves =
        after.empty() || std::ranges::any_of(after, [&](code_place n) { return !code_map::place_in(n, body, width); });
    exits.left = exits.left || leaves;
    exits.own_left = exits.own_left || (leaves && code_map::place_in(q, stretch.ranges, width));
  }
  return exits;
}

/// Whether the line is a `while` test at the top of its loop, whose own code leaves the loop and which the body's
/// later lines run back into: the head is the line's code, or code of no line that runs on into it (at `p`). It runs
/// once each time control comes into the loop, as where its latch has no line. The code alone would tell it no more
/// than the first statement of a loop body: the line's text does.
bool while_test_at_top(const stretch_code &stretch, CORE_ADDR head, code_place p, const loop_exits &exits) {
  const code_map &code = stretch.code;
  const bool at_head = stretch.member({head, false}) ||
                       (ranges_hold(stretch.unlined, head) && code.places_after({head, false}) == std::vector{p});
  return at_head && exits.own_left && heads_while_loop(*stretch.line);
}

/// Whether the line is a `for` whose set-up the compiler left without a line and whose increment it gave the body's
/// code, so that all the line keeps is its test at the top of the loop, which the body's later lines run back into:
/// it runs once each time control comes into the loop, as a `while` test at the top does.
bool for_test_at_top(const stretch_code &stretch, std::span<const code_range> body, CORE_ADDR head, code_place p,
                     const loop_exits &exits) {
  const code_map &code = stretch.code;
  return stretch.member({head, false}) && p.pc == head && exits.own_left && heads_for_loop(*stretch.line) &&
         std::ranges::all_of(places_of(stretch.ranges, code.width()), [&](code_place q) {
           return !code.reached(q) || code_map::place_in(q, body, code.width());
         });
}

/// Whether the head lies in the line's own rows and every way back does too: a `for` whose body comes back through
/// its latch at the bottom and, on another path, through its increment at the head, two heads of the one loop it
/// controls.
bool heads_own_loop(const stretch_code &stretch, std::span<const code_range> body, CORE_ADDR head) {
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  return ranges_hold(stretch.ranges, head) && std::ranges::all_of(code.places_before({head, false}), [&](code_place q) {
           return !code_map::place_in(q, body, width) || ranges_hold(stretch.ranges, q.as_slot ? q.pc - width : q.pc);
         });
}

} // namespace

std::optional<std::vector<code_range>> controlled_loop(const stretch_code &stretch, code_place p,
                                                       std::span<const std::optional<code_place>> from) {
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  const std::vector<const code_loop *> around = code.loops_at(p.pc);
  // A line of an inlined copy controls no loop of its caller's, though the copy's code is that loop's latch and test
  // (`while (next(&t, &c))`): each turn calls the copy anew.
  if (around.empty() || stretch.callers_loop(*around.back())) return std::nullopt;
  // Nor does an `if`, whatever loop the compiler made of its test.
  if (stretch.line != nullptr && stretch.line->heads_no_loop) return std::nullopt;
  // Nor the test that closes a `do` loop: control comes into the loop at the body, and the test runs at the foot of
  // each turn, where the line's own code is.
  if (stretch.line != nullptr && closes_do_loop(*stretch.line)) return std::nullopt;
  const CORE_ADDR head = around.back()->head;
  loops_through_head loops = own_loops_through(stretch, head);
  if (!code_map::place_in(p, loops.body, width) || std::ranges::any_of(from, [](const auto &f) { return !f; }))
    return std::nullopt;
  const bool from_outside =
      std::ranges::any_of(from, [&](const auto &f) { return !code_map::place_in(*f, loops.body, width); });
  const std::optional<ways_back> back = ways_back_to(stretch, loops, head);
  if (!back) return std::nullopt;
  const loop_exits exits = exits_of(stretch, loops.body);
  // A `while` line heads its loop, also where the head holds the rest of a call that its test makes, and the body's
  // work follows it there.
  if (!exits.left || exits.all_stretch || closes_loop(stretch, loops.body) || enters_own_loop(stretch, loops.body) ||
      (works_before_test(stretch, loops.body, head) && !heads_while_loop(*stretch.line)))
    return std::nullopt;
  if (back->from_body)
    return while_test_at_top(stretch, head, p, exits) || for_test_at_top(stretch, loops.body, head, p, exits)
               ? std::optional(std::move(loops.body))
               : std::nullopt;
  // The test at the top is also where the code before comes in; each such way into the loop is an entry. Not where
  // the line heads its own loop (`heads_own_loop`). (Code of another line that the line's pass runs on into, such as
  // the latch of a loop around it, makes the loop that one's.)
  if (back->unlined ? !(ranges_hold(stretch.ranges, head) && exits.own_left)
                    : from_outside && !heads_own_loop(stretch, loops.body, head))
    return std::nullopt;
  return std::move(loops.body);
}

std::optional<std::vector<code_place>> ways_round_unlined_head(const stretch_code &stretch, code_place source,
                                                               std::span<const code_range> body) {
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  if (source.as_slot || !ranges_hold(stretch.unlined, source.pc) || code.places_after(source).size() != 1 ||
      !code_map::place_in(code.places_after(source).front(), body, width))
    return std::nullopt;
  // The loops through the head, one for each way back.
  const std::vector<code_range> round = loop_code(code, source.pc);
  if (round.empty()) return std::nullopt;
  std::vector<code_place> outside;
  for (const code_place q : code.places_before(source))
    if (!code_map::place_in(q, round, width))
      outside.push_back(q);
    else if (!runs_back_from_body(stretch, q, source.pc))
      return std::nullopt;
  if (outside.empty()) return std::nullopt;
  return outside;
}

std::optional<code_entry> way_into_loop(const stretch_code &stretch, code_place source, CORE_ADDR to) {
  const code_map &code = stretch.code;
  const CORE_ADDR transfer = source.as_slot ? source.pc - code.width() : source.pc;
  if (stretch.member({transfer, false})) return std::nullopt;
  if (code.places_after(source).size() == 1) {
    // Where the code before is the last work of a copy that the line before calls, which runs straight on into the
    // head of a loop of the line's own body, a stop there would show that call unfinished, in the copy: it waits for
    // that work and is decided at the loop.
    const code_instruction *last = code.instruction_at(transfer);
    if (!source.as_slot && last != nullptr && last->flow == code_flow::on && !last->window &&
        transfer + code.width() == to && stretch.line != nullptr && function_block_at(to) == &stretch.line->within &&
        function_block_at(transfer) != function_block_at(to) && block_inlined_p(function_block_at(transfer)) &&
        contained_in(function_block_at(transfer)->superblock, function_block_at(to)))
      return code_entry{.at = to, .once = transfer, .decided_at = to};
    return code_entry{to, transfer};
  }
  const code_instruction *t = code.instruction_at(transfer);
  if (t == nullptr || t->flow != code_flow::branch || !t->conditional) return std::nullopt;
  if (source.as_slot && t->target == to) return code_entry{to, transfer, transfer_way::taken};
  // A branch that comes in where it goes on past its delay slot (or, annulled, past the slot it skips): no
  // instruction runs only on that way, as a line's `while` test that the compiler left out there has none, or a
  // copy that is all loop laid out right after the latch of its caller's loop.
  const CORE_ADDR past = transfer + 2 * code.width();
  if (to == past && t->target != to && source.as_slot != t->annulled)
    return code_entry{to, transfer, transfer_way::not_taken};
  return std::nullopt;
}

bool line_in_loop_body(const code_map &code, std::span<const code_range> unlined, std::span<const code_range> ranges,
                       const source_line &line, std::span<const code_range> body, std::optional<CORE_ADDR> head) {
  return in_loop_body(make_stretch(code, ranges, unlined, stretch_kind::line, &line), body, head);
}

std::optional<code_range> function_entries::behind_in_loop(CORE_ADDR from, CORE_ADDR pc) const {
  if (code_ == nullptr || code_->instruction_at(from) == nullptr || code_->instruction_at(pc) == nullptr)
    return std::nullopt;
  if (const auto kept = behind_.find({from, pc}); kept != behind_.end()) return kept->second;
  const code_map &code = *code_;
  const unsigned width = code.width();
  // A way out of a loop that only the loop's code leads to, laid out among its code (a `break`'s jump), runs in the
  // loop's turn as the source writes it: the straight run there, whose every way in is from the loop.
  const code_run *run = code.run_at(pc);
  std::optional<code_range> found;
  std::set<CORE_ADDR> heads;
  for (const code_loop &loop : code.loops()) {
    if (!heads.insert(loop.head).second) continue;
    const std::vector<code_range> body = loop_code(code, loop.head);
    if (body.empty() || !ranges_hold(body, from)) continue;
    std::vector<code_place> targets{{pc, false}};
    if (!ranges_hold(body, pc)) {
      if (run == nullptr || pc < body.front().start || pc >= body.back().end) continue;
      // The places of the loop that lead into the runs before `pc`'s, each of which only the loop or another such
      // run leads to; none where some other code does.
      targets.clear();
      std::set<CORE_ADDR> met;
      const std::function<bool(const code_run &, int)> only_from_loop = [&](const code_run &r, int depth) {
        if (!met.insert(r.range.start).second) return true;
        const std::vector<code_place> ways_in = code.places_before({r.range.start, false});
        if (ways_in.empty() || depth > 8) return false;
        return std::ranges::all_of(ways_in, [&](code_place p) {
          if (code_map::place_in(p, body, width)) {
            targets.push_back(p);
            return true;
          }
          const code_run *before = code.run_at(p.pc);
          return before != nullptr && before->range.start >= body.front().start &&
                 before->range.end <= body.back().end && only_from_loop(*before, depth + 1);
        });
      };
      if (!only_from_loop(*run, 0) || targets.empty()) continue;
    }
    // Round the loop from `from`, up to its head: what that reaches lies ahead of `from` in the turn.
    bool ahead = false;
    if (pc != from) {
      const std::set<code_place> wanted(targets.begin(), targets.end());
      place_walk walk(code.places_after({from, false}));
      while (const std::optional<code_place> p = walk.next()) {
        if ((p->pc == loop.head && !p->as_slot) || !code_map::place_in(*p, body, width)) continue;
        if (wanted.contains(*p) || p->pc == pc) {
          ahead = true;
          break;
        }
        for (const code_place q : code.places_after(*p)) walk.add(q);
      }
    }
    if (ahead) continue;
    // As far as the straight run from `pc` goes, inside the piece of the loop, short of `from`.
    CORE_ADDR end = run != nullptr ? run->range.end : pc + width;
    for (const code_range &r : body)
      if (r.start <= pc && pc < r.end) end = std::min(end, r.end);
    if (from > pc) end = std::min(end, from);
    found = code_range{pc, std::max(end, pc + width)};
    break;
  }
  behind_.emplace(std::pair(from, pc), found);
  return found;
}

const std::optional<function_entries::loop_heading> &function_entries::heading_at_head(CORE_ADDR pc) const {
  if (const auto kept = headings_.find(pc); kept != headings_.end()) return kept->second;
  std::optional<loop_heading> &found = headings_[pc];
  if (code_ == nullptr || code_->instruction_at(pc) == nullptr || code_->loops_headed_at(pc).empty()) return found;
  // The row that begins the turn: at the head, or straight on from it through code of no line (a move the compiler
  // put before the body's first statement).
  CORE_ADDR first = pc;
  for (int n = 0; n < 8 && ranges_hold(unlined(), first); ++n) {
    const code_instruction *x = code_->instruction_at(first);
    if (x == nullptr || x->flow != code_flow::on) return found;
    first += code_->width();
  }
  const symtab_and_line row = find_pc_line(first, false);
  if (row.symtab == nullptr || row.line <= 0 || row.pc != first || !row.is_stmt ||
      (pc != first && function_block_at(pc) != body_))
    return found;
  // The statement that begins the turn: the row's, or the call of an inlined copy that the function's own body makes,
  // where control enters the copy there.
  symtab_and_line statement = row;
  if (const block *copy = function_block_at(first); copy != body_) {
    while (copy != nullptr && block_inlined_p(copy) && function_block_of(copy->superblock) != body_)
      copy = function_block_of(copy->superblock);
    if (copy == nullptr || !block_inlined_p(copy) || copy->function == nullptr || copy->function->symtab == nullptr ||
        copy->function->line <= 0 || !enters_copy_at(*copy, first))
      return found;
    statement.symtab = copy->function->symtab;
    statement.line = copy->function->line;
    statement.pc = 0;
  }
  const std::optional<std::string> text = source_file_text(*statement.symtab);
  if (!text) return found;
  // The body of a statement without braces (`while (!empty(q)) handle(q);`) may be a loop of its own, which the
  // braces do not tell; a statement that heads a loop (`while (receive(&e)) {`) begins that loop's turns at the head
  // too, where the step that comes round it cannot tell whose turn it is.
  const std::optional<std::pair<int, int>> loop = loop_heading_line(*text, statement.line);
  if (!loop || braceless_body_on_line(*text, statement.line) || while_loop_heads_line(*text, statement.line) ||
      for_loop_heads_line(*text, statement.line))
    return found;
  const auto [heading, last] = *loop;
  // Every loop through the head that runs no row of the function's own outside the loop's lines.
  const unsigned width = code_->width();
  const auto own_rows_inside = [&](std::span<const code_range> body) {
    return std::ranges::all_of(rows_over(body, width), [&](const row_met &r) {
      return r.row.pc != r.at || r.row.line == 0 || r.row.symtab == nullptr || function_block_at(r.at) != body_ ||
             (r.row.symtab == statement.symtab && r.row.line > heading && r.row.line <= last);
    });
  };
  std::vector<code_range> code;
  for (const code_loop &l : code_->loops())
    if (ranges_hold(l.body, pc) && own_rows_inside(l.body)) code.insert(code.end(), l.body.begin(), l.body.end());
  code = normalized(std::move(code));
  if (code.empty() ||
      !std::ranges::all_of(code_->loops_headed_at(pc), [&](const code_loop &l) { return ranges_hold(code, l.back); }))
    return found;
  // The head begins the turn as the source writes it: no row of an earlier line of the body lies in the loop (a loop
  // that the compiler rotated, entered at a later line's code, comes round elsewhere).
  if (std::ranges::any_of(rows_over(code, width), [&](const row_met &r) {
        return r.row.pc == r.at && r.row.symtab == statement.symtab && r.row.line > heading &&
               r.row.line < statement.line && function_block_at(r.at) == body_;
      }))
    return found;
  // Where the heading line has code in the loop (its test, or its latch), a turn comes round through it.
  if (statement.symtab->linetable != nullptr &&
      std::ranges::any_of(statement.symtab->linetable->items,
                          [&](const linetable_entry &e) { return e.line == heading && ranges_hold(code, e.pc); }))
    return found;
  found =
      loop_heading{statement.symtab, heading, std::move(code), pc, first, statement.line, statement.pc != first, last};
  return found;
}

const function_entries::loop_heading *function_entries::heading_of_turn_at(CORE_ADDR pc) const {
  if (code_ == nullptr || code_->instruction_at(pc) == nullptr) return nullptr;
  if (const std::optional<loop_heading> &at = heading_at_head(pc)) return &*at;
  for (CORE_ADDR a = pc - code_->width(); pc - a <= 8 * code_->width() && ranges_hold(unlined(), a);
       a -= code_->width()) {
    const code_instruction *x = code_->instruction_at(a);
    if (x == nullptr || x->flow != code_flow::on) return nullptr;
    if (const std::optional<loop_heading> &at = heading_at_head(a); at && at->first == pc) return &*at;
  }
  return nullptr;
}

std::optional<code_range> function_entries::loop_work_at(const loop_heading &loop, CORE_ADDR pc) const {
  if (code_ == nullptr || code_->instruction_at(pc) == nullptr || ranges_hold(loop.code, pc)) return std::nullopt;
  const block *b = function_block_at(pc);
  const bool own = b == body_;
  while (b != nullptr && b != body_ && block_inlined_p(b) && function_block_of(b->superblock) != body_)
    b = function_block_of(b->superblock);
  const auto inside = [&](const symtab *file, int line) {
    return file == loop.file && line > loop.line && line <= loop.last_line;
  };
  if (!own && (b == nullptr || b == body_ || !block_inlined_p(b) || b->function == nullptr ||
               !inside(b->function->symtab, b->function->line)))
    return std::nullopt;
  const symtab_and_line row = find_pc_line(pc, false);
  if (row.symtab == nullptr || row.line == 0) {
    const std::optional<std::pair<CORE_ADDR, CORE_ADDR>> unlined = find_pc_unlined_range(pc);
    if (!unlined || unlined->second <= pc) return std::nullopt;
    return code_range{pc, unlined->second};
  }
  if ((own && !inside(row.symtab, row.line)) || row.end <= pc) return std::nullopt;
  return code_range{pc, row.end};
}

} // namespace vesk
