#include "vesk/symbols/code_entries.h"

#include "libquarn/file_name.h"
#include "vesk/support/address_map.h"
#include "vesk/support/observers.h"
#include "vesk/support/registry.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries_internal.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_map>

namespace vesk {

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

const block *function_block_at(CORE_ADDR pc) { return function_block_of(block_for_pc(pc)); }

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

std::vector<code_range> overlap(std::span<const code_range> a, std::span<const code_range> b) {
  std::vector<code_range> both;
  // Ranges in order end in order too: only those from the first that ends after `r` starts on can overlap it.
  const bool ordered = ranges_in_order(b);
  for (const code_range &r : a)
    for (auto o = ordered ? std::ranges::upper_bound(b, r.start, {}, &code_range::end) : b.begin();
         o != b.end() && (!ordered || o->start < r.end); ++o)
      if (std::max(r.start, o->start) < std::min(r.end, o->end))
        both.push_back({std::max(r.start, o->start), std::min(r.end, o->end)});
  return both;
}

bool laid_out_again(const code_map &code, code_range first, code_range again, bool branches_elsewhere) {
  const unsigned width = code.width();
  for (CORE_ADDR a = first.start, b = again.start; a < first.end && b < again.end; a += width, b += width) {
    const code_instruction *x = code.instruction_at(a), *y = code.instruction_at(b);
    if (x == nullptr || y == nullptr) return false;
    if (x->word != y->word && (!branches_elsewhere || x->flow != code_flow::branch || y->flow != code_flow::branch ||
                               x->conditional != y->conditional || x->annulled != y->annulled))
      return false;
  }
  return true;
}

std::vector<row_met> rows_over(std::span<const code_range> ranges, unsigned width) {
  std::vector<row_met> rows;
  for (const code_range &r : ranges)
    for (CORE_ADDR a = r.start; a < r.end;) {
      const symtab_and_line row = find_pc_line(a, false);
      const CORE_ADDR next = row.end > a ? row.end : a + width;
      rows.push_back({a, row});
      a = next;
    }
  return rows;
}

const block *running_body(const block *b, const symtab &file, int line) {
  b = line_body(b, &file, line);
  return b != nullptr && b->function != nullptr ? b : nullptr;
}

bool row_of_earlier_line(const source_line &line, CORE_ADDR pc) {
  const symtab_and_line row = find_pc_line(pc, false);
  return row.symtab == &line.file && row.line > 0 && row.line < line.line && function_block_at(pc) == &line.within;
}

namespace {

/// The answers kept for a function, with the map they were found from.
struct kept_entries {
  std::shared_ptr<const code_map> code;
  std::shared_ptr<const function_entries> entries;
};

/// The answers kept for the functions of a record of symbols, by each function's body.
const registry_key<objfile, std::unordered_map<const block *, kept_entries>> kept_entries_key;
/// The same for functions whose symbols have no record to keep them with; they go when the others do.
std::unordered_map<const block *, kept_entries> kept_without_record;

} // namespace

function_entries::function_entries(std::shared_ptr<const code_map> code, const block *body)
    : code_(std::move(code)), body_(body) {}

std::shared_ptr<const function_entries> function_entries::at(veskarch *arch, CORE_ADDR pc) {
  const symbol *function = find_pc_function(pc);
  if (function == nullptr || function->ginfo.value.block == nullptr) return nullptr;
  const block *body = function->ginfo.value.block;
  std::shared_ptr<const code_map> code = function_code_map(arch, pc);
  objfile *record = function->symtab != nullptr ? function->symtab->objfile : nullptr;
  kept_entries &k = (record != nullptr ? record->registry_data.emplace(kept_entries_key) : kept_without_record)[body];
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
    kept_without_record.clear();
    kept_blocks_only = nullptr;
  };
  observers().new_objfile.attach([forget](objfile *) { forget(); });
  observers().free_objfile.attach([forget](objfile *) { forget(); });
  observers().executable_changed.attach(forget);
  observers().inferior_created.attach([forget](target_ops *, int) { forget(); });
  observers().target_changed.attach([forget](target_ops *) { forget(); });
  observers().memory_changed.attach([forget](inferior *, CORE_ADDR, std::span<const uint8_t>) { forget(); });
}

