// The stretch of code that a line or an inlined copy is, and where control comes into it.

#include "vesk/symbols/code_entries.h"

#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries_internal.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace vesk {

bool copys_own_turn(const unrolled_calls &unrolled, std::span<const code_range> call) {
  const block *copy = function_block_at(call.front().start);
  return copy != nullptr && block_inlined_p(copy) &&
         std::ranges::any_of(unrolled.turns, [&](const unrolled_calls::turn &t) {
           return t.copy == nullptr && (t.start == call.front().start || t.before == call.front().start);
         });
}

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

/// Whether `p`, code between the stretch's ranges or of no line, may be the stretch's: code that the stretch's own
/// code runs on into, not a call, return or jump, and neither a turn of an unrolled loop nor another line's loop laid
/// out around the stretch.
bool may_be_among(const stretch_code &stretch, stretch_kind kind, code_place p) {
  const code_map &code = stretch.code;
  const std::span<const code_range> ranges = stretch.ranges, unlined = stretch.unlined;
  const unrolled_calls *unrolled = stretch.unrolled;
  if (!code.contains(p.pc) || stretch.place_held(p) || p.pc == code.entry()) return false;
  // A call of a copy that the compiler unrolled, and the caller's code between two of them, are turns of a loop. A
  // turn of a loop of a copy's own, unrolled inside it, is one only for the copy's lines: the code around the copy
  // runs once for all its turns.
  const auto turn_of_stretch = [&](std::span<const code_range> call) {
    const block *copy = function_block_at(call.front().start);
    return ranges_hold(call, p.pc) &&
           (!copys_own_turn(*unrolled, call) || (stretch.copy != nullptr && contained_in(stretch.copy, copy)));
  };
  // Code of no line between two calls that runs straight on, through code of no line, into the line's own code,
  // where the loop's count still holds the call before's value, is the rest of that call's turn, for a line that
  // makes the call (the outer call's set-up in `work(step(x))`).
  const auto runs_into_line = [&] {
    code_place at = p;
    for (int steps = 0; steps < 8 && ranges_hold(unlined, at.pc); ++steps) {
      const std::vector<code_place> after = code.places_after(at);
      if (after.size() != 1) return false;
      at = after.front();
    }
    return code_map::place_in(at, ranges, code.width()) && !ranges_hold(unlined, at.pc);
  };
  const auto next_turn = [&](const code_range &gap) {
    if (!gap.contains(p.pc)) return false;
    if (kind != stretch_kind::line || !ranges_hold(unlined, p.pc) || !runs_into_line()) return true;
    return std::ranges::none_of(unrolled->counts, [&](const unrolled_calls::count &c) {
      const std::optional<LONGEST> in_call = c.at(gap.start - code.width()), here = c.at(p.pc);
      return in_call && here && *in_call == *here;
    });
  };
  if (unrolled != nullptr &&
      (std::ranges::any_of(unrolled->between, next_turn) || std::ranges::any_of(unrolled->calls, turn_of_stretch)))
    return false;
  const code_instruction *x = code.instruction_at(p.pc);
  if (!p.as_slot && x->flow != code_flow::on && x->flow != code_flow::branch) return false;
  if (code.places_before(p).empty() || code.places_after(p).empty()) return false;
  // Other lines' code at the head of a loop through the stretch, or that goes back round one into it, is their
  // loop laid out around the stretch (an inlined copy as the body of its caller's rotated loop, or its test as the
  // loop's latch): each turn comes into the stretch anew from it.
  const auto around = [&](const code_loop &l) { return !overlap(l.body, ranges).empty(); };
  if (stretch.foreign(p.pc) && (std::ranges::any_of(code.loops_headed_at(p.pc), around) ||
                                std::ranges::any_of(code.loops_back_from(p.pc), [&](auto *l) { return around(*l); })))
    return false;
  return kind != stretch_kind::line || !ranges_hold(unlined, p.pc) || !latch_of_others(stretch, p);
}

/// Takes into the stretch every place that may be its (`may_be_among`), between its first and last range or of no
/// line anywhere, such as a loop's set-up hoisted before it. Answers those of no line: they need only lead into it.
std::set<code_place> add_candidates(stretch_code &stretch, stretch_kind kind) {
  std::set<code_place> loose;
  const auto candidate = [&](code_place p) {
    if (!may_be_among(stretch, kind, p)) return;
    stretch.among.insert(p);
    if (ranges_hold(stretch.unlined, p.pc)) loose.insert(p);
  };
  const code_range between{stretch.ranges.front().end, stretch.ranges.back().start};
  for (const code_place p : places_of(std::span(&between, 1), stretch.code.width())) candidate(p);
  for (const code_place p : places_of(stretch.unlined, stretch.code.width())) candidate(p);
  return loose;
}

