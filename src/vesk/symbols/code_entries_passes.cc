// The rules for a stretch's passes: which of its entries begin a pass of their own, and where a breakpoint
// stops once for each.

#include "vesk/symbols/code_entries.h"

#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries_internal.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

namespace vesk {

namespace {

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

/// Whether the stretch's code from `at` on, as far as it runs straight, uses one of `values` before it writes it.
bool uses_before_writing(const stretch_code &stretch, code_place at, register_set values) {
  return uses_before_setting(stretch.code, at, {values}, [&](code_place q) { return stretch.member(q); });
}

/// Whether the stretch's code at `from` was only hoisted before the code of other lines that decides whether the
/// stretch runs at all (an inlined copy's first instruction scheduled into its caller's test, a line's value computed
/// before the test of the line before it): from `from`, control runs straight, with no transfer of the stretch's own,
/// into that code, another inlined copy's or the earlier line's, and from there every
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
  // A hoisted piece runs once: where the code at `to` begins with the same instructions, it is the stretch's code laid
  // out again (a later turn of a loop that the compiler unrolled), not what was taken out of it.
  if (laid_out_again(code, {from.pc, p.pc}, {to.pc, std::numeric_limits<CORE_ADDR>::max()}, false)) return false;
  // Code of no line there may be the stretch's own test, and so may the caller's own line, where the compiler put a
  // copy's test in its call's (`while (next(&t, &c))`): only another inlined copy decides apart from the stretch, or,
  // for a line, the test of a line of the same body written before it, where the line's code after it goes on with a
  // value that the hoisted code computed (`if (!parse(arg, &v)) return -1; value &= ~v;` with `~v` taken first).
  const block *decides = function_block_at(p.pc), *runs = function_block_at(from.pc);
  if (p.as_slot || decides == nullptr || runs == nullptr) return false;
  // The line's body may be an inlined copy: the earlier line's test is then the copy's own code, and its return
  // leaves the copy for the caller's code.
  const bool earlier_line = stretch.line != nullptr && row_of_earlier_line(*stretch.line, p.pc) &&
                            (stretch.copy == nullptr ? stretch.foreign(p.pc) && !block_inlined_p(decides)
                                                     : stretch.copy == runs && decides == runs && !stretch.holds(p.pc));
  if (!earlier_line && (!stretch.foreign(p.pc) || !block_inlined_p(decides) || contained_in(decides, runs) ||
                        contained_in(runs, decides)))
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
    const block *at = q->as_slot ? nullptr : function_block_at(q->pc);
    if ((x != nullptr && x->flow == code_flow::ret) ||
        (earlier_line && block_inlined_p(runs) && at != nullptr && !contained_in(at, runs))) {
      returned = true;
      continue;
    }
    const std::vector<code_place> after = code.places_after(*q);
    if (own(*q) || after.empty() || walk.seen().size() > 256 || q->pc <= from.pc ||
        (x != nullptr && (x->flow == code_flow::jump || x->flow == code_flow::call)))
      return false;
    for (const code_place n : after) walk.add(n);
  }
  if (!reached || !returned) return false;
  if (!earlier_line) return true;
  // The value that the hoisted code leaves for the line's code at `to`, which nothing on the way changes.
  register_set left = 0;
  for (CORE_ADDR a = from.pc; a < p.pc; a += code.width())
    if (const code_instruction *x = code.instruction_at(a)) left |= x->writes;
  // A window moved on the way is a return's (the walk took no call).
  for (const code_place q : walk.seen())
    if (const code_instruction *x = q == to ? nullptr : code.instruction_at(q.pc); x != nullptr && !x->window)
      left &= ~x->writes;
  return uses_before_writing(stretch, to, left);
}

} // namespace

bool uses_before_setting(const code_map &code, code_place at, values_set values,
                         const std::function<bool(code_place)> &within) {
  for (code_place q = at; (values.registers != 0 || values.conditions) && within(q);) {
    const code_instruction *x = q.as_slot ? nullptr : code.instruction_at(q.pc);
    if (x == nullptr || x->window) return false;
    if ((x->reads & values.registers) != 0 || (values.conditions && x->tests_conditions)) return true;
    values.registers &= ~x->writes;
    values.conditions = values.conditions && !x->sets_conditions;
    const std::vector<code_place> after = code.places_after(q);
    if (after.size() != 1 || x->flow != code_flow::on) return false;
    q = after.front();
  }
  return false;
}

