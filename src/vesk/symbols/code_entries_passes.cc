// The stretch of code that a line or an inlined copy is, and the rules for its loops and passes: where control
// comes into it, once for each pass.

#include "vesk/symbols/code_entries.h"

#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries_internal.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>
#include <map>
#include <set>

namespace vesk {

namespace {

/// Whether `p`, code of no line, is on the way back round a loop through `ranges` from the code of other lines in
/// it: from there control runs, through code of no line only, to the loop's head, which is not the stretch's, and
/// comes there the same way from other code with a line. Such code is the loop's latch, the increment of a `for` that
/// the compiler gave no row (`c = *s++`), and no code of the body's first line, though it leads only into it.
bool latch_of_others(const stretch_code &stretch, code_place p) {
  const code_map &code = stretch.code;
  const std::span<const code_range> ranges = stretch.ranges, unlined = stretch.unlined;
  const unsigned width = code.width();
  const auto unlined_outside = [&](code_place q) {
    return ranges_hold(unlined, q.pc) && !code_map::place_in(q, ranges, width);
  };
  return std::ranges::any_of(code.loops_at(p.pc), [&](const code_loop *l) {
    // A loop of the caller around a line of an inlined copy: each turn calls the copy anew.
    const code_place head{l->head, false};
    if (code_map::place_in(head, ranges, width) || overlap(l->body, ranges).empty() || stretch.callers_loop(*l))
      return false;
    bool to_head = false, from_lines = false;
    place_walk ahead(p);
    while (const std::optional<code_place> q = ahead.next()) {
      if (*q == head) {
        to_head = true;
        continue;
      }
      for (const code_place n : code.places_after(*q))
        if (code_map::place_in(n, l->body, width) && unlined_outside(n)) ahead.add(n);
    }
    // Code that the stretch's own code runs into is its way into the loop, as the set-up that the compiler hoisted
    // out of it falls into the loop's head.
    bool from_own = false;
    place_walk back(p);
    while (const std::optional<code_place> q = back.next()) {
      if (*q == head && *q != p) continue;
      for (const code_place b : code.places_before(*q)) {
        from_own |= code_map::place_in(b, ranges, width);
        if (!code_map::place_in(b, l->body, width) || code_map::place_in(b, ranges, width)) continue;
        if (unlined_outside(b))
          back.add(b);
        else
          from_lines = true;
      }
    }
    return to_head && from_lines && !from_own;
  });
}

/// The instruction that set the condition codes that the branch at `p` goes by: the nearest before it on the one way
/// there, where no transfer lies between. None where ways join or a transfer comes first.
std::optional<code_place> condition_setter(const code_map &code, code_place p) {
  std::set<code_place> seen;
  for (code_place at = p;;) {
    const std::vector<code_place> before = code.places_before(at);
    if (before.size() != 1 || before.front().as_slot || !seen.insert(before.front()).second) return std::nullopt;
    at = before.front();
    const code_instruction *x = code.instruction_at(at.pc);
    if (x == nullptr || x->flow != code_flow::on) return std::nullopt;
    if (x->sets_conditions) return at;
  }
}

} // namespace

stretch_code make_stretch(const code_map &code, std::span<const code_range> ranges, std::span<const code_range> unlined,
                          stretch_kind kind, const source_line *line, const unrolled_calls *unrolled) {
  stretch_code stretch{code, ranges, {}, line};
  stretch.unrolled = unrolled;
  stretch.unlined = unlined;
  if (kind == stretch_kind::copy) {
    stretch.in_copy = true;
  } else if (line != nullptr && block_inlined_p(&line->within)) {
    stretch.in_copy = true;
    stretch.copy = &line->within;
  }
  if (ranges.empty()) return stretch;
  const unsigned width = code.width();
  std::set<code_place> loose; // code of no line, which needs only to lead into the stretch
  const auto candidate = [&](code_place p) {
    if (!code.contains(p.pc) || code_map::place_in(p, ranges, width) || p.pc == code.entry()) return;
    // A call of a copy that the compiler unrolled, and the caller's code between two of them, are turns of a loop.
    if (unrolled != nullptr &&
        (ranges_hold(unrolled->between, p.pc) ||
         std::ranges::any_of(unrolled->calls, [&](const auto &call) { return ranges_hold(call, p.pc); })))
      return;
    const code_instruction *x = code.instruction_at(p.pc);
    if (!p.as_slot && x->flow != code_flow::on && x->flow != code_flow::branch) return;
    if (code.places_before(p).empty() || code.places_after(p).empty()) return;
    // Other lines' code at the head of a loop through the stretch, or that goes back round one into it, is their
    // loop laid out around the stretch (an inlined copy as the body of its caller's rotated loop, or its test as the
    // loop's latch): each turn comes into the stretch anew from it.
    if (stretch.foreign(p.pc) && std::ranges::any_of(code.loops(), [&](const code_loop &l) {
          return (l.head == p.pc || l.back == p.pc) && !overlap(l.body, ranges).empty();
        }))
      return;
    if (kind == stretch_kind::line && ranges_hold(unlined, p.pc) && latch_of_others(stretch, p)) return;
    stretch.among.insert(p);
    if (ranges_hold(unlined, p.pc)) loose.insert(p);
  };
  const code_range between{ranges.front().end, ranges.back().start};
  for (const code_place p : places_of(std::span(&between, 1), width)) candidate(p);
  // Code of no line may lie anywhere, such as a loop's set-up hoisted before it.
  for (const code_place p : places_of(unlined, width)) candidate(p);
  const auto member = [&](code_place p) { return stretch.member(p); };
  // Whether control at `p`, a member, came from the stretch: code of no line that leads into it may itself be
  // entered from outside, and the caller's code that it leads to is then not the stretch's.
  const auto from_stretch = [&](code_place p) {
    std::set<code_place> seen{p};
    std::vector<code_place> work{p};
    while (!work.empty()) {
      const code_place q = work.back();
      work.pop_back();
      if (!member(q)) return false;
      if (!loose.contains(q)) continue;
      for (const code_place b : code.places_before(q))
        if (seen.insert(b).second) work.push_back(b);
    }
    return true;
  };
  for (bool changed = true; changed;) {
    changed = false;
    for (auto it = stretch.among.begin(); it != stretch.among.end();) {
      const code_place p = *it;
      const bool kept = std::ranges::all_of(code.places_after(p), member) &&
                        (loose.contains(*it) || std::ranges::all_of(code.places_before(p), from_stretch));
      if (kept) {
        ++it;
      } else {
        it = stretch.among.erase(it);
        changed = true;
      }
    }
  }
  // Code of no line that only the stretch leads to and that leads back into it, such as an inlined loop's exit test
  // and latch laid out apart from the copy's ranges, is the stretch's too, though it also leads out.
  std::set<code_place> back;
  for (const code_place p : loose)
    if (!stretch.among.contains(p)) back.insert(p);
  const auto stretch_or_back = [&](code_place p) { return member(p) || back.contains(p); };
  for (bool changed = true; changed;) {
    changed = false;
    for (auto it = back.begin(); it != back.end();) {
      const code_place p = *it;
      if (std::ranges::all_of(code.places_before(p), stretch_or_back) &&
          std::ranges::any_of(code.places_after(p), stretch_or_back)) {
        ++it;
      } else {
        it = back.erase(it);
        changed = true;
      }
    }
  }
  // A loop through a line's code that also runs a statement of another line of the same body (a `for` line's test
  // and increment between a body line's rows) comes back to the line anew at each turn: the code of no line on its
  // way back is no more the line's than the other line's code is.
  if (kind == stretch_kind::line && !stretch.in_copy)
    std::erase_if(back, [&](code_place p) {
      return std::ranges::any_of(code.loops_at(p.pc), [&](const code_loop *l) {
        return std::ranges::any_of(stretch.among, [&](code_place q) {
          return !q.as_slot && stretch.foreign(q.pc) && row_starting_at(q.pc) != nullptr &&
                 code_map::place_in(q, l->body, width);
        });
      });
    });
  stretch.among.insert(back.begin(), back.end());
  // A conditional branch of no line that goes by the condition codes a line's own code set is that line's test:
  // the exit of a `for` loop whose way back the compiler left without a line, after a body line's last instruction.
  // A branch right after the line's own code is not: the compiler left it without a line as code that several
  // statements share, such as the test after a label that a `goto` comes back to, laid out again at the `goto`.
  const auto after_other_line = [&](code_place setter, code_place branch) {
    for (CORE_ADDR a = setter.pc + width; a < branch.pc; a += width)
      if (!ranges_hold(ranges, a) && !ranges_hold(unlined, a)) return true;
    return false;
  };
  if (kind == stretch_kind::line && !stretch.in_copy)
    for (const code_place p : places_of(unlined, width)) {
      const code_instruction *x = p.as_slot ? nullptr : code.instruction_at(p.pc);
      if (x == nullptr || !x->tests_conditions || !code.reached(p)) continue;
      if (const std::optional<code_place> setter = condition_setter(code, p);
          setter && code_map::place_in(*setter, ranges, width) && after_other_line(*setter, p)) {
        stretch.among.insert(p);
        if (const code_place slot{p.pc + width, true}; ranges_hold(unlined, slot.pc) && code.reached(slot))
          stretch.among.insert(slot);
      }
    }
  return stretch;
}

namespace {

/// Whether the source writes the stretch's line as the body of a loop headed on a line before it: where the line's
/// code is all the loop, as the compiler makes of a `do` body whose closing test it gives the body's row, or of a
/// `for` body whose heading it gives no row, each turn runs the line anew. The code alone is laid out as a line that
/// is a whole loop of its own (`while (c) s++;`), which runs once each time control comes into it.
bool written_in_loop_body(const stretch_code &stretch) { return stretch.line != nullptr && stretch.line->loop_body; }

/// The same, for the loop whose way back is at `back`, in the body where the line runs: not a loop of a copy that the
/// line calls, which is part of the line's pass.
bool written_in_loop_body(const stretch_code &stretch, CORE_ADDR back) {
  return written_in_loop_body(stretch) && function_block_at(back) == &stretch.line->within;
}

/// Whether the loop's code lies all in the stretch.
bool loop_of(const code_loop &loop, const stretch_code &stretch) {
  return std::ranges::all_of(places_of(loop.body, stretch.code.width()), [&](code_place p) {
    return p.as_slot || stretch.member(p) || stretch.member({p.pc, true});
  });
}

/// Whether control can leave the loop: an endless loop is left by no path.
bool left(const code_loop &loop, const code_map &code) {
  return std::ranges::any_of(places_of(loop.body, code.width()), [&](code_place p) {
    return std::ranges::any_of(code.places_after(p),
                               [&](code_place q) { return !code_map::place_in(q, loop.body, code.width()); });
  });
}

/// Whether every path from `from` that stays in the stretch comes to one of `to`: breakpoints there stop in each
/// pass that enters at `from`.
bool always_reaches(const stretch_code &stretch, code_place from, const std::set<code_place> &to) {
  place_walk walk(from);
  while (const std::optional<code_place> p = walk.next()) {
    if (to.contains(*p)) continue;
    const std::vector<code_place> after = stretch.code.places_after(*p);
    const code_instruction *x = p->as_slot ? nullptr : stretch.code.instruction_at(p->pc);
    if (after.empty() || (x != nullptr && x->flow == code_flow::jump)) return false;
    for (const code_place q : after) {
      if (!stretch.member(q)) return false;
      walk.add(q);
    }
  }
  return true;
}

/// The places that control passes from `from` on its way to `to`, where every path from `from` comes to `to`, going
/// on through code outside the stretch laid out after `from` (with `outside`, some path must: code of other lines
/// or copies scheduled among the stretch's). Null where a path goes elsewhere first: back to code before `from`, out
/// of the function, through a computed jump or a return, or farther than such code runs.
std::optional<std::set<code_place>> runs_on_to(const stretch_code &stretch, code_place from, code_place to,
                                               bool outside) {
  const code_map &code = stretch.code;
  place_walk walk(from);
  bool left = false;
  while (const std::optional<code_place> p = walk.next()) {
    const std::vector<code_place> after = code.places_after(*p);
    const code_instruction *x = p->as_slot ? nullptr : code.instruction_at(p->pc);
    if (after.empty() || walk.seen().size() > 256 ||
        (x != nullptr && (x->flow == code_flow::jump || x->flow == code_flow::ret)))
      return std::nullopt;
    for (const code_place q : after) {
      if (q == to) continue;
      if (!stretch.member(q)) {
        if (q.pc <= from.pc || q == code_place{code.entry(), false}) return std::nullopt;
        left = true;
      }
      walk.add(q);
    }
  }
  if (outside && !left) return std::nullopt;
  return walk.seen();
}

/// The places on the paths from `from` that come to `to` through the stretch's code and code of no line laid out
/// after `from`, where some path does and passes code of no line (a line's test that goes on into a loop it enters
/// past the test on another way, through code of no line that both ways share). Null where no such path is found.
std::optional<std::set<code_place>> runs_on_to_on_a_path(const stretch_code &stretch, code_place from, code_place to) {
  const code_map &code = stretch.code;
  std::map<code_place, std::vector<code_place>> led_from;
  place_walk walk(from);
  bool reached = false;
  while (const std::optional<code_place> p = walk.next()) {
    const code_instruction *x = p->as_slot ? nullptr : code.instruction_at(p->pc);
    if (walk.seen().size() > 256) return std::nullopt;
    if (x != nullptr && x->flow != code_flow::on && x->flow != code_flow::branch) continue;
    for (const code_place q : code.places_after(*p)) {
      // The entry may be the head of a loop that the line controls, other lines' code, which control comes into
      // from the line's way in.
      if (q.pc <= from.pc || (q != to && !stretch.member(q) && !ranges_hold(stretch.unlined, q.pc))) continue;
      led_from[q].push_back(*p);
      if (q == to)
        reached = true;
      else
        walk.add(q);
    }
  }
  if (!reached) return std::nullopt;
  std::set<code_place> on_way;
  std::vector<code_place> work{to};
  bool unlined = false;
  while (!work.empty()) {
    const code_place q = work.back();
    work.pop_back();
    for (const code_place b : led_from[q])
      if (on_way.insert(b).second) {
        unlined = unlined || ranges_hold(stretch.unlined, b.pc);
        work.push_back(b);
      }
  }
  if (!unlined) return std::nullopt;
  return on_way;
}

/// Whether the stretch's code at `from` was only hoisted before the code of other lines that decides whether the
/// stretch runs at all (an inlined copy's first instruction scheduled into its caller's test): from `from`, control
/// runs straight, with no transfer of the stretch's own, into that code, another inlined copy's, and from there every
/// path either comes to
/// `to`, another entry of the stretch laid out after, or returns from the function with none of the stretch's own
/// code run again, and some path does each. The pass begins at `to`; the way that returns makes none.
bool hoisted_before(const stretch_code &stretch, code_place from, code_place to) {
  const code_map &code = stretch.code;
  code_place p = from;
  for (std::set<code_place> seen; stretch.member(p); p = code.places_after(p).front()) {
    const code_instruction *x = p.as_slot ? nullptr : code.instruction_at(p.pc);
    if (p == to || !seen.insert(p).second || code.places_after(p).size() != 1 ||
        (x != nullptr && x->flow != code_flow::on))
      return false;
  }
  // Code of no line there may be the stretch's own test, and so may the caller's own line, where the compiler put a
  // copy's test in its call's (`while (next(&t, &c))`): only another inlined copy decides apart from the stretch.
  const block *decides = function_block_at(p.pc), *runs = function_block_at(from.pc);
  if (p.as_slot || !stretch.foreign(p.pc) || decides == nullptr || runs == nullptr || !block_inlined_p(decides) ||
      contained_in(decides, runs) || contained_in(runs, decides))
    return false;
  const auto own = [&](code_place q) {
    return code_map::place_in(q, stretch.ranges, code.width()) && !ranges_hold(stretch.unlined, q.pc);
  };
  bool reached = false, returned = false;
  place_walk walk(p);
  while (const std::optional<code_place> q = walk.next()) {
    if (*q == to) {
      reached = true;
      continue;
    }
    const code_instruction *x = q->as_slot ? nullptr : code.instruction_at(q->pc);
    if (x != nullptr && x->flow == code_flow::ret) {
      returned = true;
      continue;
    }
    const std::vector<code_place> after = code.places_after(*q);
    if (own(*q) || after.empty() || walk.seen().size() > 256 || q->pc <= from.pc ||
        (x != nullptr && (x->flow == code_flow::jump || x->flow == code_flow::call)))
      return false;
    for (const code_place n : after) walk.add(n);
  }
  return reached && returned;
}

} // namespace

CORE_ADDR stop_for(const code_map &code, code_place p) {
  if (!p.as_slot) return p.pc;
  const code_instruction *t = code.instruction_at(p.pc - code.width());
  return t != nullptr && !(t->annulled && t->conditional) ? p.pc - code.width() : p.pc;
}

namespace {

/// Where to stop for the passes that come to the entry `to` without having begun at another entry, when passes begun
/// there run on to `to` through the places `on_way`: once on each other way in, before it joins them. A conditional
/// branch whose taken way joins them stops only where it is taken. Else a place before the ways part, from which
/// every path comes to `to`, covers every other way, where one such place does. Null where none is found. With
/// `through_unlined`, the ways join also at code of no line that the stretch holds (the entry moved on along it), and
/// the ways into that code from outside are the other ways in.
std::optional<std::vector<code_entry>> other_ways_into(const stretch_code &stretch, code_place to,
                                                       const std::set<code_place> &on_way, bool through_unlined) {
  const code_map &code = stretch.code;
  std::vector<std::pair<code_place, code_place>> sources; // each with the place it leads into
  const auto look = [&](code_place q) {
    for (const code_place r : code.places_before(q))
      if (r != to && !on_way.contains(r) && !stretch.member(r) &&
          std::ranges::none_of(sources, [&](const auto &s) { return s.first == r; }))
        sources.push_back({r, q});
  };
  look(to);
  for (const code_place &k : on_way)
    if (!stretch.member(k) || (through_unlined && ranges_hold(stretch.unlined, k.pc))) look(k);
  if (through_unlined && sources.empty()) return std::nullopt;
  std::vector<code_entry> stops;
  std::optional<code_place> shared;
  for (const auto &[r, q] : sources) {
    const code_instruction *t = r.as_slot ? code.instruction_at(r.pc - code.width()) : nullptr;
    if (code.places_after(r).size() == 1)
      stops.push_back({to.pc, stop_for(code, r), false});
    else if (t != nullptr && t->flow == code_flow::branch && t->conditional && !t->annulled && t->target == q.pc)
      stops.push_back({to.pc, r.pc - code.width(), true});
    else if (shared)
      return std::nullopt;
    else
      shared = r;
  }
  if (!shared) return stops;
  const std::optional<std::set<code_place>> covered = runs_on_to(stretch, *shared, to, false);
  if (!covered || std::ranges::any_of(sources, [&](const auto &s) { return !covered->contains(s.first); }))
    return std::nullopt;
  return std::vector<code_entry>{{to.pc, stop_for(code, *shared), false}};
}

/// The code of the loop whose head is `head`, over all the back edges to it.
std::vector<code_range> loop_code(const code_map &code, CORE_ADDR head) {
  std::vector<code_range> body;
  for (const code_loop &l : code.loops())
    if (l.head == head) body.insert(body.end(), l.body.begin(), l.body.end());
  return normalized(std::move(body));
}

/// Whether the loop's code that is not the stretch's runs lines written before the stretch's line, in the body where
/// that line runs: the line is the test that closes the loop (`} while (c);`), which runs anew at each turn, where a
/// `for` or `while` written before the body is the loop's head.
bool closes_loop(const stretch_code &stretch, std::span<const code_range> body) {
  if (stretch.line == nullptr) return false;
  const source_line &own = *stretch.line;
  return std::ranges::any_of(rows_over(body, stretch.code.width()), [&](const row_met &r) {
    return !stretch.member({r.at, false}) && !ranges_hold(stretch.unlined, r.at) && r.row.symtab == &own.file &&
           r.row.line != 0 && r.row.line < own.line && function_block_at(r.at) == &own.within;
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
      std::ranges::any_of(
          code.loops(), [&](const code_loop &l) { return l.head == *head && written_in_loop_body(stretch, l.back); }) &&
      std::ranges::all_of(places_of(body, width),
                          [&](code_place q) { return q.as_slot || !code.reached(q) || stretch.member(q); }))
    return true;
  if (!later_lines) return false;
  if (enters_own_loop(stretch, body)) return true;
  const auto own_code = [&](code_place q) { return code_map::place_in(q, body, width) && stretch.member(q); };
  if (head && std::ranges::any_of(code.places_before({*head, false}), own_code)) return false;
  return std::ranges::none_of(places_of(stretch.ranges, width), [&](code_place q) {
    return code_map::place_in(q, body, width) && code.reached(q) &&
           std::ranges::any_of(code.places_after(q), [&](code_place n) { return !code_map::place_in(n, body, width); });
  });
}

} // namespace

bool unrolled_turns_apart(const stretch_code &stretch, stretch_kind kind, code_place q, code_place p) {
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  const auto holds_call = [&](std::span<const code_range> call) {
    return std::ranges::all_of(call, [&](const code_range &r) {
      return std::ranges::any_of(stretch.ranges,
                                 [&](const code_range &o) { return o.start <= r.start && r.end <= o.end; });
    });
  };
  if (stretch.unrolled != nullptr)
    for (const std::vector<code_range> &call : stretch.unrolled->calls) {
      const code_place start{call.front().start, false};
      if (code_map::place_in(p, call, width) || (q != start && code_map::place_in(q, call, width)) ||
          (kind == stretch_kind::copy && holds_call(call)))
        continue;
      // A copy's call that begins with a call of the line's own copy is part of it: the loop was unrolled around both.
      if (stretch.copy != nullptr && stretch.unrolled->begins_call_of(*stretch.copy, start.pc)) continue;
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

namespace {

/// Whether control comes to the line's entry `p` at each turn of a loop from the code of a line written before it in
/// the same body, inside that loop, where the line's other entry `q` lies outside the loop: the latch of a `for`
/// written above the line, whose increment leads back into the line's code through code of no line. Each such turn is
/// a pass of the line, though `q`, before the loop, is on every way there.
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
    const symtab_and_line row = find_pc_line(from.pc, false);
    return row.symtab == &own.file && row.line != 0 && row.line < own.line &&
           function_block_at(from.pc) == &own.within && turn_without_q(from);
  });
}

/// The entry where the pass that a line's entry `found[i]` begins runs on to, after some of the line's own code ran:
/// every path from the entry comes there, and other ways come there from other code. The line's first instruction,
/// which a branch of the code before passes over into the line's second (the value the line tests, loaded on one
/// way, is in a register already on the other), or a row of the line that runs on into the line's code that another
/// line falls into too (the negation after the call that two `return -f(...)` share). A stop at the join alone would
/// come after the line's first instructions ran on the one way: the entry stops where it begins, and the join only
/// for the other ways in (`continues_from`). None where the pass begins with a transfer or code of no line, which a
/// stop at the join is in time for, or runs on to several entries.
std::optional<CORE_ADDR> join_after_own_code(const stretch_code &stretch, stretch_kind kind,
                                             std::span<const std::pair<code_entry, code_place>> found, size_t i) {
  const code_map &code = stretch.code;
  const auto &[e, p] = found[i];
  if (kind != stretch_kind::line || e.once != e.at || e.when_taken || e.when_not_taken || p.as_slot ||
      !code_map::place_in(p, stretch.ranges, code.width()) || ranges_hold(stretch.unlined, p.pc))
    return std::nullopt;
  const code_instruction *x = code.instruction_at(p.pc);
  if (x == nullptr || x->flow != code_flow::on) return std::nullopt;
  std::optional<CORE_ADDR> join;
  for (const auto &[other, q] : found) {
    if (other.at == e.at || other.once != other.at || other.when_taken || other.when_not_taken || q.as_slot ||
        unrolled_turns_apart(stretch, kind, p, q) || !always_reaches(stretch, p, std::set<code_place>{q}))
      continue;
    if (join) return std::nullopt;
    join = other.at;
  }
  return join;
}

/// The entries that begin a pass of their own. A breakpoint stops wherever its place runs, also when control comes
/// to it from inside the stretch: an entry whose every path in the stretch runs on to another entry is counted at
/// that one (where one path of a line's test runs a row of its own first), and an entry that every path to it from
/// the function's entry reaches through another one is part of that one's pass (the increment of a loop's test
/// written on one line), unless a loop around it brings control back to it anew at each turn (`turns_apart`). An
/// entry that every pass begun at another runs on to through code outside the stretch, or that a line's pass begun
/// at another runs on to through code of no line on some path, is stopped at only on the other ways in.
std::vector<code_entry> passes(const stretch_code &stretch, stretch_kind kind,
                               std::vector<std::pair<code_entry, code_place>> found) {
  const code_map &code = stretch.code;
  // Each entry that begins its pass with the line's own code before it joins another way in, with that join.
  std::vector<std::pair<CORE_ADDR, CORE_ADDR>> begun_before_join;
  for (size_t i = 0; i < found.size();) {
    // Only an entry whose breakpoint is where it comes in, or on the stretch's own transfer that leads there,
    // counts the passes that run on into it; the paths from this one may part for several such entries (the two
    // returns that a line's test leads to).
    std::set<code_place> counting;
    for (const auto &other : found) {
      const code_place stop{other.first.once, false};
      if (other.first.at != found[i].first.at && !other.first.when_taken && !other.first.when_not_taken &&
          (other.first.once == other.first.at || stretch.member(stop)) &&
          !unrolled_turns_apart(stretch, kind, found[i].second, other.second))
        counting.insert(other.first.once == other.first.at ? other.second : stop);
    }
    const bool joins = !counting.empty() && always_reaches(stretch, found[i].second, counting);
    // An entry that stops at the transfer into a loop of the stretch, outside it, runs the loop before it comes
    // to the other: it begins its pass of its own.
    const code_entry &e = found[i].first;
    const bool before_loop = e.once != e.at && !stretch.member({e.once, false});
    const bool hoisted = std::ranges::any_of(found, [&](const auto &other) {
      return other.first.at != e.at && hoisted_before(stretch, found[i].second, other.second);
    });
    const std::optional<CORE_ADDR> join =
        joins && !before_loop && !hoisted ? join_after_own_code(stretch, kind, found, i) : std::nullopt;
    if (join) {
      begun_before_join.push_back({e.at, *join});
      ++i;
    } else if (((joins && !before_loop) || hoisted) && found.size() > 1) {
      found.erase(found.begin() + std::ptrdiff_t(i));
    } else {
      ++i;
    }
  }
  // An entry that every pass begun at another runs on to, through code of other lines or copies laid out between,
  // is no new pass for those: its breakpoint goes on the other ways in, before they join that code. An entry that
  // another dominates is part of that one's pass already.
  std::vector<std::pair<code_entry, code_place>> placed;
  for (const auto &[e, p] : found) {
    std::set<code_place> on_way;
    bool continued = false, dominated = false, on_a_path = false;
    for (const auto &[other, q] : found)
      if (other.at != e.at) {
        if (turns_apart(stretch, kind, q, p)) continue;
        dominated |= code.dominates(q, p) && !anew_each_turn(stretch, kind, q, p);
        if (const auto way = runs_on_to(stretch, q, p, true)) {
          on_way.insert(way->begin(), way->end());
          continued = true;
        } else if (const auto some = kind == stretch_kind::line ? runs_on_to_on_a_path(stretch, q, p) : std::nullopt) {
          on_way.insert(some->begin(), some->end());
          continued = on_a_path = true;
        }
      }
    const std::optional<std::vector<code_entry>> stops =
        continued && !dominated ? other_ways_into(stretch, p, on_way, on_a_path) : std::nullopt;
    if (!stops)
      placed.push_back({e, p});
    else
      for (const code_entry &stop : *stops)
        placed.push_back({{e.at, stop.once, stop.when_taken, stop.when_not_taken}, p});
  }
  found = std::move(placed);
  std::vector<code_entry> kept;
  for (const auto &[e, p] : found) {
    const bool joined = std::ranges::any_of(found, [&](const auto &other) {
      return other.first.at != e.at && code.dominates(other.second, p) &&
             !turns_apart(stretch, kind, other.second, p) && !anew_each_turn(stretch, kind, other.second, p);
    });
    if (!joined) kept.push_back(e);
  }
  // An entry that stops at the transfer into a loop of the stretch, whose every pass runs on to another entry that
  // other ways also lead to, begins the pass that the other continues: the stop at the other counts only for the
  // other ways in (the store after a copy's loop, which an empty ring comes to from another line's code).
  for (code_entry &later : kept) {
    const auto place = std::ranges::find_if(found, [&](const auto &f) { return f.first == later; });
    if (place == found.end() || later.once != later.at || later.when_taken || later.when_not_taken) continue;
    for (const auto &[e, p] : found)
      if (e.at != later.at && e.once != e.at && !e.when_taken && !e.when_not_taken &&
          !stretch.member({e.once, false}) && std::ranges::find(kept, e) != kept.end() &&
          always_reaches(stretch, p, std::set<code_place>{place->second})) {
        later.continues_from = e.once;
        break;
      }
  }
  for (const auto &[first, join] : begun_before_join) {
    const auto begun = std::ranges::find(kept, first, &code_entry::at);
    const auto joined = std::ranges::find(kept, join, &code_entry::at);
    if (begun != kept.end() && joined != kept.end() && joined->once == joined->at && !joined->when_taken &&
        !joined->when_not_taken && joined->continues_from == 0)
      joined->continues_from = begun->once;
  }
  return kept;
}

/// Whether the line's code at the loop's head does the body's work before any test: from the head, control comes
/// straight, past no branch that goes two ways, to code of another line of the same body in the loop. The first line
/// of a `do` body, which the compiler gave the closing test's row too, is such a line: it runs at each turn, where a
/// `for` or `while` test at the head decides whether the body runs (a test of two parts, `c == ' ' || c == '\t'`,
/// may go on into the body from its first part).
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
  place_walk walk(code_place{head, false});
  while (const std::optional<code_place> r = walk.next()) {
    if (walk.seen().size() > 4096) return false;
    if (other_line(*r)) return true;
    const std::vector<code_place> after = code.places_after(*r);
    if (after.size() != 1 ||
        std::ranges::any_of(after, [&](code_place n) { return !code_map::place_in(n, body, width); }))
      continue;
    for (const code_place n : after)
      if (n.pc != head || n.as_slot) walk.add(n);
  }
  return false;
}

/// The code of the innermost loop around `p` that the stretch controls, where control comes to `p` only from the
/// loop's own code (`from`, the places it comes from, all lie in it; for the test at the head below, from the code
/// before too): every way back to the loop's head is the stretch's code, and the loop is not all of it. Such a line,
/// a `for` whose latch and test follow the body, runs once from where control comes into the loop, however often the
/// body comes back into it. So does a line whose own code is the loop's head and leaves the loop, where the ways back
/// to the head are code of no line: a `while` test at the top of its loop, whose latch the compiler made of no line
/// where the body's paths join; and a line of the function's own that its text begins with `while`, at its loop's
/// head, which the end of the body runs on into.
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
  const CORE_ADDR head = around.back()->head;
  // Code of another line of the body where the line runs, written before it.
  const auto earlier_line = [&](CORE_ADDR a) {
    if (stretch.line == nullptr || stretch.member({a, false}) || ranges_hold(stretch.unlined, a)) return false;
    const symtab_and_line row = find_pc_line(a, false);
    return row.symtab == &stretch.line->file && row.line != 0 && row.line < stretch.line->line &&
           function_block_at(a) == &stretch.line->within;
  };
  // The loops through the head that a line written before this one goes back round: it heads a loop around this
  // line's, whose body begins at the same head (`for (;;)` around a `while` test at the top of its body).
  std::vector<code_range> body;
  bool shares_head = false;
  for (const code_loop &l : code.loops())
    if (l.head != head)
      continue;
    else if (earlier_line(l.back))
      shares_head = true;
    else
      body.insert(body.end(), l.body.begin(), l.body.end());
  body = normalized(std::move(body));
  if (!code_map::place_in(p, body, width) || std::ranges::any_of(from, [](const auto &f) { return !f; }))
    return std::nullopt;
  const bool from_outside =
      std::ranges::any_of(from, [&](const auto &f) { return !code_map::place_in(*f, body, width); });
  // Every way back to the loop's head is the stretch's code: the latch and test of a `for`, whatever else leaves the
  // loop (a `return` or `break` in the body). A way back round a loop through the same head that holds none of the
  // stretch's code is another line's loop (a `while` at the top of the body of a `for (;;)` whose latch the line is).
  const auto others_loop = [&](code_place q) {
    const CORE_ADDR back = q.as_slot ? q.pc - width : q.pc;
    return std::ranges::any_of(code.loops(), [&](const code_loop &l) {
      return l.head == head && l.back == back && overlap(l.body, stretch.ranges).empty();
    });
  };
  // Where the loop around shares the head, a way back from the code of a line written after this one, the body's
  // last statement falling into the test at the top, goes round this line's own loop: the pass goes on, as it does
  // through a latch of no line.
  const auto later_line = [&](code_place q) {
    const CORE_ADDR a = q.as_slot ? q.pc - width : q.pc;
    const symtab_and_line row = find_pc_line(a, false);
    return stretch.line != nullptr && row.symtab == &stretch.line->file && row.line > stretch.line->line &&
           function_block_at(a) == &stretch.line->within;
  };
  // Whether control comes to `q`, code of no line, only through plain instructions of no line that the stretch's own
  // code runs straight into: no test or transfer on the way, which would be the loop's own (a test laid out again
  // where the body's paths join).
  const auto straight_from_stretch = [&](code_place q) {
    std::set<code_place> seen{q};
    std::vector<code_place> work{q};
    while (!work.empty()) {
      const code_place r = work.back();
      work.pop_back();
      if (stretch.member(r)) continue;
      const code_instruction *x = r.as_slot ? nullptr : code.instruction_at(r.pc);
      const std::vector<code_place> before = code.places_before(r);
      if (!ranges_hold(stretch.unlined, r.pc) || x == nullptr || x->flow != code_flow::on || before.empty() ||
          code.places_after(r).size() != 1)
        return false;
      for (const code_place b : before)
        if (seen.insert(b).second) work.push_back(b);
    }
    return true;
  };
  // Or the end of the body's code, of a line written after the line, that runs on into its test at the top (a jump
  // back from inside the body, such as a `continue`, comes into the line anew).
  const auto later_body_line = [&](code_place q) {
    const code_instruction *x = code.instruction_at(q.pc);
    if (stretch.line == nullptr || q.as_slot || x == nullptr || x->flow != code_flow::on || q.pc + width != head ||
        function_block_at(q.pc) != &stretch.line->within)
      return false;
    const symtab_and_line row = find_pc_line(q.pc, false);
    return row.symtab == &stretch.line->file && row.line > stretch.line->line;
  };
  bool back_unlined = false, back_from_body = false;
  for (const code_place q : code.places_before({head, false}))
    if (code_map::place_in(q, body, width) && !stretch.member(q) && !others_loop(q)) {
      // Code of no line that the line's own code runs straight into is the line's way back: the increment of a `for`
      // without a test whose last instruction the compiler left without a line (`c = *s++`).
      if (ranges_hold(stretch.unlined, q.pc) && straight_from_stretch(q)) continue;
      if (ranges_hold(stretch.unlined, q.pc) || (shares_head && later_line(q)))
        back_unlined = true;
      else if (later_body_line(q))
        back_from_body = true;
      else
        return std::nullopt;
    }
  bool left = false, own_left = false, all_stretch = true;
  for (const code_place q : places_of(body, width)) {
    if (!code.reached(q)) continue;
    all_stretch = all_stretch && stretch.member(q);
    const std::vector<code_place> after = code.places_after(q);
    const bool leaves =
        after.empty() || std::ranges::any_of(after, [&](code_place n) { return !code_map::place_in(n, body, width); });
    left = left || leaves;
    own_left = own_left || (leaves && code_map::place_in(q, stretch.ranges, width));
  }
  // A `while` line heads its loop, also where the head holds the rest of a call that its test makes, and the body's
  // work follows it there.
  if (!left || all_stretch || closes_loop(stretch, body) || enters_own_loop(stretch, body) ||
      (works_before_test(stretch, body, head) && !heads_while_loop(*stretch.line)))
    return std::nullopt;
  // A `while` test at the top of its loop, whose own code leaves the loop and which the body's later lines run back
  // into, runs once each time control comes into the loop, as where its latch has no line. The code alone would tell
  // it no more than the first statement of a loop body: the line's text does.
  if (back_from_body) {
    // The head is the line's code, or code of no line that runs on into it.
    const bool at_head = stretch.member({head, false}) ||
                         (ranges_hold(stretch.unlined, head) && code.places_after({head, false}) == std::vector{p});
    return at_head && own_left && heads_while_loop(*stretch.line) ? std::optional(body) : std::nullopt;
  }
  // The test at the top is also where the code before comes in; each such way into the loop is an entry. Not where
  // the head lies in the line's own rows and every way back does too: a `for` whose body comes back through its
  // latch at the bottom and, on another path, through its increment at the head, two heads of the one loop it
  // controls. (Code of another line that the line's pass runs on into, such as the latch of a loop around it,
  // makes the loop that one's.)
  const bool own_heads =
      ranges_hold(stretch.ranges, head) && std::ranges::all_of(code.places_before({head, false}), [&](code_place q) {
        return !code_map::place_in(q, body, width) || ranges_hold(stretch.ranges, q.as_slot ? q.pc - width : q.pc);
      });
  if (back_unlined ? !(ranges_hold(stretch.ranges, head) && own_left) : from_outside && !own_heads) return std::nullopt;
  return body;
}