const linetable_entry *row_starting_at(CORE_ADDR pc) {
  const symtab_and_line sal = find_pc_line(pc, false);
  if (sal.symtab == nullptr || sal.symtab->linetable == nullptr) return nullptr;
  const std::span<const linetable_entry> items = sal.symtab->linetable->items;
  const auto found = std::ranges::lower_bound(items, pc, {}, &linetable_entry::pc);
  for (auto it = found; it != items.end() && it->pc == pc; ++it)
    if (it->line != 0) return &*it;
  return nullptr;
}

std::vector<code_entry> function_entries::entries_into(std::span<const code_range> ranges, stretch_kind kind) const {
  return entries_of(code_.get(), unlined(), ranges, kind, nullptr, &unrolled());
}

namespace {

/// Where control from the stop `once` of the entry `e` comes into `ranges`, on along the one way from it (the way it
/// goes where it is taken), a few instructions at the most; none where the ways part first.
std::optional<CORE_ADDR> arrival(const code_map &code, const code_entry &e, std::span<const code_range> ranges) {
  code_place p{e.once, false};
  const code_instruction *x = code.instruction_at(e.once);
  if (e.counts_when == transfer_way::taken && x != nullptr && x->target) p = {*x->target, false};
  // Where it is not taken, past the delay slot (which runs either way, or, annulled, is skipped).
  if (e.counts_when == transfer_way::not_taken) p = {e.once + 2 * code.width(), false};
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
                statements_into_copies_.emplace(e.once, *into);
              else
                (*transfers_)[e.once] = {*into, e.counts_when};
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
      // Merged code's line placed on the way in from another copy of the function is that copy's pass of the line.
      if (const block *other = block_merged_copy(&copy) ? copy_of_same_function_at(e.once, &copy) : nullptr;
          other != nullptr && !block_merged_copy(other))
        continue;
      if (const std::optional<CORE_ADDR> into = arrival(*code_, e, ranges))
        (*transfers_)[e.once] = {*into, e.counts_when};
    }
}

bool function_entries::statement_into_copy_at(CORE_ADDR pc) const {
  if (code_ == nullptr || body_ == nullptr || !code_->contains(pc)) return false;
  transfers();
  return statements_into_copies_.contains(pc);
}

std::optional<CORE_ADDR> function_entries::statement_falls_into(CORE_ADDR pc) const {
  if (!statement_into_copy_at(pc)) return std::nullopt;
  return statements_into_copies_.at(pc);
}

std::optional<copy_reached> function_entries::copy_entered_past_copy(CORE_ADDR pc) const {
  if (!statement_into_copy_at(pc)) return std::nullopt;
  const CORE_ADDR into = statements_into_copies_.at(pc);
  const block *statement = block_for_pc(pc);
  const block *copy = nullptr;
  // The copies at `into` that do not hold the statement too: those that it falls into.
  for (const block *b = block_for_pc(into); b != nullptr && b != body_; b = b->superblock) {
    if (contained_in(statement, b)) break;
    if (block_inlined_p(b)) copy = b;
  }
  if (copy == nullptr || function_block_of(statement) == function_block_of(copy->superblock)) return std::nullopt;
  return copy_reached{copy, into};
}

const function_entries::copy_transfer *function_entries::transfer_at(CORE_ADDR pc) const {
  if (code_ == nullptr || body_ == nullptr || !code_->contains(pc)) return nullptr;
  const auto found = transfers().find(pc);
  return found != transfers().end() ? &found->second : nullptr;
}

std::optional<CORE_ADDR> function_entries::copy_entered_through(CORE_ADDR pc) const {
  const copy_transfer *t = transfer_at(pc);
  return t != nullptr ? std::optional<CORE_ADDR>(t->into) : std::nullopt;
}

