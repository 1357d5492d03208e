// Where control enters a line's code in each function body, once a pass.
#include "vesk/symbols/linespec_lines_internal.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace vesk {

namespace {

/// The body whose line a stop at `e` of the line's code in `b` is: where `b` is code that the compiler merged from
/// several copies of a function and the stop is on the way in from another copy of it, before the two join, that
/// copy, whose call the pass is (the merged code tells no call); else `b`.
const block *merged_stop_block(const block *b, const code_entry &e) {
  if (b == nullptr || e.once == e.at || !block_merged_copy(function_block_of(b))) return b;
  const block *other = copy_of_same_function_at(e.once, function_block_of(b));
  return other != nullptr && !block_merged_copy(other) ? other : b;
}

} // namespace

void place_at_entry(symtab_and_line &sal, const code_entry &e) {
  sal.pc = e.once;
  sal.counts_when = e.counts_when;
  sal.continues_from = e.continues_from;
  sal.marked_at = e.marked_at;
  sal.decided_at = e.decided_at;
  sal.also_decided_at = e.also_decided_at;
}

/// Where control enters the line's code in each body, one place for each pass, each with its body; where the code
/// cannot be mapped, the earliest of the line's addresses in the body.
std::vector<line_address> entries_in_blocks(const std::vector<line_address> &found, std::vector<const block *> &blocks,
                                            bool *sunk) {
  std::vector<line_address> kept;
  std::vector<const block *> kept_blocks;
  std::vector<bool> taken(found.size(), false);
  for (size_t i = 0; i < found.size(); ++i) {
    if (taken[i]) continue;
    if (found[i].placed) {
      kept.push_back(found[i]);
      kept_blocks.push_back(blocks[i]);
      continue;
    }
    std::vector<size_t> group{i};
    if (blocks[i] != nullptr)
      for (size_t j = i + 1; j < found.size(); ++j)
        if (blocks[j] == blocks[i] && !found[j].placed) group.push_back(j);
    for (size_t j : group) taken[j] = true;
    std::ranges::sort(group, {}, [&](size_t j) { return found[j].sal.pc; });
    const line_address &earliest = found[group.front()];
    std::vector<code_entry> entries;
    std::shared_ptr<const function_entries> code;
    const symtab *file = earliest.sal.symtab;
    if (blocks[i] != nullptr && file != nullptr && file->objfile != nullptr) {
      set_current_program_space(earliest.sal.pspace);
      code = function_entries::at(get_objfile_arch(*file->objfile), earliest.sal.pc);
      if (code != nullptr) entries = code->line_entries(*file, earliest.sal.line, *blocks[i]);
    }
    if (entries.empty()) {
      kept.push_back(earliest);
      kept_blocks.push_back(blocks[i]);
      continue;
    }
    // A line of an inlined copy whose only code the compiler sank below the caller's loop around the calls (the
    // stores of a history kept in registers over the loop) runs there once for all the calls, where the source runs
    // it once a call: a stop there would count one call, and no place counts each, so the line has none here.
    if (block_inlined_p(blocks[i]) &&
        std::ranges::all_of(entries, [&](const code_entry &e) { return code->below_every_call(*blocks[i], e.at); })) {
      if (sunk != nullptr) *sunk = true;
      continue;
    }
    for (const code_entry &e : entries) {
      line_address at = earliest;
      place_at_entry(at.sal, e);
      // Entered where a copy that the line calls begins, or before it (through the caller's code that leads only
      // into it): a stop there shows the caller.
      at.call = nullptr;
      const CORE_ADDR into = code->copy_entered_through(e.once).value_or(e.at);
      for (size_t j : group)
        if (found[j].call != nullptr && contained_in(block_for_pc(into), found[j].call)) at.call = found[j].call;
      at.before = e.once != e.at;
      at.entered = e.at;
      kept.push_back(at);
      kept_blocks.push_back(merged_stop_block(blocks[i], e));
    }
  }
  blocks = std::move(kept_blocks);
  return kept;
}

namespace {

/// The merged copy of an inlined function (`block_merged_copy`) that holds block `b`, or null.
const block *merged_copy_holding(const block *b) {
  for (b = function_block_of(b); b != nullptr && block_inlined_p(b); b = b->superblock)
    if (block_merged_copy(b)) return b;
  return nullptr;
}

} // namespace

