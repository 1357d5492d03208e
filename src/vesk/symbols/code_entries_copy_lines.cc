// The places of a function's lines in an inlined copy that keeps no code of them: the calls of the copy that each get
// a place, and where an opening line, a statement after the copy's last code or the closing brace stops in each of
// them.

#include "vesk/symbols/code_entries.h"

#include "libquarn/file_name.h"

#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries_internal.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

namespace vesk {

namespace {

/// The line after which `line`, a statement of a function that a copy of it keeps no code of (a `return`, or one
/// that holds no jump), runs in that copy, as the source tells, where `has_code` tells the lines that the copy keeps
/// code of: the nearest line before it in its block (after the function's line `first`) with code, which holds no
/// jump, where every statement between is a plain one of the same block without code (its code merged with the
/// line's), or lies in a block nested there, a loop's or an `if`'s body, that code of a statement before it in that
/// block leads to. None where the source does not tell: the line is a body without braces, or a statement between has
/// no code and none before it in its block has (a `return` as the body of an `if` whose test the compiler merged with
/// other code).
std::optional<int> line_run_after(std::string_view text, int line, int first,
                                  const std::function<bool(int)> &has_code) {
  // A `break`, `continue` or `goto` goes on elsewhere in the function, where the copy need not be left.
  if (braceless_body_on_line(text, line) || !statement_on_line(text, line) ||
      (jump_on_line(text, line) && !return_begins_line(text, line)))
    return std::nullopt;
  const auto nested = [&](int q, int in) { return !line_in_block_of(text, q, in) || braceless_body_on_line(text, q); };
  int after = 0;
  for (int q = line - 1; q > first && after == 0; --q) {
    if (nested(q, line) || !statement_on_line(text, q)) continue;
    if (has_code(q)) {
      after = q;
    } else if (!runs_straight_through(text, q, q)) {
      return std::nullopt;
    }
  }
  if (after == 0 || jump_on_line(text, after)) return std::nullopt;
  for (int q = after + 1; q < line; ++q) {
    if (!nested(q, line) || !statement_on_line(text, q) || has_code(q)) continue;
    // The body of an `if` without braces that only runs on (`d = -d;`, made branchless in the test's code) goes on
    // to the line whether it runs or not.
    if (braceless_body_on_line(text, q) && q == after + 1 && if_statement_begins_on_line(text, after) &&
        runs_straight_through(text, q, q))
      continue;
    if (braceless_body_on_line(text, q)) return std::nullopt;
    bool led = false;
    for (int r = after + 1; r < q && !led; ++r) led = has_code(r) && !nested(r, q);
    if (!led) return std::nullopt;
  }
  return after;
}

/// Where a place of a statement after the copy's last code, or of its closing brace, is the copy's last work on that
/// way out, plain work that runs straight on into code of its caller that other ways come to as well, the head of its
/// caller's own loop in code of no line or the start of the rest of the statement that calls the copy (the test of
/// its result): a stop there would show the line before unfinished, its store not yet made. The stop waits for that
/// work to run and is decided there, the copy just left; a step from it comes to that statement at once. So is a stop
/// at the last work of a copy inlined in the copy (the call that the line before makes) that runs straight on to where
/// the caller begins a call of another copy: a stop there would show that call's line.
void decide_past_last_work(const function_entries &entries, const block &copy, std::span<const code_range> own,
                           std::vector<code_entry> &places) {
  const code_map &code = *entries.code();
  const unsigned width = code.width();
  const block *caller = function_block_of(copy.superblock);
  for (code_entry &e : places) {
    if (e.counts_when != transfer_way::either || !e.continues_from.empty() || e.decided_at != 0 || e.at != e.once)
      continue;
    const code_instruction *last = code.instruction_at(e.once);
    const code_instruction *before = e.once >= width ? code.instruction_at(e.once - width) : nullptr;
    if (last == nullptr || last->flow != code_flow::on || last->window ||
        !contained_in(function_block_at(e.once), &copy) ||
        (before != nullptr && before->delayed && before->flow != code_flow::on))
      continue;
    const CORE_ADDR to = e.once + width;
    const std::vector<code_place> after = code.places_after({e.once, false});
    if (after.size() != 1 || after.front() != code_place{to, false} || ranges_hold(own, to)) continue;
    // The caller's next call of another copy, begun right there.
    const block *next = function_block_at(to);
    while (next != nullptr && next != caller && block_inlined_p(next) && function_block_of(next->superblock) != caller)
      next = function_block_of(next->superblock);
    if (next != nullptr && next != caller && block_inlined_p(next) && !contained_in(next, &copy) &&
        entries.enters_copy_at(*next, to)) {
      e.decided_at = to;
      continue;
    }
    if (function_block_at(e.once) != &copy || function_block_at(to) != caller ||
        code.places_before({to, false}).size() < 2)
      continue;
    // In a line's code, only where a statement of the copy's call line starts: a stop inside the row would show that
    // line begun.
    const symtab_and_line row = find_pc_line(to, false);
    const symtab *call_file = copy.function != nullptr ? copy.function->symtab : nullptr;
    if (row.line != 0 ? row.pc != to || !row.is_stmt || call_file == nullptr || row.symtab == nullptr ||
                            row.line != copy.function->line ||
                            (row.symtab != call_file && filename_cmp(row.symtab->filename, call_file->filename) != 0)
                      : code.loops_headed_at(to).empty())
      continue;
    e.decided_at = to;
  }
}

} // namespace

std::vector<std::vector<code_range>> function_entries::calls_placing_lines(const block &copy) const {
  const std::vector<code_range> code = copy_code(copy);
  if (!block_merged_copy(&copy) || code_ == nullptr) return copy_calls(copy, code).calls;
  // The ranges joined where control goes from one to another inside the copy.
  std::vector<size_t> part(code.size());
  for (size_t i = 0; i < part.size(); ++i) part[i] = i;
  const auto root = [&](size_t i) {
    while (part[i] != i) i = part[i] = part[part[i]];
    return i;
  };
  for (size_t i = 0; i < code.size(); ++i)
    for (const code_place p : places_of(std::span(&code[i], 1), code_->width()))
      for (const code_place n : code_->places_after(p))
        for (size_t j = 0; j < code.size(); ++j)
          if (j != i && ranges_hold(std::span(&code[j], 1), n.pc)) part[root(i)] = root(j);
  std::vector<std::vector<code_range>> calls;
  std::vector<size_t> roots;
  for (size_t i = 0; i < code.size(); ++i) {
    const size_t r = root(i);
    const auto at = std::ranges::find(roots, r);
    if (at == roots.end()) {
      roots.push_back(r);
      calls.push_back({code[i]});
    } else {
      calls[static_cast<size_t>(at - roots.begin())].push_back(code[i]);
    }
  }
  return calls;
}

std::optional<std::vector<code_entry>> function_entries::line_places_in_copy(const block &copy, const symtab &file,
                                                                             std::string_view text, int line, int first,
                                                                             copy_line kind,
                                                                             std::vector<CORE_ADDR> held) const {
  // An opening line after one that keeps code in the copy (a call of another inlined copy, or a row) runs after that
  // code in each call, not before the copy's rows: it is placed as a statement after the copy's last code, where that
  // can be told in every call that enters that code. A copy of one call that keeps code of the line needs no place of
  // this kind.
  bool after_opening_code = false;
  if (kind == copy_line::opening && block_inlined_p(&copy))
    for (int q = first + 1; q < line && !after_opening_code; ++q)
      after_opening_code = !line_code(file, q, copy).empty();
  if (after_opening_code && !held.empty() && calls_placing_lines(copy).size() < 2) after_opening_code = false;
  if (after_opening_code)
    if (std::optional<std::vector<code_entry>> after =
            places_in_copy_as(copy, file, text, line, first, copy_line::after_code, held, true))
      return after;
  // Code merged from several calls is entered only where one of them goes on into it: a line stands there only
  // after code that it keeps.
  if (block_merged_copy(&copy) && kind != copy_line::after_code) return std::nullopt;
  return places_in_copy_as(copy, file, text, line, first, kind, std::move(held), false);
}

std::optional<std::vector<code_entry>> function_entries::places_in_copy_as(const block &copy, const symtab &file,
                                                                           std::string_view text, int line, int first,
                                                                           copy_line kind, std::vector<CORE_ADDR> held,
                                                                           bool after_opening_code) const {
  std::vector<code_entry> places;
  switch (kind) {
  case copy_line::opening: {
    // The rows of the line and of those before it in the function, from which a call of it runs on; a row stands for
    // the places where each call enters its line, which may be calls that the compiler unrolled without a row.
    const std::vector<code_range> ranges = block_code(copy);
    if (file.linetable != nullptr)
      for (const linetable_entry &row : file.linetable->items)
        if (row.line >= first && row.line <= line && ranges_hold(ranges, row.pc) &&
            function_block_of(block_for_pc(row.pc)) == &copy)
          held.push_back(row.pc);
    return entries_of_calls_without(copy, held);
  }
  case copy_line::closing_brace: {
    copy_ways_out ways = copy_exits(copy);
    if (!ways.unplaced.empty()) return std::nullopt;
    places = std::move(ways.exits);
    break;
  }
  case copy_line::after_code: {
    if (!block_inlined_p(&copy)) return places;
    const std::function<bool(int)> has_code = [&](int q) { return !line_code(file, q, copy).empty(); };
    // Where that line is entered more than once a pass, some of its code may be sunk into a path that does not run
    // it, such as a store after a loop that the loop's last test leads to: no place, and so none in the other copies,
    // which a breakpoint would stop in while it misses this one's calls.
    const std::optional<int> after = line_run_after(text, line, first, has_code);
    if (!after) return std::nullopt;
    const std::vector<code_entry> entered = line_entries(file, *after, copy);
    // Where that line's only code is sunk below the caller's loop around the calls, it is left there once for them
    // all: no place counts each call.
    if (!entered.empty() &&
        std::ranges::all_of(entered, [&](const code_entry &e) { return below_every_call(copy, e.at); }))
      return std::nullopt;
    std::vector<code_range> from = line_code(file, *after, copy);
    // Where that line is an `if` whose body without braces is a statement that only runs on (`if (busy) fail();`),
    // the line runs after the body's code as well as where the test passes the body by. Where the body's code runs
    // on into code of no line that other paths come to as well (the tail of a call that the compiler merged with
    // another statement's same call), the line's pass on that path begins where the body's own code goes there.
    std::vector<code_entry> body_left;
    if (*after + 1 < line && braceless_body_on_line(text, *after + 1) && if_statement_begins_on_line(text, *after) &&
        runs_straight_through(text, *after + 1, *after + 1) && has_code(*after + 1)) {
      std::vector<code_range> body = line_code(file, *after + 1, copy);
      // With all the code of the copies that the body calls.
      if (code_ != nullptr)
        for (const code_range &r : copy_code(copy))
          for (CORE_ADDR a = r.start; a < r.end; a += code_->width()) {
            const block *b = function_block_at(a);
            while (b != nullptr && b != &copy && b->superblock != nullptr && function_block_of(b->superblock) != &copy)
              b = function_block_of(b->superblock);
            if (b != nullptr && b != &copy && block_inlined_p(b) && block_called_on_line(b, &file, *after + 1))
              body.push_back({a, a + code_->width()});
          }
      from.insert(from.end(), body.begin(), body.end());
      std::ranges::sort(from, {}, &code_range::start);
      if (code_ != nullptr)
        for (const code_range &r : body) {
          const CORE_ADDR last = r.end - code_->width();
          const code_instruction *x = code_->instruction_at(last),
                                 *before = code_->instruction_at(last - code_->width());
          if (x == nullptr || x->flow != code_flow::on || (before != nullptr && before->delayed)) continue;
          const code_place n{r.end, false};
          if (ranges_hold(from, n.pc) || !ranges_hold(copy_code(copy), n.pc) || find_pc_line(n.pc, false).line != 0)
            continue;
          const std::vector<code_place> into = code_->places_before(n);
          if (std::ranges::all_of(into, [&](code_place q) { return code_map::place_in(q, from, code_->width()); }))
            continue;
          body_left.push_back(code_entry{.at = n.pc, .once = last, .decided_at = n.pc});
        }
    }
    // Once a call, where the compiler made one copy of several calls: that line is entered once in each, or, in a
    // call that keeps none of its code, where the call runs on into another call's code (a `while` rotated around
    // the call, whose later calls' test is its latch and goes on with the code of the first laid out at the head).
    const std::vector<std::vector<code_range>> calls = calls_placing_lines(copy);
    const auto entered_in = [&](const std::vector<code_range> &call) {
      return std::ranges::count_if(entered, [&](const code_entry &e) { return ranges_hold(call, e.at); });
    };
    std::set<CORE_ADDR> calls_begin;
    for (const code_entry &e : copy_entries(copy)) calls_begin.insert(e.at);
    const auto goes_on_in_other_call = [&](const std::vector<code_range> &call) {
      if (!overlap(from, call).empty() || code_ == nullptr) return false;
      for (const code_place p : places_of(call, code_->width()))
        for (const code_place n : code_->places_after(p))
          if (!code_map::place_in(n, call, code_->width()) && (n.as_slot || !calls_begin.contains(n.pc)) &&
              std::ranges::any_of(calls, [&](const std::vector<code_range> &other) {
                return &other != &call && code_map::place_in(n, other, code_->width()) && entered_in(other) == 1;
              }))
            return true;
      return false;
    };
    if (entered.size() != 1 &&
        (static_cast<size_t>(std::ranges::count_if(calls, [&](const auto &call) { return entered_in(call) == 1; })) !=
             entered.size() ||
         std::ranges::any_of(calls, [&](const std::vector<code_range> &call) {
           const auto n = entered_in(call);
           return n > 1 || (n == 0 && !goes_on_in_other_call(call));
         })))
      return std::nullopt;
    // Only in the calls that keep none of the line's code: the others stop where that code is entered.
    const auto keeps_code = [&](const code_entry &e) {
      const auto call =
          std::ranges::find_if(calls, [&](const std::vector<code_range> &c) { return ranges_hold(c, e.at); });
      return call != calls.end() && std::ranges::any_of(held, [&](CORE_ADDR pc) { return ranges_hold(*call, pc); });
    };
    if (!held.empty() && calls.size() < 2) return std::nullopt;
    // The calls that enter that line's code and keep none of this one's, each of which must have a place here.
    std::set<const std::vector<code_range> *> unplaced_calls;
    for (const code_entry &e : entered) {
      if (!held.empty() && keeps_code(e)) continue;
      const auto call =
          std::ranges::find_if(calls, [&](const std::vector<code_range> &c) { return ranges_hold(c, e.at); });
      if (call != calls.end()) unplaced_calls.insert(&*call);
      const std::optional<std::vector<code_entry>> exits = exits_from(copy, from, std::span(&e, 1), calls);
      if (!exits) return std::nullopt;
      if (!exits->empty() && call != calls.end()) unplaced_calls.erase(&*call);
      for (const code_entry &x : *exits)
        if (std::ranges::find(places, x) == places.end()) places.push_back(x);
    }
    // An opening line placed so: a call without a place would be missed.
    if (after_opening_code && (!unplaced_calls.empty() || entered.empty())) return std::nullopt;
    for (const code_entry &x : body_left)
      if (!places.empty() && std::ranges::find(places, x) == places.end()) places.push_back(x);
    break;
  }
  }
  // A stop that counts only where control passed none of the other ways' stops needs those stops among the line's
  // places: without them it would count the passes that took those ways (a statement after a call whose return joins
  // them).
  // Where they are not, and the way is a call that returns to the join, the call marks the pass that the stop there
  // counts: no instruction of the line's own runs after it on that way alone.
  if (kind != copy_line::opening)
    for (code_entry &e : places) {
      if (std::ranges::all_of(e.continues_from, [&](CORE_ADDR from) {
            return std::ranges::any_of(places, [&](const code_entry &o) { return o.once == from; });
          }))
        continue;
      const code_instruction *call =
          code_ != nullptr && e.at >= code_->width() ? code_->instruction_at(e.at - code_->width()) : nullptr;
      if (call == nullptr || call->flow != code_flow::call || !call->delayed || e.once != e.at + code_->width())
        return std::nullopt;
      e.marked_at = {e.at - code_->width()};
    }
  if (kind != copy_line::opening && block_inlined_p(&copy) && code_ != nullptr)
    decide_past_last_work(*this, copy, copy_code(copy), places);
  // A place where the copy is left lies in the copy (or a copy inlined in it), in code that the compiler merged from
  // several copies of its function, or in the code of the function it was inlined into, with the other copies inlined
  // there (the loads of the next turn's test, where a call of the copy returns into the loop of the copy around it).
  const block *caller = &copy;
  while (caller != nullptr && block_inlined_p(caller)) caller = function_block_of(caller->superblock);
  if (std::ranges::any_of(places, [&](const code_entry &e) {
        const block *at = function_block_of(block_for_pc(e.once));
        const block *merged = copy_of_same_function_at(e.once, &copy);
        return (caller == nullptr || !contained_in(at, caller)) && !contained_in(at, &copy) &&
               !(merged != nullptr && block_merged_copy(merged));
      }))
    return std::nullopt;
  return places;
}

} // namespace vesk