/// Drops from the candidates, until none goes, each that leads out of the stretch, and each with a line that control
/// comes to from outside it: code of no line that leads into it (`loose`) may itself be entered from outside, and the
/// caller's code that it leads to is then not the stretch's.
void keep_closed_candidates(stretch_code &stretch, const std::set<code_place> &loose) {
  const code_map &code = stretch.code;
  const auto member = [&](code_place p) { return stretch.member(p); };
  // Whether control at `p`, a member, came from the stretch.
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
}

/// Whether `loop`, through the stretch of a copy or of a line of one, from `p` outside its ranges, is a loop of the
/// code that `p` belongs to around the copy: every copy whose code the loop runs in the stretch, and every copy that
/// holds one of them inside that code, is of a function whose source writes no loop. Each turn calls the copy anew,
/// as the latch of a `for` whose body is the call does when the compiler left it under the row of the `for` line's
/// set-up.
bool loop_round_copy(const stretch_code &stretch, const code_loop &loop, code_place p) {
  const code_map &code = stretch.code;
  const block *outside = function_block_at(p.pc);
  if (!stretch.in_copy || outside == nullptr) return false;
  // The copies met, each with a line of its source: a row of its own code, or the call of a copy inside it.
  std::map<const block *, std::optional<std::pair<const symtab *, int>>> copies;
  bool runs_copy = false;
  for (const code_place q : places_of(overlap(loop.body, stretch.ranges), code.width())) {
    if (q.as_slot || !code.reached(q)) continue;
    const block *inner = nullptr;
    for (const block *b = function_block_at(q.pc); b != outside; inner = b, b = function_block_of(b->superblock)) {
      if (b == nullptr || !block_inlined_p(b)) return false;
      std::optional<std::pair<const symtab *, int>> &known = copies[b];
      if (inner != nullptr && inner->function != nullptr && inner->function->symtab != nullptr)
        known = std::pair(inner->function->symtab, inner->function->line);
      else if (const symtab_and_line row = find_pc_line(q.pc, false);
               inner == nullptr && !known && row.symtab != nullptr && row.line != 0)
        known = std::pair(row.symtab, row.line);
      runs_copy = true;
    }
  }
  return runs_copy && std::ranges::all_of(copies, [](const auto &c) {
           return c.second && function_writes_no_loop(*c.second->first, c.second->second);
         });
}

/// Code of no line that only the stretch leads to and that leads back into it, such as an inlined loop's exit test
/// and latch laid out apart from the copy's ranges: the stretch's too, though it also leads out.
std::set<code_place> ways_back_into(const stretch_code &stretch, stretch_kind kind, const std::set<code_place> &loose) {
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  std::set<code_place> back;
  // Code of the caller's loop around a copy that has no loop of its own is the caller's: each turn comes into the copy
  // anew.
  const auto round_copy = [&](code_place p) {
    return std::ranges::any_of(code.loops_at(p.pc), [&](const code_loop *l) {
      return !overlap(l->body, stretch.ranges).empty() && loop_round_copy(stretch, *l, p);
    });
  };
  for (const code_place p : loose)
    if (!stretch.among.contains(p) && !round_copy(p)) back.insert(p);
  const auto stretch_or_back = [&](code_place p) { return stretch.member(p) || back.contains(p); };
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
  return back;
}

/// Takes into a line's stretch each conditional branch of no line that goes by the condition codes the line's own
/// code set, with its delay slot: that line's test, the exit of a `for` loop whose way back the compiler left without
/// a line, after a body line's last instruction. A branch right after the line's own code is not: the compiler left
/// it without a line as code that several statements share, such as the test after a label that a `goto` comes back
/// to, laid out again at the `goto`.
void add_own_tests(stretch_code &stretch) {
  const code_map &code = stretch.code;
  const std::span<const code_range> ranges = stretch.ranges, unlined = stretch.unlined;
  const unsigned width = code.width();
  const auto after_other_line = [&](code_place setter, code_place branch) {
    for (CORE_ADDR a = setter.pc + width; a < branch.pc; a += width)
      if (!ranges_hold(ranges, a) && !ranges_hold(unlined, a)) return true;
    return false;
  };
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
}

} // namespace

