// The ways out of an inlined copy by the value it returns: where a `return` runs when the compiler shared or folded
// the function's ways out.
#include "libquarn/file_name.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec_lines_internal.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"

#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace vesk {

namespace {

/// The register that holds what the function returns when control comes to `pc`, where its code there only returns:
/// %i0 where a plain `restore` comes before the return or in its delay slot (`ret; restore`, `restore; retl`), %o0
/// where a leaf returns with nothing in the slot.
std::optional<register_set> returned_register(const code_map &map, CORE_ADDR pc) {
  constexpr unsigned i0 = 24, o0 = 8;
  const unsigned width = map.width();
  const auto plain_restore = [](const code_instruction *x) { return x != nullptr && x->window && x->writes == 0; };
  const code_instruction *x = map.instruction_at(pc);
  const bool restored = plain_restore(x);
  const CORE_ADDR at = restored ? pc + width : pc;
  const code_instruction *ret = map.instruction_at(at), *slot = map.instruction_at(at + width);
  if (ret == nullptr || ret->flow != code_flow::ret || !ret->delayed || slot == nullptr) return std::nullopt;
  if (!restored && plain_restore(slot)) return register_set(1) << i0;
  if (slot->flow != code_flow::on || slot->window || slot->writes != 0) return std::nullopt;
  return register_set(1) << (restored ? i0 : o0);
}

/// The instructions that last set `value` before `from` on the ways that come there: each way back from `from` up
/// to the first instruction that writes it. None where a way reaches the function's entry, or goes back too far.
std::optional<std::set<code_place>> last_writes(const code_map &map, code_place from, register_set value) {
  std::set<code_place> writers, seen;
  std::vector<code_place> todo{from};
  while (!todo.empty()) {
    const code_place p = todo.back();
    todo.pop_back();
    if (!seen.insert(p).second) continue;
    if (seen.size() > 512) return std::nullopt;
    const code_instruction *x = map.instruction_at(p.pc);
    if (x == nullptr) return std::nullopt;
    if ((x->writes & value) != 0) {
      writers.insert(p);
      continue;
    }
    const std::vector<code_place> before = map.places_before(p);
    if (before.empty() || p == code_place{map.entry(), false}) return std::nullopt;
    todo.insert(todo.end(), before.begin(), before.end());
  }
  return writers;
}

/// Whether the way from `from` returns `value` in `returned`, as the last writes of it on every way there set it
/// (true), or what another return sets (false); nothing where the ways differ or a write is not found.
/// With `moves`, a move from another register is followed back that many times, to what set that register.
std::optional<bool> returns_value(const code_map &map, code_place from, register_set returned, int64_t value,
                                  int moves = 0) {
  const std::optional<std::set<code_place>> writers = last_writes(map, from, returned);
  if (!writers || writers->empty()) return std::nullopt;
  const auto sets_it = [&](code_place w) -> std::optional<bool> {
    const code_instruction *x = map.instruction_at(w.pc);
    if (x->sets_constant) return int64_t(*x->sets_constant) == value;
    if (moves == 0 || !x->copies || *x->copies == 0) return false;
    std::optional<bool> copied;
    for (const code_place q : map.places_before(w)) {
      const std::optional<bool> there = returns_value(map, q, register_set(1) << *x->copies, value, moves - 1);
      if (!there || (copied && *copied != *there)) return std::nullopt;
      copied = there;
    }
    return copied;
  };
  std::optional<bool> all;
  for (const code_place w : *writers) {
    const std::optional<bool> it = sets_it(w);
    if (!it || (all && *all != *it)) return std::nullopt;
    all = it;
  }
  return all;
}

/// The ways into `pc`, a way out that several returns share, `into_pc` the transfers there, parted by whether what
/// the function returns (`returned`) was last set to `value` on each: the branches there with where each counts, and
/// the places that run on into `pc`. None where a way is not told or a transfer is no delayed branch.
struct ways_by_value {
  std::vector<std::pair<CORE_ADDR, transfer_way>> constant_branches, other_branches;
  std::vector<code_place> constant_falls, other_falls;
};
std::optional<ways_by_value> ways_into_by_value(const code_map &map, CORE_ADDR pc,
                                                std::span<const code_transfer *const> into_pc, register_set returned,
                                                int64_t value, int moves = 0) {
  const unsigned width = map.width();
  ways_by_value ways;
  std::set<code_place> slots;
  for (const code_transfer *t : into_pc) {
    if (t->flow != code_flow::branch || !t->delayed) return std::nullopt;
    // Where the branch goes, its delay slot runs last, unless an unconditional branch annuls it.
    const bool slot_runs = t->conditional || !t->annulled;
    const std::optional<bool> constant = returns_value(
        map, slot_runs ? code_place{t->at + width, true} : code_place{t->at, false}, returned, value, moves);
    if (!constant) return std::nullopt;
    (*constant ? ways.constant_branches : ways.other_branches)
        .push_back({t->at, t->conditional ? transfer_way::taken : transfer_way::either});
    slots.insert({t->at + width, true});
  }
  for (const code_place q : map.places_before({pc, false})) {
    if (slots.contains(q)) continue;
    const std::optional<bool> constant = returns_value(map, q, returned, value, moves);
    if (!constant) return std::nullopt;
    (*constant ? ways.constant_falls : ways.other_falls).push_back(q);
  }
  return ways;
}

/// The ways into `pc`, the way out that the function's last `return` of a constant (`return -1;`) shares with its
/// other returns, `into_pc` the transfers there, on which that return comes there: those on which what the function
/// returns was last set to that constant, as the compiler does once for that return, before the tests that lead to
/// it. Every other way must have set it otherwise, to what another return returns, none of which returns the same
/// constant; a way that runs on into `pc` must be another's. Each way with where it counts; none for any other shape.
std::vector<std::pair<CORE_ADDR, transfer_way>> ways_returning_constant(const code_map &map, std::string_view text,
                                                                        int line, int first, int closing, CORE_ADDR pc,
                                                                        std::span<const code_transfer *const> into_pc) {
  const std::optional<int64_t> value = constant_returned_on_line(text, line);
  const std::optional<register_set> returned = returned_register(map, pc);
  if (!value || !returned || into_pc.empty()) return {};
  for (int r = first + 1; r < closing; ++r)
    if (r != line && return_begins_line(text, r) && constant_returned_on_line(text, r) == value) return {};
  const std::optional<ways_by_value> ways = ways_into_by_value(map, pc, into_pc, *returned, *value);
  if (!ways || !ways->constant_falls.empty() || (ways->other_branches.empty() && ways->other_falls.empty())) return {};
  return ways->constant_branches;
}

} // namespace

