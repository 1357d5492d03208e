// The calls of an inlined copy: its code, and the pieces of it that are one call, where the compiler laid out the
// calls of a loop around it or split a call around its caller's code.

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

/// Whether `copy`, or a copy around it, is called on the line `line` of `file`.
bool copy_called_on_line(const block &copy, const symtab *file, int line) {
  for (const block *b = &copy; block_inlined_p(b); b = b->superblock)
    if (block_called_on_line(b, file, line)) return true;
  return false;
}

/// Whether the code in [from, to), which the call of the copy before runs straight on into and which runs straight on
/// into the copy's range at `to`, nothing else leading into either, holds a statement of a line that calls another
/// copy of the same function and not this one: the compiler scheduled that later call's first code (a load of its
/// argument) inside this call, which goes on after it. No call of the copy begins at `to`.
bool later_call_scheduled_between(const code_map &code, const block &copy, CORE_ADDR from, CORE_ADDR to) {
  const unsigned width = code.width();
  if (from >= to || !runs_straight(code, from, to)) return false;
  const std::vector<code_place> into = code.places_before({to, false});
  if (into.size() != 1 || into.front() != code_place{to - width, false}) return false;
  const blockvector *vector = blockvector_for_pc(copy.startaddr, nullptr);
  if (vector == nullptr) return false;
  const auto other_copy_called_on = [&](const symtab *file, int line) {
    for (const block *b : vector->blocks)
      if (b != &copy && block_inlined_p(b) && !contained_in(&copy, b) && !contained_in(b, &copy) &&
          symbol_search_name(*b->function) == symbol_search_name(*copy.function))
        for (const block *around = b; block_inlined_p(around); around = around->superblock)
          if (block_called_on_line(around, file, line)) return true;
    return false;
  };
  bool later = false;
  for (CORE_ADDR a = from; a < to; a += width) {
    const linetable_entry *row = row_starting_at(a);
    if (row == nullptr || !row->is_stmt || row->line == 0) continue;
    const symtab *file = find_pc_line(a, false).symtab;
    if (copy_called_on_line(copy, file, row->line) || !other_copy_called_on(file, row->line)) return false;
    later = true;
  }
  return later;
}

} // namespace

bool only_run_on_into(const code_map &code, CORE_ADDR pc) {
  const unsigned width = code.width();
  const code_instruction *x = code.instruction_at(pc - width);
  const std::vector<code_place> before = code.places_before({pc, false});
  return x != nullptr && x->flow == code_flow::on && before.size() == 1 && before.front().pc == pc - width;
}

int line_in_copy(const block &copy, CORE_ADDR pc) {
  const block *b = function_block_at(pc);
  if (b == &copy) return find_pc_line(pc, false).line;
  for (; b != nullptr && block_inlined_p(b); b = function_block_of(b->superblock))
    if (function_block_of(b->superblock) == &copy) return b->function->line;
  return 0;
}