transfer_way function_entries::copy_entered_when(CORE_ADDR pc) const {
  const copy_transfer *t = transfer_at(pc);
  return t != nullptr ? t->counts_when : transfer_way::either;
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

namespace {

/// Whether control enters the inlined copy `copy` at `pc` inside a row that began at `row` in another copy of the
/// same function, laid out just before.
bool entered_in_row_of_other_copy(const function_entries &entries, const block &copy, CORE_ADDR pc, CORE_ADDR row) {
  const block *other = function_block_at(row);
  return block_inlined_p(&copy) && function_block_at(pc) == &copy && other != &copy && block_inlined_p(other) &&
         symbol_search_name(*other->function) == symbol_search_name(*copy.function) && entries.enters_copy_at(copy, pc);
}

/// A line whose pass begins at a place, with the entry there.
struct begun_line {
  symtab *file = nullptr;
  int line = 0;
  code_entry entry;
};

/// The entry of `line` of the file of `file` in `within` at `pc`, where it has one.
std::optional<code_entry> entry_at(const function_entries &entries, const symtab &file, int line, CORE_ADDR pc,
                                   const block &within) {
  const std::vector<code_entry> all = entries.line_entries(file, line, within);
  const auto entry = std::ranges::find_if(all, [&](const code_entry &e) { return e.once == pc; });
  return entry != all.end() ? std::optional(*entry) : std::nullopt;
}

/// The position of a stop at `pc` where `begun`'s pass begins, up to `end`.
symtab_and_line position_begun_at(CORE_ADDR pc, const begun_line &begun, CORE_ADDR end) {
  symtab_and_line sal = find_pc_line(pc, false);
  sal.counts_when = begun.entry.counts_when;
  sal.symtab = begun.file;
  sal.line = begun.line;
  sal.pc = pc;
  sal.end = end;
  sal.is_stmt = true;
  return sal;
}

/// A row of the code's own line, `own`, that began in other code, such as another copy of the same function laid out
/// just before, where the line's pass begins at `pc` in this body: the stop is at the start of that line, as it is
/// where the line's row starts. So is the place where control enters the copy `within` inside a row begun in another
/// copy of its function, though the line's breakpoint stops for that pass on the ways into it, before they join the
/// other copy's code.
std::optional<symtab_and_line> own_row_begun_at(const function_entries &entries, CORE_ADDR pc,
                                                const symtab_and_line &own, const block &within) {
  if (const std::optional<code_entry> entry = entry_at(entries, *own.symtab, own.line, pc, within))
    return position_begun_at(pc, {own.symtab, own.line, *entry}, own.end);
  if (own.pc < pc && entered_in_row_of_other_copy(entries, within, pc, own.pc))
    return position_begun_at(pc, {own.symtab, own.line, code_entry{pc, pc}}, own.end);
  return std::nullopt;
}

/// The lines without code just before `line`, standing before a loop that `line`'s code is in (a `for (;;)` that
/// the compiler gave no row): the first in the source whose pass begins at `pc`, where control comes into the loop.
std::optional<begun_line> line_before_loop_at(const function_entries &entries, symtab &file, int line, CORE_ADDR pc,
                                              const block &within) {
  std::optional<begun_line> first;
  if (line < 2 || line_has_code(file, line - 1)) return first;
  const std::vector<code_entry> next = entries.line_entries(file, line, within);
  for (int before = line - 1; before > 0 && !line_has_code(file, before) && !before_function_body(file, before);
       --before)
    for (const code_entry &e : next)
      if (const auto ways = entries.entries_before_loop(file, before, line, e.once, within))
        if (const auto way = std::ranges::find(*ways, pc, &code_entry::once); way != ways->end())
          first = begun_line{&file, before, *way};
  return first;
}

/// Of `lines`, those whose code the code from `pc` runs into, the first in the source whose pass begins at `pc`: the
/// line that heads a loop, written before the body line whose row the code falls into first. `own` is the line of
/// the code at `pc`, none where it is code of no line.
std::optional<begun_line> first_line_begun(const function_entries &entries,
                                           std::span<const std::pair<symtab *, int>> lines, CORE_ADDR pc,
                                           const block &within, const symtab_and_line *own) {
  std::optional<begun_line> chosen;
  for (const auto &[file, line] : lines) {
    if (chosen && (file != chosen->file || line > chosen->line)) continue;
    if (const std::optional<begun_line> earlier = line_before_loop_at(entries, *file, line, pc, within)) {
      chosen = earlier;
      continue;
    }
    if (own != nullptr && file == own->symtab && line == own->line) continue;
    const std::optional<code_entry> entry = entry_at(entries, *file, line, pc, within);
    if (!entry) continue;
    // The line's own code, where a stop at its entry is at that line already.
    if (own != nullptr && ranges_hold(entries.line_code(*file, line, within), pc)) continue;
    chosen = begun_line{file, line, *entry};
  }
  return chosen;
}

} // namespace

std::vector<std::pair<symtab *, int>> function_entries::lines_run_into(CORE_ADDR pc, const block &within) const {
  std::vector<std::pair<symtab *, int>> lines;
  const auto add = [&](symtab *file, int line) {
    if (file != nullptr && line > 0 && std::ranges::find(lines, std::pair(file, line)) == lines.end())
      lines.emplace_back(file, line);
  };
  place_walk walk({pc, false}, place_walk::order::nearest_first);
  while (const std::optional<code_place> p = walk.next()) {
    if (walk.seen().size() > 64) break;
    if (p->pc != pc && !ranges_hold(unlined(), p->pc)) {
      const block *b = block_for_pc(p->pc);
      const block *body = function_block_of(b);
      if (body == &within) {
        const symtab_and_line row = find_pc_line(p->pc, false);
        add(row.symtab, row.line);
      }
      for (; b != nullptr && b != &within && block_inlined_p(b); b = b->superblock)
        if (function_block_of(b->superblock) == &within) add(b->function->symtab, b->function->line);
    }
    for (const code_place q : code_->places_after(*p)) walk.add(q);
  }
  return lines;
}

std::optional<symtab_and_line> function_entries::line_begun_at(CORE_ADDR pc, const block &within) const {
  if (code_ == nullptr || body_ == nullptr || !code_->contains(pc)) return std::nullopt;
  const bool no_line = ranges_hold(unlined(), pc);
  const symtab_and_line own = no_line ? symtab_and_line{} : find_pc_line(pc, false);
  // The body that starts in its opening line's row, the function's first, starts at the statement whose set-up the
  // row's code from there is.
  if (&within == body_ && !no_line && own.pc == code_->entry() && pc == body_start())
    if (symtab_and_line start = body_start_line();
        start.symtab != nullptr && (start.symtab != own.symtab || start.line != own.line)) {
      start.is_stmt = true;
      start.end = own.end;
      return start;
    }
  // Where a statement of the code's own line starts at `pc`, a stop there is at that line.
  if (!no_line && (own.symtab == nullptr || (own.pc == pc && own.is_stmt))) return std::nullopt;
  // The function's body that starts in code of no line starts there at the line that its breakpoint names.
  if (no_line && &within == body_ && pc == body_start())
    if (symtab_and_line start = body_start_line(); start.symtab != nullptr) {
      start.is_stmt = true;
      return start;
    }
  const auto kept = lines_begun_.find({pc, &within});
  if (kept != lines_begun_.end()) return kept->second;
  std::optional<symtab_and_line> found = no_line ? std::nullopt : own_row_begun_at(*this, pc, own, within);
  // A loop's line whose turn begins inside its row, in the part that control comes to only from the body (a `for`
  // line's latch under the row of its set-up): the line starts there.
  // In an inlined copy, whose rows have no strays, the rest of the row from there.
  if (const std::optional<code_range> stray = stray_at(pc); !found && (!stray || stray->start == pc))
    if (symtab_and_line row = find_pc_line(pc, false); row.pc != pc && turn_of_line_begins_at(pc, within)) {
      row.pc = pc;
      if (stray) row.end = stray->end;
      found = row;
    }
  if (!found)
    if (const std::optional<begun_line> chosen =
            first_line_begun(*this, lines_run_into(pc, within), pc, within, no_line ? nullptr : &own)) {
      // Up to the end of the code of no line; from another line's code, the transfer alone, whose delay slot runs
      // that line's code.
      const std::optional<std::pair<CORE_ADDR, CORE_ADDR>> none = no_line ? find_pc_unlined_range(pc) : std::nullopt;
      found = position_begun_at(pc, *chosen, none ? none->second : pc + code_->width());
    }
  lines_begun_.emplace(std::pair(pc, &within), found);
  return found;
}

bool function_entries::later_turn_in_row(CORE_ADDR pc, const block &within) const {
  if (code_ == nullptr || !code_->contains(pc) || ranges_hold(unlined(), pc)) return false;
  const symtab_and_line own = find_pc_line(pc, false);
  if (own.symtab == nullptr || own.pc >= pc || !entry_at(*this, *own.symtab, own.line, pc, within)) return false;
  const std::vector<code_place> into = code_->places_before({pc, false});
  const block *body = function_block_of(block_for_pc(pc));
  return !into.empty() && std::ranges::all_of(into, [&](code_place q) {
    return q.pc >= own.pc && q.pc < pc && function_block_of(block_for_pc(q.pc)) == body;
  });
}

std::optional<symtab_and_line> function_entries::line_returned_to(CORE_ADDR pc) const {
  if (code_ == nullptr || !code_->contains(pc) || pc < 2 * code_->width() || !ranges_hold(unlined(), pc))
    return std::nullopt;
  const code_instruction *call = code_->instruction_at(pc - 2 * code_->width());
  if (call == nullptr || call->flow != code_flow::call || !call->delayed) return std::nullopt;
  symtab_and_line sal = find_pc_line(pc, true);
  if (sal.symtab == nullptr) return std::nullopt;
  return sal;
}

std::optional<symtab_and_line> line_begun_at(CORE_ADDR pc) {
  const symtab *unit = find_pc_symtab(pc);
  const block *within = function_block_at(pc);
  if (unit == nullptr || unit->objfile == nullptr || within == nullptr) return std::nullopt;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_objfile_arch(*unit->objfile), pc);
  if (entries == nullptr) return std::nullopt;
  // Where a copy is entered through code outside it, the code is the copy's, at the line where it is entered.
  if (const std::optional<CORE_ADDR> entered = entries->copy_entered_through(pc)) {
    // A line of the copy whose pass begins there, such as the `for` line of a loop that the transfer leads into;
    // but where the pass of the line that calls the copy begins there too, the transfer is that line's, the call's,
    // and the copy's lines begin after it.
    std::optional<std::pair<const block *, symtab_and_line>> chosen;
    for (const block *b = block_for_pc(*entered); b != nullptr && b != within; b = b->superblock) {
      if (b->function == nullptr) continue;
      const std::optional<symtab_and_line> begun = entries->line_begun_at(pc, *b);
      if (!begun) continue;
      if (!chosen) {
        chosen = std::pair(b, *begun);
        continue;
      }
      for (const block *c = chosen->first; c != nullptr && c != b; c = c->superblock)
        if (block_inlined_p(c) && function_block_of(c->superblock) == b &&
            block_called_on_line(c, begun->symtab, begun->line))
          chosen = std::pair(b, *begun);
    }
    if (chosen) return chosen->second;
    symtab_and_line sal = find_pc_line(*entered, false);
    if (sal.symtab == nullptr) return std::nullopt;
    sal.pc = pc;
    const std::optional<std::pair<CORE_ADDR, CORE_ADDR>> none = find_pc_unlined_range(pc);
    sal.end = none ? none->second : *entered;
    return sal;
  }
  return entries->line_begun_at(pc, *within);
}