/// For a `return` of no constant (`return i;`) where the function's one other `return` returns a constant (`return
/// -1;`) and the compiler shares one way out, `pc`, for both: the ways into `pc` on which what the function returns
/// was last set otherwise than to that constant, each a branch there (where it counts) or the last instruction that
/// runs on into it, where that return's pass begins. None for any other shape.
std::vector<std::pair<CORE_ADDR, transfer_way>> ways_returning_other(const code_map &map, std::string_view text,
                                                                     int line, int first, int closing, CORE_ADDR pc,
                                                                     std::span<const code_transfer *const> into_pc) {
  if (constant_returned_on_line(text, line)) return {};
  std::optional<int64_t> value;
  int others = 0;
  for (int r = first + 1; r < closing; ++r)
    if (r != line && return_begins_line(text, r)) {
      ++others;
      value = constant_returned_on_line(text, r);
    }
  const std::optional<register_set> returned = returned_register(map, pc);
  if (others != 1 || !value || !returned) return {};
  const std::optional<ways_by_value> ways = ways_into_by_value(map, pc, into_pc, *returned, *value);
  if (!ways || (ways->constant_branches.empty() && ways->constant_falls.empty())) return {};
  std::vector<std::pair<CORE_ADDR, transfer_way>> found = ways->other_branches;
  for (const code_place q : ways->other_falls) {
    if (q.as_slot) return {};
    found.push_back({q.pc, transfer_way::either});
  }
  return found;
}