namespace {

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
            (row != nullptr && function_block_at(a) == &copy && placed.contains(a) && turn_placed_at(code, copy, a) &&
             joins_paths_from(*code, copy, from, a)) ||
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

/// The loops of the copy's own that lie all in one of `ranges` (the copy's loop, not one of the caller's around it).
std::vector<const code_loop *> own_loops_in(const code_map &code, const block &copy,
                                            std::span<const code_range> ranges) {
  std::vector<const code_loop *> found;
  for (const code_loop &l : code.loops())
    if (l.body.size() == 1 && contained_in(function_block_at(l.head), &copy) &&
        std::ranges::any_of(ranges, [&](const code_range &r) {
          return r.start <= l.body.front().start && l.body.front().end <= r.end;
        }))
      found.push_back(&l);
  return found;
}

/// Whether the copy's range `range`, which the call before (`before`) comes to after that call ran a line of the copy
/// written after its loop (`ran`), holds a loop of the copy's own that lays out again the loop of that call, kind for
/// kind of operation, with the same lines: the compiler unrolled a loop around the copy and gave each turn's call its
/// own loop, going straight from one call's test to the next call (a table search's mismatch to the next entry's
/// compare). A loop that the copy itself lays out twice in one call (a version of it for other values) comes before
/// the copy's later lines, which both versions go on to.
bool lays_loop_out_again(const code_map &code, const block &copy, std::span<const code_range> before, code_range range,
                         const std::set<int> &ran) {
  const unsigned width = code.width();
  const std::vector<const code_loop *> earlier = own_loops_in(code, copy, before);
  const std::vector<const code_loop *> here = own_loops_in(code, copy, std::span(&range, 1));
  for (const code_loop *a : earlier)
    for (const code_loop *b : here) {
      const code_range ra = a->body.front(), rb = b->body.front();
      if (ra.end - ra.start != rb.end - rb.start || a->head - ra.start != b->head - rb.start) continue;
      // The lines of the loop's code, and whether the call before ran a later one.
      int last_line = 0;
      bool same = true;
      for (CORE_ADDR x = ra.start, y = rb.start; x < ra.end && same; x += width, y += width) {
        const code_instruction *i = code.instruction_at(x), *j = code.instruction_at(y);
        const symtab_and_line lx = find_pc_line(x, false), ly = find_pc_line(y, false);
        same = i != nullptr && j != nullptr && i->kind == j->kind && i->flow == j->flow &&
               i->conditional == j->conditional && lx.symtab == ly.symtab && lx.line == ly.line;
        last_line = std::max(last_line, lx.line);
      }
      if (same && last_line != 0 && std::ranges::any_of(ran, [&](int line) { return line > last_line; })) return true;
    }
  return false;
}

/// The variables of the copy's own block, short of its parameters, that the compiler kept as constants over all their
/// places, three values or more that step evenly: the count of a loop that the copy's source writes, unrolled whole.
std::vector<constant_places> own_steps(const block &copy) {
  std::vector<constant_places> found;
  if (copy.dict == nullptr) return found;
  add_constant_places(copy, found);
  std::erase_if(found, [](const constant_places &c) {
    std::set<LONGEST> distinct;
    for (const auto &v : c.values) distinct.insert(v.second);
    if (!c.all_constant || distinct.size() < 3) return true;
    const LONGEST stride = *std::next(distinct.begin()) - *distinct.begin();
    for (auto a = distinct.begin(), b = std::next(a); b != distinct.end(); ++a, ++b)
      if (*b - *a != stride) return true;
    return false;
  });
  return found;
}

/// Cuts a copy's code into its calls, taking its pieces (`turn_pieces`) one at a time in address order (`calls_of`).
class call_cutter {
public:
  call_cutter(const code_map *code, const block &copy, std::span<const code_range> ranges,
              std::span<const code_range> unlined, const std::function<bool(const symtab &, int)> &written_as_if,
              std::span<const constant_places> constants)
      : code_(code), copy_(copy), ranges_(ranges), unlined_(unlined), written_as_if_(written_as_if),
        caller_(function_block_of(copy.superblock)), looped_(copy_has_own_loop()),
        single_line_(code != nullptr && rows_of_one_line(copy, ranges, code->width())),
        own_counts_(code == nullptr ? std::vector<const constant_places *>{} : own_counts(copy, ranges, constants)),
        counts_(code == nullptr || caller_ == nullptr ? std::vector<const constant_places *>{}
                                                      : counts_around(copy, *caller_, constants)),
        steps_(code == nullptr ? std::vector<constant_places>{} : own_steps(copy)) {}