bool uses_on_some_way_before_setting(const code_map &code, code_place at, values_set values,
                                     const std::function<bool(code_place)> &within) {
  std::vector<std::pair<code_place, values_set>> ways{{at, values}};
  std::set<code_place> seen;
  while (!ways.empty() && seen.size() < 64) {
    auto [q, left] = ways.back();
    ways.pop_back();
    if (!within(q) || !seen.insert(q).second) continue;
    const code_instruction *x = code.instruction_at(q.pc);
    if (x == nullptr || x->window) continue;
    if ((x->reads & left.registers) != 0 || (left.conditions && x->tests_conditions)) return true;
    left.registers &= ~x->writes;
    left.conditions = left.conditions && !x->sets_conditions;
    if (left.registers == 0 && !left.conditions) continue;
    // Past a call's delay slot, control comes back after it, with what the call may change (its own writes) set
    // anew.
    const code_instruction *transfer = q.as_slot ? code.instruction_at(q.pc - code.width()) : nullptr;
    if (transfer != nullptr && transfer->flow == code_flow::call) {
      ways.emplace_back(code_place{q.pc + code.width(), false}, values_set{left.registers, false});
      continue;
    }
    if (x->flow != code_flow::on && x->flow != code_flow::branch && x->flow != code_flow::call) continue;
    for (const code_place n : code.places_after(q)) ways.emplace_back(n, left);
  }
  return false;
}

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
      stops.push_back({to.pc, stop_for(code, r)});
    else if (t != nullptr && t->flow == code_flow::branch && t->conditional && !t->annulled && t->target == q.pc)
      stops.push_back({to.pc, r.pc - code.width(), transfer_way::taken});
    else if (shared)
      return std::nullopt;
    else
      shared = r;
  }
  if (!shared) return stops;
  const std::optional<std::set<code_place>> covered = runs_on_to(stretch, *shared, to, false);
  if (!covered || std::ranges::any_of(sources, [&](const auto &s) { return !covered->contains(s.first); }))
    return std::nullopt;
  return std::vector<code_entry>{{to.pc, stop_for(code, *shared)}};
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
  if (kind != stretch_kind::line || e.once != e.at || e.counts_when != transfer_way::either || p.as_slot ||
      !code_map::place_in(p, stretch.ranges, code.width()) || ranges_hold(stretch.unlined, p.pc))
    return std::nullopt;
  const code_instruction *x = code.instruction_at(p.pc);
  if (x == nullptr || x->flow != code_flow::on) return std::nullopt;
  std::optional<CORE_ADDR> join;
  for (const auto &[other, q] : found) {
    if (other.at == e.at || other.once != other.at || other.counts_when != transfer_way::either || q.as_slot ||
        unrolled_turns_apart(stretch, kind, p, q) || !always_reaches(stretch, p, std::set<code_place>{q}))
      continue;
    if (join) return std::nullopt;
    join = other.at;
  }
  return join;
}

} // namespace