stretch_code make_stretch(const code_map &code, std::span<const code_range> ranges, std::span<const code_range> unlined,
                          stretch_kind kind, const source_line *line, const unrolled_calls *unrolled) {
  stretch_code stretch{code, ranges, {}, line};
  stretch.ordered = ranges_in_order(ranges);
  stretch.unrolled = unrolled;
  stretch.unlined = unlined;
  if (kind == stretch_kind::copy) {
    stretch.in_copy = true;
  } else if (line != nullptr && block_inlined_p(&line->within)) {
    stretch.in_copy = true;
    stretch.copy = &line->within;
  }
  if (ranges.empty()) return stretch;
  const std::set<code_place> loose = add_candidates(stretch, kind);
  keep_closed_candidates(stretch, loose);
  const std::set<code_place> back = ways_back_into(stretch, kind, loose);
  stretch.among.insert(back.begin(), back.end());
  if (kind == stretch_kind::line && !stretch.in_copy) add_own_tests(stretch);
  return stretch;
}

bool reached_only_from_stretch(const stretch_code &stretch, code_place p,
                               const std::function<bool(code_place)> &passes) {
  place_walk walk(p);
  while (const std::optional<code_place> q = walk.next()) {
    if (stretch.member(*q)) continue;
    const std::vector<code_place> before = stretch.code.places_before(*q);
    if (!ranges_hold(stretch.unlined, q->pc) || before.empty() || !passes(*q)) return false;
    for (const code_place b : before) walk.add(b);
  }
  return true;
}

