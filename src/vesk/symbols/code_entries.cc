#include "vesk/symbols/code_entries.h"

#include "libquarn/file_name.h"
#include "vesk/support/address_map.h"
#include "vesk/support/observers.h"
#include "vesk/support/registry.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

namespace vesk {
namespace {

/// Sorted, merged where they touch or overlap.
std::vector<code_range> normalized(std::vector<code_range> ranges) {
  std::ranges::sort(ranges, {}, &code_range::start);
  std::vector<code_range> out;
  for (const code_range &r : ranges) {
    if (r.end <= r.start) continue;
    if (!out.empty() && r.start <= out.back().end)
      out.back().end = std::max(out.back().end, r.end);
    else
      out.push_back(r);
  }
  return out;
}

/// The innermost block of a function (an inlined copy or the function's body) that holds `pc`.
const block *function_block_at(CORE_ADDR pc) {
  const block *b = block_for_pc(pc);
  while (b != nullptr && b->function == nullptr) b = b->superblock;
  return b;
}

/// The code of `a` that `b` (sorted, not overlapping) does not hold.
std::vector<code_range> without(std::span<const code_range> a, std::span<const code_range> b) {
  std::vector<code_range> left;
  for (code_range r : a) {
    for (const code_range &o : b) {
      if (o.end <= r.start || o.start >= r.end) continue;
      if (o.start > r.start) left.push_back({r.start, o.start});
      r.start = o.end;
      if (r.start >= r.end) break;
    }
    if (r.start < r.end) left.push_back(r);
  }
  return left;
}

/// The code that both `a` and `b` hold, the parts of each range of `a` in each of `b`, in that order.
std::vector<code_range> overlap(std::span<const code_range> a, std::span<const code_range> b) {
  std::vector<code_range> both;
  for (const code_range &r : a)
    for (const code_range &o : b)
      if (std::max(r.start, o.start) < std::min(r.end, o.end))
        both.push_back({std::max(r.start, o.start), std::min(r.end, o.end)});
  return both;
}

/// A row of the line table met walking code: the address where the walk came into it.
struct row_met {
  CORE_ADDR at = 0;
  symtab_and_line row;
};

/// The rows of the line table over `ranges`, from the start of each range on to the end of each row in turn (one
/// instruction of `width` bytes on, where a row ends no farther).
std::vector<row_met> rows_over(std::span<const code_range> ranges, unsigned width) {
  std::vector<row_met> rows;
  for (const code_range &r : ranges)
    for (CORE_ADDR a = r.start; a < r.end;) {
      symtab_and_line row = find_pc_line(a, false);
      const CORE_ADDR next = row.end > a ? row.end : a + width;
      rows.push_back({a, std::move(row)});
      a = next;
    }
  return rows;
}

/// The body in which the code of `line` of `file` at block `b` runs: out of the copies that the line calls, then up
/// to the nearest block of a function.
const block *running_body(const block *b, const symtab &file, int line) {
  b = block_making_calls(b, &file, line);
  while (b != nullptr && b->function == nullptr && b->superblock != nullptr && b->superblock->superblock != nullptr)
    b = b->superblock;
  return b != nullptr && b->function != nullptr ? b : nullptr;
}

/// The answers kept for a function, with the map they were found from.
struct kept_entries {
  std::shared_ptr<const code_map> code;
  std::shared_ptr<const function_entries> entries;
};
/// The answers kept for the functions of a record of symbols, by each function's body.
const registry_key<objfile, std::unordered_map<const block *, kept_entries>> kept_entries_key;

} // namespace

function_entries::function_entries(std::shared_ptr<const code_map> code, const block *body)
    : code_(std::move(code)), body_(body) {}

std::shared_ptr<const function_entries> function_entries::at(veskarch *arch, CORE_ADDR pc) {
  const symbol *function = find_pc_function(pc);
  if (function == nullptr || function->ginfo.value.block == nullptr) return nullptr;
  const block *body = function->ginfo.value.block;
  std::shared_ptr<const code_map> code = function_code_map(arch, pc);
  objfile *record = function->symtab != nullptr ? function->symtab->objfile : nullptr;
  if (record == nullptr) return std::make_shared<const function_entries>(code, body);
  kept_entries &k = record->registry_data.emplace(kept_entries_key)[body];
  if (k.entries == nullptr || k.code != code) k = {code, std::make_shared<const function_entries>(code, body)};
  return k.entries;
}

namespace {
// Its answers are kept for the blocks asked, so it goes with the symbols.
std::shared_ptr<const function_entries> kept_blocks_only;
} // namespace

std::shared_ptr<const function_entries> function_entries::blocks_only() {
  if (kept_blocks_only == nullptr) kept_blocks_only = std::make_shared<const function_entries>(nullptr, nullptr);
  return kept_blocks_only;
}

void _initialize_code_entries() {
  // The answers come from the maps of functions' code and from the symbols, so they go with either.
  const auto forget = [] {
    for (objfile *record : all_objfiles()) record->registry_data.reset(kept_entries_key);
    kept_blocks_only = nullptr;
  };
  observers().new_objfile.attach([forget](objfile *) { forget(); });
  observers().free_objfile.attach([forget](objfile *) { forget(); });
  observers().executable_changed.attach(forget);
  observers().inferior_created.attach([forget](target_ops *, int) { forget(); });
  observers().target_changed.attach([forget](target_ops *) { forget(); });
  observers().memory_changed.attach([forget](inferior *, CORE_ADDR, std::span<const uint8_t>) { forget(); });
}

std::optional<CORE_ADDR> first_line_entry(const symtab &file, int line) {
  std::optional<CORE_ADDR> lowest;
  const block *body = nullptr;
  if (file.linetable != nullptr)
    for (const linetable_entry &row : file.linetable->items)
      if (row.line == line && row.is_stmt && (!lowest || row.pc < *lowest)) {
        lowest = row.pc;
        body = running_body(block_for_pc(row.pc), file, line);
      }
  for (const block *copy : blocks_called_on_line(file, line))
    if (!lowest || copy->startaddr < *lowest) {
      lowest = copy->startaddr;
      body = running_body(copy->superblock, file, line);
    }
  if (!lowest || body == nullptr || file.objfile == nullptr) return lowest;
  const std::shared_ptr<const function_entries> code = function_entries::at(get_objfile_arch(*file.objfile), *lowest);
  if (code == nullptr) return lowest;
  const std::vector<code_entry> entries = code->line_entries(file, line, *body);
  if (entries.empty()) return lowest;
  // A branch that leads in only where it is taken is the line's place only where there is no other.
  const auto always = std::ranges::find(entries, false, &code_entry::when_taken);
  return (always != entries.end() ? *always : entries.front()).once;
}

namespace {

/// A line of a file, in the function body or inlined copy where its code runs.
struct source_line {
  const symtab &file;
  int line;
  const block &within;
};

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

  /// Whether `pc` is code with a line that is not the stretch's: outside the copy, for a line of one.
  bool foreign(CORE_ADDR pc) const {
    if (ranges_hold(unlined, pc)) return false;
    return copy != nullptr ? !contained_in(block_for_pc(pc), copy) : !ranges_hold(ranges, pc);
  }
  /// Whether the loop runs some of the copy's caller's code, where the stretch is in a copy: a loop of the caller
  /// that the copy lies in, however the compiler laid it out around the copy.
  bool callers_loop(const code_loop &loop) const {
    return in_copy && std::ranges::any_of(places_of(loop.body, code.width()),
                                          [&](code_place p) { return !p.as_slot && code.reached(p) && foreign(p.pc); });
  }

  bool member(code_place p) const { return code_map::place_in(p, ranges, code.width()) || among.contains(p); }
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
        if (!member(p)) found[q].push_back(p);
    };
    for (const code_edge &e : code.edges_into(ranges))
      if (!e.from || !member(*e.from)) found[e.to].push_back(e.from);
    for (const code_place p : places_of(ranges, code.width()))
      if (!p.as_slot && code.reached(p) && code.places_before(p).empty() && p.pc != code.entry())
        found[p].push_back(std::nullopt);
    for (const code_place &q : among) look(q);
    return found;
  }
};