bool hoisted_above_loop(const stretch_code &stretch, code_place from, code_place to) {
  const code_map &code = stretch.code;
  const block *copy = function_block_at(from.pc);
  if (from.as_slot || to.as_slot || copy == nullptr || !block_inlined_p(copy) || function_block_at(to.pc) != copy)
    return false;
  const symtab_and_line first = find_pc_line(from.pc, false), later = find_pc_line(to.pc, false);
  // A loop of the caller's around `to` that `from` lies outside of.
  const auto callers_loop = [&](const code_loop &l) {
    return !code_map::place_in(from, l.body, code.width()) &&
           std::ranges::any_of(places_of(l.body, code.width()),
                               [&](code_place p) { return !p.as_slot && code.reached(p) && stretch.foreign(p.pc); });
  };
  // Where `to` is itself the head of that loop, each turn's call begins there, and the code hoisted before it may be
  // the same line's (the loads of the values that the turns then keep in registers), reached through code of no line.
  const bool heads_loop = !to.as_slot && std::ranges::any_of(code.loops_headed_at(to.pc), callers_loop);
  // Set-up of no line, such as the loads of values that the call's loop keeps in registers, is hoisted as a first
  // line is.
  if (later.symtab == nullptr || later.line == 0 ||
      (first.line != 0 &&
       (later.symtab != first.symtab || later.line < first.line || (later.line == first.line && !heads_loop))))
    return false;
  std::vector<code_place> path;
  for (code_place p = from; p != to; p = code.places_after(p).front()) {
    const code_instruction *x = code.instruction_at(p.pc);
    if (path.size() > 64 || x == nullptr || code.places_after(p).size() != 1 ||
        (x->flow != code_flow::on && (x->flow != code_flow::branch || x->conditional)))
      return false;
    path.push_back(p);
  }
  const auto callers_code = [&](code_place p) {
    return stretch.foreign(p.pc) ||
           (heads_loop && (ranges_hold(stretch.unlined, p.pc) || !contained_in(block_for_pc(p.pc), copy)));
  };
  if (std::ranges::none_of(path, callers_code)) return false;
  return heads_loop || std::ranges::any_of(code.loops_at(to.pc), [&](const code_loop *l) {
           return callers_loop(*l) && std::ranges::any_of(path, [&](code_place p) { return p.pc == l->head; });
         });
}

