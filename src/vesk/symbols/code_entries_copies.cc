// Where control enters an inlined copy: its entries, the layout of its calls, the code merged from several copies
// of a function, and whether a step from one place to another enters a copy anew.

#include "vesk/symbols/code_entries.h"

#include "libquarn/file_name.h"
#include "vesk/support/address_map.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries_internal.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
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
  // into this call's code from the next call's: it goes on in that call, which began at its first line. The caller's
  // code that the compiler put among the call's (the loop's set-up, hoisted between its test and its body) is the
  // call's way there, not another. So is a place of the first line where a later call's code goes back into this one
  // (`goes_on_from_later_call`).
  if (code_ != nullptr) {
    const std::vector<code_range> ranges = copy_code(copy);
    const stretch_code stretch = make_stretch(*code_, call, unlined(), stretch_kind::copy, nullptr);
    const bool several = entries.size() > 1;
    std::erase_if(entries, [&](const code_entry &e) {
      if (several && e.once == e.at && goes_on_from_later_call(stretch, ranges, call, e.at)) return true;
      const symtab_and_line at = find_pc_line(e.at, false);
      if (at.line == 0 || !first || at.line == *first || function_block_at(e.at) != &copy) return false;
      return entered_only_from_other_calls(stretch, ranges, e.at, false);
    });
  }
  return entries;
}

bool entered_only_from_other_calls(const stretch_code &stretch, std::span<const code_range> ranges, CORE_ADDR pc,
                                   bool from_later) {
  std::vector<code_place> before = stretch.code.places_before({pc, false});
  std::erase_if(before, [&](code_place p) { return stretch.member(p); });
  return !before.empty() && std::ranges::all_of(before, [&](code_place p) {
    return code_map::place_in(p, ranges, stretch.code.width()) && (!from_later || p.pc > pc);
  });
}