  /// Takes the next piece of the copy's code; whether it begins a call that the copy's own lines told apart.
  bool take(const code_range &r);
  /// Whether a count lags behind the turns (`read_lagging_counts`).
  bool lagging() const { return !lagged_.empty(); }
  /// Reads, before any piece is taken, where a count around a copy of one line gives each turn its value only past
  /// the copy's code of that turn (`lagging_counts`).
  void read_lagging_counts(std::span<const code_range> pieces);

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
  /// The copy's range that holds `pc`, from `pc` on.
  code_range range_from(CORE_ADDR pc) const {
    const auto r = std::ranges::find_if(ranges_, [&](const code_range &x) { return x.contains(pc); });
    return r != ranges_.end() ? code_range{pc, r->end} : code_range{pc, pc};
  }
  piece read(const code_range &r);
  std::set<std::pair<const symbol *, LONGEST>> counts_over_piece(code_range r) const;
  count_turn turn_by_count(const piece &p) const;
  void note_caller_lines(const piece &p);
  bool begins_call_in_range(const piece &p, const count_turn &turn);
  bool in_own_written_loop(const piece &p) const;
  bool begins_polling_turn(const piece &p) const;
  bool begins_call_at_range(const piece &p, const count_turn &turn, bool rotated);
  bool restarts_own_count(const piece &p) const;
  bool steps_own_count(const piece &p) const;
  bool steps_own_parameter(const piece &p) const;
  bool same_call_on_another_way(const piece &p) const;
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
  /// Whether all of the copy's own rows are of one line, so that its lines cannot tell one call from the next.
  const bool single_line_;
  /// The counts of the copy's own outermost loops that the compiler unrolled in it (`own_counts`).
  const std::vector<const constant_places *> own_counts_;
  /// The counts around the copy. A copy inside another copy is called anew by the copies around it, which the count
  /// does not tell.
  const std::vector<const constant_places *> counts_;
  /// The copy's own variables that the compiler kept as a constant stepping evenly over its code (`own_steps`).
  const std::vector<constant_places> steps_;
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
  /// The pieces whose turn a lagging count tells by the value it takes right after them, with that value.
  std::map<std::pair<CORE_ADDR, const symbol *>, LONGEST> lagged_;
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

/// Where a count around the copy lags behind the turns: the compiler gives it each turn's value only where the caller's
/// code of the turn goes on (the argument of the turn's call of another function, set in that call's delay slot), so
/// that the copy's code of each turn but the first lies where the count still holds the turn before's value, and
/// runs straight on through the caller's code into the place of the next. A copy of one line has nothing else that
/// tells its turns apart. Each piece then counts with the value that follows it, where that gives each piece a value
/// of its own and the count's own places do not, and the caller makes a call between each two pieces, the turn's
/// work: a call that the compiler split around a few of the caller's instructions in one turn has none.
void call_cutter::read_lagging_counts(std::span<const code_range> pieces) {
  if (code_ == nullptr || !single_line_ || pieces.size() < 2) return;
  const unsigned width = code_->width();
  for (const constant_places *count : counts_) {
    const auto value_over = [&](code_range r) -> std::optional<LONGEST> {
      std::optional<LONGEST> value;
      for (const auto &[range, v] : count->values)
        if (range.start < r.end && r.start < range.end) {
          if (value && *value != v) return std::nullopt;
          value = v;
        }
      return value;
    };
    // The value of the count's place that begins within a few instructions past the piece, through the caller's code
    // that runs straight on.
    const auto value_after = [&](code_range r) -> std::optional<LONGEST> {
      for (CORE_ADDR a = r.end; a < r.end + 4 * width; a += width) {
        for (const auto &[range, v] : count->values)
          if (range.start == a) return v;
        const code_instruction *x = code_->instruction_at(a);
        if (x == nullptr || x->flow != code_flow::on || x->window || function_block_at(a) != caller_ ||
            ranges_hold(ranges_, a) || !only_run_on_into(*code_, a + width))
          return std::nullopt;
      }
      return std::nullopt;
    };
    // The caller's call of a function between two pieces: the turn's own work, which a call that the compiler split
    // around a few scheduled instructions of the caller's has none of.
    const auto call_between = [&](code_range before, code_range piece) {
      for (CORE_ADDR a = before.end; a < piece.start; a += width)
        if (const code_instruction *x = code_->instruction_at(a);
            x != nullptr && x->flow == code_flow::call && function_block_at(a) == caller_)
          return true;
      return false;
    };
    std::set<LONGEST> own, lagged;
    std::map<CORE_ADDR, LONGEST> values;
    bool lags = true;
    for (size_t k = 0; k < pieces.size() && lags; ++k) {
      const std::optional<LONGEST> over = value_over(pieces[k]), after = value_after(pieces[k]);
      lags = over.has_value() && (k == 0 || (after && *after != *over && call_between(pieces[k - 1], pieces[k])));
      if (!lags) break;
      own.insert(*over);
      values[pieces[k].start] = after.value_or(*over);
      lagged.insert(after.value_or(*over));
    }
    if (!lags || own.size() == pieces.size() || lagged.size() != pieces.size()) continue;
    for (const auto &[at, v] : values) lagged_[{at, count->variable}] = v;
  }
}

/// The values that the counts around the copy hold over `r`.
std::set<std::pair<const symbol *, LONGEST>> call_cutter::counts_over_piece(code_range r) const {
  std::set<std::pair<const symbol *, LONGEST>> held;
  for (const constant_places *count : counts_)
    if (const auto lagged = lagged_.find({r.start, count->variable}); lagged != lagged_.end())
      held.insert({count->variable, lagged->second});
    else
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
  if (takes_result_of_call(*code_, copy_, calls.back(), p.r.start) || steps_own_count(p) || steps_own_parameter(p))
    return false;
  // Straight on from a row of an earlier line of the copy than the one its code begins with, the piece is the rest of
  // the call that row began: the compiler put the end of a call (its later lines) before the start of its own code, as
  // a loop around the copy rotated, and the call goes on into its first line's row from there.
  if (p.first_line && only_run_on_into(*code_, p.r.start)) {
    const CORE_ADDR last = p.r.start - code_->width();
    const symtab_and_line row = find_pc_line(last, false);
    if (function_block_at(last) == &copy_ && row.symtab == first_file_ && row.line != 0 && row.line < *first_)
      return false;
  }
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
          (turn_placed_at(code_, copy_, p.r.start) && !entered_past_start(*code_, calls.back(), p.r) &&
           !in_own_written_loop(p))) &&
         !goes_round(*code_, copy_, ranges_, p.r, calls.back());
}

/// Whether the piece lies on the way round a loop that the copy's source writes, whose head the call begun last
/// holds and whose branch back is the copy's own: the loop's latch, where the compiler gave the next turn its values
/// (`p++` moved into the register the loop reads it from), goes on in that call. Each turn of a loop that the compiler
/// unrolled around the copy comes after the one before, with no branch back to it.
bool call_cutter::in_own_written_loop(const piece &p) const {
  if (!looped_ || copy_.function == nullptr || copy_.function->symtab == nullptr ||
      function_writes_no_loop(*copy_.function->symtab, copy_.function->line))
    return false;
  return std::ranges::any_of(code_->loops_at(p.r.start), [&](const code_loop *l) {
    return ranges_hold(calls.back(), l->head) && ranges_hold(ranges_, l->back) &&
           contained_in(block_for_pc(l->back), &copy_) && without(without(l->body, ranges_), unlined_).empty();
  });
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
                           (arguments_placed_anew_at(copy_, p.r.start, before.back().end) &&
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
  // Where the copy's lines cannot tell its calls apart, code between that is all the line that calls the copy, right
  // from where the call before ends (the rest of that line, which takes the call's value), ends the call before: the
  // loop's next turn comes after it, and the count tells it, also at a range that begins with the copy's line. Code
  // between that begins otherwise may be the next call's set-up under that line.
  const auto call_line_at = [&](CORE_ADDR a) {
    const symtab_and_line row = find_pc_line(a, false);
    return function_block_at(a) == caller_ && block_called_on_line(&copy_, row.symtab, row.line);
  };
  const bool after_call_line = single_line_ && lead_between_ &&
                               block_called_on_line(&copy_, lead_between_->first, lead_between_->second) &&
                               between_.size() == 1 && call_line_at(before.back().end);
  const bool caller_between_turns = between_.empty() || lead_between_ == lead_ || after_call_line ||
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
  if (later_call_scheduled_between(*code_, copy_, before.back().end, p.r.start)) return false;
  const bool anew =
      (turn.next && caller_between_turns && !after_loops && (!p.first_line || after_call_line)) ||
      (!after_loops && lays_loop_out_again(*code_, copy_, before, range_from(p.r.start), ran_)) ||
      (!after_loops && restarts_own_count(p)) ||
      (p.first_line && (((caller_turned || p.other_lines_ran) && !after_loops && (!turn.same || rotated) &&
                         !entered_from(*code_, ranges_, p.r.start, unlined_, caller_)) ||
                        (given_anew && !entered_from(*code_, ranges_, p.r.start, {}, caller_))));
  if (!anew && turn.next && !caller_between_turns && !after_loops && !p.first_line) sunk.push_back(p.r);
  return anew;
}

/// Whether the piece is the call begun last on another way through it, not a later call: control comes to it on a
/// way that runs through none of the places where it comes into that call from outside the copy, and either the
/// piece's code runs on into that call's (the same test laid out once for each way that the caller's code before the
/// call takes, one going on into the other's code), or the way runs through another place where control comes into
/// the copy, later than that call's code, and on through the copy's own code (the first test of a loop that the
/// compiler unrolled, leading to the rest of the loop on both ways). A later call runs only once the call before has
/// begun, or, where the caller's test passes it by, comes straight from the caller's code and runs on to its own.
bool call_cutter::same_call_on_another_way(const piece &p) const {
  const unsigned width = code_->width();
  const std::vector<code_range> &before = calls.back();
  const auto in_copy = [&](code_place q) { return code_map::place_in(q, ranges_, width); };
  const auto from_outside = [&](code_place q) {
    const std::vector<code_place> into = code_->places_before(q);
    return q == code_place{code_->entry(), false} || into.empty() ||
           std::ranges::any_of(into, [&](code_place b) { return !in_copy(b); });
  };
  // Where control comes into the call begun last from the caller's code or from the calls before it: not from the
  // copy's code not yet cut, which may be that call's too.
  const auto placed = [&](code_place q) {
    return std::ranges::any_of(calls,
                               [&](const std::vector<code_range> &c) { return code_map::place_in(q, c, width); });
  };
  std::set<code_place> ways_in;
  for (const code_place q : places_of(before, width)) {
    const std::vector<code_place> into = code_->places_before(q);
    if (!q.as_slot &&
        (q == code_place{code_->entry(), false} || into.empty() || std::ranges::any_of(into, [&](code_place b) {
           return !code_map::place_in(b, before, width) && (!in_copy(b) || placed(b));
         })))
      ways_in.insert(q);
  }
  const code_place start{p.r.start, false};
  if (ways_in.empty() || ways_in.contains(start)) return false;
  // Whether control comes to `from` from the function's entry, or from code that a table of addresses or a computed
  // jump leads to, past none of those places. Beyond the size of a function that the walk can tell, nothing is known.
  const auto reached_past = [&](code_place from) {
    place_walk walk(from);
    while (const std::optional<code_place> q = walk.next()) {
      if (walk.seen().size() > 4096) return false;
      if (ways_in.contains(*q) || (q->as_slot && ways_in.contains({q->pc - width, false}))) continue;
      const std::vector<code_place> into = code_->places_before(*q);
      if (*q == code_place{code_->entry(), false} || (into.empty() && code_->reached(*q))) return true;
      for (const code_place b : into) walk.add(b);
    }
    return false;
  };
  if (!reached_past(start)) return false;
  // On from the piece through the copy's code.
  place_walk on(start);
  while (const std::optional<code_place> q = on.next()) {
    if (on.seen().size() > 4096) break;
    if (code_map::place_in(*q, before, width)) return true;
    for (const code_place n : code_->places_after(*q))
      if (in_copy(n)) on.add(n);
  }
  // Back from the piece through the copy's code, to a later way into the copy.
  place_walk back(start);
  while (const std::optional<code_place> q = back.next()) {
    if (back.seen().size() > 4096) return false;
    if (ways_in.contains(*q)) continue;
    if (*q != start && !q->as_slot && !code_map::place_in(*q, before, width) && from_outside(*q) && reached_past(*q))
      return true;
    for (const code_place b : code_->places_before(*q))
      if (in_copy(b)) back.add(b);
  }
  return false;
}

/// Whether a count of a loop of the copy's own that the compiler unrolled whole (`own_counts_`) goes back over the
/// piece, which begins a range of its own, to a value that it had passed in the call begun last: the copy's loop
/// begins again, in a new call of the copy, where the compiler unrolled a loop around the call as well (a row sum's
/// loop over the row, in each turn of the loop over the rows). A count steps one way in one call.
bool call_cutter::restarts_own_count(const piece &p) const {
  if (calls.empty()) return false;
  return std::ranges::any_of(own_counts_, [&](const constant_places *c) {
    // Its values in address order, which tell which way it steps.
    std::vector<std::pair<code_range, LONGEST>> values = c->values;
    std::ranges::sort(values, {}, [](const auto &v) { return v.first.start; });
    if (values.size() < 3 || values.front().second == values.back().second) return false;
    const bool up = values.front().second < values.back().second;
    std::optional<LONGEST> passed, back;
    for (const auto &[range, value] : values) {
      if (ranges_hold(calls.back(), range.start) || std::ranges::any_of(calls.back(), [&](const code_range &r) {
            return range.start < r.end && r.start < range.end;
          }))
        if (!passed || (up ? value > *passed : value < *passed)) passed = value;
      if (range.start >= p.r.start && range.start < p.r.end && (!back || (up ? value < *back : value > *back)))
        back = value;
    }
    return passed && back && (up ? *back < *passed : *back > *passed);
  });
}

/// Whether a variable of the copy's own that steps evenly over its code (`steps_`) takes over the piece the value
/// that follows the last it held in the call begun last, the copy's parameters keeping their places: the piece is
/// the next turn of a loop that the copy's source writes and the compiler unrolled whole, in the same call (`sink = i;`
/// for `i` 0, 1, 2, 3). A loop unrolled around the calls gives each call its parameters anew, and a count of the
/// copy's own loop begins again in each (`restarts_own_count`).
bool call_cutter::steps_own_count(const piece &p) const {
  const symbol *function = copy_.function != nullptr ? declared_function(*copy_.function) : nullptr;
  if (calls.empty() || steps_.empty() || function == nullptr || function->symtab == nullptr ||
      function_writes_no_loop(*function->symtab, function->line) || placed_anew_at(code_, copy_, p.r.start, true))
    return false;
  const auto over = [](const code_range &a, const code_range &b) { return a.start < b.end && b.start < a.end; };
  return std::ranges::any_of(steps_, [&](const constant_places &c) {
    std::vector<std::pair<code_range, LONGEST>> values = c.values;
    std::ranges::sort(values, {}, [](const auto &v) { return v.first.start; });
    const LONGEST step = values.back().second > values.front().second ? 1 : -1;
    std::set<LONGEST> distinct;
    for (const auto &v : values) distinct.insert(v.second);
    const LONGEST stride = step * (*std::next(distinct.begin()) - *distinct.begin());
    std::optional<LONGEST> passed, at;
    for (const auto &[range, value] : values) {
      if (std::ranges::any_of(calls.back(), [&](const code_range &r) { return over(range, r); }) &&
          (!passed || value * step > *passed * step))
        passed = value;
      if (range.contains(p.r.start)) at = value;
    }
    return passed && at && *at == *passed + stride;
  });
}

/// Whether a parameter of the copy that the compiler kept as a constant stepping evenly over the call begun last (two
/// values or more in it, in address order: the copy's own code changes it, as `while (n-- > 0)` unrolled whole does)
/// takes right at the piece the value that follows the last it held there, the copy's other parameters keeping their
/// places: the piece is the next turn of the copy's own loop in the same call, however the caller's code scheduled
/// between the turns places its own variables there. A loop unrolled around the calls gives a parameter one value
/// in each call.
bool call_cutter::steps_own_parameter(const piece &p) const {
  if (calls.empty() || copy_.dict == nullptr) return false;
  const auto over = [](const code_range &a, const code_range &b) { return a.start < b.end && b.start < a.end; };
  const symbol *stepping = nullptr;
  block_iterator iterator;
  for (const symbol *sym = block_iterator_first(&copy_, iterator); sym != nullptr;
       sym = block_iterator_next(iterator)) {
    const symbol_computed_ops *ops = sym->is_argument ? symbol_impl_of(sym->aclass_index).ops_computed : nullptr;
    if (ops == nullptr) continue;
    std::vector<std::pair<code_range, std::optional<LONGEST>>> places;
    for (const auto &[from, to] : ops->location_ranges(sym))
      if (from < to) places.push_back({{from, to}, ops->constant_at(sym, from)});
    std::ranges::sort(places, {}, [](const auto &v) { return v.first.start; });
    // Its values over the call begun last, and the one it takes at the piece.
    std::vector<LONGEST> passed;
    std::optional<LONGEST> at;
    bool constant = true;
    for (const auto &[range, value] : places) {
      if (range.start == p.r.start) at = value;
      if (range.start >= p.r.start ||
          std::ranges::none_of(calls.back(), [&](const code_range &r) { return over(range, r); }))
        continue;
      constant = constant && value.has_value();
      if (value && (passed.empty() || passed.back() != *value)) passed.push_back(*value);
    }
    bool steps = constant && at && passed.size() >= 2 && passed[1] != passed[0];
    for (size_t i = 1; i < passed.size() && steps; ++i) steps = passed[i] - passed[i - 1] == passed[1] - passed[0];
    if (steps && *at == passed.back() + (passed[1] - passed[0])) {
      stepping = sym;
    } else if (symbol_placed_anew_at(code_, *sym, *ops, p.r.start)) {
      return false;
    }
  }
  return stepping != nullptr;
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
  if (anew && same_call_on_another_way(p)) anew = false;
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
  const std::vector<code_range> pieces = turn_pieces(code, copy, ranges);
  cutter.read_lagging_counts(pieces);
  for (const code_range &r : pieces)
    if (cutter.take(r)) by_lines = true;
  const bool lagging = cutter.lagging() && cutter.calls.size() > 1;
  return {std::move(cutter.calls), std::move(cutter.sunk), by_lines, lagging};
}

std::vector<std::pair<code_entry, code_place>> branches_into_next_call(const code_map &code,
                                                                       std::span<const code_range> unlined,
                                                                       std::span<const code_range> before,
                                                                       std::span<const code_range> next) {
  const unsigned width = code.width();
  std::vector<std::pair<code_entry, code_place>> found;
  const auto in_next = [&](code_place n) {
    if (code_map::place_in(n, next, width)) return true;
    const std::vector<code_place> on = code.places_after(n);
    return ranges_hold(unlined, n.pc) && !on.empty() &&
           std::ranges::all_of(on, [&](code_place o) { return code_map::place_in(o, next, width); });
  };
  for (const code_place x : places_of(before, width)) {
    const code_instruction *branch = x.as_slot ? code.instruction_at(x.pc - width) : nullptr;
    if (branch == nullptr || branch->flow != code_flow::branch || !branch->conditional || branch->annulled ||
        !branch->target)
      continue;
    const code_place n{*branch->target, false};
    if (code_map::place_in(n, before, width) || !in_next(n)) continue;
    const std::vector<code_place> into = code.places_before(n);
    if (std::ranges::none_of(into, [&](code_place b) { return code_map::place_in(b, next, width); })) continue;
    found.push_back({{n.pc, x.pc - width, transfer_way::taken}, n});
  }
  return found;
}

std::vector<code_range> function_entries::copy_code(const block &copy) const { return block_code(copy); }

namespace {

/// The one inlined copy inside `copy` whose code is all of `ranges`, the copy's code, where the copy's function
/// writes no loop, so that it makes that call once a call of its own; null where the copy has code of its own or of
/// several copies.
const block *only_inlined_copy_in(const block &copy, std::span<const code_range> ranges) {
  const symbol *function = copy.function != nullptr ? declared_function(*copy.function) : nullptr;
  if (function == nullptr || function->symtab == nullptr || !function_writes_no_loop(*function->symtab, function->line))
    return nullptr;
  const block *inner = nullptr;
  for (const code_range &r : ranges) {
    const block *at = block_for_pc(r.start);
    const block *child = nullptr;
    for (const block *b = at; b != nullptr && b != &copy; b = b->superblock)
      if (block_inlined_p(b)) child = b;
    if (child == nullptr || !contained_in(at, &copy) || (inner != nullptr && child != inner)) return nullptr;
    inner = child;
  }
  if (inner == nullptr) return nullptr;
  const std::vector<code_range> own = block_code(*inner);
  return std::ranges::equal(own, ranges, {}, &code_range::start, &code_range::start) &&
                 std::ranges::equal(own, ranges, {}, &code_range::end, &code_range::end)
             ? inner
             : nullptr;
}

} // namespace

copy_cut function_entries::copy_calls(const block &copy, std::span<const code_range> ranges) const {
  // A function's own body is entered once a call, at the function's entry, however its rows repeat a line: only an
  // inlined copy can hold several calls, where the compiler unrolled a loop around them.
  if (!block_inlined_p(&copy)) {
    copy_cut one;
    if (!ranges.empty()) one.calls.push_back(normalized(std::vector<code_range>(ranges.begin(), ranges.end())));
    return one;
  }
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
  copy_cut own = calls_of(code_.get(), copy, ranges, unlined(), written_as_if, constants());
  // A copy all of whose code is that of one copy inlined in it (a function that only returns another's value) has
  // its calls where that one does, where its own lines tell none apart.
  if (own.calls.size() < 2)
    if (const block *inner = only_inlined_copy_in(copy, ranges)) {
      copy_cut by_inner = calls_of(code_.get(), *inner, ranges, unlined(), written_as_if, constants());
      if (by_inner.calls.size() > 1) return by_inner;
    }
  return own;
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

} // namespace vesk
