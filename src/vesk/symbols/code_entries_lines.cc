// A line's code: its rows in each body they run in, and the parts of rows that are code of no line.

#include "vesk/symbols/code_entries.h"

#include "vesk/support/registry.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries_internal.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>
#include <map>
#include <ranges>
#include <set>
#include <vector>

namespace vesk {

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
  // Only the code of the unit's functions runs in a body: a row that a damaged line table makes reach over much of the
  // address space is read only where they lie.
  std::vector<code_range> held{row};
  if (file.blockvector != nullptr) {
    held.clear();
    for (const block *b : file.blockvector->blocks)
      if (b->function != nullptr && b->startaddr < row.end && b->endaddr > row.start)
        held.push_back({std::max(b->startaddr, row.start), std::min(b->endaddr, row.end)});
    held = normalized(std::move(held));
  }
  std::vector<std::pair<const block *, CORE_ADDR>> bodies;
  // Where the function of the first body ends: a row runs on only into copies in the same function.
  CORE_ADDR end = row.end;
  for (const code_range &r : held)
    for (CORE_ADDR a = row.start + (r.start - row.start + width - 1) / width * width; a < r.end && a < end;
         a += width) {
      const block *body = running_body(block_for_pc(a), file, line);
      if (body == nullptr || std::ranges::any_of(bodies, [&](const auto &b) { return b.first == body; })) continue;
      if (!bodies.empty() &&
          !(block_inlined_p(body) && block_inlined_p(bodies.front().first) &&
            symbol_search_name(*body->function) == symbol_search_name(*bodies.front().first->function)))
        continue;
      bodies.push_back({body, a});
      // Only copies of an inlined function follow the first body.
      if (!block_inlined_p(body)) return bodies;
      if (bodies.size() == 1) {
        const block *function = body;
        while (function->superblock != nullptr && (function->function == nullptr || function->function->is_inlined))
          function = function->superblock;
        end = std::min(end, function->endaddr);
      }
    }
  return bodies;
}

/// The width of the instructions of the code at `pc`, from its map.
unsigned instruction_width(const symtab &file, CORE_ADDR pc) {
  const std::shared_ptr<const code_map> code =
      file.objfile != nullptr ? function_code_map(get_objfile_arch(*file.objfile), pc) : nullptr;
  return code != nullptr ? code->width() : 4;
}

/// The line of the row of the file of `file` that begins at `pc`, and the code it covers.
std::optional<std::pair<int, code_range>> row_from(const symtab &file, CORE_ADDR pc) {
  if (file.linetable == nullptr) return std::nullopt;
  const std::span<const linetable_entry> items = file.linetable->items;
  // (The table is in address order; of several rows at one address, the last holds.)
  const auto after = std::ranges::upper_bound(items, pc, {}, &linetable_entry::pc);
  if (after == items.begin() || after == items.end() || std::prev(after)->pc != pc || std::prev(after)->line == 0)
    return std::nullopt;
  return std::pair(std::prev(after)->line, code_range{pc, after->pc});
}