stretch_code make_stretch(const code_map &code, std::span<const code_range> ranges, std::span<const code_range> unlined,
                          stretch_kind kind, const source_line *line, const unrolled_calls *unrolled = nullptr) {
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
  stretch.among.insert(back.begin(), back.end());
  return stretch;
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

/// Where a breakpoint stops once each time control comes there from `p`: at `p`, or at the transfer whose delay
/// slot `p` is, which runs once for it unless only a taken branch runs its slot.
CORE_ADDR stop_for(const code_map &code, code_place p) {
  if (!p.as_slot) return p.pc;
  const code_instruction *t = code.instruction_at(p.pc - code.width());
  return t != nullptr && !(t->annulled && t->conditional) ? p.pc - code.width() : p.pc;
}

/// Where to stop for the passes that come to the entry `to` without having begun at another entry, when passes begun
/// there run on to `to` through the places `on_way`: once on each other way in, before it joins them. A conditional
/// branch whose taken way joins them stops only where it is taken. Else a place before the ways part, from which
/// every path comes to `to`, covers every other way, where one such place does. Null where none is found.
std::optional<std::vector<code_entry>> other_ways_into(const stretch_code &stretch, code_place to,
                                                       const std::set<code_place> &on_way) {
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
    if (!stretch.member(k)) look(k);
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

/// Whether a whole call of a copy that the compiler unrolled with the loop around it runs between `q` and `p`: they
/// are in two turns of that loop. A copy whose code holds the call is one pass over it.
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
      if (code.dominates(q, start) && code.dominates(start, p)) return true;
    }
  return false;
}

/// Whether control comes to `p` anew in each turn of a loop that `q` lies outside of: a call of an inlined copy
/// inside the loop is a new call each turn, though every path to it passes `q` (a loop's test laid out once before
/// the loop and once after its body), and so is each of its lines; so is a line of a function body whose first turn
/// the compiler laid out before the loop. A loop that is all the copy's own is part of the call. For a line, a loop
/// that is all the line's own is part of its pass, and so is one that the line heads, where no line written before it
/// runs in the loop (a `for` line's test and latch), where for a line of a copy the loop goes back round in the copy
/// (the copy's `for`) and runs none of the copy's caller's code; a loop that runs such a line brings control back to
/// the line anew at each turn (a body line's later turns, after a first turn laid out before the loop). The turns of a
/// loop that the compiler unrolled are apart too.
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
    return loop_of(l, stretch) || !closes_loop(stretch, loop_code(code, l.head));
  };
  return std::ranges::any_of(code.loops_at(p.pc), [&](const code_loop *l) {
    return !code_map::place_in(q, l->body, code.width()) && !own(*l);
  });
}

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