bool later_turn_in_row_at(CORE_ADDR pc) {
  const symtab *unit = find_pc_symtab(pc);
  const block *within = function_block_at(pc);
  if (unit == nullptr || unit->objfile == nullptr || within == nullptr) return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_objfile_arch(*unit->objfile), pc);
  return entries != nullptr && entries->later_turn_in_row(pc, *within);
}

bool function_body_starts_at(CORE_ADDR pc) {
  const symtab *unit = find_pc_symtab(pc);
  const block *within = function_block_at(pc);
  if (unit == nullptr || unit->objfile == nullptr || within == nullptr || block_inlined_p(within)) return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(get_objfile_arch(*unit->objfile), pc);
  return entries != nullptr && entries->body() == within && entries->code() != nullptr && entries->body_start() == pc;
}

CORE_ADDR function_entries::body_start() const { return body_start_line().pc; }

const symtab_and_line &function_entries::body_start_line() const {
  if (body_start_) return *body_start_;
  // Naming the line asks where lines are entered, which asks this again: it sees the start as found so far.
  body_start_ = find_function_body_start(body_->function);
  *body_start_ = find_body_start_line();
  body_start_found_ = true;
  return *body_start_;
}

symtab_and_line function_entries::find_body_start_line() const {
  symtab_and_line start = *body_start_;
  const symtab_and_line row = find_pc_line(start.pc, false);
  if (start.symtab == nullptr || start.explicit_line || row.symtab == nullptr || code_ == nullptr) return start;
  name_body_start_line(start, row);
  if (row.pc != code_->entry() || start.symtab != row.symtab || start.line <= row.line + 1) return start;
  // The statements before that line that unoptimised code runs first (a constructor's call and an initial value that
  // the compiler folded into later code) whose breakpoints stop there too, or further on in the same row with only
  // their set-up between: the stop is at the first of them.
  const std::optional<std::string> text = source_file_text(*start.symtab);
  if (!text) return start;
  // Only the function's own lines count: the row at the entry may be an inlined copy's, whose lines lie elsewhere.
  int first = row.line + 1;
  if (body_->function != nullptr && body_->function->symtab == start.symtab)
    first = std::max(first, body_->function->line + 1);
  // A loop's heading counts where its own pass begins further on in the row (its first value set there).
  for (int line = first; line < start.line; ++line) {
    if (!line_does_work(*text, line)) continue;
    const bool runs_on = runs_on_to_next_line(*text, line);
    const symtabs_and_lines places = decode_line_places(*start.symtab, line);
    if (!places.empty() && std::ranges::all_of(places, [&](const symtab_and_line &sal) {
          return sal.symtab == start.symtab && sal.line >= line && sal.line <= start.line && sal.pc >= start.pc &&
                 sal.pc < row.end && code_->straight(start.pc, sal.pc) &&
                 (runs_on || (sal.line == line && sal.pc > start.pc));
        })) {
      start.line = line;
      break;
    }
  }
  return start;
}