namespace {

/// The ways out of the inlined copy `copy` on which its value is the constant `value`, for
/// `add_constant_returns_in_copies`: each a branch (with the way it counts) or the last place that runs on into the
/// place where every way out comes. None where the ways cannot be told so.
std::optional<std::vector<std::pair<CORE_ADDR, transfer_way>>>
ways_of_constant_out_of(const function_entries &code, const block &copy, int64_t value) {
  const code_map &map = *code.code();
  const unsigned width = map.width();
  const copy_ways_out ways = code.copy_exits(copy);
  if (!ways.unplaced.empty() || ways.exits.empty()) return std::nullopt;
  const std::vector<code_range> ranges = code.copy_code(copy);
  // Where every way out comes: past a branch's way, or on from the last place, then on through the caller's code
  // of no line that only runs on, to the first place that all the ways reach.
  const auto of_no_line = [&](code_place q) { return q.as_slot || find_pc_line(q.pc, false).line == 0; };
  std::vector<std::vector<code_place>> paths;
  // The exit of each path.
  std::vector<size_t> exit_of;
  for (size_t i = 0; i < ways.exits.size(); ++i) {
    const code_entry &e = ways.exits[i];
    std::vector<code_place> out;
    const code_instruction *x = map.instruction_at(e.once);
    if (e.counts_when != transfer_way::either) {
      if (x == nullptr || !x->target) return std::nullopt;
      out.push_back({e.counts_when == transfer_way::taken ? *x->target : e.once + 2 * width, false});
    } else {
      const code_instruction *prior = e.at >= width ? map.instruction_at(e.at - width) : nullptr;
      const bool slot = prior != nullptr && prior->delayed && prior->flow != code_flow::on;
      for (const code_place q : map.places_after({e.at, slot}))
        if (!code_map::place_in(q, ranges, width)) out.push_back(q);
    }
    for (const code_place q : out) {
      std::vector<code_place> path{q};
      while (path.size() < 8 && of_no_line(path.back())) {
        const std::vector<code_place> after = map.places_after(path.back());
        if (after.size() != 1 || code_map::place_in(after.front(), ranges, width)) break;
        path.push_back(after.front());
      }
      paths.push_back(std::move(path));
      exit_of.push_back(i);
    }
  }
  if (paths.empty()) return std::nullopt;
  std::optional<CORE_ADDR> join;
  for (const code_place q : paths.front()) {
    if (q.as_slot) continue;
    if (std::ranges::all_of(paths,
                            [&](const std::vector<code_place> &p) { return std::ranges::find(p, q) != p.end(); })) {
      join = q.pc;
      break;
    }
  }
  if (!join || code_map::place_in({*join, false}, ranges, width)) return std::nullopt;
  // Every way there comes from the copy's code, or from code of no line that only the copy's code leads to.
  const auto from_copy = [&](code_place q) {
    if (code_map::place_in(q, ranges, width)) return true;
    if (!of_no_line(q)) return false;
    const std::vector<code_place> before = map.places_before(q);
    return !before.empty() &&
           std::ranges::all_of(before, [&](code_place b) { return code_map::place_in(b, ranges, width); });
  };
  std::vector<const code_transfer *> into;
  for (const code_transfer &t : map.transfers())
    if (t.target == *join) {
      if (!from_copy({t.at, false})) return std::nullopt;
      into.push_back(&t);
    }
  register_set candidates = 0;
  if (const code_instruction *x = map.instruction_at(*join)) candidates |= x->reads;
  std::set<code_place> slots;
  for (const code_transfer *t : into) {
    slots.insert({t->at + width, true});
    if (const code_instruction *x = map.instruction_at(t->at + width)) candidates |= x->writes;
  }
  for (const code_place q : map.places_before({*join, false})) {
    if (slots.contains(q)) continue;
    if (!from_copy(q)) return std::nullopt;
    if (const code_instruction *x = map.instruction_at(q.pc)) candidates |= x->writes;
  }
  std::optional<std::vector<std::pair<CORE_ADDR, transfer_way>>> found;
  for (unsigned r = 1; r < 32; ++r) {
    if ((candidates & (register_set(1) << r)) == 0) continue;
    const std::optional<ways_by_value> by_value = ways_into_by_value(map, *join, into, register_set(1) << r, value, 4);
    if (!by_value || (by_value->constant_branches.empty() && by_value->constant_falls.empty()) ||
        (by_value->other_branches.empty() && by_value->other_falls.empty()))
      continue;
    // Two registers that would tell it apart leave the value's own unknown.
    if (found) return std::nullopt;
    found = by_value->constant_branches;
    for (const code_place q : by_value->constant_falls) {
      if (q.as_slot) return std::nullopt;
      found->push_back({q.pc, transfer_way::either});
    }
  }
  if (!found) return std::nullopt;
  // A way of the caller's code of no line after the copy stands for the exits that lead only to it, where a stop
  // shows the copy, not the caller at the copy's line; where no exit leads only there, the ways are not told.
  std::vector<std::pair<CORE_ADDR, transfer_way>> in_copy;
  const auto add = [&](std::pair<CORE_ADDR, transfer_way> way) {
    if (std::ranges::find(in_copy, way) == in_copy.end()) in_copy.push_back(way);
  };
  for (const auto &[pc, way] : *found) {
    std::vector<std::pair<CORE_ADDR, transfer_way>> exits;
    bool shared = false;
    for (size_t i = 0; i < ways.exits.size() && !shared; ++i) {
      bool some = false, all = true;
      for (size_t k = 0; k < paths.size(); ++k) {
        if (exit_of[k] != i) continue;
        const bool there = std::ranges::find(paths[k], code_place{pc, false}) != paths[k].end();
        some |= there;
        all &= there;
      }
      if (some && !all) shared = true;
      if (some && all) exits.push_back({ways.exits[i].once, ways.exits[i].counts_when});
    }
    if (code_map::place_in({pc, false}, ranges, width)) {
      add({pc, way});
      continue;
    }
    if (shared || exits.empty()) return std::nullopt;
    for (const auto &exit : exits) add(exit);
  }
  return in_copy;
}

} // namespace

