// What a stop for the user's breakpoints shows: the functions they name, the line they were asked for, and the copy
// whose frame stands for the stop.

#include "vesk/breakpoints/stop_chain_internal.h"

#include "vesk/arch/regcache.h"

#include "vesk/frames/frame.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/readers/elf/gnu_ifunc.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun.h"
#include "vesk/run/thread.h"
#include "vesk/support/observers.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/target/target.h"

#include <algorithm>

namespace vesk {

std::vector<symbol *> user_breakpoint_functions(address_space *aspace, CORE_ADDR pc, const target_waitstatus &ws,
                                                bool of_lines) {
  std::vector<symbol *> functions;
  for (const auto &b : all_breakpoints()) {
    if (!shows_named_function(*b) || b->enable != bp_enabled) continue;
    for (const auto &location : b->loc)
      if (location->enabled && !location->shlib_disabled && location->named_function != nullptr &&
          (!of_lines || names_a_line(*location)) &&
          (location->loc_type == bp_loc_software_breakpoint || location->loc_type == bp_loc_hardware_breakpoint) &&
          b->breakpoint_hit(*location, aspace, pc, ws))
        functions.push_back(location->named_function);
  }
  return functions;
}

std::vector<symbol *> stopping_breakpoint_functions(const bpstats *chain, bool of_lines) {
  std::vector<symbol *> functions;
  if (chain == nullptr) return functions;
  for (const bpstat_entry &entry : chain->entries) {
    const breakpoint *b = entry.breakpoint_at;
    if (!entry.stop || b == nullptr || !shows_named_function(*b) || !entry.bp_location_at) continue;
    if (of_lines && !names_a_line(*entry.bp_location_at)) continue;
    if (symbol *function = entry.bp_location_at->named_function) functions.push_back(function);
  }
  return functions;
}

namespace {

/// Whether the line of `location` is a `return` alone of its function that `brace`, the line of the function's
/// closing brace, follows with nothing but blank lines, comments, braces and other lines that only return between.
bool returns_at_closing_brace(const bp_location &location, int brace) {
  const std::optional<std::string> text = source_file_text(*location.symtab);
  if (!text || unconditional_jump_on_line(*text, location.line_number) != "return" ||
      !return_begins_line(*text, location.line_number) || function_definition_end(*text, location.line_number) != brace)
    return false;
  for (int l = location.line_number + 1; l < brace; ++l)
    if (statement_on_line(*text, l) && !return_begins_line(*text, l)) return false;
  return true;
}

/// Whether `row` starts at a statement of a loop's heading, a `for` or `while` line: its test, or its count.
bool heading_test_begins_at(const symtab_and_line &row) {
  if (row.symtab == nullptr || row.line <= 0) return false;
  const std::optional<std::string> text = source_file_text(*row.symtab);
  return text && (for_loop_heads_line(*text, row.line) || while_loop_heads_line(*text, row.line));
}

/// The line that the stop at `pc` shows for the breakpoints of `chain`, named by the lines they were asked for.
std::optional<line_named_at_stop> line_asked_at_stop(const bpstats *chain, CORE_ADDR pc) {
  const symtab_and_line here = find_pc_line(pc, false);
  // The start of a statement is shown as the line tables have it, and code of no line where a line's pass begins as
  // the entries have it. Elsewhere in code of no line a stop would show no line at all: a breakpoint placed there on
  // a line (the closing brace of a copy that the compiler merged into its caller's code) shows its line.
  const bool no_line = here.symtab == nullptr;
  // Past the slot of the jump out of a copy whose line the location stands for: that line, in the copy just left.
  for (const bpstat_entry &entry : chain->entries) {
    const breakpoint *b = entry.breakpoint_at;
    if (!entry.stop || b == nullptr || !shows_named_function(*b) || !entry.bp_location_at) continue;
    const bp_location &location = *entry.bp_location_at;
    if (location.address != pc && location.symtab != nullptr && location.line_number > 0 &&
        leaves_copy_through_slot(location) == pc)
      return line_named_at_stop{location.named_function, location.symtab, location.line_number};
    // Past the slot of the line's jump, which held the line before's last store: the line, run past, where the
    // statement the jump goes to begins. A blank or comment line shows the code there.
    if (location.address != pc && location.symtab != nullptr && location.line_number > 0 &&
        jumps_on_through_slot(location) == pc) {
      const std::optional<std::string> text = source_file_text(*location.symtab);
      if (!text || !does_no_work_on_line(*text, location.line_number)) return std::nullopt;
      return line_named_at_stop{location.named_function, location.symtab, location.line_number, false, true};
    }
    // Past the copy's last work, in its caller's code: the line the work stands for, though that work may be code of
    // no line (the copy's result set on its way out), or the last of a copy that the line before calls, whose frame
    // the stop hides.
    if (location.symtab != nullptr && location.line_number > 0 && decided_past_copy_work(location, pc))
      return line_named_at_stop{location.named_function, location.symtab, location.line_number,
                                function_block_of(block_for_pc(location.address)) !=
                                    location.named_function->ginfo.value.block};
  }
  // Past the caller's statement that falls into a copy, the line is the one that the location stands for, whose pass
  // begins where the copy does: the `for` line of a loop that the copy's first row lies in.
  for (const bpstat_entry &entry : chain->entries) {
    const breakpoint *b = entry.breakpoint_at;
    if (!entry.stop || b == nullptr || !shows_named_function(*b) || !entry.bp_location_at) continue;
    const bp_location &location = *entry.bp_location_at;
    if (!stop_decided_at(location, pc) || location.symtab == nullptr || location.line_number <= 0 ||
        location.named_function == nullptr || no_line || location.line_number == here.line)
      continue;
    // Past the slot of a branch that held the line before's last work, where the statement that the branch goes to
    // begins (the loop's next turn), the line is shown over that statement, and over the copy that it calls there, not
    // yet entered: a step from the stop comes to that statement at once. So does a step from the stop past the line
    // before's last work where the test of a loop's heading begins (a `for` line's, after the body's last store).
    const block *named = location.named_function->ginfo.value.block;
    const block *at = block_for_pc(pc);
    const bool past_slot = location.decided_past_work && !location.also_stops_past.empty();
    const bool over_copy = past_slot && at != nullptr && function_block_of(at) != named && contained_in(at, named);
    const bool at_statement = location.decided_past_work && here.pc == pc && here.is_stmt && at != nullptr &&
                              function_block_of(at) == named && heading_test_begins_at(here);
    if (location.symtab == here.symtab || location.symtab->filename == here.symtab->filename)
      return line_named_at_stop{location.named_function, location.symtab, location.line_number, over_copy,
                                past_slot || at_statement};
  }
  // A line of a function around a copy that the stop is inside of, not where it is entered, shows the line: the
  // copy is hidden, and its call's line is not where the stop is.
  const block *entered = nullptr;
  if (const symbol *function = function_entered_at(pc); function != nullptr) entered = function->ginfo.value.block;
  for (const bpstat_entry &entry : chain->entries) {
    const breakpoint *b = entry.breakpoint_at;
    if (!entry.stop || b == nullptr || !shows_named_function(*b) || !entry.bp_location_at) continue;
    const bp_location &location = *entry.bp_location_at;
    if (location.at_address || location.symtab == nullptr || location.line_number <= 0 ||
        location.named_function == nullptr || location.address != pc)
      continue;
    const block *body = location.named_function->ginfo.value.block;
    if (entered != nullptr && body != nullptr && entered != body && contained_in(entered, body))
      return line_named_at_stop{location.named_function, location.symtab, location.line_number, true};
    // A line of a copy that the stop has just left, whose frame the stop shows.
    if (body != nullptr && block_inlined_p(body) && !contained_in(block_for_pc(pc), body) && names_a_line(location))
      if (const std::optional<copy_left> left = copy_left_for_line_at(pc, location.symtab, location.line_number);
          left && left->copy == body)
        return line_named_at_stop{location.named_function, location.symtab, location.line_number};
  }
  if (no_line && line_begun_at(pc).has_value()) return std::nullopt;
  // At the start of a statement, a breakpoint on that statement's own line shows it as the line tables have it (a row
  // that is only a branch of another line's test begins no statement of its line); one on a later line without code
  // of its own, placed there (a loop's test that a copy's closing brace leads to), is the line broken on, as the
  // breakpoint says.
  const auto stops_for = [&](const bp_location &location) {
    return location.address == pc || stop_decided_at(location, pc);
  };
  // A step's own breakpoint, which only resumes the step there, is no stop of a place of its own.
  const auto resumes_step = [](const breakpoint &b) { return b.type == bp_step_resume || b.type == bp_hp_step_resume; };
  if (!no_line && here.pc == pc && here.is_stmt && test_line_around_row_at(pc) == 0)
    for (const bpstat_entry &entry : chain->entries)
      if (entry.stop && entry.breakpoint_at != nullptr && !resumes_step(*entry.breakpoint_at) && entry.bp_location_at &&
          stops_for(*entry.bp_location_at) &&
          (entry.bp_location_at->line_number == here.line || !shows_named_function(*entry.breakpoint_at) ||
           entry.bp_location_at->at_address))
        return std::nullopt;
  for (const bpstat_entry &entry : chain->entries) {
    const breakpoint *b = entry.breakpoint_at;
    if (!entry.stop || b == nullptr || !shows_named_function(*b) || !entry.bp_location_at) continue;
    const bp_location &location = *entry.bp_location_at;
    if (location.at_address || location.symtab == nullptr || location.line_number <= 0 ||
        location.named_function == nullptr || (location.address != pc && !stop_decided_at(location, pc)))
      continue;
    if (no_line) return line_named_at_stop{location.named_function, location.symtab, location.line_number};
    // A line whose pass its own way marked, which runs here, where the other ways join it (a `return;` after a
    // call): the line is the one broken on.
    if (!location.marks.empty())
      return line_named_at_stop{location.named_function, location.symtab, location.line_number};
    // A later line that control goes on to from this code. An earlier one, a blank line or a declaration, moves on
    // to the code of the line after it, which the stop shows; a `return` whose way out is the function's closing
    // brace, where nothing lies between, stays the line broken on: it leaves the function there.
    const bool same_file = location.symtab == here.symtab || location.symtab->filename == here.symtab->filename;
    if (same_file && location.line_number < here.line && returns_at_closing_brace(location, here.line))
      return line_named_at_stop{location.named_function, location.symtab, location.line_number};
    if (!same_file || location.line_number <= here.line) continue;
    return line_named_at_stop{location.named_function, location.symtab, location.line_number};
  }
  return std::nullopt;
}

} // namespace

std::optional<line_named_at_stop> stopping_breakpoint_line(const bpstats *chain, CORE_ADDR pc) {
  if (chain == nullptr) return std::nullopt;
  std::optional<line_named_at_stop> named = line_asked_at_stop(chain, pc);
  // A line without code placed where a later line's pass begins shows that later line, as the code there.
  if (named)
    for (const bpstat_entry &entry : chain->entries)
      if (entry.stop && entry.bp_location_at && entry.bp_location_at->shown_line > 0 &&
          entry.bp_location_at->line_number == named->line && entry.bp_location_at->symtab == named->file &&
          (entry.bp_location_at->address == pc || stop_decided_at(*entry.bp_location_at, pc))) {
        named->line = entry.bp_location_at->shown_line;
        break;
      }
  return named;
}

std::optional<CORE_ADDR> stopping_breakpoint_call_entry(const bpstats *chain, CORE_ADDR pc) {
  if (chain == nullptr) return std::nullopt;
  std::optional<CORE_ADDR> entry;
  for (const bpstat_entry &e : chain->entries) {
    const breakpoint *b = e.breakpoint_at;
    if (!e.stop || b == nullptr || !shows_named_function(*b) || !e.bp_location_at) continue;
    const bp_location &location = *e.bp_location_at;
    if (location.address != pc || location.named_function == nullptr) continue;
    // Any other breakpoint here, such as the statement's own line's, shows the statement in its copy.
    if (!location.call_entered_at || (entry && *entry != *location.call_entered_at)) return std::nullopt;
    entry = location.call_entered_at;
  }
  return entry;
}

std::optional<CORE_ADDR> left_copy_stood_for(const bp_location &location, CORE_ADDR pc) {
  if (location.named_function == nullptr || !names_a_line(location)) return std::nullopt;
  const block *named = location.named_function->ginfo.value.block;
  if (named == nullptr || !block_inlined_p(named)) return std::nullopt;
  // Past the slot of the copy's jump out, which holds its last work: the frames stand for that work.
  if (location.address != pc && leaves_copy_through_slot(location) == pc) return location.address + 4;
  // A stop decided past the copy's last work, which that work runs on to: the frames stand for that work.
  if (stop_decided_at(location, pc) && location.address != pc)
    return decided_past_copy_work(location, pc) ? std::optional<CORE_ADDR>(location.address) : std::nullopt;
  if (location.address != pc) return std::nullopt;
  // The copy's transfer into code outside it (its loop's test that runs on into the next call): the frames stand for
  // the transfer, the copy's own code, not for where it leads.
  if (contained_in(block_for_pc(pc), named)) {
    if (const CORE_ADDR into = inline_frame_address(pc); into != pc && !contained_in(block_for_pc(into), named))
      return pc;
    return std::nullopt;
  }
  if (const std::optional<copy_left> left = copy_left_for_line_at(pc, location.symtab, location.line_number);
      left && left->copy == named)
    return left->from;
  return std::nullopt;
}

std::optional<CORE_ADDR> stopping_breakpoint_left_copy(const bpstats *chain, CORE_ADDR pc) {
  if (chain == nullptr) return std::nullopt;
  for (const bpstat_entry &e : chain->entries) {
    const breakpoint *b = e.breakpoint_at;
    if (!e.stop || b == nullptr || !shows_named_function(*b) || !e.bp_location_at) continue;
    if (const std::optional<CORE_ADDR> from = left_copy_stood_for(*e.bp_location_at, pc)) return from;
  }
  return std::nullopt;
}

void put_shown_function_first(bpstats *chain, const symbol *shown) {
  if (chain == nullptr || shown == nullptr) return;
  auto names_a_function = [](const bpstat_entry &entry) {
    const breakpoint *b = entry.breakpoint_at;
    return entry.stop && b != nullptr && is_breakpoint(*b) && user_breakpoint_p(*b) && entry.bp_location_at &&
           entry.bp_location_at->named_function != nullptr;
  };
  auto &entries = chain->entries;
  const auto first = std::ranges::find_if(entries, names_a_function);
  const auto wanted = std::find_if(first, entries.end(), [&](const bpstat_entry &entry) {
    return names_a_function(entry) && entry.bp_location_at->named_function == shown;
  });
  if (first == entries.end() || wanted == entries.end()) return;
  std::rotate(first, wanted, wanted + 1);
}

bool pc_at_non_inline_function(address_space *aspace, CORE_ADDR pc, const target_waitstatus &ws) {
  for (const auto &b : all_breakpoints()) {
    if (b->type != bp_shlib_event) continue;
    for (const auto &location : b->loc)
      if (!location->shlib_disabled && b->breakpoint_hit(*location, aspace, pc, ws)) return true;
  }
  return false;
}

} // namespace vesk