namespace {

/// Whether the line's code at `from`, before a loop around the line's entry `p` that brings control to `p` anew at
/// each turn, begins the pass that goes on at `p` in the loop's first turn: from `from`, every path comes forward to
/// `p` through the line's own code before the loop, code of no line, and, in the loop, code of lines of the same body
/// or copy written before the line that neither leaves the loop nor goes back round it; and on some path the code at
/// `p` uses a value that the line's code left, which nothing on that path changed since. The compiler took the first
/// turn's load out of the loop (a call's test of a queue's head, a test of a mask that the body keeps in a register
/// later); the later turns come to `p` anew.
bool goes_on_into_first_turn(const stretch_code &stretch, code_place from, code_place p) {
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  if (stretch.line == nullptr || from.as_slot || p.as_slot || from.pc >= p.pc ||
      !code_map::place_in(from, stretch.ranges, width) || unrolled_turns_apart(stretch, stretch_kind::line, from, p))
    return false;
  const source_line &own = *stretch.line;
  const auto own_code = [&](code_place q) {
    return code_map::place_in(q, stretch.ranges, width) && !ranges_hold(stretch.unlined, q.pc);
  };
  const auto fits = [&](const code_loop &l) {
    if (code_map::place_in(from, l.body, width) || (stretch.copy != nullptr && !stretch.callers_loop(l))) return false;
    // The registers that hold a value of the line's code before the loop, on some way to each place.
    std::map<code_place, register_set> left{{from, 0}};
    for (auto at = left.begin(); at != left.end(); at = left.upper_bound(at->first)) {
      const code_place q = at->first;
      if (q == p) break;
      const code_instruction *x = code.instruction_at(q.pc);
      const std::vector<code_place> after = code.places_after(q);
      const bool inside = code_map::place_in(q, l.body, width);
      if (x == nullptr || x->window || after.empty() || left.size() > 256 ||
          (x->flow != code_flow::on && x->flow != code_flow::branch && x->flow != code_flow::call) ||
          (own_code(q) ? inside : !ranges_hold(stretch.unlined, q.pc) && !(inside && row_of_earlier_line(own, q.pc))))
        return false;
      const register_set out = own_code(q) ? at->second | x->writes : at->second & ~x->writes;
      for (const code_place n : after) {
        if (n <= q || (inside && (n.pc == l.head || !code_map::place_in(n, l.body, width)))) return false;
        left[n] |= out;
      }
    }
    // Every path comes to `p`: none went on past it.
    return left.contains(p) && left.rbegin()->first == p && uses_before_writing(stretch, p, left.at(p));
  };
  return std::ranges::any_of(code.loops_at(p.pc), [&](const code_loop *l) { return fits(*l); });
}

/// Drops from `found` each entry whose pass runs on to another entry that counts the passes run on into it (a
/// breakpoint where it comes in, or on the stretch's own transfer that leads there), or whose code the compiler
/// hoisted before another's, while more than one is left. Answers the entries kept that begin their pass with the
/// line's own code before they join another way in (`join_after_own_code`), each with that join.
std::vector<std::pair<CORE_ADDR, CORE_ADDR>>
drop_joining_entries(const stretch_code &stretch, stretch_kind kind,
                     std::vector<std::pair<code_entry, code_place>> &found) {
  std::vector<std::pair<CORE_ADDR, CORE_ADDR>> begun_before_join;
  for (size_t i = 0; i < found.size();) {
    // The paths from this one may part for several counting entries (the two returns that a line's test leads to).
    std::set<code_place> counting;
    for (const auto &other : found) {
      const code_place stop{other.first.once, false};
      if (other.first.at != found[i].first.at && other.first.counts_when == transfer_way::either &&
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
      return other.first.at != e.at && (hoisted_before(stretch, found[i].second, other.second) ||
                                        hoisted_above_loop(stretch, found[i].second, other.second));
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
  return begun_before_join;
}

/// `found` with each entry that every pass begun at another runs on to, through code of other lines or copies laid
/// out between, moved onto the other ways in, before they join that code: it is no new pass for those. An entry that
/// another dominates is part of that one's pass already, and keeps its place.
std::vector<std::pair<code_entry, code_place>>
moved_onto_other_ways(const stretch_code &stretch, stretch_kind kind,
                      const std::vector<std::pair<code_entry, code_place>> &found) {
  const code_map &code = stretch.code;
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
    // An entry that stops at its own transfer into the stretch, outside it, counts only the way from there: passes
    // begun elsewhere that come to the same place on other ways do not pass that transfer.
    const bool own_way = e.once != e.at && !stretch.member({e.once, false}) && !on_way.contains({e.once, false});
    const std::optional<std::vector<code_entry>> stops =
        continued && !dominated && !own_way ? other_ways_into(stretch, p, on_way, on_a_path) : std::nullopt;
    if (!stops)
      placed.push_back({e, p});
    else
      for (const code_entry &stop : *stops) placed.push_back({{e.at, stop.once, stop.counts_when}, p});
  }
  return placed;
}

/// The entries of `found` that no other entry dominates in the same turn.
std::vector<code_entry> undominated(const stretch_code &stretch, stretch_kind kind,
                                    const std::vector<std::pair<code_entry, code_place>> &found) {
  std::vector<code_entry> kept;
  for (const auto &[e, p] : found) {
    const bool joined = std::ranges::any_of(found, [&](const auto &other) {
      return other.first.at != e.at && stretch.code.dominates(other.second, p) &&
             !turns_apart(stretch, kind, other.second, p) && !anew_each_turn(stretch, kind, other.second, p);
    });
    if (!joined) kept.push_back(e);
  }
  return kept;
}

/// Marks each entry of `kept` whose pass begins at the transfer into a loop of the stretch of another kept entry,
/// every pass of which runs on to it while other ways also lead to it: the stop there counts only for the other ways
/// in (the store after a copy's loop, which an empty ring comes to from another line's code).
void continue_after_loop_transfers(const stretch_code &stretch,
                                   const std::vector<std::pair<code_entry, code_place>> &found,
                                   std::vector<code_entry> &kept) {
  for (code_entry &later : kept) {
    const auto place = std::ranges::find_if(found, [&](const auto &f) { return f.first == later; });
    if (place == found.end() || later.once != later.at || later.counts_when != transfer_way::either) continue;
    for (const auto &[e, p] : found)
      if (e.at != later.at && e.once != e.at && e.counts_when == transfer_way::either &&
          !stretch.member({e.once, false}) && std::ranges::find(kept, e) != kept.end() &&
          always_reaches(stretch, p, std::set<code_place>{place->second})) {
        later.continues_from = {e.once};
        break;
      }
  }
}

/// Marks the join of each entry that begins its pass with the line's own code before it (`begun_before_join`) as
/// continuing that entry's pass, where nothing else marked it.
void continue_after_own_code(std::span<const std::pair<CORE_ADDR, CORE_ADDR>> begun_before_join,
                             std::vector<code_entry> &kept) {
  for (const auto &[first, join] : begun_before_join) {
    const auto begun = std::ranges::find(kept, first, &code_entry::at);
    const auto joined = std::ranges::find(kept, join, &code_entry::at);
    if (begun != kept.end() && joined != kept.end() && joined->once == joined->at &&
        joined->counts_when == transfer_way::either && joined->continues_from.empty())
      joined->continues_from = {begun->once};
  }
}

/// Marks each entry of `kept` in a loop whose first turn goes on with the pass that another kept entry, before the
/// loop, began (`goes_on_into_first_turn`): the stop there counts only for the later turns, where nothing else marked
/// it.
void continue_into_first_turns(const stretch_code &stretch, stretch_kind kind,
                               const std::vector<std::pair<code_entry, code_place>> &found,
                               std::vector<code_entry> &kept) {
  if (kind != stretch_kind::line) return;
  for (code_entry &later : kept) {
    const auto place = std::ranges::find_if(found, [&](const auto &f) { return f.first == later; });
    if (place == found.end() || later.once != later.at || later.counts_when != transfer_way::either ||
        !later.continues_from.empty())
      continue;
    for (const auto &[e, q] : found)
      if (e.at != later.at && e.once == e.at && std::ranges::find(kept, e) != kept.end() &&
          turns_apart(stretch, kind, q, place->second) && goes_on_into_first_turn(stretch, q, place->second)) {
        later.continues_from = {e.once};
        break;
      }
  }
}

/// Where the code of a line straddles the way back of a loop that the compiler rotated around it, with the line's
/// entry `b` at the loop's head, which control reaches from outside only through a transfer into the loop, and its
/// entry `a` inside the loop, which every pass begun at the head comes to through other lines' code (the loop's
/// test, scheduled between the body's call and the add of its value) before it goes back round, and which runs on
/// into the head through the line's code and code of no line: each turn's pass begins at the head, and `a` ends the
/// turn before. The head's stop is at the head itself, counting each turn, and `a` has none.
void begin_turns_at_rotated_head(const stretch_code &stretch, std::vector<code_entry> &kept) {
  const code_map &code = stretch.code;
  const auto own_or_unlined = [&](code_place q) {
    return stretch.member(q) || ranges_hold(stretch.unlined, q.pc) || find_pc_line(q.pc, false).line == 0;
  };
  for (size_t i = 0; i < kept.size(); ++i) {
    const code_entry &b = kept[i];
    if (b.once == b.at || !b.continues_from.empty() || b.decided_at != 0 || b.counts_when != transfer_way::either)
      continue;
    // The loop's head, where the transfer leads, past the transfer's delay slot and code of no line.
    const auto loop_at = [&](code_place p) {
      return p.as_slot ? code.loops().end()
                       : std::ranges::find_if(code.loops(), [&](const code_loop &l) { return l.head == p.pc; });
    };
    code_place head{b.at, b.once + code.width() == b.at};
    for (int steps = 0; steps < 4 && loop_at(head) == code.loops().end(); ++steps) {
      const std::vector<code_place> after = code.places_after(head);
      if (after.size() != 1 || !own_or_unlined(after.front())) break;
      head = after.front();
    }
    const auto loop = loop_at(head);
    if (loop == code.loops().end() || ranges_hold(loop->body, b.once)) continue;
    for (size_t j = 0; j < kept.size(); ++j) {
      const code_entry &a = kept[j];
      const code_place at{a.at, false};
      if (j == i || a.once != a.at || !a.continues_from.empty() || a.decided_at != 0 ||
          !ranges_hold(loop->body, a.at) || !code.dominates(head, at))
        continue;
      // From the head, every way comes to `a` inside the loop, through code outside the line on some way, before it
      // goes back round.
      bool reaches = true, outside = false;
      place_walk walk(head);
      while (const std::optional<code_place> p = walk.next()) {
        if (walk.seen().size() > 256) reaches = false;
        const std::vector<code_place> after = code.places_after(*p);
        if (!reaches || after.empty()) {
          reaches = false;
          break;
        }
        for (const code_place q : after) {
          if (q == at) continue;
          if (q == head || !ranges_hold(loop->body, q.pc)) reaches = false;
          outside = outside || !stretch.member(q);
          walk.add(q);
        }
      }
      if (!reaches || !outside) continue;
      // From `a`, some way runs on into the head through the line's code and code of no line only.
      bool back = false;
      place_walk on(at);
      while (const std::optional<code_place> p = on.next()) {
        if (on.seen().size() > 64) break;
        for (const code_place q : code.places_after(*p)) {
          if (q == head) back = true;
          if (q != head && q != at && own_or_unlined(q) && ranges_hold(loop->body, q.pc)) on.add(q);
        }
      }
      if (!back) continue;
      kept[i] = code_entry{head.pc, head.pc};
      kept.erase(kept.begin() + std::ptrdiff_t(j));
      return;
    }
  }
}

} // namespace

std::vector<code_entry> passes(const stretch_code &stretch, stretch_kind kind,
                               std::vector<std::pair<code_entry, code_place>> found) {
  const std::vector<std::pair<CORE_ADDR, CORE_ADDR>> begun_before_join = drop_joining_entries(stretch, kind, found);
  found = moved_onto_other_ways(stretch, kind, found);
  std::vector<code_entry> kept = undominated(stretch, kind, found);
  continue_after_loop_transfers(stretch, found, kept);
  continue_after_own_code(begun_before_join, kept);
  continue_into_first_turns(stretch, kind, found, kept);
  if (kind == stretch_kind::line) begin_turns_at_rotated_head(stretch, kept);
  return kept;
}

std::optional<code_entry> function_entries::past_branch_slot(CORE_ADDR slot) const {
  if (code_ == nullptr || !code_->contains(slot)) return std::nullopt;
  const unsigned width = code_->width();
  const code_instruction *branch = code_->instruction_at(slot - width);
  const code_instruction *work = code_->instruction_at(slot);
  if (branch == nullptr || work == nullptr || branch->flow != code_flow::branch || !branch->conditional ||
      !branch->delayed || branch->annulled || !branch->target || work->flow != code_flow::on || work->window)
    return std::nullopt;
  // Control comes to the slot only from its branch, and goes on from it to the branch's target or past the slot.
  const code_place in_slot{slot, true};
  if (code_->places_before(in_slot) != std::vector{code_place{slot - width, false}}) return std::nullopt;
  std::vector<code_place> after = code_->places_after(in_slot);
  std::ranges::sort(after);
  const code_place taken{*branch->target, false}, on{slot + width, false};
  if (taken == on || after != (taken < on ? std::vector{taken, on} : std::vector{on, taken})) return std::nullopt;
  return code_entry{.at = taken.pc, .once = slot, .decided_at = taken.pc, .also_decided_at = {on.pc}};
}

std::optional<run_to_returns> function_entries::ways_to_returns(CORE_ADDR from, const block &within,
                                                                bool through_loops) const {
  if (code_ == nullptr || !code_->contains(from)) return std::nullopt;
  // The longest way followed: the rest of a call's work that the compiler made a jump into the function's code, or,
  // through loops, the function's code again.
  const size_t most = through_loops ? 4096 : 64;
  run_to_returns run;
  std::set<code_place> seen;
  std::vector<code_place> ahead{{from, false}};
  while (!ahead.empty()) {
    const code_place p = ahead.back();
    ahead.pop_back();
    if (!seen.insert(p).second) continue;
    if (seen.size() > most || (!through_loops && code_->in_loop(p.pc))) return std::nullopt;
    const code_instruction *x = code_->instruction_at(p.pc);
    const block *b = block_for_pc(p.pc);
    if (x == nullptr || x->window || b == nullptr || !contained_in(b, &within) ||
        (x->flow != code_flow::on && x->flow != code_flow::branch && x->flow != code_flow::ret) ||
        (x->flow == code_flow::branch && !x->target))
      return std::nullopt;
    if (p.pc != from) run.way.push_back(p);
    // The return, where the function's work on this way is done but for its delay slot.
    if (x->flow == code_flow::ret && !p.as_slot) {
      run.ends.push_back(p.pc);
      continue;
    }
    const std::vector<code_place> after = code_->places_after(p);
    if (after.empty()) return std::nullopt;
    for (const code_place n : after) ahead.push_back(n);
  }
  std::ranges::sort(run.ends);
  if (run.ends.empty()) return std::nullopt;
  return run;
}

} // namespace vesk