/// Whether control that comes to `at` goes straight on to a return of the function whose value is a constant other
/// than `value`: the last instruction that sets the returned register, on the way from `at` or else before it on
/// every way there, sets it to that other constant (the `clr` before the `retl` that `return 0;` shares with
/// `return 1;`). False where that cannot be told so.
bool way_returns_another_constant(const code_map &map, CORE_ADDR at, int64_t value) {
  const unsigned width = map.width();
  std::vector<code_place> way;
  code_place p{at, false};
  for (int steps = 0; steps < 16; ++steps) {
    way.push_back(p);
    const code_instruction *x = map.instruction_at(p.pc);
    if (x == nullptr) return false;
    if (x->flow == code_flow::ret) break;
    const std::vector<code_place> after = map.places_after(p);
    if (after.size() != 1) return false;
    p = after.front();
  }
  const code_instruction *ret = map.instruction_at(way.back().pc);
  if (ret == nullptr || ret->flow != code_flow::ret) return false;
  std::optional<register_set> returned = returned_register(map, way.back().pc);
  if (!returned) returned = returned_register(map, way.back().pc - width);
  // A leaf's return (through %o7) whose delay slot sets %o0 (`retl; clr %o0`).
  constexpr unsigned o0 = 8, o7 = 15;
  const code_instruction *slot = map.instruction_at(way.back().pc + width);
  if (!returned && slot != nullptr && slot->flow == code_flow::on && !slot->window &&
      (ret->reads & register_set(1) << o7) != 0 && (slot->writes & register_set(1) << o0) != 0)
    returned = register_set(1) << o0;
  if (!returned) return false;
  // The last write on the way, up to the return's delay slot, which runs before control leaves.
  if (slot != nullptr && (slot->writes & *returned) != 0) return slot->sets_constant && *slot->sets_constant != value;
  for (auto w = way.rbegin(); w != way.rend(); ++w)
    if (const code_instruction *x = map.instruction_at(w->pc); (x->writes & *returned) != 0)
      return x->sets_constant && *x->sets_constant != value;
  const std::optional<std::set<code_place>> writers = last_writes(map, code_place{at, false}, *returned);
  return writers && !writers->empty() && std::ranges::all_of(*writers, [&](code_place w) {
           const code_instruction *x = map.instruction_at(w.pc);
           return x->sets_constant && *x->sets_constant != value;
         });
}