namespace {

/// Whether the instruction at `pc` is a branch that always goes on elsewhere than `to`: control from it comes to `to`
/// along none of the few instructions of its one way.
bool branches_past(const code_map &code, CORE_ADDR pc, CORE_ADDR to) {
  const code_instruction *x = code.instruction_at(pc);
  if (x == nullptr || x->flow != code_flow::branch || x->conditional) return false;
  code_place p{pc, false};
  for (int step = 0; step < 8; ++step) {
    if (p.pc == to && !p.as_slot) return false;
    const std::vector<code_place> after = code.places_after(p);
    if (after.size() != 1) return false;
    p = after.front();
  }
  return p.pc != to || p.as_slot;
}

} // namespace

void function_entries::name_body_start_line(symtab_and_line &start, const symtab_and_line &row) const {
  // Where the compiler marks the body's start past the row of the opening line at the function's entry, and the
  // body starts in that row (the mark is no place that runs once a call), the code of the row from there is no
  // frame's set-up but the body's first statement's.
  const std::optional<CORE_ADDR> mark = find_prologue_end(body_->startaddr, body_->endaddr);
  const bool in_opening_row =
      row.pc == code_->entry() && mark && *mark >= row.end && code_->contains(*mark) &&
      std::ranges::none_of(places_of(std::array{code_range{start.pc, row.end}}, code_->width()), [&](code_place p) {
        const code_instruction *x = code_->instruction_at(p.pc);
        return x == nullptr || x->window;
      });
  // A function that makes no frame and whose first loop comes back to the end of its opening line's row starts at
  // its entry, the only place before the loop that runs once a call; the code of that row up to the loop is the set-up
  // of the body's first statement (a `for` line's first value), and a stop at the entry is at that statement, where
  // the set-up's last instruction begins its pass.
  CORE_ADDR place = start.pc;
  if (row.pc == start.pc) {
    if (!in_opening_row) {
      name_line_placed_at_entry(start, row);
      return;
    }
    if (row.end > start.pc + code_->width() && code_->contains(row.end) && code_->branched_to(row.end) &&
        code_->straight(start.pc, row.end))
      place = row.end - code_->width();
  }
  // A body that starts inside the row of the function's opening line, at the set-up's transfer into its first
  // statement, starts at that statement, as a stop there shows it: the call of the inlined copy entered there, or
  // the line whose pass begins there.
  const bool inside_row = place != row.pc;
  const block *copy = nullptr;
  if (inside_row) {
    if (const std::optional<CORE_ADDR> entered = copy_entered_through(place))
      copy = outermost_inlined_copy(block_for_pc(*entered));
    else if (const std::optional<CORE_ADDR> into = statement_falls_into(place))
      copy = outermost_inlined_copy(block_for_pc(*into));
  }
  if (copy != nullptr && function_block_of(copy->superblock) == body_ && copy->function->line != 0) {
    start.symtab = copy->function->symtab;
    start.line = copy->function->line;
    return;
  }
  if (inside_row)
    if (const std::optional<symtab_and_line> begun = line_begun_at(place, *body_)) {
      start.symtab = begun->symtab;
      start.line = begun->line;
      return;
    }
  // Else the body starts at the statement where the compiler marks it: the call of the inlined copy there, or the
  // mark's line. But a branch that always goes elsewhere than to the mark (into a loop laid out after the mark's code,
  // which the mark's line runs in only later) leaves the place in its row.
  if (!in_opening_row || branches_past(*code_, place, *mark)) return;
  const block *marked_copy = outermost_inlined_copy(block_for_pc(*mark));
  if (marked_copy != nullptr && function_block_of(marked_copy->superblock) == body_ &&
      marked_copy->function->line > row.line && marked_copy->function->symtab == row.symtab) {
    start.line = marked_copy->function->line;
    return;
  }
  if (const symtab_and_line marked = find_pc_line(*mark, false);
      marked_copy == nullptr && marked.symtab == row.symtab && marked.line > row.line)
    start.line = marked.line;
}