namespace {

/// Whether the copy `b` is called from `line`, in the line's own function body.
bool called_from_line(const block &b, const source_line &line) {
  if (b.function == nullptr || b.function->line != line.line) return false;
  return function_block_of(b.superblock) == &line.within;
}

/// For a `while` line of the function's own whose code is only the test before its loop (the compiler rotated the
/// loop, and its latch test is the body's): the other ways straight into the loop's head, on which the compiler left
/// the test out where it knew the answer. The loop is the line's, and control comes into it there: each is an
/// entry, at the transfer that leads there. Not a way that the line's own pass runs on to.
std::vector<std::pair<code_entry, code_place>> ways_past_left_out_test(const stretch_code &stretch) {
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  if (stretch.line == nullptr || stretch.in_copy || stretch.line->loop_body || !heads_while_loop(*stretch.line))
    return {};
  const std::vector<code_place> own = places_of(stretch.ranges, width);
  if (std::ranges::any_of(own, [&](code_place p) { return code.in_loop(p.pc); })) return {};
  // Where the line's code goes on, outside itself.
  std::set<code_place> out;
  for (const code_place p : own)
    for (const code_place q : code.places_after(p))
      if (!stretch.member(q)) out.insert(q);
  std::vector<std::pair<code_entry, code_place>> found;
  // The loops whose heads the line goes on to, by head as the map orders them.
  for (const code_place head : out) {
    const std::span<const code_loop> loops = code.loops_headed_at(head.pc);
    if (head.as_slot || loops.empty() || ranges_hold(stretch.unlined, head.pc)) continue;
    // What the line's pass reaches before it comes into the loop: its ways in there are the line's own.
    std::set<code_place> reached;
    std::vector<code_place> work;
    for (const code_place q : out)
      if (q != head && reached.insert(q).second) work.push_back(q);
    while (!work.empty()) {
      const code_place q = work.back();
      work.pop_back();
      for (const code_place n : code.places_after(q))
        if (n != head && !stretch.member(n) && reached.insert(n).second) work.push_back(n);
    }
    for (const code_loop &l : loops)
      for (const code_place source : code.places_before(head)) {
        if (code_map::place_in(source, l.body, width) || stretch.member(source) || reached.contains(source)) continue;
        if (const std::optional<code_entry> way = way_into_loop(stretch, source, l.head)) found.push_back({*way, head});
      }
  }
  return found;
}

/// Whether `p` is the head of a loop that is all the stretch's code.
bool stretch_loop_head(const stretch_code &stretch, code_place p) {
  return !p.as_slot && std::ranges::any_of(stretch.code.loops_headed_at(p.pc),
                                           [&](const code_loop &l) { return loop_of(l, stretch); });
}

/// Whether `p` is the head of a loop that is all the code of a line the source writes as its body.
bool body_loop_head(const stretch_code &stretch, code_place p) {
  return !p.as_slot && std::ranges::any_of(stretch.code.loops_headed_at(p.pc), [&](const code_loop &l) {
    return loop_of(l, stretch) && written_in_loop_body(stretch, l.back);
  });
}

/// A place where control comes into the stretch, with the places it comes from (none: the caller).
struct way_in {
  code_place at;
  std::vector<std::optional<code_place>> from;
};

/// Where control that comes in at `to` from `sources` is entered: code of no line that runs only into the stretch is
/// where it is entered, but a stop there shows no line, so the entry moves on along it to the stretch's own code,
/// unless other code comes there too or it is a loop's head.
way_in past_unlined_lead_in(const stretch_code &stretch, code_place to,
                            std::span<const std::optional<code_place>> sources) {
  const code_map &code = stretch.code;
  way_in way{to, {sources.begin(), sources.end()}};
  // Whether the source of the copy whose code the stretch is writes a loop: one that writes none (a tail call of
  // itself that the compiler made a loop) is called anew at each turn.
  const auto copy_writes_loop = [&] {
    // The copy's own row: of the outermost of the copies whose rows the code holds.
    std::optional<row_met> own;
    for (const row_met &r : rows_over(stretch.ranges, code.width())) {
      const block *at = function_block_at(r.at);
      if (r.row.line != 0 && r.row.symtab != nullptr && block_inlined_p(at) &&
          (!own || (at != function_block_at(own->at) && contained_in(function_block_at(own->at), at))))
        own = r;
    }
    return own && !function_writes_no_loop(*own->row.symtab, own->row.line);
  };
  while (!code_map::place_in(way.at, stretch.ranges, code.width())) {
    // Code of no line that heads the stretch's loop (the loop of an inlined copy that is all loop, whose own code
    // begins inside it) is where control comes into the loop from the code before: past it, each turn comes back.
    if (stretch_loop_head(stretch, way.at) && !body_loop_head(stretch, way.at) &&
        (!stretch.in_copy || stretch.copy != nullptr || copy_writes_loop()))
      break;
    const std::vector<code_place> after = code.places_after(way.at);
    if (after.size() != 1 || !stretch.member(after.front())) break;
    // A line that the source writes as the body of the loop it is all the code of is entered at the loop's head,
    // at each turn: the code of no line before it is its heading's (a `for` line's `j = 0`, given no row).
    if (stretch_loop_head(stretch, after.front()) ? !body_loop_head(stretch, after.front())
                                                  : code.places_before(after.front()).size() != 1)
      break;
    way.from = {way.at};
    way.at = after.front();
  }
  return way;
}

/// Where `source`, a way into the loop whose code is `body`, runs straight on from the head of a loop around it that
/// only the statement's body goes back round, from a later line that jumps back to that head past the test (a call of
/// the body's last statement that the compiler laid out at the top of the loop and shares with the same call before
/// the loop): that loop is the statement's, and control comes into it from outside it, at its head; none elsewhere.
std::optional<std::vector<code_entry>>
ways_into_rotated_statement(const stretch_code &stretch, std::span<const code_range> body, code_place source) {
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  const CORE_ADDR transfer = source.as_slot ? source.pc - width : source.pc;
  // A `for` or `while` statement with a braced body: the lines that go back to the head must be of that body.
  if (stretch.line == nullptr || !(heads_while_loop(*stretch.line) || heads_for_loop(*stretch.line)))
    return std::nullopt;
  const std::optional<std::string> text = source_file_text(const_cast<symtab &>(stretch.line->file));
  const std::optional<int> last = text ? block_opened_on_line(*text, stretch.line->line) : std::nullopt;
  if (!last) return std::nullopt;
  const auto ends_body = [&](code_place q, CORE_ADDR head) {
    const std::optional<int> at = body_line_at(stretch, q.as_slot ? q.pc - width : q.pc);
    return at && *at <= *last && runs_back_from_body(stretch, q, head);
  };
  for (const code_loop *around : code.loops_at(transfer)) {
    const code_place head{around->head, false};
    if (ranges_hold(body, around->head) || stretch.member(head) ||
        !std::ranges::all_of(body, [&](const code_range &r) { return ranges_hold(around->body, r.start); }))
      continue;
    // From the head, straight on to the way into the body.
    code_place n = head;
    for (int steps = 0; steps < 8 && n != source; ++steps) {
      const std::vector<code_place> after = code.places_after(n);
      if (after.size() != 1) break;
      n = after.front();
    }
    if (n != source) continue;
    std::vector<code_place> outside;
    bool only_body = true;
    for (const code_place q : code.places_before(head))
      if (!code_map::place_in(q, around->body, width))
        outside.push_back(q);
      else
        only_body = only_body && ends_body(q, around->head);
    if (!only_body || outside.empty()) continue;
    std::vector<code_entry> ways;
    for (const code_place q : outside) {
      const std::optional<code_entry> way = way_into_loop(stretch, q, around->head);
      if (!way) return std::nullopt;
      ways.push_back(*way);
    }
    return ways;
  }
  return std::nullopt;
}

/// The ways into the loop whose code is `body`, which the line controls: one pass from where control comes into the
/// loop from code that is not the line's; where the line's own code leads into it, also through code of no line that
/// only the line's code leads to, the line's entry there begins the pass.
std::vector<std::pair<code_entry, code_place>> ways_into_controlled_loop(const stretch_code &stretch,
                                                                         std::span<const code_range> body) {
  const code_map &code = stretch.code;
  std::vector<std::pair<code_entry, code_place>> ways;
  for (const code_place q : places_of(body, code.width()))
    for (const code_place source : code.places_before(q)) {
      // The line's pass runs on to code of no line that only its own code leads to (the set-up of its loop, which
      // the compiler gave no line, after its first test).
      if (code_map::place_in(source, body, code.width()) || stretch.member(source) ||
          reached_only_from_stretch(stretch, source, [&](code_place q) { return q.pc != code.entry(); }))
        continue;
      if (const auto rotated = ways_into_rotated_statement(stretch, body, source)) {
        for (const code_entry &way : *rotated) ways.push_back({way, q});
        continue;
      }
      if (const auto round = ways_round_unlined_head(stretch, source, body)) {
        for (const code_place outer : *round)
          ways.push_back({way_into_loop(stretch, outer, source.pc).value_or(code_entry{source.pc, source.pc}), source});
        continue;
      }
      ways.push_back({way_into_loop(stretch, source, q.pc).value_or(code_entry{q.pc, q.pc}), q});
    }
  return ways;
}

/// Whether the stretch is all loop from `at`: a loop around `at` is all the stretch's code, and, for a line, is left,
/// with no work of the line's before its test, and is no loop that the source writes the line as the body of.
bool all_loop_from(const stretch_code &stretch, stretch_kind kind, CORE_ADDR at) {
  const code_map &code = stretch.code;
  return std::ranges::any_of(code.loops_at(at), [&](const code_loop *l) {
    return loop_of(*l, stretch) &&
           (kind == stretch_kind::copy || (left(*l, code) && !works_before_test(stretch, l->body, l->head) &&
                                           !written_in_loop_body(stretch, l->back)));
  });
}

/// Adds the entries of the way in `way` (of a stretch that controls no loop there): where a breakpoint stops once each
/// time control comes in that way.
void add_way_in(const stretch_code &stretch, stretch_kind kind, const way_in &way,
                std::vector<std::pair<code_entry, code_place>> &entries) {
  const code_map &code = stretch.code;
  const auto [at, slot] = std::pair(way.at.pc, way.at.as_slot);
  CORE_ADDR once = at;
  const auto add = [&](CORE_ADDR stop, transfer_way counts_when) {
    if (std::ranges::none_of(entries, [&](const auto &e) { return e.first.at == at && e.first.once == stop; }))
      entries.push_back({{at, stop, counts_when}, {at, slot}});
  };
  if (slot) {
    // The delay slot of the transfer that leads in: the transfer runs first, and once, unless only a taken branch
    // runs its slot.
    const code_instruction *t = code.instruction_at(at - code.width());
    if (t != nullptr && !(t->annulled && t->conditional)) {
      once = at - code.width();
      // A conditional branch whose slot runs on both ways, where only one way goes on into the stretch by itself,
      // the other joining other ways into it (a test of another line's that jumps into the loop's test at its foot,
      // or goes on to where the body's paths meet before it): the stop at the branch counts only that way.
      if (t->conditional && t->target) {
        const auto comes_in_alone = [&](code_place n) {
          const auto own = [&](code_place q) {
            return code_map::place_in(q, stretch.ranges, code.width()) && !ranges_hold(stretch.unlined, q.pc);
          };
          if (!stretch.member(n)) return false;
          for (int steps = 0; steps < 16 && !own(n); ++steps) {
            const std::vector<code_place> after = code.places_after(n);
            if (after.size() != 1 || !stretch.member(after.front())) return false;
            if (!own(after.front()) && code.places_before(after.front()).size() != 1) return false;
            n = after.front();
          }
          return own(n);
        };
        std::optional<transfer_way> alone;
        int ways_alone = 0;
        for (const code_place n : code.places_after(way.at))
          if (comes_in_alone(n)) {
            ++ways_alone;
            alone = !n.as_slot && n.pc == *t->target ? transfer_way::taken : transfer_way::not_taken;
          }
        if (ways_alone == 1 && code.places_after(way.at).size() == 2) {
          if (std::ranges::none_of(entries, [&](const auto &e) { return e.first.at == at; })) add(once, *alone);
          return;
        }
      }
    }
  } else if (all_loop_from(stretch, kind, at)) {
    // All loop from here: where the code before comes in, when that runs only to come here; a conditional branch
    // that comes here where it is taken, and that runs also where it goes on (the test of a loop around the
    // stretch), stops only where it is taken. Each way in is an entry of its own.
    const auto way_into = [&](const std::optional<code_place> &source) {
      return source ? way_into_loop(stretch, *source, at) : std::nullopt;
    };
    if (!way.from.empty() && std::ranges::all_of(way.from, [&](const auto &f) { return way_into(f).has_value(); })) {
      for (const auto &f : way.from) add(way_into(f)->once, way_into(f)->counts_when);
      return;
    }
  }
  if (std::ranges::none_of(entries, [&](const auto &e) { return e.first.at == at; })) add(once, transfer_way::either);
}

/// Whether a statement of another line of the line's body than the stretch's starts in `gap`.
bool other_line_between(const stretch_code &stretch, const code_range &gap) {
  for (CORE_ADDR a = gap.start; a < gap.end; a += stretch.code.width())
    if (const linetable_entry *row = row_starting_at(a);
        row != nullptr && row->is_stmt && function_block_at(a) == &stretch.line->within &&
        (row->line != stretch.line->line || find_pc_line(a, false).symtab != &stretch.line->file))
      return true;
  return false;
}

/// Adds the entries of a line whose code holds calls of a copy that the compiler unrolled with the loop around it
/// (the call's line), which runs anew in each turn: where its own code of the next turn follows a call. A line that
/// calls a copy holding that loop runs once. A call that begins with a call of the line's own copy is in the same
/// turn as the code after it. Where a statement of another line of the body runs between the line's code after a
/// call and the next call, that code ends the call's turn (`t += twice(i);` adding after the call, before
/// `sink = t;`), and the next turn begins at the next call. So does a line that calls such a copy, at each of its
/// calls after the first, where one call runs straight on into the next (a lambda's copy laid out as one range for the
/// loop unrolled around it). Only where the next call is the line's code too: in one call of a copy that the line
/// runs in, cut from the copy's other calls, the next turn of a copy inside it is the next call's. Where the loop's
/// count still holds the call's value after the call, the line's code there is the rest of the call's turn (the outer
/// call of `work(step(x))`): the next turn begins where the count changes (`add_entries_at_counted_turns`).
void add_entries_at_unrolled_turns(const stretch_code &stretch,
                                   std::vector<std::pair<code_entry, code_place>> &entries) {
  // The turns of a `while` whose test calls the copy are its own loop's, unrolled: one pass, as the loop is.
  if (stretch.line == nullptr || stretch.unrolled == nullptr ||
      (!stretch.line->loop_body && heads_while_loop(*stretch.line)))
    return;
  const unrolled_calls &unrolled = *stretch.unrolled;
  const unsigned width = stretch.code.width();
  // A turn whose call begins with a loop, which the turn before runs straight on into, is entered there once: at the
  // turn before's last instruction, outside the loop.
  const auto add = [&](CORE_ADDR at) {
    CORE_ADDR once = at;
    if (code_map::place_in({at - width, false}, stretch.ranges, width) &&
        std::ranges::any_of(stretch.ranges,
                            [&](const code_range &r) { return run_on_into_loop_head(stretch.code, at, r); }))
      once = at - width;
    if (std::ranges::none_of(entries, [&](const auto &e) { return e.first.at == at; }))
      entries.push_back({{at, once}, {at, false}});
  };
  // The count's value where the line's row after the call begins, as its straight code runs on (the compiler may
  // give the next turn's value a few instructions into the row), is the call's, and another before the next call
  // begins: the count changes between, where the next turn begins. A count given its next value only where a call
  // begins, or inside it, late, tells nothing.
  const auto same_turn = [&](const code_range &gap) {
    const symtab_and_line row = find_pc_line(gap.start, false);
    return std::ranges::any_of(unrolled.counts, [&](const unrolled_calls::count &c) {
      const std::optional<LONGEST> in_call = c.at(gap.start - width), next = c.at(gap.end - width);
      std::optional<LONGEST> after = c.at(gap.start);
      for (CORE_ADDR a = gap.start + width;
           a < row.end && a < gap.start + 4 * width && only_run_on_into(stretch.code, a); a += width)
        if (const std::optional<LONGEST> later = c.at(a)) after = later;
      return in_call && after && next && *in_call == *after && *next != *in_call;
    });
  };
  for (size_t i = 0; i < unrolled.between.size(); ++i)
    if (const code_range &gap = unrolled.between[i];
        code_map::place_in({gap.start, false}, stretch.ranges, width) &&
        code_map::place_in({gap.end, false}, stretch.ranges, width) &&
        function_block_at(gap.start) == &stretch.line->within && !other_line_between(stretch, gap) && !same_turn(gap) &&
        (stretch.copy == nullptr || !unrolled.begins_call_of(*stretch.copy, unrolled.turns[i].before) ||
         own_turn_in_copy(unrolled.turns[i], *stretch.copy)))
      add(ends_turn_before(stretch.code, unrolled, i) ? gap.end : gap.start);
  for (size_t i = 0; i < unrolled.turns.size(); ++i)
    if (const unrolled_calls::turn &turn = unrolled.turns[i];
        unrolled.between[i].start == turn.start && code_map::place_in({turn.start, false}, stretch.ranges, width) &&
        turn.copy != nullptr && called_from_line(*turn.copy, *stretch.line))
      add(turn.start);
  // The call before may go straight on into the next call's code, past the line's own code between (a search's
  // mismatch, which the compiler sent on to the next turn's compare): that way is the next turn's too, counted at
  // the branch that takes it.
  for (const unrolled_calls::turn &turn : unrolled.turns) {
    if (turn.copy == nullptr || !called_from_line(*turn.copy, *stretch.line) ||
        !code_map::place_in({turn.start, false}, stretch.ranges, width))
      continue;
    const auto call_at = [&](CORE_ADDR start) {
      return std::ranges::find_if(unrolled.calls,
                                  [&](const std::vector<code_range> &c) { return c.front().start == start; });
    };
    const auto before = call_at(turn.before), own = call_at(turn.start);
    if (before == unrolled.calls.end() || own == unrolled.calls.end()) continue;
    for (const auto &way : branches_into_next_call(stretch.code, stretch.unlined, *before, *own))
      if (stretch.member(way.second) &&
          std::ranges::none_of(entries, [&](const auto &e) { return e.second == way.second; }))
        entries.push_back(way);
  }
}

/// Adds the entries of a line of the function's own in the body of a loop that the compiler unrolled into straight
/// code, which runs anew in each turn that the loop's count tells: where control comes back to a row of the line only
/// from the code of another line of the body that the compiler put among the line's (the statement before it, a
/// turn's store between two calls), or from code of no line (the next call's arguments set before its row), or to a
/// row of a copy that the line calls only from the code of another copy that it calls (a stack's next `push` after the
/// `pop` and `add` of a full one), and the count has a value there that none of the line's code on the way had.
void add_entries_at_counted_turns(const stretch_code &stretch,
                                  std::vector<std::pair<code_entry, code_place>> &entries) {
  if (stretch.line == nullptr || stretch.copy != nullptr || stretch.unrolled == nullptr ||
      stretch.unrolled->counts.empty() || entries.empty())
    return;
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  const auto counted = [&](code_place q) {
    return std::ranges::any_of(stretch.unrolled->counts,
                               [&](const unrolled_calls::count &c) { return c.at(q.pc).has_value(); });
  };
  for (const code_place p : places_of(stretch.ranges, width)) {
    const linetable_entry *row = p.as_slot ? nullptr : row_starting_at(p.pc);
    const std::vector<code_place> before = code.places_before(p);
    const block *runs = function_block_at(p.pc);
    // Code of no line that runs only on into `p`, and that only the line's own code of the caller runs on into,
    // where the compiler put the next call's set-up between the call line's code of the turn before and the copy's
    // row (a copy whose calls the compiler made one of the calls of the loop unrolled around it).
    const auto unlined_lead_in = [&](code_place b) {
      const std::vector<code_place> after = code.places_after(b);
      if (!ranges_hold(stretch.unlined, b.pc) || after.size() != 1 || after.front() != p) return false;
      for (int steps = 0; steps < 8; ++steps) {
        const std::vector<code_place> into = code.places_before(b);
        if (into.size() != 1) return false;
        b = into.front();
        if (ranges_hold(stretch.unlined, b.pc)) continue;
        const symtab_and_line line = find_pc_line(b.pc, false);
        return function_block_at(b.pc) == &stretch.line->within && line.symtab == &stretch.line->file &&
               line.line == stretch.line->line;
      }
      return false;
    };
    if (row == nullptr || ranges_hold(stretch.unlined, p.pc) || before.empty() ||
        std::ranges::any_of(entries, [&](const auto &e) { return e.second == p; }))
      continue;
    const bool own_row =
        runs == &stretch.line->within && row->line == stretch.line->line &&
        std::ranges::none_of(before, [&](code_place b) {
          if (ranges_hold(stretch.unlined, b.pc)) return false;
          return code_map::place_in(b, stretch.ranges, width) || !stretch.member(b) || function_block_at(b.pc) != runs;
        });
    const bool next_copy = runs != nullptr && block_inlined_p(runs) && called_from_line(*runs, *stretch.line) &&
                           std::ranges::none_of(before, [&](code_place b) {
                             if (unlined_lead_in(b)) return false;
                             const block *other = function_block_at(b.pc);
                             return !code_map::place_in(b, stretch.ranges, width) ||
                                    ranges_hold(stretch.unlined, b.pc) || other == nullptr || other == runs ||
                                    !block_inlined_p(other) || !called_from_line(*other, *stretch.line);
                           });
    if (!own_row && !next_copy) continue;
    // An entry before the loop, where the count has no value yet, is in no turn.
    bool after_entry = false, apart = true;
    for (const auto &e : entries)
      if (counted(e.second) && code.dominates(e.second, p)) {
        after_entry = true;
        apart = apart && counted_apart(stretch, e.second, p);
      }
    if (after_entry && apart) entries.push_back({{p.pc, p.pc}, p});
  }
}

/// Whether control that comes in at `to` from `sources` only joins, there, code that the compiler merged from the
/// line's path and another statement's: `to` is code of no line that the line's own code runs on into (not round a
/// loop), and every source is the branch of a test written after the line that none of the stretch's other ways in
/// leads to (the other path of a `switch` or an `if`, such as a later case whose body makes the same calls). The
/// source runs that statement, not the line, whose pass begins where its other ways come in; a test before the line
/// that branches past the line's first code (past a call that only one path makes) runs on to the line.
bool joins_other_statement(const stretch_code &stretch,
                           const std::map<code_place, std::vector<std::optional<code_place>>> &ways, code_place to,
                           std::span<const std::optional<code_place>> sources) {
  const code_map &code = stretch.code;
  // Code of no line that the line's rows run on into, outside them.
  if (stretch.line == nullptr || ways.size() < 2 || sources.empty() || to.as_slot || stretch.place_held(to) ||
      !ranges_hold(stretch.unlined, to.pc))
    return false;
  const std::vector<code_place> before = code.places_before(to);
  if (std::ranges::none_of(before, [&](code_place p) { return stretch.place_held(p) && !code.dominates(to, p); }))
    return false;
  return std::ranges::all_of(sources, [&](const std::optional<code_place> &s) {
    // Taken there by a test's branch.
    if (!s || !s->as_slot) return false;
    const code_place from{s->pc - code.width(), false};
    const code_instruction *branch = code.instruction_at(from.pc);
    if (branch == nullptr || !branch->conditional || !branch->target || *branch->target != to.pc) return false;
    // Of a statement written after the line (a later case's test), which the source does not run on from the line.
    const symtab_and_line row = find_pc_line(from.pc, false);
    if (row.symtab != &stretch.line->file || row.line <= stretch.line->line) return false;
    return std::ranges::none_of(ways, [&](const auto &w) { return w.first != to && code.dominates(w.first, from); });
  });
}

} // namespace