/// A `return` of a constant (`return -1;`), the function's only return of a constant, in an inlined copy that keeps
/// none of the line's code: the compiler set the copy's value to the constant before the copy's tests and left it so on
/// the ways that return it, and the copy's ways out all come to one place of the caller's code, where the caller takes
/// the value. The return runs on the ways into that place on which the register that carries the value was last set
/// to the constant: the one register, of those read there or set last on the ways, that holds the constant on some
/// ways and another value on the others (a move from another register is followed back). Where some copy that keeps
/// none of the line's code cannot be told so, no copy gets these places.
void add_constant_returns_in_copies(const linespec &ls, int line, std::vector<line_address> &found,
                                    std::vector<const block *> &blocks) {
  for (symtab *s : ls.file_symtabs) {
    const std::optional<line_in_function> in = read_line_in_function(s, line);
    if (!in || !return_begins_line(in->text, line)) continue;
    const auto &[text, space, holder, closing] = *in;
    const std::optional<int64_t> value = constant_returned_on_line(text, line);
    if (!value) continue;
    // The other returns give what the copy computes, no constant.
    int returns = 0;
    bool constant_elsewhere = false;
    for (int r = holder->line + 1; r < closing; ++r)
      if (return_begins_line(text, r)) {
        ++returns;
        constant_elsewhere |= r != line && constant_returned_on_line(text, r).has_value();
      }
    if (returns < 2 || constant_elsewhere) continue;
    place_in_copies_without_line(*s, *holder, found, blocks, [&](const block &b, const function_entries &code) {
      const std::optional<std::vector<std::pair<CORE_ADDR, transfer_way>>> ways =
          ways_of_constant_out_of(code, b, *value);
      if (!ways) return false;
      for (const auto &[pc, way] : *ways) {
        code_entry e;
        e.at = e.once = pc;
        e.counts_when = way;
        add_entry_place(found, blocks, space, s, line, e, &b);
      }
      return true;
    });
  }
}