/// The entries that begin a pass of their own. A breakpoint stops wherever its place runs, also when control comes
/// to it from inside the stretch: an entry whose every path in the stretch runs on to another entry is counted at
/// that one (where one path of a line's test runs a row of its own first), and an entry that every path to it from
/// the function's entry reaches through another one is part of that one's pass (the increment of a loop's test
/// written on one line), unless a loop around it brings control back to it anew at each turn (`turns_apart`). An
/// entry that every pass begun at another runs on to through code outside the stretch is stopped at only on the
/// other ways in.
std::vector<code_entry> passes(const stretch_code &stretch, stretch_kind kind,
                               std::vector<std::pair<code_entry, code_place>> found) {
  const code_map &code = stretch.code;
  for (size_t i = 0; i < found.size();) {
    // Only an entry whose breakpoint is where it comes in, or on the stretch's own transfer that leads there,
    // counts the passes that run on into it; the paths from this one may part for several such entries (the two
    // returns that a line's test leads to).
    std::set<code_place> counting;
    for (const auto &other : found) {
      const code_place stop{other.first.once, false};
      if (other.first.at != found[i].first.at && !other.first.when_taken &&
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
    if (((joins && !before_loop) || hoisted) && found.size() > 1)
      found.erase(found.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
  // An entry that every pass begun at another runs on to, through code of other lines or copies laid out between,
  // is no new pass for those: its breakpoint goes on the other ways in, before they join that code. An entry that
  // another dominates is part of that one's pass already.
  std::vector<std::pair<code_entry, code_place>> placed;
  for (const auto &[e, p] : found) {
    std::set<code_place> on_way;
    bool continued = false, dominated = false;
    for (const auto &[other, q] : found)
      if (other.at != e.at) {
        if (turns_apart(stretch, kind, q, p)) continue;
        dominated |= code.dominates(q, p) && !anew_each_turn(stretch, kind, q, p);
        if (const auto way = runs_on_to(stretch, q, p, true)) {
          on_way.insert(way->begin(), way->end());
          continued = true;
        }
      }
    const std::optional<std::vector<code_entry>> stops =
        continued && !dominated ? other_ways_into(stretch, p, on_way) : std::nullopt;
    if (!stops)
      placed.push_back({e, p});
    else
      for (const code_entry &stop : *stops) placed.push_back({{e.at, stop.once, stop.when_taken}, p});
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
  return kept;
}

/// The code of the innermost loop around `p` that the stretch controls, where control comes to `p` only from the
/// loop's own code (`from`, the places it comes from, all lie in it; for the test at the head below, from the code
/// before too): every way back to the loop's head is the stretch's code, and the loop is not all of it. Such a line,
/// a `for` whose latch and test follow the body, runs once from where control comes into the loop, however often the
/// body comes back into it. So does a line whose own code is the loop's head and leaves the loop, where the ways back
/// to the head are code of no line: a `while` test at the top of its loop, whose latch the compiler made of no line
/// where the body's paths join.
std::optional<std::vector<code_range>> controlled_loop(const stretch_code &stretch, code_place p,
                                                       std::span<const std::optional<code_place>> from) {
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  const std::vector<const code_loop *> around = code.loops_at(p.pc);
  // A line of an inlined copy controls no loop of its caller's, though the copy's code is that loop's latch and test
  // (`while (next(&t, &c))`): each turn calls the copy anew.
  if (around.empty() || stretch.callers_loop(*around.back())) return std::nullopt;
  std::vector<code_range> body = loop_code(code, around.back()->head);
  if (!code_map::place_in(p, body, width) || std::ranges::any_of(from, [](const auto &f) { return !f; }))
    return std::nullopt;
  const bool from_outside =
      std::ranges::any_of(from, [&](const auto &f) { return !code_map::place_in(*f, body, width); });
  // Every way back to the loop's head is the stretch's code: the latch and test of a `for`, whatever else leaves the
  // loop (a `return` or `break` in the body).
  const CORE_ADDR head = around.back()->head;
  bool back_unlined = false;
  for (const code_place q : code.places_before({head, false}))
    if (code_map::place_in(q, body, width) && !stretch.member(q)) {
      if (!ranges_hold(stretch.unlined, q.pc)) return std::nullopt;
      back_unlined = true;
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
  if (!left || all_stretch || closes_loop(stretch, body)) return std::nullopt;
  // The test at the top is also where the code before comes in; each such way into the loop is an entry.
  if (back_unlined ? !(ranges_hold(stretch.ranges, head) && own_left) : from_outside) return std::nullopt;
  return body;
}

/// Where a breakpoint stops once for each time control comes from `source`, outside the stretch, to `to`, inside a
/// loop: the transfer that leads there, where it runs only to go there, or a conditional branch that goes there
/// where it is taken (a stop there counts only then). Nothing where the way in is neither, or is the stretch's own.
std::optional<code_entry> way_into_loop(const stretch_code &stretch, code_place source, CORE_ADDR to) {
  const code_map &code = stretch.code;
  const CORE_ADDR transfer = source.as_slot ? source.pc - code.width() : source.pc;
  if (stretch.member({transfer, false})) return std::nullopt;
  if (code.places_after(source).size() == 1) return code_entry{to, transfer, false};
  const code_instruction *t = source.as_slot ? code.instruction_at(transfer) : nullptr;
  if (t != nullptr && t->flow == code_flow::branch && t->conditional && t->target == to)
    return code_entry{to, transfer, true};
  return std::nullopt;
}

/// The entries of the stretch, with the place of each.
std::vector<std::pair<code_entry, code_place>> stretch_entries(const stretch_code &stretch, stretch_kind kind) {
  const code_map &code = stretch.code;
  const unsigned width = code.width();
  std::vector<std::pair<code_entry, code_place>> entries;
  const auto loop_head = [&](code_place p) {
    return !p.as_slot &&
           std::ranges::any_of(code.loops(), [&](const code_loop &l) { return l.head == p.pc && loop_of(l, stretch); });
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
      if (after.size() != 1 || !stretch.member(after.front()) || loop_head(after.front()) ||
          code.places_before(after.front()).size() != 1)
        break;
      from = {p};
      p = after.front();
    }
    if (kind == stretch_kind::line)
      if (const auto body = controlled_loop(stretch, p, from)) {
        // One pass from where control comes into the loop from code that is not the line's; where the line's own
        // code leads into it, the line's entry there begins the pass.
        for (const code_place q : places_of(*body, width))
          for (const code_place source : code.places_before(q)) {
            if (code_map::place_in(source, *body, width) || stretch.member(source)) continue;
            into_loops.push_back({way_into_loop(stretch, source, q.pc).value_or(code_entry{q.pc, q.pc}), q});
          }
        continue;
      }
    const auto [at, slot] = std::pair(p.pc, p.as_slot);
    CORE_ADDR once = at;
    const auto add = [&](CORE_ADDR stop, bool when_taken) {
      if (std::ranges::none_of(entries, [&](const auto &e) { return e.first.at == at && e.first.once == stop; }))
        entries.push_back({{at, stop, when_taken}, {at, slot}});
    };
    if (slot) {
      // The delay slot of the transfer that leads in: the transfer runs first, and once, unless only a taken branch
      // runs its slot.
      const code_instruction *t = code.instruction_at(at - width);
      if (t != nullptr && !(t->annulled && t->conditional)) once = at - width;
    } else if (std::ranges::any_of(code.loops_at(at), [&](const code_loop *l) {
                 return loop_of(*l, stretch) && (kind == stretch_kind::copy || left(*l, code));
               })) {
      // All loop from here: where the code before comes in, when that runs only to come here; a conditional
      // branch that comes here where it is taken, and that runs also where it goes on (the test of a loop around
      // the stretch), stops only where it is taken. Each way in is an entry of its own.
      const auto way_in = [&](const std::optional<code_place> &source) {
        return source ? way_into_loop(stretch, *source, at) : std::nullopt;
      };
      if (!from.empty() && std::ranges::all_of(from, [&](const auto &f) { return way_in(f).has_value(); })) {
        for (const auto &f : from) add(way_in(f)->once, way_in(f)->when_taken);
        continue;
      }
    }
    if (std::ranges::none_of(entries, [&](const auto &e) { return e.first.at == at; })) add(once, false);
  }
  // A line whose code holds calls of a copy that the compiler unrolled with the loop around it (the call's line)
  // runs anew in each turn: where its own code of the next turn follows a call. A line that calls a copy holding
  // that loop runs once.
  if (kind == stretch_kind::line && stretch.line != nullptr && stretch.unrolled != nullptr)
    for (const code_range &gap : stretch.unrolled->between)
      if (const code_place p{gap.start, false};
          code_map::place_in(p, stretch.ranges, width) && function_block_at(gap.start) == &stretch.line->within &&
          std::ranges::none_of(entries, [&](const auto &e) { return e.first.at == gap.start; }))
        entries.push_back({{gap.start, gap.start, false}, p});
  // An entry found where control comes in stands; each way into a loop is one more.
  const size_t found = entries.size();
  for (const auto &e : into_loops)
    if (std::none_of(entries.begin(), entries.begin() + std::ptrdiff_t(found),
                     [&](const auto &other) { return other.first.at == e.first.at; }) &&
        std::ranges::find(entries, e) == entries.end())
      entries.push_back(e);
  return entries;
}

/// The entries of `ranges` of a function whose code is `code`, null where no map could be made.
std::vector<code_entry> entries_of(const code_map *code, std::span<const code_range> unlined,
                                   std::span<const code_range> ranges, stretch_kind kind, const source_line *line,
                                   const unrolled_calls *unrolled) {
  if (ranges.empty()) return {};
  if (code == nullptr) return {{ranges.front().start, ranges.front().start}};
  const stretch_code stretch = make_stretch(*code, ranges, unlined, kind, line, unrolled);
  return passes(stretch, kind, stretch_entries(stretch, kind));
}

/// The row of the line table that starts at `pc` with a line, or null.
const linetable_entry *row_starting_at(CORE_ADDR pc) {
  const symtab_and_line sal = find_pc_line(pc, false);
  if (sal.symtab == nullptr || sal.symtab->linetable == nullptr) return nullptr;
  const std::span<const linetable_entry> items = sal.symtab->linetable->items;
  const auto found = std::ranges::lower_bound(items, pc, {}, &linetable_entry::pc);
  for (auto it = found; it != items.end() && it->pc == pc; ++it)
    if (it->line != 0) return &*it;
  return nullptr;
}

/// Whether a loop of the copy's own (one whose head or back edge is the copy's code) holds `pc`.
bool in_loop_of(const code_map &code, std::span<const code_range> ranges, CORE_ADDR pc) {
  return std::ranges::any_of(code.loops_at(pc), [&](const code_loop *l) {
    return ranges_hold(ranges, l->head) || ranges_hold(ranges, l->back);
  });
}

/// Whether the copy's code before the range at `pc` leads into the range or after it, such as a copy's test to its
/// cold path, or `pc` is reached from code of no line, which belongs to the copy around it.
bool entered_from(const code_map &code, std::span<const code_range> ranges, CORE_ADDR pc,
                  std::span<const code_range> unlined) {
  const unsigned width = code.width();
  for (const code_place p : code.places_before({pc, false}))
    if (code_map::place_in(p, ranges, width) || code_map::place_in(p, unlined, width)) return true;
  return std::ranges::any_of(places_of(ranges, width), [&](code_place p) {
    return p.pc < pc &&
           std::ranges::any_of(
               code.places_after(p), [&](code_place q) { return q.pc >= pc && ranges_hold(ranges, q.pc); });
  });
}

/// A line of a file.
using file_line = std::pair<const symtab *, int>;

/// The lines of the statements of the function body `body` whose rows start in [from, to), at instructions `width`
/// bytes apart.
std::set<file_line> statement_lines(const block *body, CORE_ADDR from, CORE_ADDR to, unsigned width) {
  std::set<file_line> lines;
  for (CORE_ADDR a = from; a < to; a += width)
    if (const linetable_entry *row = row_starting_at(a); row != nullptr && row->is_stmt && function_block_at(a) == body)
      lines.insert({find_pc_line(a, false).symtab, row->line});
  return lines;
}

/// Whether the code in [from, to) runs straight on from one instruction to the next, which nothing else leads into.
bool runs_straight(const code_map &code, CORE_ADDR from, CORE_ADDR to) {
  for (CORE_ADDR a = from; a < to; a += code.width()) {
    const code_instruction *x = code.instruction_at(a);
    const std::vector<code_place> before = code.places_before({a, false});
    if (x == nullptr || x->flow != code_flow::on || before.size() != 1 || before.front().pc != a - code.width())
      return false;
  }
  return true;
}

/// Whether the copy's parameters are given their values anew in [from, to], between the call of the copy before
/// (whose code is `before`) and its range that starts at `to`: one that had a place in the call before gets a new one
/// there, as each turn of a loop that the compiler unrolled passes the call its arguments.
bool arguments_given_anew(const block &copy, std::span<const code_range> before, CORE_ADDR from, CORE_ADDR to) {
  block_iterator iterator;
  for (const symbol *sym = block_iterator_first(&copy, iterator); sym != nullptr; sym = block_iterator_next(iterator)) {
    const symbol_computed_ops *ops = sym->is_argument ? symbol_impl_of(sym->aclass_index).ops_computed : nullptr;
    if (ops == nullptr) continue;
    const std::vector<std::pair<CORE_ADDR, CORE_ADDR>> places = ops->location_ranges(sym);
    const bool placed_before = std::ranges::any_of(places, [&](const auto &p) {
      return std::ranges::any_of(before, [&](const code_range &r) { return p.first < r.end && r.start < p.second; });
    });
    if (placed_before && std::ranges::any_of(places, [&](const auto &p) { return p.first >= from && p.first <= to; }))
      return true;
  }
  return false;
}

/// The copy's code cut where a new call of it begins: at a range that only the caller's code of a line leads to, that
/// none of the copy's code before it leads into, and that comes back to the line where the copy begins once other
/// lines of the copy ran, or once the caller's code between, running straight on from the range before, ran a
/// statement of a line that also ran in the caller's code that led into the call before (`sink = i;` before each
/// turn's `t += twice(i);`) and gave the copy's parameters their values anew, outside any loop of the copy. The
/// compiler unrolled a loop around the call into one copy of several ranges, one for each turn; each is a call.
std::vector<std::vector<code_range>> calls_of(const code_map *code, const block &copy,
                                              std::span<const code_range> ranges, std::span<const code_range> unlined) {
  std::vector<std::vector<code_range>> calls;
  std::optional<int> first;
  std::set<int> ran;
  const block *caller = copy.superblock;
  while (caller != nullptr && caller->function == nullptr) caller = caller->superblock;
  // The caller's lines that led into the call begun last (its code right before the call), and those that its code
  // ran since the range before.
  std::set<file_line> led_in, between;
  for (const code_range &r : ranges) {
    const linetable_entry *row = row_starting_at(r.start);
    const bool own = row != nullptr && function_block_at(r.start) == &copy;
    if (code != nullptr) {
      const unsigned width = code->width();
      if (calls.empty()) {
        CORE_ADDR from = r.start;
        while (code->contains(from - width) && function_block_at(from - width) == caller) from -= width;
        led_in = statement_lines(caller, from, r.start, width);
      } else {
        between = statement_lines(caller, calls.back().back().end, r.start, width);
      }
    }
    // The compiler copied the loop's body for each turn. Where the copy's arguments are not given anew, the caller's
    // code between was scheduled into one call of it (an argument that it computes there).
    const bool caller_turned = code != nullptr && !calls.empty() &&
                               std::ranges::any_of(between, [&](const file_line &l) { return led_in.contains(l); }) &&
                               runs_straight(*code, calls.back().back().end, r.start) &&
                               arguments_given_anew(copy, calls.back(), calls.back().back().end, r.start);
    const bool anew = own && first && row->line == *first && row->is_stmt && code != nullptr &&
                      (caller_turned || std::ranges::any_of(ran, [&](int line) { return line != *first; })) &&
                      !in_loop_of(*code, ranges, r.start) && !entered_from(*code, ranges, r.start, unlined);
    if (calls.empty() || anew) {
      calls.emplace_back();
      ran.clear();
      if (anew) led_in = between;
    }
    calls.back().push_back(r);
    // The lines of the copy's own rows in the range.
    for (const auto &[at, row] : rows_over(std::span(&r, 1), code != nullptr ? code->width() : 4))
      if (row.line != 0 && function_block_at(at) == &copy) {
        if (!first) first = row.line;
        ran.insert(row.line);
      }
  }
  return calls;
}

} // namespace

std::vector<code_entry> function_entries::entries_into(std::span<const code_range> ranges, stretch_kind kind) const {
  return entries_of(code_.get(), unlined(), ranges, kind, nullptr, &unrolled());
}

namespace {

/// The rows of `line` in the file of `file` that are code of the line, each as the range it covers: its stretches of
/// rows that hold a statement (a stretch of rows that start no statement only is code scheduled among other lines'
/// code), and rows of the line after code of no line that follows the line's own statements, which go on with that
/// statement.
std::vector<code_range> line_rows(const symtab &file, int line) {
  std::vector<code_range> rows;
  if (file.linetable == nullptr) return rows;
  const std::span<const linetable_entry> items = file.linetable->items;
  bool goes_on = false;
  for (size_t i = 0; i < items.size();) {
    if (items[i].line != line) {
      if (items[i].line != 0) goes_on = false;
      ++i;
      continue;
    }
    size_t j = i;
    bool statement = false;
    while (j < items.size() && items[j].line == line) statement |= items[j++].is_stmt;
    const CORE_ADDR end = j < items.size() ? items[j].pc : items[j - 1].pc;
    const bool after_no_line = i > 0 && items[i - 1].line == 0 && goes_on;
    goes_on = statement || after_no_line;
    if (statement || after_no_line)
      for (size_t k = i; k < j; ++k) {
        const CORE_ADDR stop = k + 1 < j ? items[k + 1].pc : end;
        if (stop > items[k].pc) rows.push_back({items[k].pc, stop});
      }
    i = j;
  }
  return rows;
}

/// The places of a row in each body it runs in, the first of each: a row of an inlined function's line may run on
/// from one copy of the function into the next, where the line table gives the second no row of its own. The caller's
/// code that a row runs on over is not the line's.
std::vector<std::pair<const block *, CORE_ADDR>> row_bodies(code_range row, const symtab &file, int line,
                                                            unsigned width) {
  std::vector<std::pair<const block *, CORE_ADDR>> bodies;
  for (CORE_ADDR a = row.start; a < row.end; a += width) {
    const block *body = running_body(block_for_pc(a), file, line);
    if (body == nullptr || std::ranges::any_of(bodies, [&](const auto &b) { return b.first == body; })) continue;
    if (!bodies.empty() &&
        !(block_inlined_p(body) && block_inlined_p(bodies.front().first) &&
          symbol_search_name(*body->function) == symbol_search_name(*bodies.front().first->function)))
      continue;
    bodies.push_back({body, a});
  }
  return bodies;
}

/// The width of the instructions of the code at `pc`, from its map.
unsigned instruction_width(const symtab &file, CORE_ADDR pc) {
  const std::shared_ptr<const code_map> code =
      file.objfile != nullptr ? function_code_map(get_objfile_arch(*file.objfile), pc) : nullptr;
  return code != nullptr ? code->width() : 4;
}

} // namespace

std::vector<std::pair<const block *, CORE_ADDR>> line_row_bodies(const symtab &file, int line) {
  std::vector<std::pair<const block *, CORE_ADDR>> bodies;
  for (const code_range &r : line_rows(file, line))
    for (const auto &[body, at] : row_bodies(r, file, line, instruction_width(file, r.start)))
      if (std::ranges::none_of(bodies, [&](const auto &b) { return b.first == body; })) bodies.push_back({body, at});
  return bodies;
}

std::vector<code_range> function_entries::line_code(const symtab &file, int line, const block &within) const {
  std::vector<code_range> ranges;
  for (const code_range &r : line_rows(file, line)) {
    const unsigned width = code_ != nullptr ? code_->width() : instruction_width(file, r.start);
    if (std::ranges::any_of(row_bodies(r, file, line, width), [&](const auto &b) { return b.first == &within; }))
      ranges.push_back(r);
  }
  // In an inlined copy, a row reaches only as far as the copy's code: the caller's code after it may continue the
  // row where the caller's next row starts no statement. The parts of rows that are no code of their line are not.
  if (block_inlined_p(&within)) {
    ranges = overlap(ranges, copy_code(within));
  } else if (&within == body_) {
    ranges = without(normalized(std::move(ranges)), strays());
  }
  for (const block *copy : blocks_called_on_line(file, line))
    if (running_body(copy->superblock, file, line) == &within)
      for (const code_range &r : copy_code(*copy)) ranges.push_back(r);
  return normalized(std::move(ranges));
}

namespace {

/// The code of no line in `ranges`.
std::vector<code_range> unlined_in(std::span<const code_range> ranges, unsigned width) {
  std::vector<code_range> unlined;
  for (const code_range &r : ranges)
    for (CORE_ADDR a = r.start; a < r.end;) {
      const std::optional<std::pair<CORE_ADDR, CORE_ADDR>> none = find_pc_unlined_range(a);
      if (!none) {
        const symtab_and_line row = find_pc_line(a, false);
        a = row.end > a ? row.end : a + width;
        continue;
      }
      unlined.push_back({std::max(a, none->first), std::min(r.end, none->second)});
      a = std::max(none->second, a + width);
    }
  return normalized(std::move(unlined));
}

/// The parts of the rows of lines in the function's own code (`body`, outside its inlined copies) that control never
/// reaches from a start of one of the row's entries in the line table without leaving the row: code that the
/// compiler laid out under the row of the code before it and that only other lines' code branches to, such as an
/// inlined loop's exit test and latch under the caller's opening line. Code that a computed jump reaches, or that
/// code of the row's own line branches to, starts the line's code there. So is the code of the row at the function's
/// entry that a loop holds: the opening line runs once a call, and the compiler leaves under its row whatever code
/// before the body's first line has no line of its own, such as the set-up of an inlined loop at the head of a loop
/// of the body. Such code is no code of that line, and counts as code of no line. Only the function's own code: the
/// line table drops the rows that start no statement after a row with a line, and a copy's code that such a row
/// began is still the copy's.
std::vector<code_range> strays_in(const code_map &code, const block *body) {
  const unsigned width = code.width();
  std::vector<code_range> strays;
  for (const auto &[at, row] : rows_over(code.ranges(), width)) {
    if (row.line == 0 || row.symtab == nullptr) continue;
    const code_range span{at, std::max(row.end, at + width)};
    const auto reached = [&](CORE_ADDR a) { return code.reached({a, false}) || code.reached({a, true}); };
    const auto own_line = [&](code_place p) {
      if (code_map::place_in(p, std::span(&span, 1), width)) return false;
      const symtab_and_line from = find_pc_line(p.pc, false);
      return from.symtab == row.symtab && from.line == row.line;
    };
    std::vector<code_place> starts;
    for (CORE_ADDR a = at; a < span.end && code.contains(a); a += width)
      for (const code_place p : {code_place{a, false}, code_place{a, true}}) {
        const std::vector<code_place> before = code.places_before(p);
        if (a == at || row_starting_at(a) != nullptr || (code.reached(p) && before.empty()) ||
            std::ranges::any_of(before, own_line))
          starts.push_back(p);
      }
    place_walk walk(starts);
    while (const std::optional<code_place> p = walk.next()) {
      if (!code.reached(*p)) continue;
      for (const code_place q : code.places_after(*p))
        if (code_map::place_in(q, std::span(&span, 1), width)) walk.add(q);
    }
    const bool opening = row.pc == code.entry();
    for (CORE_ADDR a = at + width; a < span.end && code.contains(a); a += width)
      if (reached(a) && function_block_at(a) == body &&
          ((!walk.seen().contains({a, false}) && !walk.seen().contains({a, true})) || (opening && code.in_loop(a))))
        strays.push_back({a, a + width});
  }
  return normalized(std::move(strays));
}

} // namespace

std::vector<code_entry> function_entries::line_entries(const symtab &file, int line, const block &within) const {
  const source_line own{file, line, within};
  const std::vector<code_range> code = line_code(file, line, within);
  if (!block_inlined_p(&within) || code_ == nullptr)
    return entries_of(code_.get(), unlined(), code, stretch_kind::line, &own, &unrolled());
  // In each call of the copy apart.
  std::vector<code_entry> entries;
  for (const std::vector<code_range> &call : calls_of(code_.get(), within, copy_code(within), unlined())) {
    const std::vector<code_range> part = normalized(overlap(code, call));
    for (const code_entry &e : entries_of(code_.get(), unlined(), part, stretch_kind::line, &own, &unrolled())) {
      // In merged code, a pass begun in another copy of the function goes on where that copy runs on into it.
      const std::vector<code_entry> stops =
          block_merged_copy(&within) ? merged_call_stops(within, part, e) : std::vector<code_entry>{e};
      entries.insert(entries.end(), stops.begin(), stops.end());
    }
  }
  return entries;
}

std::vector<code_range> function_entries::copy_code(const block &copy) const { return block_code(copy); }

std::vector<code_range> block_code(const block &b) {
  const blockvector *vector = blockvector_for_pc(b.startaddr, nullptr);
  if (vector == nullptr || vector->map == nullptr) return {{b.startaddr, b.endaddr}};
  std::vector<code_range> ranges;
  std::optional<CORE_ADDR> open;
  vector->map->foreach ([&](CORE_ADDR start, const block *at) {
    if (start >= b.endaddr) return true;
    const bool in = start >= b.startaddr && at != nullptr && contained_in(at, &b);
    if (in && !open) {
      open = start;
    } else if (!in && open) {
      ranges.push_back({*open, start});
      open.reset();
    }
    return false;
  });
  if (open) ranges.push_back({*open, b.endaddr});
  return ranges;
}

std::vector<code_entry> function_entries::copy_entries(const block &copy) const {
  std::vector<code_entry> entries;
  for (const std::vector<code_range> &call : calls_of(code_.get(), copy, copy_code(copy), unlined()))
    for (const code_entry &e : entries_into(call, stretch_kind::copy)) {
      if (!block_merged_copy(&copy)) {
        entries.push_back(e);
      } else if (begins_merged_call(copy, e.at)) {
        const std::vector<code_entry> stops = merged_call_stops(copy, call, e);
        entries.insert(entries.end(), stops.begin(), stops.end());
      }
    }
  return entries;
}

std::vector<code_entry> function_entries::merged_call_stops(const block &copy, std::span<const code_range> call,
                                                            const code_entry &entry) const {
  if (code_ == nullptr || entry.once != entry.at) return {entry};
  const code_place to{entry.at, false};
  const std::vector<code_place> before = code_->places_before(to);
  // Where another copy of the function comes in, the call begun there goes on.
  if (std::ranges::none_of(before, [&](code_place p) { return copy_of_same_function_at(p.pc, &copy) != nullptr; }))
    return {entry};
  const stretch_code stretch = make_stretch(*code_, call, unlined(), stretch_kind::copy, nullptr);
  std::vector<code_entry> stops;
  const auto add = [&](CORE_ADDR once, bool when_taken) {
    const code_entry stop{entry.at, once, when_taken};
    if (std::ranges::find(stops, stop) == stops.end()) stops.push_back(stop);
  };
  // Back from the entry over the code of no line that leads only into it, to where the other ways come in.
  std::set<code_place> seen{to};
  std::vector<code_place> pending{to};
  while (!pending.empty()) {
    const code_place q = pending.back();
    pending.pop_back();
    for (const code_place r : code_->places_before(q)) {
      if (copy_of_same_function_at(r.pc, &copy) != nullptr) continue;
      if (stretch.member(r)) {
        if (code_map::place_in(r, call, code_->width())) return {entry};
        if (seen.insert(r).second) pending.push_back(r);
        continue;
      }
      const code_instruction *t = r.as_slot ? code_->instruction_at(r.pc - code_->width()) : nullptr;
      if (q != to)
        add(stop_for(*code_, q), false);
      else if (code_->places_after(r).size() == 1)
        // The transfer that runs only to come here.
        add(stop_for(*code_, r), false);
      else if (t != nullptr && t->flow == code_flow::branch && t->conditional && !t->annulled && t->target == to.pc)
        add(r.pc - code_->width(), true);
      else
        return {entry};
    }
  }
  return stops.empty() ? std::vector<code_entry>{entry} : stops;
}

bool function_entries::begins_merged_call(const block &copy, CORE_ADDR pc) const {
  if (code_ == nullptr) return true;
  const code_range here{pc, pc + 1};
  const bool from_elsewhere = std::ranges::any_of(code_->edges_into(std::span(&here, 1)), [&](const code_edge &edge) {
    return !edge.from || copy_of_same_function_at(edge.from->pc, &copy) == nullptr;
  });
  if (!from_elsewhere) return false;
  // Code hoisted out of the copies of several calls, before the branch between them, runs on into one of them: the
  // call is entered there, at the copy that says which call it is.
  std::vector<code_range> copies;
  const symbol *host = block_linkage_function(&copy);
  if (const blockvector *vector = blockvector_for_pc(copy.startaddr, nullptr); vector != nullptr)
    for (const block *b : vector->blocks)
      if (b != &copy && block_inlined_p(b) && !block_merged_copy(b) && block_linkage_function(b) == host &&
          symbol_search_name(*b->function) == symbol_search_name(*copy.function))
        std::ranges::copy(copy_code(*b), std::back_inserter(copies));
  if (copies.empty()) return true;
  const std::vector<code_range> sorted = normalized(std::move(copies));
  return code_->runs_on_into(pc, sorted, std::nullopt).how != stretch_end::reaches;
}

bool function_entries::continues_merged_line(const symtab &file, int line, CORE_ADDR pc,
                                             std::span<const CORE_ADDR> others) const {
  if (code_ == nullptr) return false;
  const auto of_line = [&](CORE_ADDR from) {
    const symtab_and_line row = find_pc_line(from, false);
    return row.symtab != nullptr && row.line == line && filename_cmp(row.symtab->filename, file.filename) == 0;
  };
  const code_range here{pc, pc + 1};
  const std::vector<code_edge> edges = code_->edges_into(std::span(&here, 1));
  if (!edges.empty() &&
      std::ranges::all_of(edges, [&](const code_edge &edge) { return edge.from && of_line(edge.from->pc); }))
    return true;
  std::vector<code_range> elsewhere;
  for (const CORE_ADDR other : others)
    if (code_->contains(other)) elsewhere.push_back({other, other + 1});
  return !elsewhere.empty() &&
         code_->runs_on_into(pc, normalized(std::move(elsewhere)), std::nullopt).how == stretch_end::reaches;
}

/// The copy's code, each call of it apart (with a map), what counts as each call's code, and where control enters it.
struct function_entries::copy_layout {
  std::vector<code_range> ranges;
  std::vector<std::vector<code_range>> calls;
  std::vector<stretch_code> stretches;
  std::vector<std::vector<std::pair<code_entry, code_place>>> entries;
  /// Where control first comes into the first call's own code (`copy_start`).
  CORE_ADDR start = 0;
};

namespace {

/// The lowest place of `call` that control reaches from the stretch's entries `entries` through the stretch's code.
std::optional<CORE_ADDR> first_own_place(const stretch_code &stretch, std::span<const code_range> call,
                                         std::span<const std::pair<code_entry, code_place>> entries) {
  const code_map &code = stretch.code;
  std::vector<code_place> from;
  for (const auto &[e, p] : entries) from.push_back(p);
  std::optional<CORE_ADDR> lowest;
  place_walk walk(from);
  while (const std::optional<code_place> p = walk.next()) {
    if (code_map::place_in(*p, call, code.width())) {
      if (!lowest || p->pc < *lowest) lowest = p->pc;
      continue;
    }
    for (const code_place q : code.places_after(*p))
      if (stretch.member(q)) walk.add(q);
  }
  return lowest;
}

} // namespace

const function_entries::copy_layout &function_entries::layout_of(const block &copy) const {
  std::shared_ptr<const copy_layout> &kept = layouts_[&copy];
  if (kept != nullptr) return *kept;
  auto layout = std::make_shared<copy_layout>();
  layout->ranges = copy_code(copy);
  if (code_ != nullptr) {
    layout->calls = calls_of(code_.get(), copy, layout->ranges, unlined());
    // The stretches keep views of the calls, which stay where they are from here on.
    for (const std::vector<code_range> &call : layout->calls) {
      layout->stretches.push_back(make_stretch(*code_, call, unlined(), stretch_kind::copy, nullptr));
      layout->entries.push_back(stretch_entries(layout->stretches.back(), stretch_kind::copy));
    }
  }
  layout->start = layout->ranges.empty() ? copy.startaddr : layout->ranges.front().start;
  // The first call's, where the compiler made several of one copy.
  if (!layout->calls.empty())
    layout->start = first_own_place(layout->stretches.front(), layout->calls.front(), layout->entries.front())
                        .value_or(layout->start);
  kept = std::move(layout);
  return *kept;
}

bool function_entries::enters_copy_at(const block &copy, CORE_ADDR pc) const {
  const copy_layout &layout = layout_of(copy);
  // By the bounds alone, control comes in at the start of each range, where the code before is not the copy's.
  if (code_ == nullptr) return std::ranges::any_of(layout.ranges, [&](const code_range &r) { return r.start == pc; });
  if (block_merged_copy(&copy)) return begins_merged_call(copy, pc);
  return std::ranges::any_of(layout.entries, [&](const auto &entries) {
    return std::ranges::any_of(entries, [&](const auto &e) { return e.first.at == pc; });
  });
}

CORE_ADDR function_entries::copy_start(const block &copy) const { return layout_of(copy).start; }

bool function_entries::continues_copy_at(const block &copy, CORE_ADDR pc) const {
  if (code_ == nullptr) return false;
  const stretch end = code_->runs_on_into(pc, layout_of(copy).ranges, std::nullopt);
  return end.how == stretch_end::reaches && !enters_copy_at(copy, end.at);
}

bool function_entries::enters_copy_anew(const block &copy, CORE_ADDR from, CORE_ADDR to) const {
  return enters_copy_anew(copy, code_range{from, from + 1}, to);
}

bool function_entries::enters_copy_anew(const block &copy, code_range from, CORE_ADDR to) const {
  if (from.end <= from.start) return false;
  // Back from a call, where the step ran the callee's code last, the copy is entered only where a stop enters it.
  if (code_ != nullptr && !code_->contains(from.start)) return enters_copy_at(copy, to);
  const copy_layout &layout = layout_of(copy);
  // The call of the copy that `to` is in, where the compiler made several of one copy.
  const auto call = std::ranges::find_if(layout.calls, [&](const auto &c) { return ranges_hold(c, to); });
  const std::span<const code_range> ranges = call != layout.calls.end() ? *call : layout.ranges;
  if (!ranges_hold(ranges, to) || (ranges_hold(ranges, from.start) && ranges_hold(ranges, from.end - 1))) return false;
  if (block_merged_copy(&copy) && copy_of_same_function_at(from.start, &copy) != nullptr &&
      copy_of_same_function_at(from.end - 1, &copy) != nullptr)
    return false;
  if (code_ == nullptr) return enters_copy_at(copy, to);
  const unsigned width = code_->width();
  const stretch_code &stretch = layout.stretches[size_t(call - layout.calls.begin())];
  // The instructions of `from` that lead to `to`; where the map knows none, the step came from the first.
  std::vector<code_place> sources;
  for (const code_place p : code_->places_before({to, false}))
    if (from.contains(p.pc)) sources.push_back(p);
  if (sources.empty()) sources.push_back({from.start, false});
  // Whether control at `p` came from outside the copy: back through code that counts as the copy's but is none of
  // its ranges, to code that is not the copy's, or to the function's entry.
  const auto from_outside = [&](code_place p) {
    place_walk walk(p);
    while (const std::optional<code_place> q = walk.next()) {
      if (code_map::place_in(*q, ranges, width)) continue;
      if (!stretch.member(*q) || *q == code_place{code_->entry(), false}) return true;
      const std::vector<code_place> before = code_->places_before(*q);
      if (before.empty()) return true;
      for (const code_place b : before) walk.add(b);
    }
    return false;
  };
  if (!std::ranges::all_of(sources, from_outside)) return false;
  // A place that every path to it reaches through another entry into the call's own code, outside any loop that
  // comes back to it apart from that entry, goes on with that entry's call, as its breakpoint does (a store of the
  // copy sunk below the caller's loop around it).
  const code_place at{to, false};
  const auto &entries = layout.entries[size_t(call - layout.calls.begin())];
  return std::ranges::none_of(entries, [&](const auto &e) {
    return e.second != at && code_map::place_in(e.second, ranges, width) && code_->dominates(e.second, at) &&
           !turns_apart(stretch, stretch_kind::copy, e.second, at);
  });
}

bool function_entries::stays_in_copy(const block &copy, code_range from, CORE_ADDR to) const {
  if (contained_in(block_for_pc(to), &copy)) return true;
  const block *merged = copy_of_same_function_at(to, &copy);
  return merged != nullptr && block_merged_copy(merged) && !enters_copy_anew(*merged, from, to);
}

bool function_entries::in_later_turn(CORE_ADDR first, CORE_ADDR pc, const block &within) const {
  if (code_ == nullptr || first == pc) return false;
  const unsigned width = code_->width();
  const code_place from{first, false}, to{pc, false};
  return std::ranges::any_of(unrolled().calls, [&](const std::vector<code_range> &call) {
    const code_place start{call.front().start, false};
    const block *copy = function_block_at(start.pc);
    if (copy == nullptr || contained_in(&within, copy)) return false;
    if (code_map::place_in(to, call, width) || (from != start && code_map::place_in(from, call, width))) return false;
    return code_->dominates(from, start) && code_->dominates(start, to);
  });
}

const unrolled_calls &function_entries::unrolled() const {
  if (unrolled_) return *unrolled_;
  unrolled_.emplace();
  const blockvector *vector = body_ != nullptr ? blockvector_for_pc(body_->startaddr, nullptr) : nullptr;
  if (code_ == nullptr || vector == nullptr) return *unrolled_;
  for (const block *b : vector->blocks) {
    if (b == body_ || !block_inlined_p(b) || !contained_in(b, body_)) continue;
    const std::vector<code_range> ranges = copy_code(*b);
    if (ranges.size() < 2) continue;
    const std::vector<std::vector<code_range>> calls = calls_of(code_.get(), *b, ranges, unlined());
    if (calls.size() < 2) continue;
    unrolled_->calls.insert(unrolled_->calls.end(), calls.begin(), calls.end());
    for (size_t i = 1; i < calls.size(); ++i)
      unrolled_->between.push_back({calls[i - 1].back().end, calls[i].front().start});
  }
  return *unrolled_;
}

std::span<const code_range> function_entries::unlined() const {
  // Lines are read only for a function of the program.
  if (!unlined_) {
    std::vector<code_range> none;
    if (code_ != nullptr && body_ != nullptr) {
      none = unlined_in(code_->ranges(), code_->width());
      std::ranges::copy(strays(), std::back_inserter(none));
    }
    unlined_ = normalized(std::move(none));
  }
  return *unlined_;
}

std::span<const code_range> function_entries::strays() const {
  if (!strays_) strays_ = code_ != nullptr && body_ != nullptr ? strays_in(*code_, body_) : std::vector<code_range>{};
  return *strays_;
}

std::optional<code_range> function_entries::stray_at(CORE_ADDR pc) const {
  const auto found = std::ranges::find_if(strays(), [&](const code_range &r) { return r.contains(pc); });
  return found != strays().end() ? std::optional(*found) : std::nullopt;
}

std::optional<code_range> stray_code_at(CORE_ADDR pc) {
  const symtab *unit = find_pc_symtab(pc);
  if (unit == nullptr || unit->objfile == nullptr) return std::nullopt;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_objfile_arch(*unit->objfile), pc);
  return entries != nullptr ? entries->stray_at(pc) : std::nullopt;
}

namespace {

/// Where control from the stop `once` of the entry `e` comes into `ranges`, on along the one way from it (the way it
/// goes where it is taken), a few instructions at the most; none where the ways part first.
std::optional<CORE_ADDR> arrival(const code_map &code, const code_entry &e, std::span<const code_range> ranges) {
  code_place p{e.once, false};
  const code_instruction *x = code.instruction_at(e.once);
  if (e.when_taken && x != nullptr && x->target) p = {*x->target, false};
  for (int step = 0; step < 8 && !code_map::place_in(p, ranges, code.width()); ++step) {
    const std::vector<code_place> after = code.places_after(p);
    if (after.size() != 1) break;
    p = after.front();
  }
  return code_map::place_in(p, ranges, code.width()) ? std::optional(p.pc) : std::nullopt;
}

/// Whether the instruction at `pc` is no transfer and begins a statement of a line: the caller's own code (a store
/// that falls into a copy's loop), whose line a stop there is at, before it has run, and not yet in the copy.
bool statement_falling_in(const code_map &code, CORE_ADDR pc) {
  const code_instruction *x = code.instruction_at(pc);
  const linetable_entry *row = row_starting_at(pc);
  return x != nullptr && x->flow == code_flow::on && row != nullptr && row->is_stmt;
}

} // namespace

const std::map<CORE_ADDR, function_entries::copy_transfer> &function_entries::transfers() const {
  if (transfers_) return *transfers_;
  transfers_.emplace();
  if (code_ == nullptr || body_ == nullptr) return *transfers_;
  // Outer blocks come before the blocks inside them: where copies share a transfer, the innermost is entered.
  if (const blockvector *vector = blockvector_for_pc(body_->startaddr, nullptr))
    for (const block *b : vector->blocks)
      if (b != body_ && block_inlined_p(b) && contained_in(b, body_)) {
        const std::vector<code_range> ranges = copy_code(*b);
        for (const code_entry &e : copy_entries(*b))
          if (!ranges_hold(ranges, e.once))
            if (const std::optional<CORE_ADDR> into = arrival(*code_, e, ranges)) {
              if (statement_falling_in(*code_, e.once))
                statements_into_copies_.insert(e.once);
              else
                (*transfers_)[e.once] = {*into, e.when_taken};
            }
        add_line_transfers(*b, ranges);
      }
  return *transfers_;
}

void function_entries::add_line_transfers(const block &copy, std::span<const code_range> ranges) const {
  // The copy's own lines, each with the rows that run in the copy itself.
  std::vector<std::pair<symtab *, int>> lines;
  for (const auto &[at, row] : rows_over(ranges, code_->width()))
    if (row.symtab != nullptr && row.line > 0 && running_body(block_for_pc(at), *row.symtab, row.line) == &copy &&
        std::ranges::find(lines, std::pair(row.symtab, row.line)) == lines.end())
      lines.emplace_back(row.symtab, row.line);
  for (const auto &[file, line] : lines)
    for (const code_entry &e : line_entries(*file, line, copy)) {
      if (ranges_hold(ranges, e.once) || !ranges_hold(unlined(), e.once) || transfers_->contains(e.once)) continue;
      if (const std::optional<CORE_ADDR> into = arrival(*code_, e, ranges))
        (*transfers_)[e.once] = {*into, e.when_taken};
    }
}

bool function_entries::statement_into_copy_at(CORE_ADDR pc) const {
  if (code_ == nullptr || body_ == nullptr || !code_->contains(pc)) return false;
  transfers();
  return statements_into_copies_.contains(pc);
}

std::optional<CORE_ADDR> function_entries::copy_entered_through(CORE_ADDR pc) const {
  if (code_ == nullptr || body_ == nullptr || !code_->contains(pc)) return std::nullopt;
  const auto found = transfers().find(pc);
  return found != transfers().end() ? std::optional<CORE_ADDR>(found->second.into) : std::nullopt;
}

bool function_entries::copy_entered_when_taken(CORE_ADDR pc) const {
  if (code_ == nullptr || body_ == nullptr || !code_->contains(pc)) return false;
  const auto found = transfers().find(pc);
  return found != transfers().end() && found->second.when_taken;
}

const code_transfer *function_entries::transfer_into_slot(CORE_ADDR pc) const {
  if (code_ == nullptr || pc < code_->width()) return nullptr;
  const CORE_ADDR before = pc - code_->width();
  const code_transfer *t = code_->next_transfer(before);
  // An unconditional transfer that annuls its slot never runs it.
  if (t == nullptr || t->at != before || !t->delayed || (t->annulled && !t->conditional)) return nullptr;
  return t;
}

std::optional<CORE_ADDR> function_entries::transfer_with_slot_at(CORE_ADDR pc) const {
  if (code_ == nullptr || body_ == nullptr || !code_->contains(pc)) return std::nullopt;
  const code_transfer *t = transfer_into_slot(pc);
  // A slot that other code reaches is not only on the way in.
  if (t == nullptr || !transfers().contains(t->at) || !code_->places_before({pc, false}).empty()) return std::nullopt;
  return t->at;
}

std::optional<CORE_ADDR> function_entries::transfer_run_into_slot(CORE_ADDR pc, code_range ran) const {
  const code_transfer *t = transfer_into_slot(pc);
  if (t == nullptr || !ran.contains(t->at)) return std::nullopt;
  return t->at;
}

std::optional<copy_reached> function_entries::copy_reached_from(CORE_ADDR pc) const {
  if (body_ == nullptr) return std::nullopt;
  if (code_ == nullptr || !code_->contains(pc)) {
    const blockvector *vector = blockvector_for_pc(body_->startaddr, nullptr);
    if (vector == nullptr) return std::nullopt;
    // The vector is ordered by start address, so the first copy found is the first one laid out after `pc`.
    for (const block *b : vector->blocks)
      if (b->startaddr > pc && b->startaddr < body_->endaddr && b != body_ && block_inlined_p(b) &&
          contained_in(b, body_))
        return copy_reached{b, b->startaddr};
    return std::nullopt;
  }
  // The outermost copy in the body whose own code holds `a`.
  const auto copy_holding = [&](CORE_ADDR a) {
    const block *copy = nullptr;
    for (const block *b = block_for_pc(a); b != nullptr && b != body_; b = b->superblock)
      if (block_inlined_p(b) && contained_in(b, body_)) copy = b;
    return copy;
  };
  // The nearest first: the places after `pc`, one instruction at a time.
  place_walk walk({pc, false}, place_walk::order::nearest_first);
  while (const std::optional<code_place> p = walk.next()) {
    if (!p->as_slot)
      if (const block *copy = copy_holding(p->pc)) return copy_reached{copy, p->pc};
    for (const code_place q : code_->places_after(*p)) walk.add(q);
  }
  return std::nullopt;
}

std::optional<symtab_and_line> function_entries::line_begun_at(CORE_ADDR pc, const block &within) const {
  if (code_ == nullptr || body_ == nullptr || !code_->contains(pc)) return std::nullopt;
  const bool no_line = ranges_hold(unlined(), pc);
  const symtab_and_line own = no_line ? symtab_and_line{} : find_pc_line(pc, false);
  // Where a statement of the code's own line starts at `pc`, a stop there is at that line.
  if (!no_line && (own.symtab == nullptr || (own.pc == pc && own.is_stmt))) return std::nullopt;
  const auto kept = lines_begun_.find({pc, &within});
  if (kept != lines_begun_.end()) return kept->second;
  const auto entry_at_pc = [&](const symtab &file, int line) -> std::optional<code_entry> {
    const std::vector<code_entry> entries = line_entries(file, line, within);
    const auto entry = std::ranges::find_if(entries, [&](const code_entry &e) { return e.once == pc; });
    return entry != entries.end() ? std::optional(*entry) : std::nullopt;
  };
  const auto begun_here = [&](symtab *file, int line, const code_entry &entry, CORE_ADDR end) {
    symtab_and_line sal = find_pc_line(pc, false);
    sal.when_taken = entry.when_taken;
    sal.symtab = file;
    sal.line = line;
    sal.pc = pc;
    sal.end = end;
    sal.is_stmt = true;
    return sal;
  };
  std::optional<symtab_and_line> found;
  // A row of the code's own line that began in other code, such as another copy of the same function laid out just
  // before, where the line's pass begins at `pc` in this body: the stop is at the start of that line, as it is where
  // the line's row starts.
  if (!no_line)
    if (const std::optional<code_entry> entry = entry_at_pc(*own.symtab, own.line))
      found = begun_here(own.symtab, own.line, *entry, own.end);
  // The lines whose code the code from `pc` runs into, nearest first: the lines of the rows reached, and the call
  // lines of the copies that those rows are in.
  std::vector<std::pair<symtab *, int>> lines;
  const auto add = [&](symtab *file, int line) {
    if (file != nullptr && line > 0 && std::ranges::find(lines, std::pair(file, line)) == lines.end())
      lines.emplace_back(file, line);
  };
  place_walk walk({pc, false}, place_walk::order::nearest_first);
  while (const std::optional<code_place> p = walk.next()) {
    if (found || walk.seen().size() > 64) break;
    if (p->pc != pc && !ranges_hold(unlined(), p->pc)) {
      const symtab_and_line row = find_pc_line(p->pc, false);
      add(row.symtab, row.line);
      for (const block *b = block_for_pc(p->pc); b != nullptr && b != &within && block_inlined_p(b); b = b->superblock)
        add(b->function->symtab, b->function->line);
    }
    for (const code_place q : code_->places_after(*p)) walk.add(q);
  }
  // Of the lines whose pass begins at `pc`, the first in the source: the line that heads a loop, written before the
  // body line whose row the code falls into first.
  std::optional<std::pair<symtab *, int>> chosen;
  std::optional<code_entry> chosen_entry;
  for (const auto &[file, line] : lines) {
    if (found) break;
    if (chosen && (file != chosen->first || line > chosen->second)) continue;
    if (!no_line && file == own.symtab && line == own.line) continue;
    const std::optional<code_entry> entry = entry_at_pc(*file, line);
    if (!entry) continue;
    // The line's own code, where a stop at its entry is at that line already.
    if (!no_line && ranges_hold(line_code(*file, line, within), pc)) continue;
    chosen = std::pair(file, line);
    chosen_entry = entry;
  }
  if (!found && chosen) {
    // Up to the end of the code of no line; from another line's code, the transfer alone, whose delay slot runs
    // that line's code.
    const std::optional<std::pair<CORE_ADDR, CORE_ADDR>> none = no_line ? find_pc_unlined_range(pc) : std::nullopt;
    found = begun_here(chosen->first, chosen->second, *chosen_entry, none ? none->second : pc + code_->width());
  }
  lines_begun_.emplace(std::pair(pc, &within), found);
  return found;
}

std::optional<symtab_and_line> line_begun_at(CORE_ADDR pc) {
  const symtab *unit = find_pc_symtab(pc);
  const block *within = block_for_pc(pc);
  while (within != nullptr && within->function == nullptr) within = within->superblock;
  if (unit == nullptr || unit->objfile == nullptr || within == nullptr) return std::nullopt;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_objfile_arch(*unit->objfile), pc);
  if (entries == nullptr) return std::nullopt;
  // Where a copy is entered through code outside it, the code is the copy's, at the line where it is entered.
  if (const std::optional<CORE_ADDR> entered = entries->copy_entered_through(pc)) {
    // A line of the copy whose pass begins there, such as the `for` line of a loop that the transfer leads into.
    for (const block *b = block_for_pc(*entered); b != nullptr && b != within; b = b->superblock)
      if (b->function != nullptr)
        if (const std::optional<symtab_and_line> begun = entries->line_begun_at(pc, *b)) return begun;
    symtab_and_line sal = find_pc_line(*entered, false);
    if (sal.symtab == nullptr) return std::nullopt;
    sal.pc = pc;
    const std::optional<std::pair<CORE_ADDR, CORE_ADDR>> none = find_pc_unlined_range(pc);
    sal.end = none ? none->second : *entered;
    return sal;
  }
  return entries->line_begun_at(pc, *within);
}

CORE_ADDR function_entries::body_start() const { return body_start_line().pc; }

const symtab_and_line &function_entries::body_start_line() const {
  if (!body_start_) body_start_ = find_function_body_start(body_->function);
  return *body_start_;
}

} // namespace vesk