std::vector<std::pair<code_entry, code_place>> stretch_entries(const stretch_code &stretch, stretch_kind kind) {
  std::vector<std::pair<code_entry, code_place>> entries;
  // Where the stretch's loop is entered, for a line that controls a loop its body comes back into.
  std::vector<std::pair<code_entry, code_place>> into_loops;
  const std::map<code_place, std::vector<std::optional<code_place>>> ways = stretch.entries();
  for (const auto &[to, sources] : ways) {
    if (kind == stretch_kind::line && joins_other_statement(stretch, ways, to, sources)) continue;
    const way_in way = past_unlined_lead_in(stretch, to, sources);
    if (kind == stretch_kind::line)
      if (const auto body = controlled_loop(stretch, way.at, way.from)) {
        std::ranges::copy(ways_into_controlled_loop(stretch, *body), std::back_inserter(into_loops));
        continue;
      }
    add_way_in(stretch, kind, way, entries);
  }
  if (kind == stretch_kind::line) {
    add_entries_at_unrolled_turns(stretch, entries);
    add_entries_at_counted_turns(stretch, entries);
    add_entries_at_repeated_calls(stretch, entries);
    add_entries_at_folded_turns(stretch, entries);
  }
  // An entry found where control comes in stands; each way into a loop is one more.
  const size_t found = entries.size();
  for (const auto &e : into_loops)
    if (std::none_of(entries.begin(), entries.begin() + std::ptrdiff_t(found),
                     [&](const auto &other) { return other.first.at == e.first.at; }) &&
        std::ranges::find(entries, e) == entries.end())
      entries.push_back(e);
  if (kind == stretch_kind::line)
    for (const auto &e : ways_past_left_out_test(stretch))
      if (std::ranges::none_of(entries, [&](const auto &other) { return other.first.once == e.first.once; }))
        entries.push_back(e);
  return entries;
}

std::vector<code_entry> entries_of(const code_map *code, std::span<const code_range> unlined,
                                   std::span<const code_range> ranges, stretch_kind kind, const source_line *line,
                                   const unrolled_calls *unrolled, const std::set<code_place> &going_on) {
  if (ranges.empty()) return {};
  if (code == nullptr) return {{ranges.front().start, ranges.front().start}};
  stretch_code stretch = make_stretch(*code, ranges, unlined, kind, line, unrolled);
  stretch.going_on = going_on;
  return passes(stretch, kind, stretch_entries(stretch, kind));
}

} // namespace vesk