namespace {

/// Where a function's last `return`, whose way out `pc` in `within` (the function's own body, in `code`) another
/// `return` shares, comes there on a path of its own: the conditional branch to `pc` that is the test of an `if` whose
/// body without braces is that other return (`if (e && e->used) return &e->v; return 0;`), whose code of no line past
/// the branch's delay slot runs where the test holds (`function_entries::body_past_test`) and on into `pc`. The
/// branch is taken where the test fails, and every way into `pc` but the other branches runs on from the test. The
/// others are the return's too, where that body does not run before them: a second branch of the test's own code,
/// taken where it fails, or a jump out of an inlined copy that a line between the function's opening and the test
/// calls, where the compiler knew that the test fails (a search's copy that found nothing jumps past
/// `if (e && ...)`). Each with the way it counts; none for any other shape.
std::vector<std::pair<CORE_ADDR, transfer_way>> own_branches_into_shared_way_out(const function_entries &code,
                                                                                 symtab &file, std::string_view text,
                                                                                 int line, int first, int closing,
                                                                                 const block &within, CORE_ADDR pc) {
  const code_map &map = *code.code();
  std::vector<const code_transfer *> into_pc;
  for (const code_transfer &t : map.transfers())
    if (t.target == pc) into_pc.push_back(&t);
  const auto line_of = [&](CORE_ADDR at) {
    const symtab_and_line row = find_pc_line(at, false);
    return row.symtab != nullptr && filename_cmp(row.symtab->filename, file.filename) == 0 ? row.line : 0;
  };
  if (std::vector<std::pair<CORE_ADDR, transfer_way>> by_value =
          ways_returning_constant(map, text, line, first, closing, pc, into_pc);
      !by_value.empty())
    return by_value;
  if (std::vector<std::pair<CORE_ADDR, transfer_way>> by_value =
          ways_returning_other(map, text, line, first, closing, pc, into_pc);
      !by_value.empty())
    return by_value;
  // The test's branch: of the line before the other return, the body of which runs on past it.
  const code_transfer *into = nullptr;
  std::optional<code_entry> body;
  int heading = 0;
  for (const code_transfer *t : into_pc) {
    if (!t->conditional || t->annulled || !t->delayed) continue;
    const int at_line = line_of(t->at);
    bool heads_other_return = false;
    for (int r = at_line + 1; r < closing && r != line; ++r)
      heads_other_return |= r == at_line + 1 && return_begins_line(text, r) && braceless_body_on_line(text, r);
    if (!heads_other_return || at_line <= first) continue;
    const std::optional<bool> holds_when_unequal = if_test_holds_when_unequal(text, at_line);
    if (!holds_when_unequal) continue;
    const std::optional<code_entry> past = code.body_past_test(file, at_line, within, *holds_when_unequal);
    if (!past) continue;
    if (into != nullptr) return {};
    into = t, body = past, heading = at_line;
  }
  if (into == nullptr) return {};
  const unsigned width = map.width();
  std::vector<std::pair<CORE_ADDR, transfer_way>> ways{{into->at, transfer_way::taken}};
  std::set<code_place> slots{{into->at + width, true}};
  for (const code_transfer *t : into_pc) {
    if (t == into) continue;
    if (t->flow != code_flow::branch || !t->delayed || t->annulled || map.dominates({body->at, false}, {t->at, false}))
      return {};
    if (t->conditional) {
      // Another branch of the test, taken where the test fails as the first one is.
      const code_instruction *x = map.instruction_at(t->at);
      const code_instruction *first_test = map.instruction_at(into->at);
      if (line_of(t->at) != heading || function_block_of(block_for_pc(t->at)) != &within || x == nullptr ||
          first_test == nullptr || !x->taken_when_equal || x->taken_when_equal != first_test->taken_when_equal)
        return {};
      ways.push_back({t->at, transfer_way::taken});
    } else {
      const block *copy = outermost_inlined_copy(function_block_of(block_for_pc(t->at)), &within);
      bool called_before_test = false;
      for (int r = first + 1; r <= heading && copy != nullptr && !called_before_test; ++r)
        called_before_test = block_called_on_line(copy, &file, r);
      if (!called_before_test) return {};
      ways.push_back({t->at, transfer_way::either});
    }
    slots.insert({t->at + width, true});
  }
  bool body_runs_on = false;
  for (const code_place q : map.places_before({pc, false})) {
    if (slots.contains(q)) continue;
    if (!map.dominates({into->at, false}, q) || !map.dominates({body->at, false}, q)) return {};
    body_runs_on = true;
  }
  if (!body_runs_on) return {};
  return ways;
}

/// Whether line `line` of `text` is a `return;` alone, without a value (and a comment at most).
bool bare_return_on_line(std::string_view text, int line) {
  if (!return_begins_line(text, line)) return false;
  size_t at = 0;
  for (int l = 1; l < line && at != std::string_view::npos; ++l)
    if ((at = text.find('\n', at)) != std::string_view::npos) ++at;
  if (at == std::string_view::npos) return false;
  std::string_view rest = text.substr(at, text.find('\n', at) - at);
  rest = rest.substr(0, rest.find("//"));
  std::string words;
  for (const char c : rest)
    if (c != ' ' && c != '\t' && c != '\r') words += c;
  return words == "return;";
}

/// Where the `return;` without a value on `line`, with no code of its own in the function's own body `within`, runs
/// where it comes right after a plain statement of its block whose code ends in a call, which returns to code that
/// other ways reach too (the function's way out that its other `return`s share): at that return, counted only for
/// the passes that made the call (`function_entries::landings_after` through calls). None for any other shape.
std::optional<std::vector<code_entry>> returns_after_call(const function_entries &code, const symtab &file,
                                                          std::string_view text, int line, int first, int closing,
                                                          const block &within) {
  if (!bare_return_on_line(text, line) || !code.line_code(file, line, within).empty()) return std::nullopt;
  int before = line - 1;
  while (before > first && !statement_on_line(text, before)) --before;
  if (before <= first || !plain_statement_on_line(text, before) || jump_on_line(text, before) ||
      !line_in_block_of(text, before, line))
    return std::nullopt;
  std::optional<std::vector<code_entry>> places =
      code.landings_after(file, before, within, first, closing, false, true);
  if (!places || places->empty() ||
      std::ranges::any_of(*places, [](const code_entry &e) { return e.marked_at.empty(); }))
    return std::nullopt;
  return places;
}

} // namespace