bool goes_on_from_later_call(const stretch_code &stretch, std::span<const code_range> ranges,
                             std::span<const code_range> call, CORE_ADDR pc) {
  return !call.empty() && pc != call.front().start && entered_only_from_other_calls(stretch, ranges, pc, true);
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

std::vector<code_place> function_entries::other_copies_way_out(const block &copy, std::span<const code_range> own,
                                                               std::span<const CORE_ADDR> starts, CORE_ADDR pc) const {
  if (code_ == nullptr || std::ranges::find(starts, pc) != starts.end()) return {};
  // The tail that the compiler gave this copy and another one, which the other's call goes on into (a case's shared
  // `return`, its value given in the delay slot of the jump out), is the copy's own code up to its end.
  if (continues_other_copy(copy, own, starts, pc)) return {};
  const unsigned width = code_->width();
  // A call of another copy of the function: its code, or a test of the caller's whose other way goes on into it.
  const auto other_call = [&](CORE_ADDR at) {
    const block *other = copy_of_same_function_at(at, &copy);
    return other != nullptr && other != &copy && !contained_in(other, &copy) && !contained_in(&copy, other);
  };
  const code_range here{pc, pc + 1};
  bool from_own = false, from_other = false;
  for (const code_edge &edge : code_->edges_into(std::span(&here, 1))) {
    if (!edge.from) return {};
    if (code_map::place_in(*edge.from, own, width)) {
      from_own = true;
      continue;
    }
    if (!other_call(edge.from->pc)) {
      const code_instruction *branch = edge.from->as_slot ? code_->instruction_at(edge.from->pc - width) : nullptr;
      if (branch == nullptr || branch->flow != code_flow::branch || !branch->conditional ||
          std::ranges::none_of(code_->places_after(*edge.from),
                               [&](code_place n) { return n.pc != pc && other_call(n.pc); }))
        return {};
    }
    from_other = true;
  }
  if (!from_own || !from_other) return {};
  // Straight on out of the copy, to code that is no other call's.
  std::vector<code_place> run;
  code_place p{pc, false};
  for (int step = 0; step <= 4; ++step) {
    if (!code_map::place_in(p, own, width)) {
      if (copy_of_same_function_at(p.pc, &copy) != nullptr) return {};
      return run;
    }
    run.push_back(p);
    const std::vector<code_place> after = code_->places_after(p);
    if (after.size() != 1) return {};
    p = after.front();
  }
  return {};
}

std::set<code_place> function_entries::going_on_from_other_copies(std::span<const code_range> code) const {
  std::set<code_place> found;
  if (code_ == nullptr) return found;
  for (const code_edge &edge : code_->edges_into(code)) {
    if (!edge.from || edge.to.as_slot || code_map::place_in(*edge.from, code, code_->width())) continue;
    for (const block *c = function_block_at(edge.to.pc); block_inlined_p(c); c = function_block_of(c->superblock)) {
      const block *other = copy_of_same_function_at(edge.from->pc, c);
      if (block_merged_copy(c) || other == nullptr || other == c) continue;
      if (continues_other_copy(*c, copy_code(*c), copy_call_starts(*c), edge.to.pc)) {
        found.insert(*edge.from);
        break;
      }
    }
  }
  return found;
}

std::vector<code_entry> function_entries::copy_entries(const block &copy) const {
  std::vector<code_entry> entries = copy_entries_of_calls(copy);
  if (code_ != nullptr && !block_merged_copy(&copy) && entries.size() > 1) {
    const std::vector<code_range> own = copy_code(copy);
    const std::span<const CORE_ADDR> starts = copy_call_starts(copy);
    std::erase_if(entries, [&](const code_entry &e) {
      return e.once == e.at &&
             (continues_other_copy(copy, own, starts, e.at) || !other_copies_way_out(copy, own, starts, e.at).empty());
    });
  }
  // The next turn's set-up, which the compiler scheduled before the back edge, begins that turn's code, but its call
  // is entered at the head, where the other ways of the loop come in too: its stop is the head's.
  if (code_ != nullptr && !block_merged_copy(&copy) && entries.size() > 1)
    for (code_entry &e : entries)
      if (e.once == e.at)
        if (const std::optional<code_entry> head = next_turn_head(copy, e.at, entries))
          e = {e.at, head->once, head->counts_when, head->continues_from};
  return entries;
}

bool stops_at_next_turn_head(const code_map &code, const code_entry &e, std::span<const code_entry> entries) {
  return e.once != e.at && std::ranges::any_of(entries, [&](const code_entry &f) { return f.at == e.once; }) &&
         std::ranges::any_of(code.loops_at(e.at), [&](const code_loop *l) { return l->head == e.once; });
}

std::optional<code_entry> function_entries::next_turn_head(const block &copy, CORE_ADDR pc,
                                                           std::span<const code_entry> entries) const {
  if (code_ == nullptr) return std::nullopt;
  const unsigned width = code_->width();
  const std::vector<code_range> own = copy_code(copy);
  const auto range = std::ranges::find_if(own, [&](const code_range &r) { return r.contains(pc); });
  if (range == own.end()) return std::nullopt;
  // Work in registers alone: no store, call or transfer, nor a move to another window.
  register_set written = 0;
  for (CORE_ADDR a = pc; a < range->end; a += width) {
    const code_instruction *x = code_->instruction_at(a);
    if (x == nullptr || x->flow != code_flow::on || x->window || x->writes == 0) return std::nullopt;
    written |= x->writes;
  }
  const code_place last{range->end - width, false};
  for (const code_loop *l : code_->loops_at(pc)) {
    const auto head = std::ranges::find_if(entries, [&](const code_entry &e) {
      return e.at == l->head && e.at != pc && (e.once == e.at || !e.continues_from.empty());
    });
    if (head == entries.end()) continue;
    // The copy's code at the head reads what was computed before anything there writes it again.
    bool used = false;
    register_set rewritten = 0;
    for (CORE_ADDR a = l->head; code_map::place_in({a, false}, own, width); a += width) {
      const code_instruction *x = code_->instruction_at(a);
      if (x == nullptr) break;
      used = (x->reads & written & ~rewritten) != 0;
      rewritten |= x->writes;
      if (used || x->flow != code_flow::on) break;
    }
    if (!used) continue;
    // Every way on runs through the caller's code only, to the head or out of the loop.
    bool every_way = true;
    std::set<code_place> seen;
    std::vector<code_place> pending = code_->places_after(last);
    while (every_way && !pending.empty()) {
      const code_place p = pending.back();
      pending.pop_back();
      if (!seen.insert(p).second || (!p.as_slot && p.pc == l->head) || !code_map::place_in(p, l->body, width)) continue;
      if (code_map::place_in(p, own, width) || seen.size() > 256) every_way = false;
      for (const code_place q : code_->places_after(p)) pending.push_back(q);
    }
    if (!every_way) continue;
    // And every way to the head runs a statement of the caller's: a turn of the caller's loop, not of the copy's own.
    bool bare = false;
    seen.clear();
    pending = code_->places_after(last);
    while (!bare && !pending.empty()) {
      const code_place p = pending.back();
      pending.pop_back();
      if (!seen.insert(p).second || !code_map::place_in(p, l->body, width) || seen.size() > 256) continue;
      if (!p.as_slot && p.pc == l->head) bare = true;
      if (bare || code_map::place_in(p, own, width) || (!p.as_slot && find_pc_line(p.pc, false).line != 0)) continue;
      for (const code_place q : code_->places_after(p)) pending.push_back(q);
    }
    if (!bare) return *head;
  }
  return std::nullopt;
}

bool function_entries::sunk_below_calls(const block &copy, CORE_ADDR pc) const {
  return sunk_below_calls(copy, pc, copy_entries(copy));
}

bool function_entries::sunk_below_calls(const block &copy, CORE_ADDR pc, std::span<const code_entry> entries) const {
  if (code_ == nullptr || !contained_in(block_for_pc(pc), &copy)) return false;
  // A loop of the caller's, which holds code of its lines outside the copy; not one of the copy's own.
  const auto callers = [&](const code_loop &l) {
    return std::ranges::any_of(places_of(l.body, code_->width()), [&](code_place q) {
      return !q.as_slot && !contained_in(block_for_pc(q.pc), &copy) && find_pc_line(q.pc, false).line != 0;
    });
  };
  // A loop with several back edges is one loop: `pc` lies outside it where it lies in none of them.
  const std::vector<const code_loop *> around = code_->loops_at(pc);
  const auto outside = [&](const code_loop &l) {
    return std::ranges::none_of(around, [&](const code_loop *m) { return m->head == l.head; });
  };
  // Below it: control comes there only through the loop (not the first call's code hoisted above it).
  return !entries.empty() && std::ranges::all_of(entries, [&](const code_entry &e) {
    return code_->dominates({e.at, false}, {pc, false}) &&
           std::ranges::any_of(code_->loops_at(e.at), [&](const code_loop *l) { return outside(*l) && callers(*l); });
  });
}

bool function_entries::below_every_call(const block &copy, CORE_ADDR pc) const {
  return below_every_call(copy, pc, copy_entries(copy));
}

bool function_entries::below_every_call(const block &copy, CORE_ADDR pc, std::span<const code_entry> entries) const {
  if (!sunk_below_calls(copy, pc, entries)) return false;
  // Outside every loop that a call is entered in, the innermost and those around it alike.
  return std::ranges::all_of(entries, [&](const code_entry &e) {
    return std::ranges::none_of(code_->loops_at(e.at), [&](const code_loop *l) { return ranges_hold(l->body, pc); });
  });
}

std::vector<code_entry> function_entries::copy_entries_of_calls(const block &copy) const {
  std::vector<code_entry> entries;
  // Where the copy's own lines tell its calls apart, a call is entered where a piece of it begins with the copy's
  // first line, and other copies' calls laid out among its code are in its turn.
  const copy_cut cut = copy_calls(copy, copy_code(copy));
  const std::vector<code_range> ranges = copy_code(copy);
  for (size_t k = 0; k < cut.calls.size(); ++k) {
    const std::vector<code_range> &call = cut.calls[k];
    std::vector<code_entry> found =
        cut.by_lines ? entries_begun_at_first_line(copy, call) : entries_into(call, stretch_kind::copy);
    // Where a later call's code goes back into this call's (a test that the compiler laid out again on another way
    // into the copy, or a loop of the caller's rotated round it), the call that control comes from goes on there.
    if (code_ != nullptr && !cut.by_lines && found.size() > 1 && !block_merged_copy(&copy)) {
      const stretch_code stretch = make_stretch(*code_, call, unlined(), stretch_kind::copy, nullptr, &unrolled());
      std::erase_if(found, [&](const code_entry &e) {
        return e.once == e.at && goes_on_from_later_call(stretch, ranges, call, e.at);
      });
    }
    // A later piece of the call that every pass comes to only once it has entered the call at another of its
    // entries goes on with that call (`goes_on_with_call_entered_at`): the closing adds of an unrolled sum, laid out
    // after the next call of the function that the copy is of.
    if (code_ != nullptr && !cut.by_lines && found.size() > 1 && !block_merged_copy(&copy)) {
      std::vector<CORE_ADDR> stops;
      for (const code_entry &f : found) stops.push_back(f.once);
      std::erase_if(found, [&](const code_entry &e) {
        std::vector<CORE_ADDR> earlier = stops;
        std::erase(earlier, e.once);
        return e.once == e.at && goes_on_with_call_entered_at(copy, e.at, earlier);
      });
    }
    // The call before that goes straight on into this one's code where this call's own code comes too enters it at
    // the branch that goes there, on the way taken.
    if (k > 0 && code_ != nullptr)
      for (const auto &[way, place] : branches_into_next_call(*code_, unlined(), cut.calls[k - 1], call)) {
        std::erase_if(found, [&](const code_entry &e) { return e.at == way.at && e.once == e.at; });
        if (std::ranges::find(found, way) == found.end()) found.push_back(way);
      }
    for (const code_entry &e : found) {
      if (!block_merged_copy(&copy)) {
        entries.push_back(e);
      } else if (begins_merged_call(copy, e.at)) {
        const std::vector<code_entry> stops = merged_call_stops(copy, call, e);
        entries.insert(entries.end(), stops.begin(), stops.end());
      }
    }
  }
  return entries;
}

bool function_entries::goes_on_with_call_begun_before(const block &copy, CORE_ADDR pc) const {
  if (code_ == nullptr || block_merged_copy(&copy)) return false;
  std::vector<CORE_ADDR> stops;
  for (const code_entry &e : copy_entries(copy))
    if (e.once != pc) stops.push_back(e.once);
  return goes_on_with_call_entered_at(copy, pc, stops);
}

bool function_entries::goes_on_with_call_entered_at(const block &copy, CORE_ADDR pc,
                                                    std::span<const CORE_ADDR> earlier) const {
  if (code_ == nullptr || code_->in_loop(pc)) return false;
  for (const block *b = function_block_of(copy.superblock); b != nullptr; b = function_block_of(b->superblock)) {
    // An inlined copy's own symbol has the file and line of its call; the function's definition is the source's.
    const symbol *function =
        b->function != nullptr && block_inlined_p(b) ? declared_function(*b->function) : b->function;
    if (function == nullptr || function->symtab == nullptr ||
        !function_writes_no_loop(*function->symtab, function->line))
      return false;
    if (!block_inlined_p(b)) break;
  }
  return std::ranges::any_of(
      earlier, [&](CORE_ADDR a) { return a != pc && !code_->in_loop(a) && code_->dominates({a, false}, {pc, false}); });
}

std::vector<code_entry> function_entries::merged_call_stops(const block &copy, std::span<const code_range> call,
                                                            const code_entry &entry, const symtab *file,
                                                            int line) const {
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
    if (other == nullptr || (!block_merged_copy(other) && ran_it(*other))) return false;
    return file == nullptr || code_map::place_in(p, line_code(*file, line, *other), code_->width());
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

std::optional<std::vector<std::pair<const block *, code_place>>>
function_entries::copies_through_no_line(const block &copy, code_place from, CORE_ADDR to) const {
  // The lines of the function's definition, as the merged code's row at `to` tells.
  const symtab_and_line merged = find_pc_line(to, false);
  const std::optional<std::string> text =
      merged.symtab != nullptr && merged.line > 0 ? source_file_text(*merged.symtab) : std::nullopt;
  const std::optional<std::pair<int, int>> definition =
      text ? function_definition_lines(*text, merged.line) : std::nullopt;
  // Code in a row of one of the function's own lines, outside its copies, is a statement of a call of it: a step
  // goes there through that line.
  const auto of_function = [&](code_place p) {
    const symtab_and_line row = find_pc_line(p.pc, false);
    return definition && row.symtab != nullptr && row.line > 0 && row.symtab->filename == merged.symtab->filename &&
           row.line >= definition->first && row.line <= definition->second;
  };
  // An unconditional jump of the caller's, or its delay slot as that, only passes control on to where the jump goes.
  const auto jump = [&](code_place p) {
    const code_instruction *x = code_->instruction_at(p.as_slot ? p.pc - code_->width() : p.pc);
    return x != nullptr && x->flow == code_flow::branch && !x->conditional && x->target;
  };
  // Back over the caller's code of no line, on every way, to copies of the function: a few instructions at the most.
  std::vector<std::pair<const block *, code_place>> found;
  std::set<code_place> seen{from};
  std::vector<code_place> pending{from};
  while (!pending.empty()) {
    const code_place p = pending.back();
    pending.pop_back();
    if (const block *other = copy_of_same_function_at(p.pc, &copy)) {
      found.emplace_back(other, p);
      continue;
    }
    if ((!ranges_hold(unlined(), p.pc) && !jump(p)) || of_function(p) || p.pc == code_->entry()) return std::nullopt;
    const std::vector<code_place> before = code_->places_before(p);
    if (before.empty()) return std::nullopt;
    for (const code_place q : before)
      if (seen.insert(q).second) {
        if (seen.size() > 8) return std::nullopt;
        pending.push_back(q);
      }
  }
  return found;
}

bool function_entries::from_copies_through_no_line(const block &copy, code_place from, CORE_ADDR to) const {
  return copies_through_no_line(copy, from, to).has_value();
}

const symbol *function_entries::merged_parameter_source(const block &copy, const symbol &param, CORE_ADDR pc) const {
  const symbol *host = block_linkage_function(&copy);
  if (code_ == nullptr || !block_merged_copy(&copy) || host == nullptr || !code_->contains(pc)) return nullptr;
  const std::vector<code_edge> edges = code_->edges_into(copy_code(copy));
  const symbol *source = nullptr;
  const std::string_view name = symbol_search_name(param);
  for (const code_edge &edge : edges) {
    if (!edge.from) return nullptr;
    // Straight from another copy, or back over the caller's code of no line between.
    const std::optional<std::vector<std::pair<const block *, code_place>>> ways =
        copies_through_no_line(copy, *edge.from, edge.to.pc);
    if (!ways || ways->empty()) return nullptr;
    for (const auto &[other, place] : *ways) {
      if (other == &copy || block_merged_copy(other)) return nullptr;
      const symbol *same = nullptr;
      block_iterator iterator;
      for (const symbol *sym = block_iterator_first(other, iterator); sym != nullptr && same == nullptr;
           sym = block_iterator_next(iterator))
        if (sym->is_argument && symbol_search_name(*sym) == name) same = sym;
      const symbol_computed_ops *ops = same != nullptr ? symbol_impl_of(same->aclass_index).ops_computed : nullptr;
      if (ops == nullptr || (source != nullptr && !ops->same_location(same, source))) return nullptr;
      // The place is the copy's as control reaches it there: a delay slot, with the transfer it belongs to.
      const CORE_ADDR at = place.as_slot ? place.pc - code_->width() : place.pc;
      const std::optional<std::vector<int>> read = ops->scope_registers_read_at(same, *host, at);
      const std::optional<register_set> written = read ? code_->written_between(at, pc) : std::nullopt;
      if (!written || std::ranges::any_of(*read, [&](int reg) {
            return reg < 0 || reg >= int(sizeof(register_set) * 8) || (*written & register_set(1) << reg) != 0;
          }))
        return nullptr;
      source = same;
    }
  }
  return source;
}

bool function_entries::begins_merged_call(const block &copy, CORE_ADDR pc) const {
  if (code_ == nullptr) return true;
  const code_range here{pc, pc + 1};
  // Code of no line of the caller's that control comes to only from copies of the function, such as a count that
  // the compiler updates on the way from a copy's loop to the tail it shares, goes on with their calls.
  const bool from_elsewhere = std::ranges::any_of(code_->edges_into(std::span(&here, 1)), [&](const code_edge &edge) {
    return !edge.from || (copy_of_same_function_at(edge.from->pc, &copy) == nullptr &&
                          !from_copies_through_no_line(copy, *edge.from, pc));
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
  if (elsewhere.empty()) return false;
  elsewhere = normalized(std::move(elsewhere));
  if (code_->runs_on_into(pc, elsewhere, std::nullopt).how != stretch_end::reaches) return false;
  // Hoisted code runs on into the other places within one turn of the loops around it. A way there through the
  // head of a loop that holds `pc` begins another turn: the line's pass here ended on the way, and the merged code is
  // entered anew each turn (a call in a loop whose merged tail runs on into the next turn's copy of the line).
  std::set<CORE_ADDR> heads;
  for (const code_loop *loop : code_->loops_at(pc))
    if (loop->head != pc) heads.insert(loop->head);
  if (heads.empty()) return true;
  place_walk walk(code_->places_after({pc, false}));
  while (const std::optional<code_place> q = walk.next()) {
    if (!q->as_slot && ranges_hold(elsewhere, q->pc)) continue;
    if (!q->as_slot && heads.contains(q->pc)) return false;
    if (q->pc == pc && !q->as_slot) continue;
    for (const code_place n : code_->places_after(*q)) walk.add(n);
  }
  return true;
}

bool function_entries::call_goes_on_at(const block &copy, std::span<const code_range> own, CORE_ADDR pc) const {
  if (code_ == nullptr) return false;
  const unsigned width = code_->width();
  const block *caller = function_block_of(copy.superblock);
  const auto helper_call = [&](const code_instruction *x) {
    return x != nullptr && x->flow == code_flow::call && x->target && find_pc_line(*x->target, false).line == 0;
  };
  // A conditional branch of another copy's code that goes by the conditions the copy's own code set last, straight
  // before it: the copy's own test, which the compiler moved below that code.
  const auto tests_copy = [&](CORE_ADDR branch) {
    const code_instruction *x = code_->instruction_at(branch);
    if (x == nullptr || x->flow != code_flow::branch || !x->conditional || !x->tests_conditions) return false;
    code_place q{branch, false};
    for (int steps = 0; steps < 8; ++steps) {
      const std::vector<code_place> before = code_->places_before(q);
      if (before.size() != 1 || before.front().as_slot) return false;
      q = before.front();
      const code_instruction *y = code_->instruction_at(q.pc);
      if (y == nullptr || y->flow != code_flow::on) return false;
      if (y->sets_conditions) return code_map::place_in(q, own, width);
    }
    return false;
  };
  // Back from `pc` over the caller's code, on every way, to the copy's own.
  place_walk walk(code_->places_before({pc, false}));
  bool through_caller = false, through_other_copy = false, of_call_line = true, straight = true;
  for (size_t seen = 0; const std::optional<code_place> q = walk.next();) {
    if (code_map::place_in(*q, own, width)) continue;
    if (++seen > 64 || q->pc == code_->entry()) return false;
    // Code of another copy called from the caller, which the compiler laid out inside this call (the store of that
    // copy's last line before this copy's test branches on), is on the way only where it runs straight on from here.
    const block *in = function_block_at(q->pc);
    if (in != caller) {
      if (in == nullptr || !block_inlined_p(in) || !contained_in(in, caller) || contained_in(in, &copy)) return false;
      through_other_copy = true;
    }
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
    const bool other_copys = in != caller;
    straight = straight && before.size() == 1 &&
               (q->as_slot ? code_map::place_in({q->pc - width, false}, own, width) || helper_call(transfer) ||
                                 (other_copys && tests_copy(q->pc - width))
                           : x != nullptr &&
                                 (x->flow == code_flow::on || helper_call(x) || (other_copys && tests_copy(q->pc))));
    for (const code_place b : before) walk.add(b);
    through_caller = true;
  }
  return through_caller && (straight || (of_call_line && !through_other_copy));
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
            continues_other_copy(copy, layout->ranges, layout->starts, e.at) ||
            (!layout->begun_at_first_line && layout->entries[i].size() > 1 &&
             goes_on_from_later_call(layout->stretches[i], layout->ranges, layout->calls[i], e.at)))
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
  // From the hoisted code up to the entry in the loop that it runs on into: the call's code there is in the loop.
  for (size_t i = 0; i < layout.entries.size(); ++i)
    for (const auto &[e, p] : layout.entries[i])
      for (const auto &[later, q] : layout.entries[i])
        if (!p.as_slot && q != p && p.pc <= pc && (q.pc <= p.pc || pc < q.pc) &&
            hoisted_above_loop(layout.stretches[i], p, q))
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
  if (std::optional<symtab_and_line> begun = copy_line_begun_at(copy, pc)) return begun;
  const std::optional<std::pair<CORE_ADDR, CORE_ADDR>> unlined = find_pc_unlined_range(pc);
  if (!unlined || unlined->second >= copy.endaddr) return std::nullopt;
  // The copy's start, or where a later call of one copy made of several is entered, where the code runs on into a
  // row of the copy's own.
  CORE_ADDR start = copy_start(copy);
  const block *after = block_for_pc(unlined->second);
  if ((start < unlined->first || start > pc) && function_block_of(after) == &copy)
    for (const code_entry &e : copy_entries(copy))
      if (e.at >= unlined->first && e.at <= pc) start = e.at;
  if (start < unlined->first || start > pc) return std::nullopt;
  if (after == nullptr || !contained_in(after, &copy)) return std::nullopt;
  symtab_and_line first = find_pc_line(unlined->second, false);
  if (first.symtab == nullptr) return std::nullopt;
  first.pc = start;
  return first;
}

std::optional<symtab_and_line> function_entries::copy_line_begun_at(const block &copy, CORE_ADDR pc) const {
  // Code of no line, or the caller's own transfer into the copy.
  if (code_ == nullptr || (!ranges_hold(unlined(), pc) && contained_in(block_for_pc(pc), &copy))) return std::nullopt;
  // The copy's own lines are those of its function's definition, around any row of the copy's own code.
  const std::vector<code_range> own = copy_code(copy);
  const std::vector<row_met> rows = rows_over(own, code_->width());
  const auto row = std::ranges::find_if(rows, [&](const row_met &r) {
    return r.row.symtab != nullptr && r.row.line > 0 && function_block_at(r.at) == &copy;
  });
  if (row == rows.end()) return std::nullopt;
  symtab &file = *row->row.symtab;
  const std::optional<std::string> text = source_file_text(file);
  const std::optional<std::pair<int, int>> definition =
      text ? function_definition_lines(*text, row->row.line) : std::nullopt;
  if (!definition) return std::nullopt;
  for (int line = definition->first; line <= definition->second; ++line)
    if (std::ranges::any_of(line_entries(file, line, copy), [&](const code_entry &e) { return e.once == pc; })) {
      // A statement before it that the compiler left no code of its own (an initial value folded into later code),
      // whose breakpoint stops here too, is where unoptimised code begins: the stop is at it.
      for (int before = definition->first + 1; before < line; ++before) {
        if (!line_does_work(*text, before) || !runs_on_to_next_line(*text, before)) continue;
        const symtabs_and_lines places = decode_line_places(file, before);
        if (!places.empty() && std::ranges::all_of(places, [&](const symtab_and_line &sal) {
              return sal.pc == pc && sal.line >= before && sal.line <= line;
            })) {
          line = before;
          break;
        }
      }
      symtab_and_line begun;
      begun.pspace = row->row.pspace;
      begun.symtab = &file;
      begun.line = line;
      begun.pc = pc;
      begun.is_stmt = true;
      const std::optional<std::pair<CORE_ADDR, CORE_ADDR>> none = find_pc_unlined_range(pc);
      begun.end = none ? none->second : pc + code_->width();
      return begun;
    }
  return std::nullopt;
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
  CORE_ADDR outside = pc;
  for (int step = 0; step < 8; ++step) {
    const std::vector<code_place> before = code_->places_before(left);
    if (before.size() != 1) return std::nullopt;
    left = before.front();
    const block *copy = function_block_at(left.pc);
    if (copy == nullptr || copy == here) {
      outside = left.pc;
      continue;
    }
    if (!block_inlined_p(copy)) return std::nullopt;
    // The copy's own code, laid out among the caller's on its way back into the copy, is the copy's.
    if (returns_into_copy(*code_, *copy, outside)) return copy_reached{copy, left.pc};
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
  return uses_on_some_way_before_setting(*code_, p, values,
                                         [&](code_place q) { return code_map::place_in(q, ranges, width); });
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
  // Out of the call's code that the compiler took out of the caller's loop, which a step goes through as the
  // caller's, the copy is entered where the call begins in the loop.
  if (code_ != nullptr && hoisted_out_of_loop(copy, from.start) && !hoisted_out_of_loop(copy, to))
    return enters_copy_at(copy, to);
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
  if (merged == nullptr) return false;
  if (block_merged_copy(merged)) return !enters_copy_anew(*merged, from, to);
  return code_ != nullptr && goes_on_in_shared_tail(copy, *merged, from, to);
}

bool function_entries::goes_on_in_shared_tail(const block &copy, const block &other, code_range from,
                                              CORE_ADDR to) const {
  if (from.end <= from.start) return false;
  const std::vector<code_range> own = copy_code(other);
  const std::span<const CORE_ADDR> starts = copy_call_starts(other);
  const unsigned width = code_->width();
  // Back from `to` along the one way that leads there in the other copy's code, to where the tail begins, which
  // control comes to from this copy's code of the same line: the same statement of both copies, laid out once.
  code_place p{to, code_->places_before({to, false}).empty()};
  bool passed_from = contained_in(block_for_pc(from.start), &copy);
  for (int step = 0; step <= 4; ++step) {
    passed_from = passed_from || p.pc == from.start;
    const std::vector<code_place> before = code_->places_before(p);
    const symtab_and_line here = find_pc_line(p.pc, false);
    const bool entered_from_copy = std::ranges::any_of(before, [&](code_place b) {
      const symtab_and_line there = find_pc_line(b.pc, false);
      return contained_in(block_for_pc(b.pc), &copy) && here.symtab != nullptr && here.line != 0 &&
             here.symtab == there.symtab && here.line == there.line;
    });
    if (entered_from_copy) return passed_from && !p.as_slot && continues_other_copy(other, own, starts, p.pc);
    if (before.size() != 1 || !code_map::place_in(before.front(), own, width)) return false;
    p = before.front();
  }
  return false;
}

const block *line_function_body_at(CORE_ADDR pc, const symtab *file, int line) {
  if (file == nullptr || line <= 0) return nullptr;
  for (const block *b = function_block_of(block_for_pc(pc)); b != nullptr; b = function_block_of(b->superblock)) {
    // An inlined copy stands for the function that it copies, declared where its definition begins.
    const symbol *function = b->function == nullptr    ? nullptr
                             : b->function->is_inlined ? declared_function(*b->function)
                                                       : b->function;
    if (function != nullptr && function->symtab != nullptr && function->line > 0 && function->line <= line &&
        (function->symtab == file || filename_cmp(function->symtab->filename, file->filename) == 0)) {
      const std::optional<std::string> text = source_file_text(*function->symtab);
      if (!text) return nullptr;
      if (const std::optional<int> brace = closing_brace_line(*text, function->line); brace && line <= *brace) return b;
    }
    if (!block_inlined_p(b)) return nullptr;
  }
  return nullptr;
}

} // namespace vesk