void function_entries::name_line_placed_at_entry(symtab_and_line &start, const symtab_and_line &row) const {
  // A line without code before a loop that comes back right after the frame is made (a `do`) is placed where the
  // frame is made, once a call, as the statement that unoptimised code stops at first. Only after the row of the
  // function's opening line, not after its first statement's.
  const symbol *function = body_->function;
  if (start.pc != code_->entry() || start.symtab != row.symtab || start.line != row.line || function == nullptr ||
      function->symtab != row.symtab || row.line > function->line + 1)
    return;
  // The loop's code follows the row in the function; a row that runs to the function's end is its only statement's.
  if (!code_->contains(row.end)) return;
  const symtab_and_line next = find_pc_line(row.end, false);
  if (next.symtab != row.symtab || next.pc != row.end || next.line <= row.line + 1) return;
  for (int line = row.line + 1; line < next.line; ++line) {
    const symtabs_and_lines places = decode_line_places(*row.symtab, line);
    if (places.empty()) continue;
    if (std::ranges::all_of(places, [&](const symtab_and_line &sal) { return sal.pc == start.pc; })) start.line = line;
    return;
  }
}

void function_entries::enter_body_start_line_at_start(const symtab &file, int line,
                                                      std::vector<code_entry> &entries) const {
  if (code_ == nullptr || body_ == nullptr || body_->function == nullptr) return;
  const symtab_and_line &start = body_start_line();
  if (!body_start_found_ || start.symtab != &file || start.line != line) return;
  // The set-up of the body's first statement in the opening line's row, before which a stop shows that statement:
  // its breakpoint stops there too, before the set-up, as the function's does.
  const symtab_and_line row = find_pc_line(start.pc, false);
  if (row.pc != code_->entry() || row.symtab != &file || row.line >= line) return;
  const unsigned width = code_->width();
  const auto only_from_start = [&](CORE_ADDR at) {
    if (at <= start.pc || at >= row.end || !code_->straight(start.pc, at)) return false;
    for (CORE_ADDR a = start.pc + width; a <= at; a += width)
      if (code_->branched_to(a)) return false;
    return true;
  };
  bool moved = false;
  for (code_entry &e : entries)
    if (e.continues_from.empty() && e.decided_at == 0 && only_from_start(e.once)) {
      e = code_entry{.at = start.pc, .once = start.pc};
      moved = true;
    }
  if (!moved) return;
  std::ranges::sort(entries, {}, &code_entry::once);
  const auto [first, last] = std::ranges::unique(entries, {}, &code_entry::once);
  entries.erase(first, last);
}

} // namespace vesk
