// One place that stops for the breakpoints of several lines, which unoptimised code reaches one after the other: the
// first line's stop is this one, and the later lines' are held for the stops that follow there.

#include "vesk/breakpoints/stop_chain_internal.h"

#include "libquarn/file_name.h"
#include "vesk/arch/regcache.h"

#include "vesk/frames/frame.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/readers/elf/gnu_ifunc.h"
#include "vesk/run/infrun.h"
#include "vesk/run/register_info.h"
#include "vesk/run/thread.h"
#include "vesk/support/observers.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/target/target.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <tuple>

namespace vesk {

/// Whether the location is a user's breakpoint's on a line of a function, at the line's own place: not one whose
/// stop is decided further on, where the line's work has run. And whether an entry is one that stops.
bool line_own_place(const breakpoint &b, const bp_location &location) {
  return is_breakpoint(b) && user_breakpoint_p(b) && names_a_line(location) && location.named_function != nullptr &&
         !location.stops_past_statement && location.also_stops_past.empty();
}
bool stops_for_line(const bpstat_entry &entry) {
  return entry.stop && entry.breakpoint_at != nullptr && entry.bp_location_at &&
         line_own_place(*entry.breakpoint_at, *entry.bp_location_at);
}

namespace {

/// How many inlined copies the block of `function` is inside, itself included.
int copies_around(const symbol &function) {
  int depth = 0;
  for (const block *b = function.ginfo.value.block; b != nullptr; b = b->superblock)
    if (b->function != nullptr && block_inlined_p(b)) ++depth;
  return depth;
}

/// Whether two locations are in one file; and on one line of it.
bool same_file(const bp_location &a, const bp_location &b) {
  return a.symtab == b.symtab || filename_cmp(a.symtab->filename, b.symtab->filename) == 0;
}
bool same_line(const bp_location &a, const bp_location &b) { return a.line_number == b.line_number && same_file(a, b); }

/// Whether unoptimised code runs line `a` before line `b`, both lines of the one function that both locations name,
/// each at a place of its own: statements with code, or its closing brace, in the order written, with no loop in the
/// function up to the later one that could bring control back to the earlier. A declaration without a value has no
/// place of its own: its breakpoint stops where the next line's does, at one stop. With `b_without_place`, `b` may be
/// such a line, which unoptimised code reaches after `a` on its way to the next line that has code.
bool runs_in_written_order(const bp_location &a, const bp_location &b, bool b_without_place = false) {
  if (a.named_function != b.named_function || a.line_number >= b.line_number || !same_file(a, b)) return false;
  // An inlined copy's symbol has the line of its call; the function it copies, of its definition.
  const symbol *function = a.named_function->is_inlined ? declared_function(*a.named_function) : a.named_function;
  if (function == nullptr || function->line <= 0) return false;
  const std::optional<std::string> text = source_file_text(*a.symtab);
  const int declared = function->line;
  const std::optional<int> brace = text ? closing_brace_line(*text, declared) : std::nullopt;
  if (!brace || a.line_number <= declared || b.line_number > *brace || loop_written_in(*text, declared, b.line_number))
    return false;
  // A statement that unoptimised code has code for: one that computes something, or jumps, or the brace.
  const auto has_code = [&](int line) {
    return line == *brace || line_does_work(*text, line) || !unconditional_jump_on_line(*text, line).empty();
  };
  return has_code(a.line_number) && (b_without_place || has_code(b.line_number));
}

/// The order in which unoptimised code reaches the lines of locations that stop at one place: the line whose own way
/// marked its pass first, an inner copy's lines before its caller's, then the order written.
std::tuple<bool, int, int> line_order(const bp_location &location, bool marked) {
  return std::tuple(!marked, -copies_around(*location.named_function), location.line_number);
}

/// Joins each line of `lines` that has no place of its own, and that unoptimised code reaches after another of them (a
/// block's closing brace), to the first later line of its function among them: unoptimised code stops for both at
/// that line's place, at one stop. Its entries go after that line's, which stays the group's front.
void join_lines_without_place(std::vector<std::vector<bpstat_entry>> &lines) {
  for (size_t i = 0; i < lines.size();) {
    const bp_location &location = *lines[i].front().bp_location_at;
    const bool without_place = std::ranges::any_of(lines, [&](const std::vector<bpstat_entry> &line) {
      const bp_location &a = *line.front().bp_location_at;
      return runs_in_written_order(a, location, true) && !runs_in_written_order(a, location);
    });
    std::vector<bpstat_entry> *next = nullptr;
    for (std::vector<bpstat_entry> &line : lines) {
      const bp_location &l = *line.front().bp_location_at;
      if (without_place && l.named_function == location.named_function && same_file(l, location) &&
          l.line_number > location.line_number &&
          (next == nullptr || l.line_number < next->front().bp_location_at->line_number))
        next = &line;
    }
    if (next == nullptr) {
      ++i;
      continue;
    }
    std::ranges::move(lines[i], std::back_inserter(*next));
    lines.erase(lines.begin() + std::ptrdiff_t(i));
  }
}

} // namespace

/// Where the user's breakpoints that stop at one place are on several lines that unoptimised code reaches one after
/// the other, each at a place of its own: a line whose own way marked its pass (a `return;` after a call, a `break;`
/// that the compiler made a jump), whose work is done here, and the lines that the other ways join it at; or lines of
/// one function that run in the order written. Their entries, taken out of `chain`, each line's together, in that
/// order: the marked line first, an inner copy's lines (its closing brace) before its caller's next statement, and a
/// function's in the order written. None where the stop is one line's.
std::vector<std::vector<bpstat_entry>> take_lines_in_order(bpstats &chain) {
  std::vector<const bp_location *> firsts;
  bool marked = false;
  const auto line_of = [&](const bpstat_entry &entry) {
    return std::ranges::find_if(firsts,
                                [&](const bp_location *first) { return same_line(*first, *entry.bp_location_at); });
  };
  for (const bpstat_entry &entry : chain.entries) {
    if (!stops_for_line(entry)) continue;
    marked |= !entry.bp_location_at->marks.empty();
    if (line_of(entry) == firsts.end()) firsts.push_back(entry.bp_location_at.get());
  }
  const auto written_in_order = [&] {
    return std::ranges::any_of(firsts, [&](const bp_location *a) {
      return std::ranges::any_of(firsts, [&](const bp_location *b) { return runs_in_written_order(*a, *b); });
    });
  };
  if (firsts.size() < 2 || !(marked || written_in_order())) return {};
  std::vector<std::vector<bpstat_entry>> lines(firsts.size());
  std::vector<bpstat_entry> others;
  for (bpstat_entry &entry : chain.entries)
    (stops_for_line(entry) ? lines[line_of(entry) - firsts.begin()] : others).push_back(std::move(entry));
  chain.entries = std::move(others);
  std::ranges::stable_sort(lines, {}, [](const std::vector<bpstat_entry> &line) {
    return line_order(*line.front().bp_location_at, std::ranges::any_of(line, [](const bpstat_entry &entry) {
      return !entry.bp_location_at->marks.empty();
    }));
  });
  join_lines_without_place(lines);
  return lines;
}

/// The entries of `chain` that are the user's breakpoints on lines that unoptimised code reaches after the line of
/// `after`, each line's together, in that order, taken out of `chain`.
std::vector<std::vector<bpstat_entry>> take_lines_after(bpstats &chain, const bp_location &after) {
  const auto comes_after = [&](const bpstat_entry &entry) {
    if (!stops_for_line(entry) || after.named_function == nullptr || !names_a_line(after)) return false;
    const bp_location &location = *entry.bp_location_at;
    const auto order_of = [](const bp_location &l) { return line_order(l, !l.marks.empty()); };
    return !same_line(location, after) && order_of(location) > order_of(after) &&
           (!after.marks.empty() || runs_in_written_order(after, location));
  };
  std::vector<std::vector<bpstat_entry>> lines;
  std::vector<bpstat_entry> others;
  for (bpstat_entry &entry : chain.entries) {
    if (!comes_after(entry)) {
      others.push_back(std::move(entry));
      continue;
    }
    const auto line = std::ranges::find_if(lines, [&](const std::vector<bpstat_entry> &l) {
      return same_line(*l.front().bp_location_at, *entry.bp_location_at);
    });
    (line != lines.end() ? *line : lines.emplace_back()).push_back(std::move(entry));
  }
  // A line without a place of its own between them (a block's closing brace) stops where the next line's does: with
  // the first later line after it, at that line's stop, not at the stop of `after`.
  std::erase_if(others, [&](bpstat_entry &entry) {
    if (!stops_for_line(entry) || after.named_function == nullptr || !names_a_line(after) ||
        !runs_in_written_order(after, *entry.bp_location_at, true))
      return false;
    const bp_location &location = *entry.bp_location_at;
    std::vector<bpstat_entry> *next = nullptr;
    for (std::vector<bpstat_entry> &line : lines) {
      const bp_location &l = *line.front().bp_location_at;
      if (l.named_function == location.named_function && same_file(l, location) &&
          l.line_number > location.line_number &&
          (next == nullptr || l.line_number < next->front().bp_location_at->line_number))
        next = &line;
    }
    if (next == nullptr) return false;
    next->push_back(std::move(entry));
    return true;
  });
  chain.entries = std::move(others);
  std::ranges::stable_sort(lines, {}, [](const std::vector<bpstat_entry> &line) {
    const bp_location &l = *line.front().bp_location_at;
    return line_order(l, !l.marks.empty());
  });
  return lines;
}

/// The shared location that `location` is, found in its owner's list; null for one no longer there.
std::shared_ptr<bp_location> find_location(const bp_location &location) {
  if (location.owner == nullptr) return nullptr;
  const auto found = std::ranges::find_if(location.owner->loc, [&](const auto &own) { return own.get() == &location; });
  return found != location.owner->loc.end() ? *found : nullptr;
}

/// Holds the locations of `lines`, the later lines of the stop of `ptid` for the line of `stopped`, for the stops it
/// comes to where it stands, at `pc`; `ordered` where the lines there were ordered. Not in a function called for the
/// debugger, which comes back to the stop that it was called from.
void hold_lines(ptid_t ptid, CORE_ADDR pc, const std::shared_ptr<bp_location> &stopped, bool ordered,
                std::span<std::vector<bpstat_entry>> lines) {
  if (const thread_info *thread = find_thread_ptid(ptid); lines.empty() && thread && thread->control.in_infcall) return;
  breakpoint_globals::held_stops held{ptid, pc, {}, stopped, ordered};
  for (const std::vector<bpstat_entry> &line : lines) {
    std::vector<std::shared_ptr<bp_location>> &locations = held.lines.emplace_back();
    for (const bpstat_entry &entry : line) locations.push_back(entry.bp_location_at);
  }
  breakpoint_state().held = std::move(held);
}

bpstat take_held_stop(ptid_t ptid, CORE_ADDR pc, const symtab_and_line *line, const symbol *in_function) {
  std::optional<breakpoint_globals::held_stops> &held = breakpoint_state().held;
  if (!held || held->ptid != ptid || held->pc != pc) return nullptr;
  auto &lines = held->lines;
  if (line != nullptr) {
    const auto asked = std::ranges::find_if(lines, [&](const std::vector<std::shared_ptr<bp_location>> &locations) {
      const bp_location &location = *locations.front();
      return line->symtab != nullptr && location.line_number == line->line &&
             filename_cmp(location.symtab->filename, line->symtab->filename) == 0;
    });
    if (asked == lines.end()) return nullptr;
    lines.erase(lines.begin(), asked);
  }
  auto chain = std::make_shared<bpstats>();
  breakpoint_state().deciding.push_back(chain.get());
  struct decided {
    ~decided() { breakpoint_state().deciding.pop_back(); }
  } done;
  bool removed_any = false;
  while (!lines.empty() && !bpstat_causes_stop(chain.get())) {
    if (in_function != nullptr && lines.front().front()->named_function != in_function) break;
    const std::vector<std::shared_ptr<bp_location>> locations = std::move(lines.front());
    lines.erase(lines.begin());
    const size_t first = chain->entries.size();
    // A breakpoint deleted or disabled since the stop has no stop here.
    for (const std::shared_ptr<bp_location> &location : locations) {
      breakpoint *b = location->owner;
      if (b == nullptr || !breakpoint_enabled(*b) || !location->enabled || location->shlib_disabled ||
          std::ranges::none_of(b->loc, [&](const auto &own) { return own == location; }))
        continue;
      bpstat_entry &entry = add_entry(*chain, location, b);
      entry.stop = entry.print = true;
    }
    removed_any |= check_entries(std::span(chain->entries).subspan(first), ptid);
    if (line != nullptr) break;
  }
  if (const auto stopped = std::ranges::find_if(chain->entries, &bpstat_entry::stop); stopped != chain->entries.end())
    held->stopped = stopped->bp_location_at;
  // The lines held together stop as the breakpoints of one place do: reported and run in the order they were made,
  // where the group lists the line with code first.
  std::ranges::stable_sort(chain->entries, {}, [](const bpstat_entry &entry) {
    return entry.breakpoint_at != nullptr ? entry.breakpoint_at->number : 0;
  });
  for (bpstat_entry &entry : chain->entries)
    if (!entry.stop || !entry.print) entry.print_it = print_it_noop;
  if (removed_any) update_global_location_list(false);
  return bpstat_causes_stop(chain.get()) ? chain : nullptr;
}

void forget_held_stops() { breakpoint_state().held.reset(); }

void mark_passes_run_from(ptid_t ptid, CORE_ADDR pc) {
  std::optional<std::pair<ptid_t, CORE_ADDR>> pass;
  for (const auto &b : all_breakpoints()) {
    if (!breakpoint_enabled(*b)) continue;
    for (const auto &location : b->loc)
      for (const auto &mark : location->marks) {
        if (!location->enabled || location->shlib_disabled || mark->address != pc || mark->pspace != location->pspace)
          continue;
        if (!pass) pass = std::pair{ptid, pass_frame_sp(ptid)};
        if (std::ranges::find(location->marked, *pass) == location->marked.end()) location->marked.push_back(*pass);
      }
  }
}

void hold_breakpoint_made_at_stop(const breakpoint &b) {
  std::optional<breakpoint_globals::held_stops> &held = breakpoint_state().held;
  if (!held || held->stopped == nullptr || held->ptid != inferior_ptid() || !is_breakpoint(b) ||
      !user_breakpoint_p(b) || !breakpoint_enabled(b) || !target_has_execution_current() ||
      find_thread_ptid(held->ptid) == nullptr || is_exited(held->ptid) || is_running(held->ptid))
    return;
  const CORE_ADDR pc = regcache_read_pc(get_thread_regcache(held->ptid));
  const bp_location &stopped = *held->stopped;
  if (held->pc != pc || (stopped.address != pc && !stop_decided_at(stopped, pc)) || stopped.named_function == nullptr)
    return;
  const auto order_of = [](const bp_location &location) { return line_order(location, !location.marks.empty()); };
  for (const std::shared_ptr<bp_location> &location : b.loc) {
    // Only a line's own place, as the stop's ordering takes them, where the lines there are reached one after the
    // other, and this one after the line stopped at.
    if (location->address != pc || !location->enabled || location->shlib_disabled || !line_own_place(b, *location) ||
        same_line(*location, stopped) || order_of(*location) <= order_of(stopped))
      continue;
    if (!held->ordered && location->marks.empty() && !runs_in_written_order(stopped, *location)) continue;
    auto &lines = held->lines;
    const auto at = std::ranges::find_if(lines, [&](const std::vector<std::shared_ptr<bp_location>> &line) {
      return same_line(*line.front(), *location) || order_of(*line.front()) > order_of(*location);
    });
    if (at != lines.end() && same_line(*at->front(), *location))
      at->push_back(location);
    else
      lines.insert(at, {location});
  }
}

} // namespace vesk