/// Where a breakpoint stops once for each time control comes from `source`, outside the stretch, to `to`, inside a
/// loop: the transfer that leads there, where it runs only to go there, or a conditional branch that goes there
/// where it is taken (a stop there counts only then), or, for a line of the function's own, where it is not. Nothing
/// where the way in is none of these, or is the stretch's own.
std::optional<code_entry> way_into_loop(const stretch_code &stretch, code_place source, CORE_ADDR to) {
  const code_map &code = stretch.code;
  const CORE_ADDR transfer = source.as_slot ? source.pc - code.width() : source.pc;
  if (stretch.member({transfer, false})) return std::nullopt;
  if (code.places_after(source).size() == 1) return code_entry{to, transfer, false};
  const code_instruction *t = code.instruction_at(transfer);
  if (t == nullptr || t->flow != code_flow::branch || !t->conditional) return std::nullopt;
  if (source.as_slot && t->target == to) return code_entry{to, transfer, true};
  // A branch that comes in where it goes on past its delay slot (or, annulled, past the slot it skips): no
  // instruction runs only on that way, as a line's `while` test that the compiler left out there has none. Only the
  // function's own lines stop so; a copy's transfers are where its stops show the copy entered.
  const CORE_ADDR past = transfer + 2 * code.width();
  if (to == past && t->target != to && source.as_slot != t->annulled && !stretch.in_copy)
    return code_entry{to, transfer, false, true};
  return std::nullopt;
}

