// Inlined copies: their code and entries, the code merged from several copies of a function, and the calls that
// the compiler unrolled with the loop around them.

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

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

namespace vesk {

namespace {

/// Whether the loop holds a statement of the copy's caller on a line that does not call the copy, or a copy that such
/// a line calls: the caller's code written after the call, such as the body of a `while` whose test is the call, which
/// the compiler rotated so that the copy's code is the loop's head and latch. The loop is the caller's, around the
/// call, which each turn makes anew.
bool holds_later_statement_of_caller(const code_map &code, const block &copy, const code_loop &loop) {
  const block *caller = function_block_of(copy.superblock);
  if (caller == nullptr) return false;
  for (const code_range &r : loop.body)
    for (CORE_ADDR a = r.start; a < r.end; a += code.width()) {
      const linetable_entry *row = row_starting_at(a);
      if (row == nullptr || !row->is_stmt) continue;
      if (function_block_at(a) == caller) {
        const symtab_and_line at = find_pc_line(a, false);
        if (at.symtab != nullptr && at.line != 0 && !block_called_on_line(&copy, at.symtab, at.line)) return true;
      } else if (const block *other = outermost_inlined_copy(block_for_pc(a), caller);
                 other != nullptr && other != &copy && !contained_in(other, &copy) && !contained_in(&copy, other) &&
                 other->function != nullptr && copy.function != nullptr &&
                 other->function->line != copy.function->line) {
        return true;
      }
    }
  return false;
}

/// Whether a loop of the copy's own (one whose head or back edge is the copy's code) holds `pc`, other than a loop
/// that lies all in the one of the copy's ranges that begins at `pc`: a range that holds a whole loop from its start
/// on (the copy's loop, laid out again in each call of a loop around it that the compiler unrolled) goes on from no
/// turn of a loop begun before it. Where `around` is given, the copy, a loop that holds a statement of its caller's
/// after the call is the caller's loop around the call (`holds_later_statement_of_caller`), not the copy's; the turns
/// of a loop that the compiler unrolled are asked without it, a loop around the call being no unrolled loop.
bool in_loop_of(const code_map &code, std::span<const code_range> ranges, CORE_ADDR pc, const block *around) {
  const auto range = std::ranges::find(ranges, pc, &code_range::start);
  return std::ranges::any_of(code.loops_at(pc), [&](const code_loop *l) {
    return (ranges_hold(ranges, l->head) || ranges_hold(ranges, l->back)) &&
           (range == ranges.end() || !without(l->body, std::span(&*range, 1)).empty()) &&
           (around == nullptr || !holds_later_statement_of_caller(code, *around, *l));
  });
}

/// Whether control from the piece `piece` of the copy comes back round a loop that holds the piece, into the code of
/// the call before (`before`) at the loop's head, before it comes to any other code of the copy: the piece is then
/// the end of each turn of that loop, which goes on in that call's code, not a call of its own. A way round through
/// a statement of the caller's own written after the call (the rest of the caller's loop) comes back to call the copy
/// anew.
bool goes_round(const code_map &code, const block &copy, std::span<const code_range> ranges, code_range piece,
                std::span<const code_range> before) {
  const block *caller = function_block_of(copy.superblock);
  const std::vector<const code_loop *> loops = code.loops_at(piece.start);
  place_walk walk(code_place{piece.start, false});
  while (const std::optional<code_place> q = walk.next()) {
    if (walk.seen().size() > 512) return true;
    if (!piece.contains(q->pc) && ranges_hold(ranges, q->pc)) {
      if (ranges_hold(before, q->pc) &&
          std::ranges::any_of(loops, [&](const code_loop *l) { return l->head == q->pc; }))
        return true;
      continue;
    }
    if (const linetable_entry *row = q->as_slot ? nullptr : row_starting_at(q->pc);
        row != nullptr && row->is_stmt && row->line > copy.function->line && function_block_at(q->pc) == caller &&
        find_pc_line(q->pc, false).symtab == copy.function->symtab)
      continue;
    for (const code_place next : code.places_after(*q)) walk.add(next);
  }
  return false;
}

/// Whether the code of the call before (`before`) branches into the piece `piece` past where it begins: the piece is
/// the rest of that call, such as the shared tails that the tests of a wide value go on to, where the places of the
/// copy's values change only because that code wrote their registers. The compiler enters each turn of a loop that it
/// unrolled where the turn begins.
bool entered_past_start(const code_map &code, std::span<const code_range> before, code_range piece) {
  for (const code_edge &edge : code.edges_into(std::span(&piece, 1)))
    if (edge.from && edge.to.pc != piece.start && code_map::place_in(*edge.from, before, code.width())) return true;
  return false;
}

/// The loop that goes back from the piece `piece` of the copy, which begins with a row of the copy's first line
/// `first`, to a row of a later line of the copy outside the piece, where the source writes the first line as an
/// `if`: an `if` heads no loop, so the loop is the caller's, which calls the copy anew at each turn. Null where there
/// is none.
const code_loop *called_round_from_first_line(const code_map &code, const block &copy,
                                              std::span<const code_range> ranges, code_range piece, int first,
                                              const std::function<bool(const symtab &, int)> &written_as_if) {
  const symtab_and_line at = find_pc_line(piece.start, false);
  if (!written_as_if || at.symtab == nullptr || !written_as_if(*at.symtab, first)) return nullptr;
  const auto loop = std::ranges::find_if(code.loops(), [&](const code_loop &l) {
    if (!piece.contains(l.back) || piece.contains(l.head) || !ranges_hold(ranges, l.head) ||
        function_block_at(l.head) != &copy)
      return false;
    const symtab_and_line head = find_pc_line(l.head, false);
    return head.symtab == at.symtab && head.line > first;
  });
  return loop != code.loops().end() ? &*loop : nullptr;
}

/// Whether code of no line (`unlined`) at `p` may be code of the copy's, or of a copy around it: control comes to it
/// through code of no line from other code than the caller's own (the function `caller`'s, with a line). Code of no
/// line that only the caller's own code leads to, right before a range, is that range's own set-up, of the call it
/// begins.
bool unlined_from_copy(const code_map &code, std::span<const code_range> unlined, const block *caller, code_place p) {
  const unsigned width = code.width();
  place_walk walk(p);
  while (const std::optional<code_place> q = walk.next()) {
    if (walk.seen().size() > 64) return true;
    const std::vector<code_place> before = code.places_before(*q);
    if (before.empty()) return true;
    for (const code_place b : before)
      if (code_map::place_in(b, unlined, width))
        walk.add(b);
      else if (caller == nullptr || function_block_at(b.pc) != caller)
        return true;
  }
  return false;
}

/// Whether the copy's code before the range at `pc` leads into the range or after it, such as a copy's test to its
/// cold path, or `pc` is reached from code of no line, which belongs to the copy around it. The range's own loop
/// going back to its start, and code of no line that only the caller's code leads to (the set-up of the call that the
/// range begins), are no such code.
bool entered_from(const code_map &code, std::span<const code_range> ranges, CORE_ADDR pc,
                  std::span<const code_range> unlined, const block *caller) {
  const unsigned width = code.width();
  const auto range = std::ranges::find(ranges, pc, &code_range::start);
  const code_range piece = range != ranges.end() ? *range : code_range{pc, pc};
  for (const code_place p : code.places_before({pc, false}))
    if ((code_map::place_in(p, ranges, width) && !piece.contains(p.pc)) ||
        (code_map::place_in(p, unlined, width) && unlined_from_copy(code, unlined, caller, p)))
      return true;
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

/// The line of the last statement of the function body `body` whose row starts in [from, to), at instructions
/// `width` bytes apart.
std::optional<file_line> last_statement_line(const block *body, CORE_ADDR from, CORE_ADDR to, unsigned width) {
  std::optional<file_line> last;
  for (CORE_ADDR a = from; a < to; a += width)
    if (const linetable_entry *row = row_starting_at(a); row != nullptr && row->is_stmt && function_block_at(a) == body)
      last = file_line{find_pc_line(a, false).symtab, row->line};
  return last;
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

bool value_kept_at(const code_map *code, const symbol &sym, const symbol_computed_ops &ops,
                   std::span<const std::pair<CORE_ADDR, CORE_ADDR>> places, CORE_ADDR pc);
bool part_kept_at(const code_map *code, const symbol &sym, const symbol_computed_ops &ops,
                  std::span<const std::pair<CORE_ADDR, CORE_ADDR>> places, CORE_ADDR pc);

/// Whether the copy's parameters are given their values anew in [from, to], between the call of the copy before
/// (whose code is `before`) and its range that starts at `to`: one that had a place in the call before gets a new one
/// there, as each turn of a loop that the compiler unrolled passes the call its arguments; a new place that keeps the
/// value, or a part of it, gives none (with the map `code`).
bool arguments_given_anew(const code_map *code, const block &copy, std::span<const code_range> before, CORE_ADDR from,
                          CORE_ADDR to) {
  block_iterator iterator;
  for (const symbol *sym = block_iterator_first(&copy, iterator); sym != nullptr; sym = block_iterator_next(iterator)) {
    const symbol_computed_ops *ops = sym->is_argument ? symbol_impl_of(sym->aclass_index).ops_computed : nullptr;
    if (ops == nullptr) continue;
    const std::vector<std::pair<CORE_ADDR, CORE_ADDR>> places = ops->location_ranges(sym);
    const bool placed_before = std::ranges::any_of(places, [&](const auto &p) {
      return std::ranges::any_of(before, [&](const code_range &r) { return p.first < r.end && r.start < p.second; });
    });
    // A place that keeps the value, or a part of it, is no new value.
    const auto anew = [&](const auto &p) {
      return p.first >= from && p.first <= to &&
             !(code != nullptr &&
               (value_kept_at(code, *sym, *ops, places, p.first) || part_kept_at(code, *sym, *ops, places, p.first)));
    };
    if (placed_before && std::ranges::any_of(places, anew)) return true;
  }
  return false;
}

/// Whether the variable, whose place begins again at `pc`, keeps there the value that it had in each of its places
/// that control comes from to `pc`, with no code on those ways writing the register it is now in: it is in the one
/// register alone that it was in at the end of each of them (the compiler left a gap in its list, over code of the
/// caller's between, the calls that compute another argument), or the last instruction of such a place copies the
/// register it was in there into the one it is in now (the value moved to another register). It is not given anew.
bool value_kept_at(const code_map *code, const symbol &sym, const symbol_computed_ops &ops,
                   std::span<const std::pair<CORE_ADDR, CORE_ADDR>> places, CORE_ADDR pc) {
  const std::optional<int> now = ops.dwarf_register_at(&sym, pc);
  const std::optional<int> regnum = ops.register_at(&sym, pc);
  if (code == nullptr || !now || !regnum || *regnum < 0 || *regnum >= 64) return false;
  const register_set held = register_set(1) << *regnum;
  const auto placed = [&](CORE_ADDR a) {
    return std::ranges::any_of(places, [&](const auto &p) { return p.first <= a && a < p.second; });
  };
  // Whether the instruction `x`, in a place of the variable at `at`, copies the register it is in there into the
  // one it is in at `pc`.
  const auto moves_it = [&](const code_instruction &x, CORE_ADDR at) {
    const std::optional<int> was = ops.register_at(&sym, at);
    return x.copies && was && int(*x.copies) == *was && x.writes == held;
  };
  // Whether `x` loads the word of the frame that holds the variable at `at` into the register it is in at `pc`: the
  // compiler kept the value there over calls and takes it back.
  const auto loads_it = [&](const code_instruction &x, CORE_ADDR at) {
    const std::optional<std::pair<int, int64_t>> word = x.loads_word ? ops.memory_at(&sym, at) : std::nullopt;
    return word && x.writes == held && word->first == int(x.loads_word->first) && word->second == x.loads_word->second;
  };
  // Back from `pc` through the gap to the places before it.
  std::vector<code_place> todo = code->places_before({pc, false});
  std::set<code_place> seen;
  bool from_place = false;
  while (!todo.empty()) {
    const code_place q = todo.back();
    todo.pop_back();
    if (!seen.insert(q).second) continue;
    if (seen.size() > 256) return false;
    const code_instruction *x = code->instruction_at(q.pc);
    if (x == nullptr) return false;
    if (placed(q.pc)) {
      if (ops.dwarf_register_at(&sym, q.pc) != now && !moves_it(*x, q.pc) && !loads_it(*x, q.pc)) return false;
      from_place = true;
      continue;
    }
    if ((x->writes & held) != 0) {
      // A load in the gap, of the word that held the variable on every way into it.
      const std::vector<code_place> into = code->places_before(q);
      if (into.empty() || std::ranges::any_of(into, [&](code_place b) { return !placed(b.pc) || !loads_it(*x, b.pc); }))
        return false;
      from_place = true;
      continue;
    }
    // A way that comes from another register window, or from where the function is entered, brings no value of the
    // variable's.
    if (x->window) continue;
    for (const code_place b : code->places_before(q)) todo.push_back(b);
  }
  return from_place;
}

/// Whether the variable, whose place begins again at `pc`, keeps there some of the pieces it had in each of its
/// places that control comes from straight to `pc`, in the same registers, which the instructions that come to `pc`
/// do not write, and only loses others (empty now) or finds again ones that were empty (a register that the compiler
/// moves the word into there): the compiler gave up or took back a part of the value (a `long long`'s word whose
/// register it reuses), and gave it no new one.
bool part_kept_at(const code_map *code, const symbol &sym, const symbol_computed_ops &ops,
                  std::span<const std::pair<CORE_ADDR, CORE_ADDR>> places, CORE_ADDR pc) {
  using piece = symbol_computed_ops::register_piece;
  const std::optional<std::vector<piece>> now = ops.register_pieces_at(&sym, pc);
  if (code == nullptr || !now) return false;
  const std::vector<code_place> before = code->places_before({pc, false});
  if (before.empty()) return false;
  return std::ranges::all_of(before, [&](code_place q) {
    const code_instruction *x = code->instruction_at(q.pc);
    if (x == nullptr || std::ranges::none_of(places, [&](const auto &p) { return p.first <= q.pc && q.pc < p.second; }))
      return false;
    const std::optional<std::vector<piece>> then = ops.register_pieces_at(&sym, q.pc);
    if (!then || then->size() != now->size()) return false;
    bool kept = false, changed = false;
    for (size_t i = 0; i < now->size(); ++i) {
      const piece &a = (*then)[i], &b = (*now)[i];
      if (a.bytes != b.bytes || (a.regnum && b.regnum && a.regnum != b.regnum)) return false;
      if (a.regnum && b.regnum) {
        if (*b.regnum < 0 || *b.regnum >= 64 || (x->writes & (register_set(1) << *b.regnum)) != 0) return false;
        kept = true;
      } else if (a.regnum || b.regnum) {
        changed = true;
      }
    }
    return kept && changed;
  });
}

/// Whether a variable of `b` (its parameters only, where `arguments` is set) that had a place before `pc` gets a new
/// one that begins right at `pc`, and a value with it.
bool placed_anew_at(const code_map *code, const block &b, CORE_ADDR pc, bool arguments) {
  if (b.dict == nullptr) return false;
  block_iterator iterator;
  for (const symbol *sym = block_iterator_first(&b, iterator); sym != nullptr; sym = block_iterator_next(iterator)) {
    const symbol_computed_ops *ops =
        !arguments || sym->is_argument ? symbol_impl_of(sym->aclass_index).ops_computed : nullptr;
    if (ops == nullptr) continue;
    const std::vector<std::pair<CORE_ADDR, CORE_ADDR>> places = ops->location_ranges(sym);
    if (std::ranges::any_of(places, [&](const auto &p) { return p.first == pc; }) &&
        std::ranges::any_of(places, [&](const auto &p) { return p.first < pc; }) &&
        !value_kept_at(code, *sym, *ops, places, pc) && !part_kept_at(code, *sym, *ops, places, pc))
      return true;
  }
  return false;
}

/// Whether every parameter of the copy that has places gets a new one right at `pc`, having had one before.
bool arguments_placed_anew_at(const block &copy, CORE_ADDR pc) {
  if (copy.dict == nullptr) return false;
  bool placed = false;
  block_iterator iterator;
  for (const symbol *sym = block_iterator_first(&copy, iterator); sym != nullptr; sym = block_iterator_next(iterator)) {
    const symbol_computed_ops *ops = sym->is_argument ? symbol_impl_of(sym->aclass_index).ops_computed : nullptr;
    if (ops == nullptr) continue;
    const std::vector<std::pair<CORE_ADDR, CORE_ADDR>> places = ops->location_ranges(sym);
    if (places.empty()) continue;
    if (std::ranges::none_of(places, [&](const auto &p) { return p.first == pc; }) ||
        std::ranges::none_of(places, [&](const auto &p) { return p.first < pc; }))
      return false;
    placed = true;
  }
  return placed;
}

/// Whether a turn of a loop that the compiler unrolled around the copy begins its call right at `pc`: a parameter of
/// the copy gets its value anew there, and so does a variable of the code around the copy up to its function's body
/// (the turn's element or count), where the one call before was given its own.
bool turn_placed_at(const code_map *code, const block &copy, CORE_ADDR pc) {
  if (!placed_anew_at(code, copy, pc, true)) return false;
  // Up to the function's body, short of the unit's static and global blocks.
  for (const block *b = copy.superblock;
       b != nullptr && b->superblock != nullptr && b->superblock->superblock != nullptr; b = b->superblock) {
    if (placed_anew_at(code, *b, pc, false)) return true;
    if (b->function != nullptr && !block_inlined_p(b)) break;
  }
  return false;
}

} // namespace

bool only_run_on_into(const code_map &code, CORE_ADDR pc) {
  const unsigned width = code.width();
  const code_instruction *x = code.instruction_at(pc - width);
  const std::vector<code_place> before = code.places_before({pc, false});
  return x != nullptr && x->flow == code_flow::on && before.size() == 1 && before.front().pc == pc - width;
}

bool run_on_into_loop_head(const code_map &code, CORE_ADDR pc, code_range r) {
  const unsigned width = code.width();
  const code_instruction *x = code.instruction_at(pc - width);
  if (x == nullptr || x->flow != code_flow::on || !r.contains(pc - width) || !r.contains(pc)) return false;
  bool run_on = false, back = false;
  for (const code_place p : code.places_before({pc, false})) {
    if (p == code_place{pc - width, false})
      run_on = true;
    else if (p.pc >= pc && r.contains(p.pc))
      back = true;
    else
      return false;
  }
  return run_on && back;
}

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

namespace {

/// Whether the copy's code from `pc` on, which the piece `before` runs straight on into, goes by the condition codes
/// that `before` set, before it sets them itself: the compiler scheduled one call's test around the code of its
/// other lines (a count's store between its test and the branch), and the code there is no new call.
bool tests_conditions_set_before(const code_map &code, std::span<const code_range> ranges, code_range before,
                                 CORE_ADDR pc) {
  const unsigned width = code.width();
  bool tests = false;
  for (CORE_ADDR a = pc; ranges_hold(ranges, a) && !tests; a += width) {
    const code_instruction *x = code.instruction_at(a);
    if (x == nullptr || x->sets_conditions) return false;
    tests = x->tests_conditions;
    if (!tests && x->flow != code_flow::on) return false;
  }
  if (!tests) return false;
  for (CORE_ADDR a = before.end; a > before.start; a -= width) {
    const code_instruction *x = code.instruction_at(a - width);
    if (x == nullptr || (x->flow != code_flow::on && !x->sets_conditions)) return false;
    if (x->sets_conditions) return true;
  }
  return false;
}

/// Whether the code in [from, to) runs straight on from each instruction to the next, but for the calls of routines
/// without lines (the helper of a multiplication) that a copy inside `copy` makes, which come back past their delay
/// slot.
bool runs_straight_through_helpers(const code_map &code, const block &copy, CORE_ADDR from, CORE_ADDR to) {
  const unsigned width = code.width();
  for (CORE_ADDR a = from; a < to; a += width) {
    const code_instruction *x = code.instruction_at(a);
    const std::vector<code_place> before = code.places_before({a, false});
    if (x == nullptr || before.size() != 1 || before.front().pc != a - width) return false;
    const block *in = function_block_at(a);
    if (x->flow == code_flow::call && x->delayed && x->target && in != &copy && contained_in(in, &copy) &&
        find_pc_line(*x->target, false).line == 0) {
      const code_instruction *slot = code.instruction_at(a + width);
      if (slot == nullptr || slot->flow != code_flow::on) return false;
      a += width;
    } else if (x->flow != code_flow::on) {
      return false;
    }
  }
  return true;
}

} // namespace

int line_in_copy(const block &copy, CORE_ADDR pc) {
  const block *b = function_block_at(pc);
  if (b == &copy) return find_pc_line(pc, false).line;
  for (; b != nullptr && block_inlined_p(b); b = function_block_of(b->superblock))
    if (function_block_of(b->superblock) == &copy) return b->function->line;
  return 0;
}

namespace {

/// Whether the piece `piece`, which begins with a row of the copy's first line `first` inside the range of the call
/// before (`before`), is that call's code that the compiler scheduled between the code of a later line: in one
/// straight run, the piece goes on with a value that its line's code before it set (the load whose sum it takes), and
/// the later line's row right after the piece with one that the same line's row right before it set (the other load
/// of its test). The code of the copies that the two lines call goes with them: the later piece of the first line's
/// call laid out before the piece's row (a multiplication's shift after its helper), and the later line's call laid
/// out after it. A new call gives its first line its own values, which the call before left.
bool interleaved_with_call_before(const code_map &code, const block &copy, code_range before, code_range piece,
                                  int first) {
  const unsigned width = code.width();
  // The piece's row, with the code of the copies that the first line calls next to it.
  CORE_ADDR first_start = piece.start, first_end = piece.start;
  while (first_start - width > before.start && function_block_at(first_start - width) != &copy &&
         line_in_copy(copy, first_start - width) == first)
    first_start -= width;
  while (first_end < piece.end && (function_block_at(first_end) == &copy || line_in_copy(copy, first_end) == first))
    first_end += width;
  const symtab_and_line later = find_pc_line(first_start - width, false);
  if (later.line <= first || later.pc < before.start || function_block_at(later.pc) != &copy ||
      !runs_straight_through_helpers(code, copy, before.start + width, first_end + width))
    return false;
  // The later line's code after the piece's row, as far as it runs straight on: its own row right after the piece,
  // or the copy that it calls, laid out in the piece.
  CORE_ADDR after = first_end, after_end = first_end + width;
  if (first_end == piece.end) {
    // Past the rows of the copy's other later lines that run straight on after the piece (the store of the line
    // between, before the later line's own sum).
    symtab_and_line row = find_pc_line(piece.end, false);
    const auto runs_on_between = [&](const symtab_and_line &r) {
      if (r.pc < piece.end || r.symtab != later.symtab || r.line <= first || r.line == later.line ||
          function_block_at(r.pc) != &copy)
        return false;
      for (CORE_ADDR a = r.pc; a < r.end; a += width)
        if (const code_instruction *x = code.instruction_at(a);
            x == nullptr || x->flow != code_flow::on || !only_run_on_into(code, a + width))
          return false;
      return true;
    };
    while (runs_on_between(row)) row = find_pc_line(row.end, false);
    if (row.pc < piece.end || row.line != later.line || row.symtab != later.symtab ||
        function_block_at(row.pc) != &copy)
      return false;
    after = row.pc;
    after_end = row.pc + width;
    while (after_end < row.end && only_run_on_into(code, after_end)) after_end += width;
  } else {
    if (function_block_at(first_end) == &copy || line_in_copy(copy, first_end) != later.line) return false;
    while (after_end < piece.end && line_in_copy(copy, after_end) == later.line && only_run_on_into(code, after_end))
      after_end += width;
  }
  // The line of the last code to write each register from the range's start on (0 for none).
  std::array<int, 64> written_by{};
  const auto note_writes = [&](CORE_ADDR from, CORE_ADDR to, int line) {
    for (CORE_ADDR a = from; a < to; a += width)
      if (const code_instruction *x = code.instruction_at(a))
        for (unsigned r = 0; r < written_by.size(); ++r)
          if ((x->writes >> r) & 1) written_by[r] = line;
  };
  // Whether the code in [from, to) uses a value that code of `line` wrote before it.
  const auto uses_value_of = [&](CORE_ADDR from, CORE_ADDR to, int line) {
    for (CORE_ADDR a = from; a < to; a += width) {
      const code_instruction *x = code.instruction_at(a);
      if (x == nullptr || x->window) return false;
      for (unsigned r = 0; r < written_by.size(); ++r)
        if (((x->reads >> r) & 1) && written_by[r] == line) return true;
      for (unsigned r = 0; r < written_by.size(); ++r)
        if ((x->writes >> r) & 1) written_by[r] = -1;
    }
    return false;
  };
  // Code of the copy's own lines; that of a copy inside it writes for no line of this one.
  for (CORE_ADDR a = before.start; a < first_start; a += width) {
    const code_instruction *x = code.instruction_at(a);
    if (x == nullptr || x->window) return false;
    note_writes(a, a + width, function_block_at(a) == &copy ? find_pc_line(a, false).line : 0);
  }
  const std::array<int, 64> at_piece = written_by;
  if (!uses_value_of(first_start, first_end, first)) return false;
  written_by = at_piece;
  note_writes(first_start, after, -1);
  return uses_value_of(after, after_end, later.line);
}

/// The copy's ranges cut where a call of it may begin inside one: at a statement row of the copy's own, and where a
/// turn gives the copy its values anew.
std::vector<code_range> turn_pieces(const code_map *code, const block &copy, std::span<const code_range> ranges) {
  std::vector<code_range> pieces;
  const unsigned width = code != nullptr ? code->width() : 4;
  // Where the copy's parameters get places, read once.
  std::set<CORE_ADDR> placed;
  if (copy.dict != nullptr) {
    block_iterator iterator;
    for (const symbol *sym = block_iterator_first(&copy, iterator); sym != nullptr; sym = block_iterator_next(iterator))
      if (const symbol_computed_ops *ops = sym->is_argument ? symbol_impl_of(sym->aclass_index).ops_computed : nullptr)
        for (const auto &[from, to] : ops->location_ranges(sym)) placed.insert(from);
  }
  for (const code_range &r : ranges) {
    CORE_ADDR from = r.start;
    if (code != nullptr)
      for (CORE_ADDR a = r.start + width; a < r.end; a += width) {
        const linetable_entry *row = row_starting_at(a);
        if ((((row != nullptr && row->is_stmt && function_block_at(a) == &copy) ||
              (placed.contains(a) && turn_placed_at(code, copy, a))) &&
             only_run_on_into(*code, a)) ||
            (((row != nullptr && row->is_stmt) || (placed.contains(a) && arguments_placed_anew_at(copy, a))) &&
             run_on_into_loop_head(*code, a, r))) {
          pieces.push_back({from, a});
          from = a;
        }
      }
    pieces.push_back({from, r.end});
  }
  return pieces;
}

/// Where the code of a copy that the first line of `copy` calls (line `first` of the file of `file`), at the end of
/// the call `before`, begins, where it runs straight on into `start`, the first line's row that begins the next call:
/// the compiler put the callee's first instructions before the caller's row (the load and subtraction of `if (full(r))`
/// before its test), and that call begins there. The callee's own call of a routine goes with its code; so does the
/// first line's row that the callee's code splits, laid out right before it (a load of the line's sum, then the
/// callee's multiplication, then the rest of the line): the call begins where that row begins. None where no such
/// code lies right before `start`, or where it is all of the call before.
std::optional<CORE_ADDR> callee_before_first_line(const code_map &code, const block &copy,
                                                  std::span<const code_range> before, CORE_ADDR start,
                                                  const symtab &file, int first) {
  const unsigned width = code.width();
  if (before.empty() || before.back().end != start) return std::nullopt;
  const code_range &last = before.back();
  // The copy that `copy`'s own code calls, of those around `pc`.
  const auto callee_at = [&](CORE_ADDR pc) -> const block * {
    const block *callee = nullptr;
    for (const block *b = block_for_pc(pc); b != nullptr && b != &copy; b = b->superblock)
      if (block_inlined_p(b)) callee = b;
    return callee;
  };
  // Whether control comes to `from` only as the delay slot of the call at `a`.
  const auto only_slot_of = [&](CORE_ADDR a, CORE_ADDR slot) {
    const std::vector<code_place> to_slot = code.places_before({slot, true});
    return !code.reached({slot, false}) && to_slot.size() == 1 && to_slot.front() == code_place{a, false};
  };
  CORE_ADDR from = start;
  while (from >= last.start + width) {
    const CORE_ADDR a = from - width;
    const block *callee = callee_at(a);
    const code_instruction *x = code.instruction_at(a);
    if (callee == nullptr || !contained_in(callee, &copy) || !block_called_on_line(callee, &file, first) ||
        x == nullptr ||
        !((x->flow == code_flow::on && only_run_on_into(code, from)) ||
          (x->flow == code_flow::call && x->delayed && only_slot_of(a, from))))
      break;
    from = a;
  }
  // Back to the start of the first line's row before the callee's code.
  while (from != start && from >= last.start + width) {
    const CORE_ADDR a = from - width;
    const code_instruction *x = code.instruction_at(a);
    const symtab_and_line row = find_pc_line(a, false);
    if (function_block_at(a) != &copy || row.symtab != &file || row.line != first || x == nullptr ||
        x->flow != code_flow::on || !only_run_on_into(code, from))
      break;
    from = a;
    if (row.pc == a) break;
  }
  if (from == start || (before.size() == 1 && from == last.start)) return std::nullopt;
  return from;
}

/// The counts of loops around `copy` that the compiler unrolled, of the function's `constants`: variables of the
/// blocks around the copy, up to its caller `caller` (the function's body, or an inlined copy with a loop of its own
/// around the copy, a byte's bit loop around its pin helpers, which calls the copy anew at each turn), whose places
/// are all constants.
std::vector<const constant_places *> counts_around(const block &copy, const block &caller,
                                                   std::span<const constant_places> constants) {
  std::vector<const constant_places *> counts;
  for (const block *b = copy.superblock; b != nullptr && b != &caller; b = b->superblock)
    for (const constant_places &c : constants)
      if (c.scope == b && c.all_constant) counts.push_back(&c);
  return counts;
}

/// Cuts a copy's code into its calls, taking its pieces (`turn_pieces`) one at a time in address order (`calls_of`).
class call_cutter {
public:
  call_cutter(const code_map *code, const block &copy, std::span<const code_range> ranges,
              std::span<const code_range> unlined, const std::function<bool(const symtab &, int)> &written_as_if,
              std::span<const constant_places> constants)
      : code_(code), copy_(copy), ranges_(ranges), unlined_(unlined), written_as_if_(written_as_if),
        caller_(function_block_of(copy.superblock)), looped_(copy_has_own_loop()),
        counts_(code == nullptr || caller_ == nullptr ? std::vector<const constant_places *>{}
                                                      : counts_around(copy, *caller_, constants)) {}

  /// Takes the next piece of the copy's code; whether it begins a call that the copy's own lines told apart.
  bool take(const code_range &r);

  std::vector<std::vector<code_range>> calls;
  std::vector<code_range> sunk;

private:
  /// What is known of a piece before it is placed.
  struct piece {
    code_range r;
    /// It goes on in the range of the piece before.
    bool inside = false;
    /// It begins with a statement of the copy's first line.
    bool first_line = false;
    /// A later line of the copy than its first ran in the call begun last.
    bool other_lines_ran = false;
    /// The values of the counts around the copy over the piece.
    std::set<std::pair<const symbol *, LONGEST>> counted;
  };
  /// Where the loop's count tells the turns, whether the piece is in the turn of the call begun last, and whether it
  /// is in the next.
  struct count_turn {
    bool same = false;
    bool next = false;
  };

  bool copy_has_own_loop() const;
  piece read(const code_range &r);
  std::set<std::pair<const symbol *, LONGEST>> counts_over_piece(code_range r) const;
  count_turn turn_by_count(const piece &p) const;
  void note_caller_lines(const piece &p);
  bool begins_call_in_range(const piece &p, const count_turn &turn);
  bool begins_polling_turn(const piece &p) const;
  bool begins_call_at_range(const piece &p, const count_turn &turn, bool rotated);
  const code_loop *rotated_round(const piece &p) const;
  std::optional<CORE_ADDR> callee_lead(const piece &p) const;
  void place(const piece &p, bool anew, std::optional<CORE_ADDR> lead);
  void note_copy_lines(const piece &p);

  const code_map *code_;
  const block &copy_;
  std::span<const code_range> ranges_, unlined_;
  const std::function<bool(const symtab &, int)> &written_as_if_;
  const block *caller_;
  const bool looped_;
  /// The counts around the copy. A copy inside another copy is called anew by the copies around it, which the count
  /// does not tell.
  const std::vector<const constant_places *> counts_;
  /// The copy's first line, and its lines that ran in the call begun last.
  std::optional<int> first_;
  const symtab *first_file_ = nullptr;
  std::set<int> ran_;
  /// The caller's lines that led into the call begun last (its code right before the call), and those that its code
  /// ran since the range before.
  std::set<file_line> led_in_, between_;
  /// The line of the caller's last statement before the call begun last, and before the piece at hand.
  std::optional<file_line> lead_, lead_between_;
  /// The caller's loop that goes round into the code of the call before the last (`round_into_`) to call the copy
  /// anew, where one does.
  const code_loop *round_ = nullptr;
  size_t round_into_ = 0;
  /// The caller's loop rotated around the copy (`rotated_round`) whose latch began the call begun last, and the call
  /// that holds its head (`rotated_into_`), which the code after the loop in the latch's range goes with.
  const code_loop *rotated_ = nullptr;
  size_t rotated_into_ = 0;
  /// The values of the counts around the copy over the call begun last, and over all calls before.
  std::set<std::pair<const symbol *, LONGEST>> held_, ever_;
};

/// Whether the copy has a loop of its own: all its code is the copy's, or of no line.
bool call_cutter::copy_has_own_loop() const {
  return code_ != nullptr && std::ranges::any_of(code_->loops(), [&](const code_loop &l) {
           return (ranges_hold(ranges_, l.head) || ranges_hold(ranges_, l.back)) &&
                  without(without(l.body, ranges_), unlined_).empty();
         });
}

call_cutter::piece call_cutter::read(const code_range &r) {
  piece p{r};
  const linetable_entry *row = row_starting_at(r.start);
  p.inside = !calls.empty() && calls.back().back().end == r.start;
  p.first_line =
      row != nullptr && function_block_at(r.start) == &copy_ && first_ && row->line == *first_ && row->is_stmt;
  // Only a later line of the copy that ran makes a way back to its first line a new call: an earlier one shows that
  // the first row was code of a later line that the compiler hoisted to the copy's start.
  p.other_lines_ran = first_ && std::ranges::any_of(ran_, [&](int line) { return line > *first_; });
  p.counted = counts_over_piece(r);
  return p;
}

/// The values that the counts around the copy hold over `r`.
std::set<std::pair<const symbol *, LONGEST>> call_cutter::counts_over_piece(code_range r) const {
  std::set<std::pair<const symbol *, LONGEST>> held;
  for (const constant_places *count : counts_)
    for (const auto &[range, value] : count->values)
      if (range.start < r.end && r.start < range.end) held.insert({count->variable, value});
  return held;
}

/// Where the loop's count tells the turns, the call begun last holding one value of it: a piece whose count has only
/// that value is in its turn; a range where the count has a value that no call before had is in the next, also where
/// the compiler left the copy's first line out of that turn (a range that begins with the first line is told by the
/// lines).
call_cutter::count_turn call_cutter::turn_by_count(const piece &p) const {
  const auto one_value_held = [&](const symbol *count) {
    return std::ranges::count_if(held_, [&](const auto &h) { return h.first == count; }) == 1;
  };
  count_turn turn;
  turn.same = !p.counted.empty() && std::ranges::includes(held_, p.counted) &&
              std::ranges::all_of(p.counted, [&](const auto &c) { return one_value_held(c.first); });
  turn.next = !calls.empty() && std::ranges::any_of(p.counted, [&](const auto &c) {
    return !ever_.contains(c) && one_value_held(c.first);
  });
  return turn;
}

/// Reads the caller's lines around the piece: those that lead into the first call, and those between the range before
/// and a piece that begins a range of its own.
void call_cutter::note_caller_lines(const piece &p) {
  if (code_ == nullptr) return;
  const unsigned width = code_->width();
  if (calls.empty()) {
    CORE_ADDR from = p.r.start;
    while (code_->contains(from - width) && function_block_at(from - width) == caller_) from -= width;
    led_in_ = statement_lines(caller_, from, p.r.start, width);
    lead_ = last_statement_line(caller_, from, p.r.start, width);
  } else if (!p.inside) {
    between_ = statement_lines(caller_, calls.back().back().end, p.r.start, width);
    lead_between_ = last_statement_line(caller_, calls.back().back().end, p.r.start, width);
  }
}

/// Whether a piece that goes on in the range of the piece before begins a new call: a loop around the copy that goes
/// back from the piece into the call before, to a later line of it, calls the copy anew at each turn; so does a way
/// back to the copy's first line after its later lines ran, in a copy without a loop of its own (one that has may lay
/// its loop's first turn out before the loop, which goes back to the loop's line as well), or a turn that gives the
/// copy its values anew right there, unless the piece only goes round into the call before.
bool call_cutter::begins_call_in_range(const piece &p, const count_turn &turn) {
  const code_loop *around = p.first_line && p.other_lines_ran
                                ? called_round_from_first_line(*code_, copy_, ranges_, p.r, *first_, written_as_if_)
                                : nullptr;
  if (around != nullptr) {
    round_ = around;
    round_into_ = calls.size() - 1;
    return true;
  }
  if (begins_polling_turn(p)) return !goes_round(*code_, copy_, ranges_, p.r, calls.back());
  return ((p.first_line && p.other_lines_ran && !looped_ && !turn.same &&
           !tests_conditions_set_before(*code_, ranges_, calls.back().back(), p.r.start) &&
           !interleaved_with_call_before(*code_, copy_, calls.back().back(), p.r, *first_)) ||
          (turn_placed_at(code_, copy_, p.r.start) && !entered_past_start(*code_, calls.back(), p.r))) &&
         !goes_round(*code_, copy_, ranges_, p.r, calls.back());
}

/// Whether the piece, inside the range of the call begun last after that call's later lines ran, begins the next
/// call at the head of a loop of the copy's first line (its own code, or that of a copy that it calls, such as the
/// test of a wait), which the call before runs straight on into: the compiler unrolled a loop around the copy,
/// whose calls each begin with that loop, and the copy's parameters get their places anew right there.
bool call_cutter::begins_polling_turn(const piece &p) const {
  if (code_ == nullptr || !p.inside || !p.other_lines_ran || first_file_ == nullptr ||
      std::ranges::none_of(ranges_, [&](const code_range &r) { return run_on_into_loop_head(*code_, p.r.start, r); }))
    return false;
  // The loop's way back is the copy's own first line's, the `while` it begins with: a loop of later lines that goes
  // back there is a loop of the call's own around it, and a loop of a copy that it calls is that copy's.
  const unsigned width = code_->width();
  CORE_ADDR last = p.r.start;
  for (const code_place q : code_->places_before({p.r.start, false})) {
    if (q.pc < p.r.start) continue;
    const CORE_ADDR from = q.as_slot ? q.pc - width : q.pc;
    const symtab_and_line row = find_pc_line(from, false);
    if (row.line != *first_ || row.symtab != first_file_ || function_block_at(from) != &copy_) return false;
    last = std::max(last, q.pc + width);
  }
  // A turn of the loop around the copy gives its parameters their places anew there, or lays the same loop out
  // again as the call before began with (the same character sent again keeps its place).
  const CORE_ADDR before = calls.back().front().start;
  if (!arguments_placed_anew_at(copy_, p.r.start) &&
      !laid_out_again(*code_, {before, before + (last - p.r.start)}, {p.r.start, last}, false))
    return false;
  if (p.first_line) return true;
  const block *callee = nullptr;
  for (const block *b = block_for_pc(p.r.start); b != nullptr && b != &copy_; b = b->superblock)
    if (block_inlined_p(b)) callee = b;
  const linetable_entry *row = row_starting_at(p.r.start);
  return callee != nullptr && contained_in(callee, &copy_) && row != nullptr && row->is_stmt &&
         block_called_on_line(callee, first_file_, *first_);
}

/// The caller's loop whose latch is the piece, which begins with the copy's first line, and whose head is code of the
/// call before: the compiler rotated a `while` around the call, its body the caller's statements after the call
/// (`holds_later_statement_of_caller`), so that the call's test is the loop's latch and the rest of the call its
/// head. Each turn calls the copy anew, also inside one turn of a loop around it that the compiler unrolled. Null
/// where there is none.
const code_loop *call_cutter::rotated_round(const piece &p) const {
  if (!p.first_line || !written_as_if_ || calls.empty()) return nullptr;
  for (const code_loop *l : code_->loops_at(p.r.start))
    if (ranges_hold(calls.back(), l->head) && p.r.contains(l->back) &&
        holds_later_statement_of_caller(*code_, copy_, *l))
      return l;
  return nullptr;
}

/// Whether a piece that begins a range of its own, outside the copy's loops, begins a new call: the compiler copied
/// the loop's body for each turn, or the piece is the latch of the caller's loop around the call (`rotated`).
bool call_cutter::begins_call_at_range(const piece &p, const count_turn &turn, bool rotated) {
  const std::vector<code_range> &before = calls.back();
  // Where the call before began at the latch of a loop rotated around the copy, that loop's head lies in the call it
  // came round from, which control left for the latch: the loops around the calls are that call's.
  const std::vector<code_range> &looped = rotated_ != nullptr ? calls[rotated_into_] : before;
  // Where the copy's arguments are not given anew, the caller's code between was scheduled into one call of it (an
  // argument that it computes there).
  const bool caller_turned = std::ranges::any_of(between_, [&](const file_line &l) { return led_in_.contains(l); }) &&
                             runs_straight(*code_, before.back().end, p.r.start) &&
                             arguments_given_anew(code_, copy_, before, before.back().end, p.r.start);
  // The arguments given anew right where the range starts, with the values around the copy or where the caller's code
  // between ran no other line than led into the call before (the code of other copies, or of no line), after the call
  // before has run (a store of the copy sunk below the caller's loop lies before the loop's body but runs after it).
  // Code of no line before such a range is the turn's, not the call before's: the compiler interleaved the turns of
  // two copies there.
  const bool given_anew = (turn_placed_at(code_, copy_, p.r.start) ||
                           (arguments_placed_anew_at(copy_, p.r.start) &&
                            std::ranges::all_of(between_, [&](const file_line &l) { return led_in_.contains(l); }))) &&
                          code_->dominates({before.front().start, false}, {p.r.start, false});
  // A loop of the caller around the call before that control leaves to come to the range is still a loop, not turns
  // that the compiler laid out one after the other: the range is that call's code sunk below the loops (a store of the
  // copy's first line), however deep they are, unless the copy is given its values anew there. A loop that lies all
  // in the call before is that call's own, which it leaves when it is done.
  const bool after_loops = std::ranges::any_of(code_->loops_at(looped.front().start), [&](const code_loop *l) {
    return !ranges_hold(l->body, p.r.start) && !without(l->body, looped).empty();
  });
  // The count alone tells a new turn where the caller's code between says nothing against it: it ran no statement
  // of its own, or ends with the line that ran last before the call before (the call line's set-up of each turn), or
  // gives the copy its arguments anew. Code between that ends with another line of the loop's body, one that follows
  // the call, leads to the call before's code that the compiler sank below that line (the last turn's stores, where
  // the count already has the value it keeps past the loop): that call goes on there.
  const bool caller_between_turns = between_.empty() || lead_between_ == lead_ ||
                                    arguments_given_anew(code_, copy_, before, before.back().end, p.r.start);
  // A range that goes by the condition codes that the call before set, which the caller's code between runs straight
  // on from and leaves as they were, is the rest of that call's test: the compiler scheduled the caller's code (a
  // move of the value tested, into the register the copy then reads it from) between the compare and its branch.
  bool conditions_kept = runs_straight(*code_, before.back().end, p.r.start);
  for (CORE_ADDR a = before.back().end; a < p.r.start && conditions_kept; a += code_->width()) {
    const code_instruction *x = code_->instruction_at(a);
    conditions_kept = x != nullptr && !x->sets_conditions;
  }
  if (conditions_kept && tests_conditions_set_before(*code_, ranges_, before.back(), p.r.start)) return false;
  const bool anew =
      (turn.next && caller_between_turns && !after_loops && !p.first_line) ||
      (p.first_line && (((caller_turned || p.other_lines_ran) && !after_loops && (!turn.same || rotated) &&
                         !entered_from(*code_, ranges_, p.r.start, unlined_, caller_)) ||
                        (given_anew && !entered_from(*code_, ranges_, p.r.start, {}, caller_))));
  if (!anew && turn.next && !caller_between_turns && !after_loops && !p.first_line) sunk.push_back(p.r);
  return anew;
}

/// The code of a copy that the first line calls, laid out just before its row, which begins the new call that a piece
/// inside a range begins.
std::optional<CORE_ADDR> call_cutter::callee_lead(const piece &p) const {
  const symtab *file = p.first_line ? find_pc_line(p.r.start, false).symtab : nullptr;
  if (!p.inside || file == nullptr) return std::nullopt;
  return callee_before_first_line(*code_, copy_, calls.back(), p.r.start, *file, *first_);
}

/// Places the piece: in a new call where it begins one (from `lead` on, which the call before gives up), or else in
/// the call it goes on with.
void call_cutter::place(const piece &p, bool anew, std::optional<CORE_ADDR> lead) {
  if (calls.empty() || anew) {
    calls.emplace_back();
    ran_.clear();
    held_.clear();
    if (anew && !p.inside) {
      led_in_ = between_;
      lead_ = lead_between_;
    }
  }
  if (lead) {
    std::vector<code_range> &before = calls[calls.size() - 2];
    if (before.back().start == *lead)
      before.pop_back();
    else
      before.back().end = *lead;
  }
  // A piece that goes on in the same call joins the range before. Past the end of a loop that goes round the calls,
  // it is code of their call before the loop, which the compiler sank below it (a count's store).
  if (p.inside && !anew && round_ != nullptr && !ranges_hold(round_->body, p.r.start))
    calls[round_into_].push_back(p.r);
  else if (p.inside && !anew && rotated_ != nullptr && !ranges_hold(rotated_->body, p.r.start))
    calls[rotated_into_].push_back(p.r);
  else if (p.inside && !anew)
    calls.back().back().end = p.r.end;
  else
    calls.back().push_back({lead.value_or(p.r.start), p.r.end});
  held_.insert(p.counted.begin(), p.counted.end());
  ever_.insert(p.counted.begin(), p.counted.end());
}

/// Notes the lines of the copy's own rows in the piece.
void call_cutter::note_copy_lines(const piece &p) {
  for (const auto &[at, row] : rows_over(std::span(&p.r, 1), code_ != nullptr ? code_->width() : 4))
    if (row.line != 0 && function_block_at(at) == &copy_) {
      if (!first_) {
        first_ = row.line;
        first_file_ = row.symtab;
      }
      ran_.insert(row.line);
    }
}

bool call_cutter::take(const code_range &r) {
  const piece p = read(r);
  const count_turn turn = turn_by_count(p);
  note_caller_lines(p);
  bool anew = false;
  if (code_ != nullptr && !calls.empty() && p.inside)
    anew = begins_call_in_range(p, turn);
  else if (code_ != nullptr && !calls.empty() &&
           !in_loop_of(*code_, ranges_, r.start, written_as_if_ ? &copy_ : nullptr)) {
    const code_loop *rotated = rotated_round(p);
    anew = begins_call_at_range(p, turn, rotated != nullptr);
    // The code of the calls after that loop is theirs, sunk below it (the last call's store of the copy's index); a
    // call begun otherwise leaves the loop.
    if (anew) {
      rotated_ = rotated;
      rotated_into_ = calls.size() - 1;
    }
  }
  const std::optional<CORE_ADDR> lead = anew ? callee_lead(p) : std::nullopt;
  const std::set<int> ran_before = ran_;
  place(p, anew, lead);
  // A call begun at the latch of a loop rotated around the copy runs its later lines in the code at the loop's head,
  // which the call before holds.
  if (anew && rotated_ != nullptr) ran_.insert(ran_before.begin(), ran_before.end());
  note_copy_lines(p);
  return anew && p.first_line && p.other_lines_ran;
}

} // namespace

copy_cut calls_of(const code_map *code, const block &copy, std::span<const code_range> ranges,
                  std::span<const code_range> unlined, const std::function<bool(const symtab &, int)> &written_as_if,
                  std::span<const constant_places> constants) {
  call_cutter cutter(code, copy, ranges, unlined, written_as_if, constants);
  bool by_lines = false;
  for (const code_range &r : turn_pieces(code, copy, ranges))
    if (cutter.take(r)) by_lines = true;
  return {std::move(cutter.calls), std::move(cutter.sunk), by_lines};
}

std::vector<code_range> function_entries::copy_code(const block &copy) const { return block_code(copy); }

copy_cut function_entries::copy_calls(const block &copy, std::span<const code_range> ranges) const {
  const std::function<bool(const symtab &, int)> written_as_if = [this](const symtab &file, int line) {
    return source_reading(file, line).heads_no_loop;
  };
  // A copy inlined into another copy is called anew in each call of that one: where the compiler made one copy of
  // several calls of the copy around (the loop around them unrolled), the copy inside is cut where they are.
  const block *around = copy.superblock;
  while (around != nullptr && around != body_ && !block_inlined_p(around)) around = around->superblock;
  if (code_ != nullptr && around != nullptr && around != body_) {
    const std::vector<std::vector<code_range>> outer = copy_calls(*around, copy_code(*around)).calls;
    if (outer.size() > 1) {
      copy_cut cut;
      for (const std::vector<code_range> &call : outer) {
        const std::vector<code_range> part = normalized(overlap(ranges, call));
        if (part.empty()) continue;
        copy_cut inner = calls_of(code_.get(), copy, part, unlined(), written_as_if, constants());
        for (std::vector<code_range> &c : inner.calls) cut.calls.push_back(std::move(c));
        cut.sunk.insert(cut.sunk.end(), inner.sunk.begin(), inner.sunk.end());
        cut.by_lines |= inner.by_lines;
      }
      return cut;
    }
  }
  return calls_of(code_.get(), copy, ranges, unlined(), written_as_if, constants());
}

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

std::vector<code_entry> function_entries::entries_begun_at_first_line(const block &copy,
                                                                      std::span<const code_range> call) const {
  std::vector<code_entry> entries = entries_of(code_.get(), unlined(), call, stretch_kind::copy, nullptr, nullptr);
  // The copy's line where it begins, and whether the piece of the call at `pc` begins with it.
  std::optional<int> first;
  for (const auto &[at, row] : rows_over(copy_code(copy), code_ != nullptr ? code_->width() : 4))
    if (row.line != 0 && function_block_at(at) == &copy) {
      first = row.line;
      break;
    }
  const auto begins_call = [&](CORE_ADDR pc) {
    const auto piece = std::ranges::find_if(call, [&](const code_range &r) { return r.contains(pc); });
    if (piece == call.end()) return false;
    const linetable_entry *row = row_starting_at(piece->start);
    return row != nullptr && row->is_stmt && first && row->line == *first && function_block_at(piece->start) == &copy;
  };
  if (std::ranges::any_of(entries, [&](const code_entry &e) { return begins_call(e.at); }))
    std::erase_if(entries, [&](const code_entry &e) { return !begins_call(e.at); });
  // A later line of the call that only the copy's other calls lead to is where a loop around the copy goes back
  // into this call's code from the next call's: it goes on in that call, which began at its first line.
  if (code_ != nullptr) {
    const std::vector<code_range> ranges = copy_code(copy);
    const unsigned width = code_->width();
    std::erase_if(entries, [&](const code_entry &e) {
      const symtab_and_line at = find_pc_line(e.at, false);
      if (at.line == 0 || !first || at.line == *first || function_block_at(e.at) != &copy) return false;
      std::vector<code_place> before = code_->places_before({e.at, false});
      std::erase_if(before, [&](code_place p) { return code_map::place_in(p, call, width); });
      return !before.empty() &&
             std::ranges::all_of(before, [&](code_place p) { return code_map::place_in(p, ranges, width); });
    });
  }
  return entries;
}

namespace {

/// Where control at `pc` runs straight on out of the copy's code `own` within a few instructions, from its last code
/// (such as a `return`'s value and the jump to where the copies join); none where it goes on in the copy or parts.
std::optional<code_place> straight_way_out(const code_map &code, std::span<const code_range> own, CORE_ADDR pc) {
  code_place p{pc, false};
  for (int step = 0; step <= 4; ++step) {
    if (!code_map::place_in(p, own, code.width())) return p;
    const std::vector<code_place> after = code.places_after(p);
    if (after.size() != 1) return std::nullopt;
    p = after.front();
  }
  return std::nullopt;
}

} // namespace

bool function_entries::continues_other_copy(const block &copy, std::span<const code_range> own,
                                            std::span<const CORE_ADDR> starts, CORE_ADDR pc) const {
  if (std::ranges::find(starts, pc) != starts.end()) return false;
  // Out to the caller's code: the call of the copy that came here is over there. Code of another copy of the
  // function there is that call's, which the compiler began before this one's (its set-up hoisted above it).
  const std::optional<code_place> out = straight_way_out(*code_, own, pc);
  if (!out || copy_of_same_function_at(out->pc, &copy) != nullptr) return false;
  const code_range here{pc, pc + 1};
  const symtab_and_line row = find_pc_line(pc, false);
  const std::optional<int> line = row.symtab != nullptr && row.line != 0 ? std::optional(row.line) : std::nullopt;
  bool from_other = false;
  for (const code_edge &edge : code_->edges_into(std::span(&here, 1))) {
    if (!edge.from) return false;
    if (code_map::place_in(*edge.from, own, code_->width())) continue;
    const block *other = copy_of_same_function_at(edge.from->pc, &copy);
    if (other == nullptr || other == &copy || contained_in(other, &copy) || contained_in(&copy, other)) return false;
    const symtab_and_line there = find_pc_line(edge.from->pc, false);
    if (there.symtab == nullptr || there.line == 0 || (line && *line < there.line)) return false;
    from_other = true;
  }
  return from_other;
}

std::vector<code_entry> function_entries::copy_entries(const block &copy) const {
  std::vector<code_entry> entries = copy_entries_of_calls(copy);
  if (code_ != nullptr && !block_merged_copy(&copy) && entries.size() > 1) {
    const std::vector<code_range> own = copy_code(copy);
    const std::span<const CORE_ADDR> starts = copy_call_starts(copy);
    std::erase_if(entries,
                  [&](const code_entry &e) { return e.once == e.at && continues_other_copy(copy, own, starts, e.at); });
  }
  return entries;
}

bool function_entries::sunk_below_calls(const block &copy, CORE_ADDR pc) const {
  if (code_ == nullptr || !contained_in(block_for_pc(pc), &copy)) return false;
  // A loop of the caller's, which holds code of its lines outside the copy; not one of the copy's own.
  const auto callers = [&](const code_loop &l) {
    return std::ranges::any_of(places_of(l.body, code_->width()), [&](code_place q) {
      return !q.as_slot && !contained_in(block_for_pc(q.pc), &copy) && find_pc_line(q.pc, false).line != 0;
    });
  };
  const std::vector<code_entry> entries = copy_entries(copy);
  // Below it: control comes there only through the loop (not the first call's code hoisted above it).
  return !entries.empty() && std::ranges::all_of(entries, [&](const code_entry &e) {
    return code_->dominates({e.at, false}, {pc, false}) &&
           std::ranges::any_of(code_->loops_at(e.at),
                               [&](const code_loop *l) { return !ranges_hold(l->body, pc) && callers(*l); });
  });
}

std::vector<code_entry> function_entries::copy_entries_of_calls(const block &copy) const {
  std::vector<code_entry> entries;
  // Where the copy's own lines tell its calls apart, a call is entered where a piece of it begins with the copy's
  // first line, and other copies' calls laid out among its code are in its turn.
  const copy_cut cut = copy_calls(copy, copy_code(copy));
  for (const std::vector<code_range> &call : cut.calls)
    for (const code_entry &e :
         cut.by_lines ? entries_begun_at_first_line(copy, call) : entries_into(call, stretch_kind::copy)) {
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
  // Where another copy of the function comes in, the call begun there goes on; but not one whose own code holds the
  // instruction that the merged code begins with: that call has done this work already, and the merged code that it
  // runs on into is the next call (two calls in a row, the second the same code as a call elsewhere).
  const code_instruction *first = code_->instruction_at(entry.at);
  const auto ran_it = [&](const block &other) {
    if (first == nullptr || first->word == 0) return false;
    for (const code_range &r : copy_code(other))
      for (CORE_ADDR a = r.start; a < r.end; a += code_->width())
        if (const code_instruction *x = code_->instruction_at(a); x != nullptr && x->word == first->word) return true;
    return false;
  };
  const auto goes_on = [&](code_place p) {
    const block *other = copy_of_same_function_at(p.pc, &copy);
    return other != nullptr && (block_merged_copy(other) || !ran_it(*other));
  };
  if (std::ranges::none_of(before, goes_on)) return {entry};
  const stretch_code stretch = make_stretch(*code_, call, unlined(), stretch_kind::copy, nullptr);
  std::vector<code_entry> stops;
  const auto add = [&](CORE_ADDR once, transfer_way counts_when) {
    const code_entry stop{entry.at, once, counts_when};
    if (std::ranges::find(stops, stop) == stops.end()) stops.push_back(stop);
  };
  // Back from the entry over the code of no line that leads only into it, to where the other ways come in.
  std::set<code_place> seen{to};
  std::vector<code_place> pending{to};
  while (!pending.empty()) {
    const code_place q = pending.back();
    pending.pop_back();
    for (const code_place r : code_->places_before(q)) {
      if (goes_on(r)) continue;
      if (stretch.member(r)) {
        if (code_map::place_in(r, call, code_->width())) return {entry};
        if (seen.insert(r).second) pending.push_back(r);
        continue;
      }
      const code_instruction *t = r.as_slot ? code_->instruction_at(r.pc - code_->width()) : nullptr;
      if (q != to)
        add(stop_for(*code_, q), transfer_way::either);
      else if (code_->places_after(r).size() == 1)
        // The transfer that runs only to come here.
        add(stop_for(*code_, r), transfer_way::either);
      else if (t != nullptr && t->flow == code_flow::branch && t->conditional && !t->annulled && t->target == to.pc)
        add(r.pc - code_->width(), transfer_way::taken);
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

bool function_entries::call_goes_on_at(const block &copy, std::span<const code_range> own, CORE_ADDR pc) const {
  if (code_ == nullptr) return false;
  const unsigned width = code_->width();
  const block *caller = function_block_of(copy.superblock);
  const auto helper_call = [&](const code_instruction *x) {
    return x != nullptr && x->flow == code_flow::call && x->target && find_pc_line(*x->target, false).line == 0;
  };
  // Back from `pc` over the caller's code, on every way, to the copy's own.
  place_walk walk(code_->places_before({pc, false}));
  bool through_caller = false, of_call_line = true, straight = true;
  for (size_t seen = 0; const std::optional<code_place> q = walk.next();) {
    if (code_map::place_in(*q, own, width)) continue;
    if (++seen > 64 || q->pc == code_->entry() || function_block_at(q->pc) != caller) return false;
    const symtab_and_line row = find_pc_line(q->pc, false);
    of_call_line =
        of_call_line && (row.symtab == nullptr || row.line == 0 || block_called_on_line(&copy, row.symtab, row.line));
    // Only a routine without lines, such as the helper of a division, may be called on the way.
    const code_instruction *x = code_->instruction_at(q->pc);
    if (!q->as_slot && x != nullptr && x->flow == code_flow::call && !helper_call(x)) return false;
    const std::vector<code_place> before = code_->places_before(*q);
    if (before.empty()) return false;
    // A way that comes only from the instruction before, which only runs on (or calls a helper), parts from no other.
    const code_instruction *transfer = q->as_slot ? code_->instruction_at(q->pc - width) : nullptr;
    straight = straight && before.size() == 1 &&
               (q->as_slot ? code_map::place_in({q->pc - width, false}, own, width) || helper_call(transfer)
                           : x != nullptr && (x->flow == code_flow::on || helper_call(x)));
    for (const code_place b : before) walk.add(b);
    through_caller = true;
  }
  return through_caller && (of_call_line || straight);
}

/// The copy's code, each call of it apart (with a map), what counts as each call's code, and where control enters it.
struct function_entries::copy_layout {
  std::vector<code_range> ranges;
  std::vector<std::vector<code_range>> calls;
  std::vector<stretch_code> stretches;
  std::vector<std::vector<std::pair<code_entry, code_place>>> entries;
  /// Where the copy's own lines tell its calls apart, the entries that begin a call with the copy's first line, as
  /// `copy_entries` has them: the pieces that go on with a later line begin none.
  std::optional<std::set<CORE_ADDR>> begun_at_first_line;
  /// The places where control comes into the copy's code only as its call goes on (`call_goes_on_at`), or as
  /// another copy's call that runs on into this one's tail (`continues_other_copy`): no call of it begins there.
  std::set<CORE_ADDR> going_on;
  /// Where control first comes into the first call's own code (`copy_start`).
  CORE_ADDR start = 0;
  /// The same for each call, where the compiler made several of one copy.
  std::vector<CORE_ADDR> starts;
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

/// Whether the call's code at `at` is code that the compiler took out of a loop of the caller's, which runs straight
/// on into that loop to another of the call's entries `entries`, a later line of the call: the call begins in the
/// loop, not at `at`.
bool hoisted_in_call(const stretch_code &stretch, std::span<const std::pair<code_entry, code_place>> entries,
                     code_place at) {
  return std::ranges::any_of(
      entries, [&](const auto &e) { return e.second != at && hoisted_above_loop(stretch, at, e.second); });
}

} // namespace

const function_entries::copy_layout &function_entries::layout_of(const block &copy) const {
  std::shared_ptr<const copy_layout> &kept = layouts_[&copy];
  if (kept != nullptr) return *kept;
  auto layout = std::make_shared<copy_layout>();
  layout->ranges = copy_code(copy);
  if (code_ != nullptr) {
    copy_cut cut = copy_calls(copy, layout->ranges);
    layout->calls = std::move(cut.calls);
    // The stretches keep views of the calls, which stay where they are from here on.
    for (const std::vector<code_range> &call : layout->calls) {
      layout->stretches.push_back(make_stretch(*code_, call, unlined(), stretch_kind::copy, nullptr));
      layout->entries.push_back(stretch_entries(layout->stretches.back(), stretch_kind::copy));
    }
    if (cut.by_lines) {
      layout->begun_at_first_line.emplace();
      for (const std::vector<code_range> &call : layout->calls)
        for (const code_entry &e : entries_begun_at_first_line(copy, call)) layout->begun_at_first_line->insert(e.at);
    }
  }
  layout->start = layout->ranges.empty() ? copy.startaddr : layout->ranges.front().start;
  // The first call's, where the compiler made several of one copy.
  for (size_t i = 0; i < layout->calls.size(); ++i)
    layout->starts.push_back(first_own_place(layout->stretches[i], layout->calls[i], layout->entries[i])
                                 .value_or(layout->calls[i].empty() ? layout->start : layout->calls[i].front().start));
  if (!layout->starts.empty()) layout->start = layout->starts.front();
  if (layout->starts.empty()) layout->starts.push_back(layout->start);
  if (code_ != nullptr && !block_merged_copy(&copy))
    for (size_t i = 0; i < layout->calls.size(); ++i)
      for (const auto &[e, p] : layout->entries[i])
        if (call_goes_on_at(copy, layout->calls[i], e.at) ||
            continues_other_copy(copy, layout->ranges, layout->starts, e.at))
          layout->going_on.insert(e.at);
  kept = std::move(layout);
  return *kept;
}

bool function_entries::enters_copy_at(const block &copy, CORE_ADDR pc) const {
  const copy_layout &layout = layout_of(copy);
  // By the bounds alone, control comes in at the start of each range, where the code before is not the copy's.
  if (code_ == nullptr) return std::ranges::any_of(layout.ranges, [&](const code_range &r) { return r.start == pc; });
  if (block_merged_copy(&copy)) return begins_merged_call(copy, pc);
  if (layout.begun_at_first_line) return layout.begun_at_first_line->contains(pc);
  for (size_t i = 0; i < layout.entries.size(); ++i)
    for (const auto &[e, p] : layout.entries[i])
      if (e.at == pc && !layout.going_on.contains(pc) && !hoisted_in_call(layout.stretches[i], layout.entries[i], p))
        return true;
  return false;
}

bool function_entries::hoisted_out_of_loop(const block &copy, CORE_ADDR pc) const {
  if (code_ == nullptr || block_merged_copy(&copy)) return false;
  const copy_layout &layout = layout_of(copy);
  for (size_t i = 0; i < layout.entries.size(); ++i)
    for (const auto &[e, p] : layout.entries[i])
      if (!p.as_slot && p.pc <= pc && hoisted_in_call(layout.stretches[i], layout.entries[i], p))
        for (const code_range &r : layout.calls[i])
          if (r.contains(p.pc) && r.contains(pc)) return true;
  return false;
}

std::optional<code_entry> function_entries::call_begun_in_loop(const block &copy, CORE_ADDR pc) const {
  if (code_ == nullptr || block_merged_copy(&copy)) return std::nullopt;
  const copy_layout &layout = layout_of(copy);
  for (size_t i = 0; i < layout.entries.size(); ++i)
    for (const auto &[e, p] : layout.entries[i]) {
      if (p.as_slot || p.pc != pc) continue;
      for (const auto &[later, q] : layout.entries[i])
        if (q != p && hoisted_above_loop(layout.stretches[i], p, q) && !layout.going_on.contains(later.at))
          return later;
    }
  return std::nullopt;
}

CORE_ADDR function_entries::copy_start(const block &copy) const { return layout_of(copy).start; }

std::span<const CORE_ADDR> function_entries::copy_call_starts(const block &copy) const {
  return layout_of(copy).starts;
}

std::optional<symtab_and_line> function_entries::copy_line_entered_through(const block &copy, CORE_ADDR pc) const {
  const std::optional<std::pair<CORE_ADDR, CORE_ADDR>> unlined = find_pc_unlined_range(pc);
  if (!unlined || unlined->second >= copy.endaddr) return std::nullopt;
  const CORE_ADDR start = copy_start(copy);
  if (start < unlined->first || start > pc) return std::nullopt;
  const block *after = block_for_pc(unlined->second);
  if (after == nullptr || !contained_in(after, &copy)) return std::nullopt;
  symtab_and_line first = find_pc_line(unlined->second, false);
  if (first.symtab == nullptr) return std::nullopt;
  first.pc = start;
  return first;
}

namespace {

/// Where control comes back from the call at `at`, when the code from `from` runs straight to that call and the call
/// goes to a routine without lines (one that the compiler calls for an operator, such as a division for the call's
/// arguments): a step goes through it as through code of no line. None otherwise.
std::optional<CORE_ADDR> back_from_unlined_call(const code_map &code, CORE_ADDR from, CORE_ADDR at) {
  const code_instruction *call = code.instruction_at(at);
  if (call == nullptr || call->flow != code_flow::call || !call->delayed || !call->target || at < from) return {};
  for (CORE_ADDR a = from; a < at; a += code.width()) {
    const code_instruction *x = code.instruction_at(a);
    if (x == nullptr || x->flow != code_flow::on) return {};
  }
  if (find_pc_line(*call->target, false).line != 0) return {};
  return at + 2 * code.width();
}

/// Whether `to`, code of a copy (its call's code `ranges`, entered at `entries`) that control came to from `from`,
/// is a few instructions of the copy that the compiler scheduled among the code that `from` is in, before the copy's
/// call begins: no entry of the call is there, and control runs straight from `to` out of the copy, back into the body
/// that `from` runs in (a character's conversion that a test before the call shares, laid out in that test). A stop
/// there is still in that code; the call begins where its entries say.
bool scheduled_among_other_code(const code_map &code, std::span<const code_range> ranges,
                                std::span<const code_entry> entries, code_range from, CORE_ADDR to) {
  const unsigned width = code.width();
  if (std::ranges::any_of(entries, [&](const code_entry &e) { return e.at == to || e.once == to; })) return false;
  const block *other = function_block_at(from.start);
  if (other == nullptr || other != function_block_at(from.end - 1)) return false;
  code_place p{to, false};
  for (int steps = 0; steps < 4; ++steps) {
    const std::vector<code_place> after = code.places_after(p);
    if (after.size() != 1) return false;
    p = after.front();
    if (!code_map::place_in(p, ranges, width)) return !p.as_slot && function_block_at(p.pc) == other;
  }
  return false;
}

} // namespace

function_entries::call_run function_entries::call_run_from(const block &copy, CORE_ADDR pc) const {
  call_run run;
  const std::vector<code_range> &ranges = layout_of(copy).ranges;
  // A call also begins where the run comes to an entry of the copy's outside its ranges, in caller's code that counts
  // as the call's (its set-up, or the transfer whose delay slot begins it), before any of the copy's code.
  run.into = ranges;
  for (const code_entry &e : copy_entries(copy))
    for (const CORE_ADDR a : {e.at, e.once})
      if (!ranges_hold(ranges, a) && run.outside.insert(a).second) run.into.push_back({a, a + code_->width()});
  run.into = normalized(std::move(run.into));
  // Code of the call's own line (its arguments), or of no line, goes on with the call into any of its code where no
  // call of it begins, as its breakpoint has them.
  const symtab_and_line row = find_pc_line(pc, false);
  run.calls_line = row.line == 0 || block_called_on_line(&copy, row.symtab, row.line);
  return run;
}

bool function_entries::goes_on_with_call(const block &copy, const call_run &run, const stretch &end) const {
  if (end.how != stretch_end::reaches || run.outside.contains(end.at)) return false;
  const bool begins =
      enters_copy_at(copy, end.at) &&
      (!run.calls_line || std::ranges::any_of(copy_entries(copy), [&](const code_entry &e) { return e.at == end.at; }));
  return !begins;
}

std::optional<CORE_ADDR> function_entries::parts_at_copy_test(const block &copy, CORE_ADDR pc, const call_run &run,
                                                              bool branch_only) const {
  const std::vector<code_range> &ranges = layout_of(copy).ranges;
  const unsigned width = code_->width();
  if (ranges_hold(ranges, pc)) return std::nullopt;
  // The copy's code that the caller's runs on from, straight.
  code_place left{pc, false};
  for (int step = 0; !code_map::place_in(left, ranges, width); ++step) {
    const std::vector<code_place> before = code_->places_before(left);
    if (step > 8 || before.size() != 1) return std::nullopt;
    left = before.front();
  }
  const symtab_and_line left_row = find_pc_line(left.pc, false);
  if (left_row.line == 0 || function_block_at(left.pc) != &copy) return std::nullopt;
  code_place q{pc, false};
  for (int step = 0; step < 8 && (step == 0 || !branch_only); ++step) {
    const code_instruction *x = code_->instruction_at(q.pc);
    if (q.as_slot || x == nullptr || code_map::place_in(q, ranges, width)) return std::nullopt;
    if (x->flow == code_flow::branch && x->conditional && x->delayed && x->target) {
      int back = 0, away = 0;
      for (const code_place w : code_->places_after({q.pc + width, true})) {
        const stretch end = code_->runs_on_into(w.pc, run.into, std::nullopt);
        if (!goes_on_with_call(copy, run, end)) {
          ++away;
          continue;
        }
        // The rest of the call: a later line of the copy than the one left.
        const symtab_and_line goes_on = find_pc_line(end.at, false);
        if (function_block_at(end.at) != &copy || goes_on.line <= left_row.line) return std::nullopt;
        ++back;
      }
      if (back != 1 || away != 1) return std::nullopt;
      return left.pc;
    }
    const std::vector<code_place> next = code_->places_after(q);
    if (x->flow != code_flow::on || next.size() != 1) return std::nullopt;
    q = next.front();
  }
  return std::nullopt;
}

bool function_entries::continues_copy_at(const block &copy, CORE_ADDR pc) const {
  if (code_ == nullptr) return false;
  const std::vector<code_range> &ranges = layout_of(copy).ranges;
  const call_run run = call_run_from(copy, pc);
  if (parts_at_copy_test(copy, pc, run, false)) return true;
  // Through a few calls of routines without lines on the way.
  for (int calls = 0; calls <= 4; ++calls) {
    const stretch end = code_->runs_on_into(pc, run.into, std::nullopt);
    if (end.how == stretch_end::reaches) return goes_on_with_call(copy, run, end);
    const std::optional<CORE_ADDR> back =
        end.how == stretch_end::calls_out ? back_from_unlined_call(*code_, pc, end.at) : std::nullopt;
    if (!back || ranges_hold(ranges, *back)) return false;
    pc = *back;
  }
  return false;
}

std::optional<copy_reached> function_entries::copy_test_merged_at(CORE_ADDR pc) const {
  if (code_ == nullptr || !code_->contains(pc) || find_pc_line(pc, false).line != 0) return std::nullopt;
  const block *here = function_block_at(pc);
  if (here == nullptr || block_inlined_p(here)) return std::nullopt;
  code_place left{pc, false};
  for (int step = 0; step < 8; ++step) {
    const std::vector<code_place> before = code_->places_before(left);
    if (before.size() != 1) return std::nullopt;
    left = before.front();
    const block *copy = function_block_at(left.pc);
    if (copy == nullptr || copy == here) continue;
    if (!block_inlined_p(copy)) return std::nullopt;
    const std::optional<CORE_ADDR> at = parts_at_copy_test(*copy, pc, call_run_from(*copy, pc), true);
    if (!at) return std::nullopt;
    return copy_reached{copy, *at};
  }
  return std::nullopt;
}

bool function_entries::runs_on_with_rest_of_call(const block &copy, code_range ran, CORE_ADDR pc) const {
  if (code_ == nullptr || !ranges_hold(layout_of(copy).ranges, ran.start)) return false;
  const std::vector<code_range> &ranges = layout_of(copy).ranges;
  const int left = line_in_copy(copy, ran.start);
  if (left <= 0) return false;
  code_place p{pc, false};
  for (int steps = 0; steps < 8; ++steps) {
    const code_instruction *x = code_->instruction_at(p.pc);
    const std::vector<code_place> after = code_->places_after(p);
    if (x == nullptr || x->flow != code_flow::on || after.size() != 1) return false;
    p = after.front();
    if (code_map::place_in(p, ranges, code_->width())) return !p.as_slot && line_in_copy(copy, p.pc) > left;
  }
  return false;
}

bool function_entries::feeds_copy_at(const block &copy, CORE_ADDR pc) const {
  if (code_ == nullptr || !continues_copy_at(copy, pc)) return false;
  const std::vector<code_range> &ranges = layout_of(copy).ranges;
  const unsigned width = code_->width();
  // What the caller's code sets on its straight way into the copy.
  values_set values;
  code_place p{pc, false};
  for (int n = 0; !code_map::place_in(p, ranges, width); ++n) {
    const code_instruction *x = code_->instruction_at(p.pc);
    const std::vector<code_place> after = code_->places_after(p);
    if (x == nullptr || x->window || x->flow != code_flow::on || after.size() != 1 || n > 64) return false;
    values.registers |= x->writes;
    values.conditions = values.conditions || x->sets_conditions;
    p = after.front();
  }
  return uses_before_setting(*code_, p, values, [&](code_place q) { return code_map::place_in(q, ranges, width); });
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
  // From another call's code of the same copy, a call begins only where the copy's entries say one does: the way back
  // into an earlier call's code, where the compiler laid the later calls' code out once for all, goes on with the
  // call that took it.
  if (ranges_hold(layout.ranges, from.start) && ranges_hold(layout.ranges, from.end - 1) && !enters_copy_at(copy, to))
    return false;
  if (block_merged_copy(&copy) && copy_of_same_function_at(from.start, &copy) != nullptr &&
      copy_of_same_function_at(from.end - 1, &copy) != nullptr)
    return false;
  if (code_ == nullptr) return enters_copy_at(copy, to);
  // From another copy of the function into the tail that the compiler gave both, that copy's call goes on.
  if (!block_merged_copy(&copy) && copy_of_same_function_at(from.start, &copy) != nullptr &&
      continues_other_copy(copy, layout.ranges, layout.starts, to))
    return false;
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
  if (scheduled_among_other_code(*code_, ranges, copy_entries(copy), from, to)) return false;
  if (hoisted_in_call(stretch, entries, at)) return false;
  return std::ranges::none_of(entries, [&](const auto &e) {
    return e.second != at && code_map::place_in(e.second, ranges, width) && code_->dominates(e.second, at) &&
           !turns_apart(stretch, stretch_kind::copy, e.second, at);
  });
}

bool function_entries::begins_next_call(const block &copy, code_range from, CORE_ADDR to) const {
  if (from.end <= from.start) return false;
  const std::vector<code_range> &ranges = layout_of(copy).ranges;
  if (!ranges_hold(ranges, from.start) || !ranges_hold(ranges, from.end - 1)) return false;
  if (ranges_hold(ranges, to)) return enters_copy_anew(copy, from, to);
  // Back in the caller, at the transfer where the breakpoint of a call of the copy stops before its code: the call
  // that ran has returned, and the next is about to begin.
  return code_ != nullptr && std::ranges::any_of(copy_entries(copy), [&](const code_entry &e) {
           return e.once == to && !ranges_hold(ranges, e.once);
         });
}

bool function_entries::loop_around_call_in_copy(const block &copy, CORE_ADDR from, CORE_ADDR to) const {
  if (code_ == nullptr) return false;
  const std::vector<code_range> &ranges = layout_of(copy).ranges;
  return std::ranges::any_of(code_->loops_at(to), [&](const code_loop *loop) {
    return ranges_hold(loop->body, from) && std::ranges::all_of(loop->body, [&](const code_range &r) {
             return std::ranges::any_of(ranges,
                                        [&](const code_range &c) { return c.start <= r.start && r.end <= c.end; });
           });
  });
}

bool function_entries::stays_in_copy(const block &copy, code_range from, CORE_ADDR to) const {
  if (contained_in(block_for_pc(to), &copy)) return !begins_next_call(copy, from, to);
  const block *merged = copy_of_same_function_at(to, &copy);
  return merged != nullptr && block_merged_copy(merged) && !enters_copy_anew(*merged, from, to);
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
  return first != pc && std::ranges::any_of(unrolled().turns, [&](const unrolled_calls::turn &t) {
           return t.start == pc && t.before <= first && first < pc;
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
  /// by one step, three of them or more, and the place begins with code that runs on, not the jump that leaves the
  /// loop with the value past its last turn. The compiler unrolled the loop into one row and laid its turns' loads
  /// out before their sums: the turns are not laid out again, but the count tells them apart.
  bool steps_on(std::span<const code_range> places, std::span<const std::optional<LONGEST>> values, size_t i) const {
    if (i == 0 || places.size() < 3 || values.size() != places.size()) return false;
    for (size_t k = 0; k < places.size(); ++k)
      if (!values[k] || (k > 0 && places[k - 1].end != places[k].start)) return false;
    const LONGEST step = *values[1] - *values[0];
    for (size_t k = 1; k < places.size(); ++k)
      if (step == 0 || *values[k] - *values[k - 1] != step) return false;
    const code_instruction *x = code.instruction_at(places[i].start);
    if (x == nullptr || x->flow != code_flow::on) return false;
    // The last value, which the count keeps on past the row into the code after the loop, where the code does not
    // begin as the turn before's does, is the one the loop leaves it with: the code there (the sum of the turns'
    // products, laid out after them) goes on with the last turn.
    const code_instruction *before = code.instruction_at(places[i - 1].start);
    return i + 1 < places.size() || places[i].end <= find_pc_line(places[i].start, false).end ||
           (before != nullptr && before->word == x->word);
  }
  /// The turns, in address order, that the count `sym` begins where it is given a value anew at the starts of
  /// `places` (sorted, the constants it holds there beside them in `values`), the calls of copies unrolled with the
  /// loop being `found`'s.
  std::vector<code_range> turns_of(const symbol &sym, std::span<const code_range> places,
                                   std::span<const std::optional<LONGEST>> values, const unrolled_calls &found) const {
    const unsigned width = code.width();
    std::vector<code_range> turns;
    for (size_t i = 0; i < places.size(); ++i) {
      const CORE_ADDR at = places[i].start;
      if (const auto rows = home == body ? rows_around_unlined_turn(code, body, sym, at) : std::nullopt) {
        cut_turn(turns, rows->first.pc, rows->second.pc, rows->second.end);
        continue;
      }
      const symtab_and_line row = find_pc_line(at, false);
      // In a copy, the turn's code laid out again may begin a row of its own, after the turn before's code of no
      // line.
      const bool own_row = home != body && i > 0 && row.pc == at;
      const bool turn =
          row.symtab != nullptr && row.line > sym.line && (row.pc < at || own_row) && at < row.end &&
          function_block_at(at) == home && !own_loop_at(at) &&
          (only_run_on_into(code, at) || (home != body && i > 0 && joins_turn_before(places[i - 1], at))) &&
          (home == body || (i > 0 && same_as_turn_before(places[i - 1], places[i])) || steps_on(places, values, i));
      if (!turn) continue;
      // Where the row begins right after a call of a copy unrolled with the loop (the call's turn ends there), the
      // count's new value a few instructions into the row, which runs straight on to it, is that turn's: the
      // compiler gives it the value late.
      bool lags = std::ranges::any_of(found.between, [&](const code_range &g) { return g.start == row.pc; });
      for (CORE_ADDR a = row.pc + width; a <= at && lags; a += width) lags = only_run_on_into(code, a);
      if (lags) continue;
      cut_turn(turns, own_row ? places[i - 1].start : row.pc, at, row.end);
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

/// A loop of the function's own that the compiler unrolled into straight code, whose heading line kept no code: where
/// its variable (the count) is given a value anew inside a row of the body's line, a turn begins. So does a loop of an
/// inlined copy's own, unrolled inside the copy (a byte's eight bit steps), where the count's new value comes where
/// the turn's code is laid out again, inside no loop of the copy's own.
void function_entries::add_own_unrolled_turns(unrolled_calls &found) const {
  for (const block *b : blockvector_for_pc(body_->startaddr, nullptr)->blocks) {
    if (b == body_ || b->function != nullptr || b->dict == nullptr || !contained_in(b, body_)) continue;
    const block *home = function_block_of(b);
    if (home == nullptr) continue;
    const unrolled_block loop{*code_, body_, b, home};
    block_iterator iterator;
    for (const symbol *sym = block_iterator_first(b, iterator); sym != nullptr; sym = block_iterator_next(iterator)) {
      const symbol_computed_ops *ops = symbol_impl_of(sym->aclass_index).ops_computed;
      if (ops == nullptr || sym->is_argument || sym->symtab == nullptr || sym->line <= 0) continue;
      std::vector<std::pair<code_range, std::optional<LONGEST>>> placed;
      for (const auto &[from, to] : ops->location_ranges(sym))
        placed.push_back({{from, to}, from < to ? ops->constant_at(sym, from) : std::nullopt});
      if (placed.size() < 2) continue;
      std::ranges::sort(placed, {}, [](const auto &p) { return p.first.start; });
      if (!heading_kept_only_past_turns(line_code(*sym->symtab, sym->line, *home), placed)) continue;
      std::vector<code_range> places;
      std::vector<std::optional<LONGEST>> values;
      for (const auto &[range, value] : placed) {
        places.push_back(range);
        values.push_back(value);
      }
      add_turns(found, loop.turns_of(*sym, places, values, found));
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