/// A line's code in a copy that the compiler merged from several copies of an inlined function is the
/// continuation of the line's code in those copies where it is entered only from the line's own code, or where it
/// runs straight on into the line's code in the other copies, as code hoisted out of them before the branch between
/// them does: a location there would stop twice in one pass.
void drop_merged_continuations(std::vector<line_address> &kept, std::vector<const block *> &blocks) {
  if (kept.size() < 2) return;
  std::vector<bool> drop(kept.size(), false);
  for (size_t i = 0; i < kept.size(); ++i) {
    const symtab_and_line &at = kept[i].sal;
    if (kept[i].call != nullptr || merged_copy_holding(blocks[i]) == nullptr || at.symtab == nullptr ||
        at.symtab->objfile == nullptr)
      continue;
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*at.symtab->objfile), at.pc);
    if (code == nullptr || code->code() == nullptr) continue;
    std::vector<CORE_ADDR> others;
    for (size_t j = 0; j < kept.size(); ++j)
      if (j != i && kept[j].sal.pspace == at.pspace) others.push_back(kept[j].sal.pc);
    drop[i] = code->continues_merged_line(*at.symtab, at.line, at.pc, others);
  }
  if (std::ranges::all_of(drop, std::identity())) return;
  keep_addresses(kept, blocks, [&](size_t i) { return !drop[i]; });
}

/// Whether line `line` of `file`, which holds no statement, opens the body of a loop whose first statement is line
/// `next`: its braces come after the loop's head, with nothing between that holds a statement, and so run at each
/// turn with the body.
namespace {

bool opens_loop_body(symtab &file, int line, int next) {
  if (next <= line) return false;
  const std::optional<std::string> text = source_file_text(file);
  if (!text || statement_on_line(*text, line) || for_loop_heads_line(*text, line) ||
      while_loop_heads_line(*text, line) || !loop_body_begins_on_line(*text, next))
    return false;
  for (int between = line + 1; between < next; ++between)
    if (statement_on_line(*text, between)) return false;
  return true;
}

} // namespace

/// A line without code before a loop that the compiler unrolled (a declaration, or the loop's `for` line) runs once
/// for the loop, before its first turn, where the next line with code runs at every turn. The brace that opens the
/// loop's body runs with the body.
void drop_later_turns(std::vector<line_address> &kept, std::vector<const block *> &blocks, int line) {
  std::vector<bool> drop(kept.size(), false);
  for (size_t i = 0; i < kept.size(); ++i) {
    const symtab *file = kept[i].sal.symtab;
    if (kept[i].sal.line == line || kept[i].placed || blocks[i] == nullptr || file == nullptr ||
        file->objfile == nullptr || opens_loop_body(*kept[i].sal.symtab, line, kept[i].sal.line))
      continue;
    set_current_program_space(kept[i].sal.pspace);
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*file->objfile), kept[i].sal.pc);
    if (code == nullptr) continue;
    // The turns are told where control comes into the line's code, not at the transfer before it, which may be the
    // turn before's last code.
    const auto entered = [&](size_t k) { return kept[k].entered != 0 ? kept[k].entered : kept[k].sal.pc; };
    for (size_t j = 0; j < kept.size() && !drop[i]; ++j)
      drop[i] = j != i && blocks[j] == blocks[i] && kept[j].sal.pspace == kept[i].sal.pspace &&
                code->in_later_turn(entered(j), entered(i), *blocks[i]);
  }
  keep_addresses(kept, blocks, [&](size_t i) { return !drop[i]; });
}

/// A line without code before a loop that the compiler gave it no row in (a `for (;;)`, `while (1)` or `do`) runs
/// once each time control comes into the loop, where the next line with code runs at every turn.
void enter_loops_once(std::vector<line_address> &kept, std::vector<const block *> &blocks, int line) {
  std::vector<line_address> placed;
  std::vector<const block *> placed_blocks;
  for (size_t i = 0; i < kept.size(); ++i) {
    symtab *file = kept[i].sal.symtab;
    std::optional<std::vector<code_entry>> ways;
    if (kept[i].sal.line != line && !kept[i].placed && blocks[i] != nullptr && file != nullptr &&
        file->objfile != nullptr) {
      set_current_program_space(kept[i].sal.pspace);
      if (const std::shared_ptr<const function_entries> code =
              function_entries::at(get_objfile_arch(*file->objfile), kept[i].sal.pc))
        ways = code->entries_before_loop(*file, line, kept[i].sal.line, kept[i].sal.pc, *blocks[i]);
    }
    if (!ways) {
      placed.push_back(kept[i]);
      placed_blocks.push_back(blocks[i]);
      continue;
    }
    for (const code_entry &e : *ways) {
      const bool seen = std::ranges::any_of(placed, [&](const line_address &other) {
        return other.sal.pspace == kept[i].sal.pspace && other.sal.pc == e.once;
      });
      if (seen) continue;
      line_address at = kept[i];
      at.sal.pc = e.once;
      at.sal.counts_when = e.counts_when;
      at.sal.decided_at = e.decided_at;
      at.sal.also_decided_at = e.also_decided_at;
      at.call = nullptr;
      at.before = e.once != e.at;
      placed.push_back(at);
      placed_blocks.push_back(blocks[i]);
    }
  }
  if (placed.empty()) return;
  kept = std::move(placed);
  blocks = std::move(placed_blocks);
}

} // namespace vesk