/// Whether control comes to `p`, code of no line, only from the stretch's own code, through code of no line: the
/// stretch's pass runs on there (the set-up of its loop, which the compiler gave no line, after its first test).
bool reached_only_from_stretch(const stretch_code &stretch, code_place p) {
  const code_map &code = stretch.code;
  std::set<code_place> seen{p};
  std::vector<code_place> work{p};
  while (!work.empty()) {
    const code_place q = work.back();
    work.pop_back();
    if (stretch.member(q)) continue;
    const std::vector<code_place> before = code.places_before(q);
    if (!ranges_hold(stretch.unlined, q.pc) || before.empty() || q.pc == code.entry()) return false;
    for (const code_place b : before)
      if (seen.insert(b).second) work.push_back(b);
  }
  return true;
}

/// Whether the copy `b` is called from `line`, in the line's own function body.
bool called_from_line(const block &b, const source_line &line) {
  if (b.function == nullptr || b.function->line != line.line) return false;
  const block *caller = b.superblock;
  while (caller != nullptr && caller->function == nullptr) caller = caller->superblock;
  return caller == &line.within;
}

} // namespace

std::vector<std::pair<code_entry, code_place>> stretch_entries(const stretch_code &stretch, stretch_kind kind) {
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  std::vector<std::pair<code_entry, code_place>> entries;
  const auto loop_head = [&](code_place p) {
    return !p.as_slot &&
           std::ranges::any_of(code.loops(), [&](const code_loop &l) { return l.head == p.pc && loop_of(l, stretch); });
  };
  // The head of a loop that is all the code of a line the source writes as its body.
  const auto body_loop_head = [&](code_place p) {
    return !p.as_slot && std::ranges::any_of(code.loops(), [&](const code_loop &l) {
      return l.head == p.pc && loop_of(l, stretch) && written_in_loop_body(stretch, l.back);
    });
  };
  // Where the stretch's loop is entered, for a line that controls a loop its body comes back into.
  std::vector<std::pair<code_entry, code_place>> into_loops;
  for (const auto &[to, sources] : stretch.entries()) {
    // Code of no line that runs only into the stretch is where it is entered, but a stop there shows no line: the
    // entry moves on along it to the stretch's own code, unless other code comes there too or it is a loop's head.
    code_place p = to;
    std::vector<std::optional<code_place>> from = sources;
    while (!code_map::place_in(p, stretch.ranges, width)) {
      const std::vector<code_place> after = code.places_after(p);
      if (after.size() != 1 || !stretch.member(after.front())) break;
      // A line that the source writes as the body of the loop it is all the code of is entered at the loop's head,
      // at each turn: the code of no line before it is its heading's (a `for` line's `j = 0`, given no row).
      if (loop_head(after.front()) ? !body_loop_head(after.front()) : code.places_before(after.front()).size() != 1)
        break;
      from = {p};
      p = after.front();
    }
    if (kind == stretch_kind::line)
      if (const auto body = controlled_loop(stretch, p, from)) {
        // One pass from where control comes into the loop from code that is not the line's; where the line's own
        // code leads into it, also through code of no line that only the line's code leads to, the line's entry
        // there begins the pass.
        for (const code_place q : places_of(*body, width))
          for (const code_place source : code.places_before(q)) {
            if (code_map::place_in(source, *body, width) || stretch.member(source) ||
                reached_only_from_stretch(stretch, source))
              continue;
            into_loops.push_back({way_into_loop(stretch, source, q.pc).value_or(code_entry{q.pc, q.pc}), q});
          }
        continue;
      }
    const auto [at, slot] = std::pair(p.pc, p.as_slot);
    CORE_ADDR once = at;
    const auto add = [&](CORE_ADDR stop, bool when_taken, bool when_not_taken = false) {
      if (std::ranges::none_of(entries, [&](const auto &e) { return e.first.at == at && e.first.once == stop; }))
        entries.push_back({{at, stop, when_taken, when_not_taken}, {at, slot}});
    };
    if (slot) {
      // The delay slot of the transfer that leads in: the transfer runs first, and once, unless only a taken branch
      // runs its slot.
      const code_instruction *t = code.instruction_at(at - width);
      if (t != nullptr && !(t->annulled && t->conditional)) once = at - width;
    } else if (std::ranges::any_of(code.loops_at(at), [&](const code_loop *l) {
                 return loop_of(*l, stretch) && (kind == stretch_kind::copy ||
                                                 (left(*l, code) && !works_before_test(stretch, l->body, l->head) &&
                                                  !written_in_loop_body(stretch, l->back)));
               })) {
      // All loop from here: where the code before comes in, when that runs only to come here; a conditional
      // branch that comes here where it is taken, and that runs also where it goes on (the test of a loop around
      // the stretch), stops only where it is taken. Each way in is an entry of its own.
      const auto way_in = [&](const std::optional<code_place> &source) {
        return source ? way_into_loop(stretch, *source, at) : std::nullopt;
      };
      if (!from.empty() && std::ranges::all_of(from, [&](const auto &f) { return way_in(f).has_value(); })) {
        for (const auto &f : from) add(way_in(f)->once, way_in(f)->when_taken, way_in(f)->when_not_taken);
        continue;
      }
    }
    if (std::ranges::none_of(entries, [&](const auto &e) { return e.first.at == at; })) add(once, false);
  }
  // A line whose code holds calls of a copy that the compiler unrolled with the loop around it (the call's line)
  // runs anew in each turn: where its own code of the next turn follows a call. A line that calls a copy holding
  // that loop runs once. A call that begins with a call of the line's own copy is in the same turn as the code after
  // it.
  if (kind == stretch_kind::line && stretch.line != nullptr && stretch.unrolled != nullptr)
    for (size_t i = 0; i < stretch.unrolled->between.size(); ++i)
      if (const code_range &gap = stretch.unrolled->between[i];
          code_map::place_in({gap.start, false}, stretch.ranges, width) &&
          function_block_at(gap.start) == &stretch.line->within &&
          (stretch.copy == nullptr ||
           !stretch.unrolled->begins_call_of(*stretch.copy, stretch.unrolled->turns[i].before)) &&
          std::ranges::none_of(entries, [&](const auto &e) { return e.first.at == gap.start; }))
        entries.push_back({{gap.start, gap.start, false}, {gap.start, false}});
  // So does a line that calls such a copy, at each of its calls after the first, where one call runs straight on
  // into the next (a lambda's copy laid out as one range for the loop unrolled around it).
  if (kind == stretch_kind::line && stretch.line != nullptr && stretch.unrolled != nullptr)
    for (size_t i = 0; i < stretch.unrolled->turns.size(); ++i)
      if (const unrolled_calls::turn &turn = stretch.unrolled->turns[i];
          stretch.unrolled->between[i].start == turn.start &&
          code_map::place_in({turn.start, false}, stretch.ranges, width) && turn.copy != nullptr &&
          called_from_line(*turn.copy, *stretch.line) &&
          std::ranges::none_of(entries, [&](const auto &e) { return e.first.at == turn.start; }))
        entries.push_back({{turn.start, turn.start, false}, {turn.start, false}});
  // An entry found where control comes in stands; each way into a loop is one more.
  const size_t found = entries.size();
  for (const auto &e : into_loops)
    if (std::none_of(entries.begin(), entries.begin() + std::ptrdiff_t(found),
                     [&](const auto &other) { return other.first.at == e.first.at; }) &&
        std::ranges::find(entries, e) == entries.end())
      entries.push_back(e);
  return entries;
}

std::vector<code_entry> entries_of(const code_map *code, std::span<const code_range> unlined,
                                   std::span<const code_range> ranges, stretch_kind kind, const source_line *line,
                                   const unrolled_calls *unrolled) {
  if (ranges.empty()) return {};
  if (code == nullptr) return {{ranges.front().start, ranges.front().start}};
  const stretch_code stretch = make_stretch(*code, ranges, unlined, kind, line, unrolled);
  return passes(stretch, kind, stretch_entries(stretch, kind));
}

bool line_in_loop_body(const code_map &code, std::span<const code_range> unlined, std::span<const code_range> ranges,
                       const source_line &line, std::span<const code_range> body, std::optional<CORE_ADDR> head) {
  return in_loop_body(make_stretch(code, ranges, unlined, stretch_kind::line, &line), body, head);
}

} // namespace vesk