/// A function's last `return`, right before its closing brace, that has no code of its own goes on to the brace's
/// code, but not to a way out there that another `return` takes: where every way out is another's too, nothing counts
/// this return alone, and it has no place.
void drop_other_returns_ways_out(std::vector<line_address> &kept, std::vector<const block *> &blocks, int line) {
  std::vector<bool> drop(kept.size(), false);
  std::vector<line_address> added;
  std::vector<const block *> added_blocks;
  // The first of the places found for a place stands in its stead; the others come after all of them.
  const auto replace_or_add = [&](size_t i, const line_address &at, bool first) {
    if (first) {
      kept[i] = at;
      drop[i] = false;
    } else {
      added.push_back(at);
      added_blocks.push_back(blocks[i]);
    }
  };
  for (size_t i = 0; i < kept.size(); ++i) {
    symtab *s = kept[i].sal.symtab;
    if (kept[i].sal.line == line || kept[i].placed || blocks[i] == nullptr || s == nullptr || s->objfile == nullptr ||
        s->blockvector == nullptr)
      continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text || !return_begins_line(*text, line)) continue;
    set_current_program_space(kept[i].sal.pspace);
    const std::optional<std::pair<const symbol *, int>> around = function_around(*s, *text, line);
    if (!around || kept[i].sal.line != around->second) continue;
    bool between = false;
    for (int r = line + 1; r < around->second; ++r) between |= statement_on_line(*text, r);
    const block *body = function_block_of(blocks[i]);
    if (between || body == nullptr || block_inlined_p(body)) continue;
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*s->objfile), body->startaddr);
    if (code == nullptr || code->code() == nullptr) continue;
    const int first = around->first->line, closing = around->second;
    // Nor to a way out on which the function returns another constant than the line's.
    const std::optional<int64_t> value = constant_returned_on_line(*text, line);
    drop[i] = (value && way_returns_another_constant(*code->code(), kept[i].sal.pc, *value)) ||
              way_out_of_other_return(*code, *s, *text, line, first, closing, *body, kept[i].sal.pc) ||
              (kept[i].entered != 0 &&
               way_out_of_other_return(*code, *s, *text, line, first, closing, *body, kept[i].entered));
    // A `return;` right after a statement that ends in a call whose return comes to that way out runs there, once the
    // call has returned, but only for the passes that made the call.
    if (drop[i])
      if (std::optional<std::vector<code_entry>> marked =
              returns_after_call(*code, *s, *text, line, first, closing, *body)) {
        for (size_t m = 0; m < marked->size(); ++m) {
          line_address at;
          at.sal = kept[i].sal;
          at.sal.line = line;
          at.sal.pc = (*marked)[m].once;
          at.sal.counts_when = transfer_way::either;
          at.sal.continues_from.clear();
          at.sal.decided_at = 0;
          at.sal.also_decided_at.clear();
          at.sal.marked_at = (*marked)[m].marked_at;
          at.placed = true;
          replace_or_add(i, at, m == 0);
        }
      }
    // Where the return's own path comes to a way out that the other return's body runs on into by the branch of
    // that return's test, it runs where that branch is taken, and where the other ways of its own come there.
    if (kept[i].entered == kept[i].sal.pc) {
      const std::vector<std::pair<CORE_ADDR, transfer_way>> ways =
          own_branches_into_shared_way_out(*code, *s, *text, line, first, closing, *body, kept[i].sal.pc);
      for (size_t w = 0; w < ways.size(); ++w) {
        line_address at = kept[i];
        at.sal.pc = at.entered = ways[w].first;
        at.sal.counts_when = ways[w].second;
        at.before = true;
        replace_or_add(i, at, w == 0);
      }
    }
  }
  keep_addresses(kept, blocks, [&](size_t i) { return !drop[i]; });
  kept.insert(kept.end(), added.begin(), added.end());
  blocks.insert(blocks.end(), added_blocks.begin(), added_blocks.end());
}

} // namespace vesk