/// The line whose test the row `row` of `line` of the file of `file` decides, where the row is only a conditional
/// branch (and its delay slot) that the compiler laid out inside another line's code and gave `line`'s row: control
/// comes to it only from that line's compare right before it, and on the way past it goes back into that line's code.
/// Two tests that branch to the same code share the branch's row (one `switch` case's test and another's for the same
/// calls), and the branch runs in the other line's pass. Zero where the row is the line's own.
int test_branch_of_line_around(const code_map &code, const symtab &file, int line, code_range row) {
  const unsigned width = code.width();
  const code_instruction *branch = code.instruction_at(row.start);
  if (branch == nullptr || branch->flow != code_flow::branch || !branch->conditional || !branch->delayed ||
      !branch->tests_conditions || !code.contains(row.start + 2 * width))
    return 0;
  if (row.end == row.start + 2 * width) {
    const code_instruction *slot = code.instruction_at(row.start + width);
    if (slot == nullptr || slot->flow != code_flow::on || slot->writes != 0 || slot->reads != 0 ||
        slot->sets_conditions || slot->window || slot->loads_word)
      return 0;
  } else if (row.end != row.start + width) {
    return 0;
  }
  const auto line_at = [&](CORE_ADDR pc) {
    const symtab_and_line at = find_pc_line(pc, false);
    return at.symtab == &file ? at.line : 0;
  };
  const int around = line_at(row.start - width);
  const code_instruction *compare = code.instruction_at(row.start - width);
  if (around == 0 || around == line || compare == nullptr || !compare->sets_conditions ||
      compare->flow != code_flow::on || line_at(row.start + 2 * width) != around)
    return 0;
  const std::vector<code_place> before = code.places_before({row.start, false});
  if (before.empty() || std::ranges::any_of(before, [&](code_place p) { return line_at(p.pc) != around; })) return 0;
  return around;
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
    if (!std::ranges::any_of(row_bodies(r, file, line, width), [&](const auto &b) { return b.first == &within; }))
      continue;
    // A branch of another line's test laid out in that line's code under this line's row is that line's; one of
    // another line's row laid out in this line's code is this line's.
    if (code_ != nullptr && code_->contains(r.start)) {
      if (test_branch_of_line_around(*code_, file, line, r) != 0) continue;
      if (const std::optional<std::pair<int, code_range>> next = row_from(file, r.end);
          next && next->first != line && test_branch_of_line_around(*code_, file, next->first, next->second) == line)
        ranges.push_back(next->second);
    }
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

bool function_entries::line_call_begins_at(const symtab &file, int line, const block &within, CORE_ADDR pc) const {
  return std::ranges::any_of(blocks_called_on_line(file, line), [&](const block *copy) {
    return running_body(copy->superblock, file, line) == &within &&
           std::ranges::any_of(copy_entries(*copy), [&](const code_entry &e) { return e.once == pc; });
  });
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

/// Whether control from the places `from` only returns from the function without leaving the row `span`: every way
/// from them stays in the row and ends in a return.
bool only_returns(const code_map &code, const code_range &span, std::span<const code_place> from) {
  const unsigned width = code.width();
  place_walk all(from);
  bool returned = false;
  while (const std::optional<code_place> p = all.next()) {
    if (!code.reached(*p)) continue;
    const std::vector<code_place> after = code.places_after(*p);
    if (after.empty()) {
      const code_instruction *t = p->as_slot ? code.instruction_at(p->pc - width) : code.instruction_at(p->pc);
      if (t == nullptr || t->flow != code_flow::ret) return false;
      returned = true;
    }
    for (const code_place q : after) {
      if (!code_map::place_in(q, std::span(&span, 1), width)) return false;
      all.add(q);
    }
  }
  return returned;
}

/// Of the places that control comes to from `from` without leaving the row `span`, those from which it only returns
/// (as `only_returns` tells it) without coming to one of the places `apart`: worked for all of them at once, by one
/// walk on from `from`, then one back from the places where a way leaves the row, ends in no return or comes into
/// `apart`, and one back from the returns.
std::set<code_place> places_that_only_return(const code_map &code, const code_range &span,
                                             std::span<const code_place> from, const std::set<code_place> &apart) {
  const unsigned width = code.width();
  std::map<code_place, std::vector<code_place>> before;
  std::vector<code_place> fails, returns;
  place_walk all(from);
  while (const std::optional<code_place> p = all.next()) {
    before.try_emplace(*p);
    if (apart.contains(*p)) {
      fails.push_back(*p);
      continue;
    }
    if (!code.reached(*p)) continue;
    const std::vector<code_place> after = code.places_after(*p);
    if (after.empty()) {
      const code_instruction *t = p->as_slot ? code.instruction_at(p->pc - width) : code.instruction_at(p->pc);
      (t != nullptr && t->flow == code_flow::ret ? returns : fails).push_back(*p);
    }
    for (const code_place q : after) {
      if (!code_map::place_in(q, std::span(&span, 1), width)) {
        fails.push_back(*p);
        continue;
      }
      before[q].push_back(*p);
      all.add(q);
    }
  }
  const auto leading_to = [&](std::span<const code_place> ends) {
    place_walk back(ends);
    while (const std::optional<code_place> p = back.next())
      for (const code_place q : before[*p]) back.add(q);
    return back.seen();
  };
  const std::set<code_place> failing = leading_to(fails);
  std::set<code_place> only;
  for (const code_place p : leading_to(returns))
    if (!failing.contains(p)) only.insert(p);
  return only;
}

/// Whether the row at `at`, reaching to `end`, is only a jump: an unconditional branch whose delay slot does nothing.
bool jump_only(const code_map &code, CORE_ADDR at, CORE_ADDR end) {
  const unsigned width = code.width();
  const code_instruction *jump = code.instruction_at(at);
  if (jump == nullptr || jump->flow != code_flow::branch || jump->conditional || !jump->target || !jump->delayed)
    return false;
  if (end != at + 2 * width) return false;
  if (jump->annulled) return true;
  const code_instruction *slot = code.instruction_at(at + width);
  return slot != nullptr && slot->flow == code_flow::on && slot->writes == 0 && slot->reads == 0 &&
         !slot->sets_conditions && !slot->window && !slot->loads_word;
}

/// The rows of the function's own code (`body`) that are only a jump which the compiler gave the line of other code,
/// where the line has code of its own elsewhere: the jump back to a dispatch loop's head at the end of one case, given
/// the line of another case's test, or a jump to a tail that several cases share. Control comes to such a row only
/// from other lines' code, and it goes on only to other lines' code, which other ways reach too or whose loop it
/// closes: it runs as the end of the code before it, and is no code of its line. A jump into a loop from before it is
/// the way in of the line that heads the loop.
std::vector<code_range> rows_left_by_jump_only(const code_map &code, const block *body, std::span<const row_met> rows) {
  const unsigned width = code.width();
  const auto line_of = [](CORE_ADDR pc) {
    const symtab_and_line at = find_pc_line(pc, false);
    return std::pair<const symtab *, int>(at.symtab, at.line);
  };
  const auto span_of = [&](const row_met &m) { return code_range{m.at, std::max(m.row.end, m.at + width)}; };
  // The lines that have code of their own in the body other than such jumps.
  std::set<std::pair<const symtab *, int>> working;
  for (const row_met &m : rows)
    if (m.row.line != 0 && m.row.symtab != nullptr && function_block_at(m.at) == body &&
        !jump_only(code, m.at, span_of(m).end))
      working.insert({m.row.symtab, m.row.line});
  std::vector<code_range> left;
  for (const row_met &m : rows) {
    const code_range span = span_of(m);
    const std::pair<const symtab *, int> own{m.row.symtab, m.row.line};
    // Not the function's opening lines (its name and brace), whose rows the compiler gives the code around the body
    // that belongs to no statement of it.
    const bool opening = body != nullptr && body->function != nullptr && m.row.line <= body->function->line + 1;
    if (m.row.line == 0 || m.row.symtab == nullptr || opening || !working.contains(own) ||
        function_block_at(m.at) != body || !jump_only(code, m.at, span.end) || !code.reached({m.at, false}))
      continue;
    const std::vector<code_place> before = code.places_before({m.at, false});
    if (before.empty() || std::ranges::any_of(before, [&](code_place p) { return line_of(p.pc) == own; })) continue;
    // A jump that control comes to only by leaving a loop that holds the line's other code closes the loop's
    // statement, as a `for` body's closing jump out of an inner loop does, given the line of the body's last
    // statement: it runs once the loop ends, not in a pass of that line.
    const auto line_code_in = [&](const code_loop &l) {
      return std::ranges::any_of(rows, [&](const row_met &r) {
        return r.row.symtab == own.first && r.row.line == own.second && r.at != m.at &&
               function_block_at(r.at) == body && !jump_only(code, r.at, span_of(r).end) &&
               code_map::place_in({r.at, false}, l.body, width);
      });
    };
    const auto leaves_loop_of_line = [&](code_place p) {
      return std::ranges::any_of(code.loops_at(p.pc), [&](const code_loop *l) {
        return !code_map::place_in({m.at, false}, l->body, width) && line_code_in(*l);
      });
    };
    if (std::ranges::all_of(before, leaves_loop_of_line)) {
      left.push_back(span);
      continue;
    }
    // Where the jump goes, past code of no line that runs straight on into a line's code (a call's arguments that
    // the compiler gave no row): a jump into the line's own code is its own.
    CORE_ADDR to = *code.instruction_at(m.at)->target;
    if (!code.contains(to)) continue;
    for (int steps = 0; steps < 16 && line_of(to).second == 0; ++steps) {
      const std::vector<code_place> after = code.places_after({to, false});
      if (after.size() != 1 || after.front().as_slot) break;
      to = after.front().pc;
    }
    if (line_of(to) == own) continue;
    // Nor a jump to where a range of an inlined copy begins: it is a way into that copy.
    const block *into = function_block_at(to);
    if (into != body && block_inlined_p(into) && !contained_in(function_block_at(to - width), into)) continue;
    const bool closes_loop = std::ranges::any_of(
        code.loops_headed_at(to), [&](const code_loop &l) { return code_map::place_in({m.at, false}, l.body, width); });
    // A jump into a loop from before it is the way into the loop of a line that heads it (`for (;; s++)` at -O0).
    const bool enters_loop = std::ranges::any_of(code.loops_headed_at(to), [&](const code_loop &l) {
      return !code_map::place_in({m.at, false}, l.body, width);
    });
    if (enters_loop && !closes_loop) continue;
    const bool shared =
        std::ranges::any_of(code.places_before({to, false}), [&](code_place p) { return !span.contains(p.pc); });
    if (closes_loop || shared) left.push_back(span);
  }
  return left;
}

/// The parts of the rows of lines in the function's own code (`body`, outside its inlined copies) that control never
/// reaches from a start of one of the row's entries in the line table without leaving the row: code that the
/// compiler laid out under the row of the code before it and that only other lines' code branches to, such as an
/// inlined loop's exit test and latch under the caller's opening line. Code that a computed jump reaches, or that
/// code of the row's own line branches to, starts the line's code there, and so does a return of a row that returns,
/// apart from the row's own: the compiler's second return for the line on another way there. So is the code of the row
/// at the function's entry that a loop holds: the opening line runs once a call, and the compiler leaves under its row
/// whatever code before the body's first line has no line of its own, such as the set-up of an inlined loop at the head
/// of a loop of the body. Such code is no code of that line, and counts as code of no line. Only the function's own
/// code: the line table drops the rows that start no statement after a row with a line, and a copy's code that such a
/// row began is still the copy's.
std::vector<code_range> strays_in(const code_map &code, const block *body) {
  const unsigned width = code.width();
  std::vector<code_range> strays;
  const std::vector<row_met> rows = rows_over(code.ranges(), width);
  for (const code_range &r : rows_left_by_jump_only(code, body, rows)) strays.push_back(r);
  for (const auto &[at, row] : rows) {
    if (row.line == 0 || row.symtab == nullptr) continue;
    const code_range span{at, std::max(row.end, at + width)};
    const auto reached = [&](CORE_ADDR a) { return code.reached({a, false}) || code.reached({a, true}); };
    const auto own_line = [&](code_place p) {
      if (code_map::place_in(p, std::span(&span, 1), width)) return false;
      const symtab_and_line from = find_pc_line(p.pc, false);
      return from.symtab == row.symtab && from.line == row.line;
    };
    // A row that begins with the jump out of the block before it (the `}` of `} else if (x)`, given the line that
    // goes on after the brace) leaves the row at once: the line's own code after the jump is where the branches
    // past the block come in.
    const code_instruction *first = code.instruction_at(at);
    const CORE_ADDR after_jump = first == nullptr ? 0 : at + (first->delayed ? 2 : 1) * width;
    const bool jumps_out = first != nullptr && first->flow == code_flow::branch && !first->conditional &&
                           first->target && !span.contains(*first->target) && after_jump < span.end;
    const auto from_outside = [&](code_place q) { return !code_map::place_in(q, std::span(&span, 1), width); };
    std::vector<code_place> starts;
    for (CORE_ADDR a = at; a < span.end && code.contains(a); a += width)
      for (const code_place p : {code_place{a, false}, code_place{a, true}}) {
        const std::vector<code_place> before = code.places_before(p);
        if (a == at || row_starting_at(a) != nullptr || (code.reached(p) && before.empty()) ||
            std::ranges::any_of(before, own_line) ||
            (jumps_out && a >= after_jump && std::ranges::any_of(before, from_outside)))
          starts.push_back(p);
      }
    place_walk walk(starts);
    while (const std::optional<code_place> p = walk.next()) {
      if (!code.reached(*p)) continue;
      for (const code_place q : code.places_after(*p))
        if (code_map::place_in(q, std::span(&span, 1), width)) walk.add(q);
    }
    // Only a row of the function's opening line (its name or brace): a row at the entry that is the body's first
    // statement, such as a `while` test whose loop the compiler began right at the entry, is that line's code.
    const bool opening = row.pc == code.entry() &&
                         (body == nullptr || body->function == nullptr || row.line <= body->function->line + 1);
    // A return that the compiler laid out twice under one row (`return r;` after a loop that breaks out with a
    // value in a register of its own) is the line's code on each way there; code that only leads into the row's
    // own return is not.
    const auto unseen = [&](CORE_ADDR a) {
      return !walk.seen().contains({a, false}) && !walk.seen().contains({a, true});
    };
    std::set<code_place> returning;
    if (only_returns(code, span, starts)) {
      std::vector<code_place> others;
      for (CORE_ADDR a = at + width; a < span.end && code.contains(a); a += width)
        if (unseen(a)) others.push_back({a, false});
      returning = places_that_only_return(code, span, others, walk.seen());
    }
    for (CORE_ADDR a = at + width; a < span.end && code.contains(a); a += width)
      if (reached(a) && function_block_at(a) == body &&
          ((unseen(a) && !returning.contains({a, false})) || (opening && code.in_loop(a))))
        strays.push_back({a, a + width});
  }
  return normalized(std::move(strays));
}

} // namespace

bool line_has_rows(const symtab &file, int line) {
  return file.linetable != nullptr &&
         std::ranges::any_of(file.linetable->items, [&](const linetable_entry &row) { return row.line == line; });
}

bool line_has_code(const symtab &file, int line) {
  return line_has_rows(file, line) || !blocks_called_on_line(file, line).empty();
}

namespace {

/// Whether `line`, without code, lies in a block that a line after the last line with code before it opens: the body
/// of `for (;;) {`, where the brace's line heads the loop and the lines after it are the body's. The body of the
/// function itself is no such block, though its `{` has no code where the function is inlined.
bool in_block_opened_before(symtab &file, int line) {
  const std::optional<std::string> text = source_file_text(file);
  if (!text) return false;
  const std::optional<int> function_end = function_definition_end(*text, line);
  for (int opening = line - 1; opening > 0 && !line_has_code(file, opening); --opening)
    if (const std::optional<int> closing = block_opened_on_line(*text, opening);
        closing && *closing >= line && closing != function_end)
      return true;
  return false;
}

} // namespace

bool before_function_body(const symtab &file, int line) {
  const std::optional<std::string> text = source_file_text(const_cast<symtab &>(file));
  if (!text) return false;
  const std::optional<int> end = function_definition_end(*text, line);
  return !end || block_opened_on_line(*text, line) == end ||
         (line > 1 && function_definition_end(*text, line - 1) != end);
}

const function_entries::line_reading &function_entries::source_reading(const symtab &file, int line) const {
  const auto [known, added] = readings_.try_emplace({&file, line});
  if (added)
    // Reading the text only finds the file (and keeps its full name with the symtab).
    if (const std::optional<std::string> text = source_file_text(const_cast<symtab &>(file)))
      known->second = {loop_body_begins_on_line(*text, line) || do_loop_test_begins_on_line(*text, line),
                       if_statement_begins_on_line(*text, line)};
  return known->second;
}

bool function_entries::pass_begins_at_loop_head(CORE_ADDR pc, const block &within) const {
  if (code_ == nullptr || !code_->contains(pc) || code_->loops_headed_at(pc).empty()) return false;
  const auto [known, added] = passes_inside_rows_.try_emplace({pc, &within}, false);
  if (added) {
    const symtab_and_line row = find_pc_line(pc, false);
    known->second =
        row.symtab != nullptr && row.line != 0 && written_as_loop_body(*row.symtab, row.line) &&
        std::ranges::any_of(line_entries(*row.symtab, row.line, within), [&](const code_entry &e) {
          return e.at == pc && e.once == pc && e.counts_when != transfer_way::taken && e.continues_from.empty();
        });
  }
  return known->second;
}

bool function_entries::turn_of_line_begins_at(CORE_ADDR pc, const block &within) const {
  if (code_ == nullptr || !code_->contains(pc)) return false;
  const symtab_and_line row = find_pc_line(pc, false);
  if (row.symtab == nullptr || row.line == 0) return false;
  // The line's code from `pc`: a row that starts no statement, or the part of a row that control comes to only from
  // other code, where the line table's own rows there started no statement and so gave no row of their own (a
  // `for` line's latch laid out under the row of its set-up, which jumps past it into the body).
  // Strays are the function's own code only: in an inlined copy, the part of the copy's row from `pc` that control
  // comes to only from code outside the row is such a part too (an inlined `for` loop's latch under its set-up's
  // row, which jumps past it to the test).
  const auto entered_only_from_outside = [&] {
    const block *copy = function_block_at(pc);
    if (copy == nullptr || copy == body_ || !block_inlined_p(copy)) return false;
    const code_range own{row.pc, row.end};
    const std::vector<code_place> before = code_->places_before({pc, false});
    return !before.empty() && std::ranges::none_of(before, [&](code_place q) {
      return code_map::place_in(q, std::span(&own, 1), code_->width());
    });
  };
  code_range from{pc, row.end};
  if (const std::optional<code_range> stray = stray_at(pc); stray && stray->start == pc && row.pc != pc)
    from = *stray;
  else if (row.pc != pc ? !entered_only_from_outside() : row.is_stmt)
    return false;
  const source_line own{*row.symtab, row.line, within};
  if (function_block_at(pc) != &within || !(heads_while_loop(own) || heads_for_loop(own))) return false;
  // The line's code: its statements' rows, and this one.
  std::vector<code_range> rows = line_code(*row.symtab, row.line, within);
  rows.push_back(from);
  rows = normalized(std::move(rows));
  // The row's code ends in the loop's test: a conditional branch, one way of which leaves the loop.
  const code_transfer *test = code_->next_transfer(pc);
  if (test == nullptr || !test->conditional || !test->target || test->at >= from.end) return false;
  const CORE_ADDR past = test->at + (test->delayed ? 2 : 1) * code_->width();
  // Control comes to the row from other code than the line's: the body ran, and the line runs anew.
  const std::vector<code_place> before = code_->places_before({pc, false});
  if (before.empty() ||
      std::ranges::all_of(before, [&](code_place q) { return code_map::place_in(q, rows, code_->width()); }))
    return false;
  // A statement of the line in the loop is where each turn shows it: this row only gives its code the line.
  const auto states_line_in = [&](const code_loop &l) {
    return std::ranges::any_of(rows, [&](const code_range &r) {
      const symtab_and_line at = find_pc_line(r.start, false);
      return ranges_hold(l.body, r.start) && at.pc == r.start && at.symtab == row.symtab && at.line == row.line &&
             at.is_stmt;
    });
  };
  return std::ranges::any_of(code_->loops_at(pc), [&](const code_loop *l) {
    return !states_line_in(*l) && ranges_hold(l->body, pc) &&
           (!ranges_hold(l->body, *test->target) || !ranges_hold(l->body, past));
  });
}

namespace {

/// On from `pc` in the innermost loop around it the way the turn goes, to the first conditional branch: none where the
/// way leaves the loop first, or the branch is not that loop's own or not in a row of `line` of `file`; else whether a
/// statement of another line of the body `within` begins on the way (code of an inlined copy that the compiler put
/// among the line's own is none of the body's).
std::optional<bool> others_before_loop_test(const code_map &code, const symtab &file, int line, CORE_ADDR pc,
                                            const block &within, const code_loop &loop) {
  const auto own_row = [&](const symtab_and_line &row) {
    return row.symtab != nullptr && row.line == line && row.symtab->filename == file.filename;
  };
  bool others = false;
  CORE_ADDR at = pc;
  for (int steps = 0; steps < 256 && ranges_hold(loop.body, at); ++steps) {
    const code_instruction *x = code.instruction_at(at);
    if (x == nullptr) return std::nullopt;
    const symtab_and_line row = find_pc_line(at, false);
    if (at != pc && row.pc == at && row.line != 0 && row.is_stmt && !own_row(row) && function_block_at(at) == &within)
      others = true;
    // The test of that loop, not of one inside it that the way runs into (a `while` whose first test is laid out
    // before its loop, in the loop around it).
    if (x->flow == code_flow::branch && x->conditional) {
      const std::vector<const code_loop *> around = code.loops_at(at);
      if (around.empty() || around.back() != &loop || !own_row(row)) return std::nullopt;
      return others;
    }
    if (x->flow == code_flow::jump || x->flow == code_flow::ret || x->flow == code_flow::trap) return std::nullopt;
    if (x->flow == code_flow::branch) {
      if (!x->target) return std::nullopt;
      at = *x->target;
    } else {
      at += code.width();
    }
  }
  return std::nullopt;
}

} // namespace

const code_loop *function_entries::loop_of_heading_line(const symtab &file, int line, CORE_ADDR pc,
                                                        const block &within) const {
  if (code_ == nullptr || !code_->contains(pc) || function_block_at(pc) != &within) return nullptr;
  const source_line own{file, line, within};
  if (!heads_while_loop(own) && !heads_for_loop(own)) return nullptr;
  const std::vector<const code_loop *> loops = code_->loops_at(pc);
  return loops.empty() ? nullptr : loops.back();
}

bool function_entries::runs_ahead_of_loop_test(const symtab &file, int line, CORE_ADDR pc, const block &within) const {
  const code_loop *loop = loop_of_heading_line(file, line, pc, within);
  if (loop == nullptr) return false;
  return others_before_loop_test(*code_, file, line, pc, within, *loop).value_or(false);
}

bool function_entries::shows_loop_turn_at_test(const symtab &file, int line, CORE_ADDR pc, const block &within) const {
  const code_loop *loop = loop_of_heading_line(file, line, pc, within);
  if (loop == nullptr || others_before_loop_test(*code_, file, line, pc, within, *loop) != false ||
      file.linetable == nullptr)
    return false;
  return std::ranges::any_of(file.linetable->items, [&](const linetable_entry &row) {
    return row.line == line && row.is_stmt && row.pc != pc && ranges_hold(loop->body, row.pc) &&
           function_block_at(row.pc) == &within &&
           others_before_loop_test(*code_, file, line, row.pc, within, *loop) == true;
  });
}

bool heads_while_loop(const source_line &line) {
  const std::optional<std::string> text = source_file_text(const_cast<symtab &>(line.file));
  return text && while_loop_heads_line(*text, line.line);
}

bool heads_for_loop(const source_line &line) {
  const std::optional<std::string> text = source_file_text(const_cast<symtab &>(line.file));
  return text && for_loop_heads_line(*text, line.line);
}

namespace {

/// What the source says of the functions whose definitions hold the lines asked, kept with the record of symbols
/// that holds the file.
const registry_key<objfile, std::map<std::pair<const symtab *, int>, bool>> loop_free_key;

} // namespace

bool function_writes_no_loop(const symtab &file, int line) {
  std::map<std::pair<const symtab *, int>, bool> none;
  auto &kept = file.objfile != nullptr ? file.objfile->registry_data.emplace(loop_free_key) : none;
  const auto [known, added] = kept.try_emplace({&file, line}, false);
  if (added)
    if (const std::optional<std::string> text = source_file_text(const_cast<symtab &>(file))) {
      const std::optional<std::pair<int, int>> definition = function_definition_lines(*text, line);
      known->second = definition && !loop_written_in(*text, definition->first, definition->second);
    }
  return known->second;
}

bool jumps_back_by_keyword(const symtab &file, int line) {
  const std::optional<std::string> text = source_file_text(const_cast<symtab &>(file));
  return !text || continue_or_goto_on_line(*text, line);
}

namespace {

/// The loops that a line without code, `line` of `file` in `within`, may stand before, and the ways into them.
struct loop_before_line {
  const code_map &code;
  std::span<const code_range> unlined;
  const symtab &file;
  int line;
  const block &within;

  bool reached(CORE_ADDR a) const { return code.reached({a, false}) || code.reached({a, true}); }
  /// Code that a loop the line stands before may hold: the body's own code of later lines, or of no line, and the
  /// copies inlined in it.
  bool after_line(CORE_ADDR a) const {
    if (!contained_in(block_for_pc(a), &within)) return false;
    if (function_block_at(a) != &within || ranges_hold(unlined, a)) return true;
    const symtab_and_line row = find_pc_line(a, false);
    return row.symtab != &file || row.line == 0 || row.line > line;
  }
  /// Whether the line stands before the loop of `body`: all of it such code, with rows of the body's later lines.
  bool stands_before(std::span<const code_range> body) const {
    bool later = false;
    for (const row_met &r : rows_over(body, code.width())) {
      if (!reached(r.at)) continue;
      if (!after_line(r.at)) return false;
      later |= r.row.symtab == &file && r.row.line > line && function_block_at(r.at) == &within;
    }
    return later;
  }

  /// The body of the loop through `pc` that the line stands before, of which the next line, whose code is
  /// `next_code`, is one: a loop that no line with code heads, so that a `while` at its head, or a `for` whose latch
  /// is its code, is where the loop begins, and the line before it goes on to it.
  std::optional<std::vector<code_range>> body_at(CORE_ADDR pc, std::span<const code_range> next_code,
                                                 const source_line &next_line) const {
    const auto body_of = [&](std::span<const code_range> body, std::optional<CORE_ADDR> head) {
      return stands_before(body) && line_in_loop_body(code, unlined, next_code, next_line, body, head);
    };
    const std::vector<const code_loop *> around = code.loops_at(pc);
    if (const auto loop = std::ranges::find_if(around, [&](const code_loop *l) { return stands_before(l->body); });
        loop != around.end()) {
      std::vector<code_range> whole; // over all the ways back to its head
      for (const code_loop &l : code.loops_headed_at((*loop)->head))
        whole.insert(whole.end(), l.body.begin(), l.body.end());
      if (!body_of(normalized(std::move(whole)), (*loop)->head)) return std::nullopt;
      return (*loop)->body;
    }
    // A cycle through `pc` that the map finds no loop for, with two ways in: the places of such code that control
    // comes to from `pc` and that lead back to it.
    const std::optional<std::set<code_place>> cycle =
        code.cycle_places({pc, false}, [&](code_place n) { return code.contains(n.pc) && after_line(n.pc); });
    if (!cycle || cycle->empty()) return std::nullopt;
    std::vector<code_range> body;
    for (const code_place p : *cycle) body.push_back({p.pc, p.pc + code.width()});
    body = normalized(std::move(body));
    if (!body_of(body, std::nullopt)) return std::nullopt;
    return body;
  }

  /// Whether control at `from`, outside the loop, comes only from another loop that the line stands before, straight
  /// or through code of no line: an earlier layout of the same loop, which control is in already.
  bool from_earlier_layout(code_place from) const {
    place_walk walk(from);
    bool found = false;
    while (const std::optional<code_place> p = walk.next()) {
      if (std::ranges::any_of(code.loops_at(p->pc), [&](const code_loop *l) { return stands_before(l->body); })) {
        found = true;
        continue;
      }
      const std::vector<code_place> earlier = code.places_before(*p);
      if (!ranges_hold(unlined, p->pc) || earlier.empty() || walk.seen().size() > 64) return false;
      for (const code_place e : earlier) walk.add(e);
    }
    return found;
  }

  /// The ways into the loop of `body` from outside it, where the line stops; empty where the next line's own code
  /// leads into it, none where a way in cannot be told.
  std::optional<std::vector<code_entry>> ways_in(std::span<const code_range> body, int next) const {
    const unsigned width = code.width();
    std::vector<code_entry> entries;
    for (const code_place q : places_of(body, width)) {
      if (q == code_place{code.entry(), false}) return std::nullopt;
      for (const code_place from : code.places_before(q)) {
        if (code_map::place_in(from, body, width)) continue;
        // From an earlier layout of the same loop, control is in the loop already.
        if (from_earlier_layout(from)) continue;
        const CORE_ADDR transfer = from.as_slot ? from.pc - width : from.pc;
        // The next line's own code that leads into the loop is its first turn, laid out before the loop: the line
        // stops where the next line's pass begins before it, and not in the loop.
        const symtab_and_line row = find_pc_line(transfer, false);
        if (row.symtab == &file && row.line == next && function_block_at(transfer) == &within)
          return std::vector<code_entry>{};
        const code_instruction *t = from.as_slot ? code.instruction_at(transfer) : nullptr;
        code_entry e{q.pc, transfer};
        if (code.places_after(from).size() != 1) {
          if (t == nullptr || t->flow != code_flow::branch || !t->conditional || t->target != q.pc) return std::nullopt;
          e.counts_when = transfer_way::taken;
        }
        if (std::ranges::find(entries, e) == entries.end()) entries.push_back(e);
      }
    }
    return entries;
  }
};

} // namespace

std::optional<std::vector<code_entry>> function_entries::entries_before_loop(symtab &file, int line, int next,
                                                                             CORE_ADDR pc, const block &within) const {
  if (code_ == nullptr || in_block_opened_before(file, line)) return std::nullopt;
  const loop_before_line loop{*code_, unlined(), file, line, within};
  const line_reading &next_reading = source_reading(file, next);
  const source_line next_line{file, next, within, next_reading.loop_body, next_reading.heads_no_loop};
  const std::optional<std::vector<code_range>> body = loop.body_at(pc, line_code(file, next, within), next_line);
  if (!body) return std::nullopt;
  return loop.ways_in(*body, next);
}

std::vector<code_entry> function_entries::line_entries(const symtab &file, int line, const block &within) const {
  const line_reading &reading = source_reading(file, line);
  const source_line own{file, line, within, reading.loop_body, reading.heads_no_loop};
  const std::vector<code_range> code = line_code(file, line, within);
  // Where the line's code holds the tail that the compiler gave two copies of a function, the other copy's pass
  // of its line goes on there, unless no pass of the line would begin anywhere else.
  const std::set<code_place> going_on = going_on_from_other_copies(code);
  const auto entries_in = [&](std::span<const code_range> part) {
    std::vector<code_entry> found =
        entries_of(code_.get(), unlined(), part, stretch_kind::line, &own, &unrolled(), going_on);
    if (found.empty() && !going_on.empty())
      found = entries_of(code_.get(), unlined(), part, stretch_kind::line, &own, &unrolled());
    return found;
  };
  if (!block_inlined_p(&within) || code_ == nullptr) {
    std::vector<code_entry> entries = entries_in(code);
    // The code of a copy that the line calls, which the compiler sank below the loop around its calls, runs once for
    // them all, after the last: no pass of the line begins there.
    const auto sunk = [&](const code_entry &e) {
      const block *copy = function_block_at(e.at);
      return copy != nullptr && copy != &within && block_inlined_p(copy) && sunk_below_calls(*copy, e.at);
    };
    if (!std::ranges::all_of(entries, sunk)) std::erase_if(entries, sunk);
    // Nor in a later piece of a copy that the line calls, where no call of it begins, that every pass comes to only
    // once it has entered that call at one of the line's entries, in code that no loop runs again: the line's pass
    // goes on there, after another call's code laid out between the pieces.
    if (code_ != nullptr && entries.size() > 1) {
      const std::vector<code_entry> kept = entries;
      std::erase_if(entries, [&](const code_entry &e) {
        const block *copy = outermost_inlined_copy(block_for_pc(e.at), &within);
        if (e.once != e.at || copy == nullptr) return false;
        const std::vector<code_entry> calls = copy_entries(*copy);
        if (std::ranges::any_of(calls, [&](const code_entry &c) { return c.at == e.at; })) return false;
        std::vector<CORE_ADDR> begun;
        for (const code_entry &c : calls)
          if (std::ranges::any_of(kept, [&](const code_entry &f) { return f.at == c.at; })) begun.push_back(c.once);
        return goes_on_with_call_entered_at(*copy, e.at, begun);
      });
    }
    if (&within == body_) enter_body_start_line_at_start(file, line, entries);
    return entries;
  }
  // In each call of the copy apart.
  std::vector<code_entry> entries;
  const copy_cut cut = copy_calls(within, copy_code(within));
  const unsigned width = code_->width();
  // Where the calls share code, as in a `while` rotated around the call (the later calls' test its latch, the rest of
  // each call the code of the first laid out at the loop's head), control that comes into one call's code of the line
  // only from the line's code, some of it in another call, goes on with the pass that that call began, where no call
  // begins.
  const auto goes_on_from_other_call = [&](std::span<const code_range> part, CORE_ADDR at) {
    if (cut.calls.size() < 2 || block_merged_copy(&within) ||
        std::ranges::any_of(copy_entries(within), [&](const code_entry &e) { return e.at == at; }))
      return false;
    const std::vector<code_place> before = code_->places_before({at, false});
    return std::ranges::any_of(before, [&](code_place p) { return !code_map::place_in(p, part, width); }) &&
           std::ranges::all_of(before, [&](code_place p) { return code_map::place_in(p, code, width); });
  };
  for (const std::vector<code_range> &call : cut.calls) {
    const std::vector<code_range> part = normalized(overlap(code, call));
    for (const code_entry &e : entries_in(part)) {
      if (goes_on_from_other_call(part, e.at)) continue;
      // In merged code, a pass begun in another copy of the function goes on where that copy runs on into it.
      std::vector<code_entry> stops =
          block_merged_copy(&within) ? merged_call_stops(within, part, e, &file, line) : std::vector<code_entry>{e};
      // Code of the line that the compiler took out of the caller's loop around the call runs once, before the loop;
      // the line runs at each turn, where the call begins in the loop with the value kept from there.
      for (code_entry &stop : stops)
        if (const std::optional<code_entry> in_loop = call_begun_in_loop(within, stop.at)) stop = *in_loop;
      // The next turn's set-up of the copy, before the loop's back edge, stops where that call does, at the head.
      for (code_entry &stop : stops)
        if (stop.once == stop.at)
          for (const std::vector<code_entry> calls = copy_entries(within); const code_entry &c : calls)
            if (c.at == stop.at && ranges_hold(code, c.once) && stops_at_next_turn_head(*code_, c, calls)) stop = c;
      for (const code_entry &stop : stops)
        if (std::ranges::find(entries, stop) == entries.end()) entries.push_back(stop);
    }
  }
  // Nor where the copy's code lies below the loop around its calls.
  const auto sunk = [&](const code_entry &e) { return sunk_below_calls(within, e.at); };
  if (!std::ranges::all_of(entries, sunk)) std::erase_if(entries, sunk);
  return entries;
}

std::optional<std::vector<code_place>> function_entries::run_past_shared_tail(CORE_ADDR once, transfer_way counts_when,
                                                                              const block &within) const {
  if (code_ == nullptr || !code_->contains(once)) return std::nullopt;
  const code_instruction *branch = code_->instruction_at(once);
  if (branch == nullptr) return std::nullopt;
  // The longest way followed: a tail is a few stores and the jump back.
  constexpr int longest = 24;
  const auto own_body = [&](CORE_ADDR pc) { return function_block_of(block_for_pc(pc)) == &within; };
  std::vector<code_place> run;
  std::optional<code_place> other_way;
  bool joined = false, tail_work = false;
  code_place p{once, false};
  for (int steps = 0; steps < longest; ++steps) {
    std::vector<code_place> after = code_->places_after(p);
    // The branch's own way: where it goes on, or where it goes, past its slot where that runs.
    if (after.size() == 2 && !other_way && counts_when != transfer_way::either && branch->conditional &&
        branch->target && (p.pc == once || (p.as_slot && p.pc == once + code_->width()))) {
      const auto taken =
          std::ranges::find_if(after, [&](code_place q) { return !q.as_slot && q.pc == *branch->target; });
      if (taken == after.end()) return std::nullopt;
      const code_place on = after[taken == after.begin() ? 1 : 0];
      other_way = counts_when == transfer_way::taken ? on : *taken;
      after = {counts_when == transfer_way::taken ? *taken : on};
    }
    if (after.size() != 1 || !code_->contains(after.front().pc)) return std::nullopt;
    const code_place q = after.front();
    const code_instruction *x = code_->instruction_at(q.pc);
    if (x == nullptr || x->window || (x->flow != code_flow::on && x->flow != code_flow::branch) ||
        (x->flow == code_flow::branch && x->conditional))
      return std::nullopt;
    run.push_back(q);
    if (!q.as_slot && !joined && code_->places_before(q).size() > 1) joined = true;
    if (joined && !q.as_slot) {
      const symtab_and_line row = find_pc_line(q.pc, false);
      if (row.symtab != nullptr && row.line > 0 && row.pc == q.pc && row.is_stmt && own_body(q.pc)) {
        // Only a tail that does work before the line's pass begins; a way that another way joins only there has
        // nothing to wait for.
        if (!tail_work || (other_way && std::ranges::find(run, *other_way) != run.end())) return std::nullopt;
        return run;
      }
      // The tail: code of no line, or of the copies that the statements before it call.
      if (row.line > 0 && own_body(q.pc)) return std::nullopt;
      tail_work = true;
    }
    p = q;
  }
  return std::nullopt;
}

bool function_entries::begins_line_at(const symtab &file, int line, CORE_ADDR pc, const block &within) const {
  return std::ranges::any_of(line_entries(file, line, within),
                             [&](const code_entry &e) { return e.at == pc || e.once == pc; });
}

bool function_entries::continues_line_at(const symtab &file, int line, CORE_ADDR pc, const block &within) const {
  if (code_ == nullptr || !code_->contains(pc)) return false;
  const unsigned width = code_->width();
  std::vector<code_range> ranges = line_code(file, line, within);
  // In the call of the copy that holds `pc`, where the compiler made one copy of several calls.
  if (block_inlined_p(&within))
    for (const std::vector<code_range> &call : copy_calls(within, copy_code(within)).calls)
      if (ranges_hold(call, pc)) ranges = normalized(overlap(ranges, call));
  const code_place p{pc, false};
  if (!code_map::place_in(p, ranges, width)) return false;
  const line_reading &reading = source_reading(file, line);
  const source_line own{file, line, within, reading.loop_body, reading.heads_no_loop};
  const stretch_code stretch = make_stretch(*code_, ranges, unlined(), stretch_kind::line, &own, &unrolled());
  // Other code of the line lies on every way to `pc`, since the function's entry and since control was last at `pc`,
  // and so does a way into the line's code before that: the pass began in this turn. Code of no line before the
  // line's first row that counts as the line's is no part of it that a step shows; a `for` line's test at the loop's
  // head, before the body, is entered only from the line's latch, which runs after the body: the latch begins the
  // next pass; and code of a `while` line in a loop of its own ran in that loop's turns, not in every turn of a loop
  // that tests the line again at its foot.
  // Where the walk round `pc` gives up, the pass is not known to go on, and a step shows the line there.
  const auto in_turn = [&](code_place q) {
    if (unrolled_turns_apart(stretch, stretch_kind::line, q, p)) return false;
    const std::optional<std::set<code_place>> round = code_->cycle_places(p, [&](code_place n) { return n != q; });
    return round && round->empty();
  };
  std::vector<code_place> ways_in;
  for (const auto &[q, from] : stretch.entries())
    if (q != p && code_->dominates(q, p) && in_turn(q)) ways_in.push_back(q);
  // The earlier code is where a step shows the line: a statement of its own rows starts there, or it is a copy that
  // the line calls. A row that starts no statement, such as a loop's decrement at its head, only gives its code the
  // line, and the turn's first statement of the line is where the user sees it.
  const auto shown = [&](code_place r) {
    const symtab_and_line row = find_pc_line(r.pc, false);
    if (row.symtab != &file || row.line != line) return true;
    return row.pc == r.pc && row.is_stmt && !r.as_slot;
  };
  return std::ranges::any_of(places_of(ranges, width), [&](code_place r) {
    return r.pc != pc && code_->reached(r) && code_->dominates(r, p) && shown(r) && in_turn(r) &&
           std::ranges::any_of(ways_in, [&](code_place q) { return code_->dominates(q, r); });
  });
}

bool function_entries::turns_within_line(const symtab &file, int line, code_range from, CORE_ADDR pc,
                                         const block &within) const {
  if (code_ == nullptr || from.end <= from.start) return false;
  const std::vector<code_range> code = line_code(file, line, within);
  const auto lines_own = [&](const code_range &r) {
    for (CORE_ADDR a = r.start; a < r.end; a += code_->width())
      if (!ranges_hold(code, a) && !ranges_hold(unlined(), a)) return false;
    return true;
  };
  return std::ranges::any_of(code_->loops_at(pc), [&](const code_loop *l) {
    return ranges_hold(l->body, from.start) && ranges_hold(l->body, from.end - 1) && left(*l, *code_) &&
           std::ranges::all_of(l->body, lines_own);
  });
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

int test_line_around_row_at(CORE_ADDR pc) {
  const symtab_and_line here = find_pc_line(pc, false);
  if (here.symtab == nullptr || here.pc != pc || here.symtab->objfile == nullptr) return 0;
  const std::shared_ptr<const code_map> code = function_code_map(get_objfile_arch(*here.symtab->objfile), pc);
  const std::optional<std::pair<int, code_range>> row = row_from(*here.symtab, pc);
  if (code == nullptr || !code->contains(pc) || !row) return 0;
  return test_branch_of_line_around(*code, *here.symtab, row->first, row->second);
}

} // namespace vesk
