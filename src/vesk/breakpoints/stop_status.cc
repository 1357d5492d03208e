// Why the program stopped: the locations that explain a stop, each passed through its kind's check, its frame and
// thread, its condition and its ignore count; the decision run control takes from them; the report of the stop; and
// the breakpoints' command lists, run once the stop was reported.

#include "vesk/breakpoints/breakpoint.h"

#include "libquarn/file_name.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"

#include "vesk/commands/command_line.h"
#include "vesk/commands/script.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/readers/elf/gnu_ifunc.h"
#include "vesk/readers/jit/jit.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/run/ada_tasks.h"
#include "vesk/run/inferior.h"
#include "vesk/run/inferior_events.h"
#include "vesk/run/infrun.h"
#include "vesk/run/register_info.h"
#include "vesk/run/thread.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/extension.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/stop_reasons.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/code_map.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/target/target.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/value_arithmetic.h"

#include <algorithm>
#include <span>
#include <tuple>

namespace vesk {
namespace {

bpstat_entry &add_entry(bpstats &chain, const std::shared_ptr<bp_location> &location, breakpoint *owner) {
  bpstat_entry &entry = chain.entries.emplace_back();
  entry.bp_location_at = location;
  entry.breakpoint_at = owner;
  return entry;
}

/// A breakpoint of the user's, or one that runs the program to a place the user named, shows the function it names.
bool shows_named_function(const breakpoint &b) {
  return (is_breakpoint(b) && user_breakpoint_p(b)) || b.type == bp_until;
}

/// Whether `location` was placed for a line, not at an address: a stop there is at that line of the function it
/// names.
bool names_a_line(const bp_location &location) {
  return !location.at_address && location.symtab != nullptr && location.line_number > 0;
}

/// The frame in which a location's condition is tested: that of the function it names, which may be inlined at the
/// stop, and otherwise the innermost.
frame_info *location_frame(const bp_location &location) {
  frame_info *innermost = get_current_frame();
  if (location.named_function == nullptr) return innermost;
  for (frame_info *frame = innermost; frame != nullptr; frame = get_prev_frame(frame)) {
    if (get_frame_function(frame) == location.named_function) return frame;
    if (get_frame_type(frame) != INLINE_FRAME) break;
  }
  return innermost;
}

/// The frame and thread restrictions, the condition and the ignore count of an entry that stops so far.
void check_breakpoint_conditions(bpstat_entry &entry, ptid_t ptid) {
  if (!entry.stop) internal_error(__FILE__, __LINE__, "%s", "bs->stop");
  const bp_location *location = entry.bp_location_at.get();
  if (!location) internal_error(__FILE__, __LINE__, "%s", "bl != NULL");
  breakpoint *b = entry.breakpoint_at;
  if (!b) internal_error(__FILE__, __LINE__, "%s", "b != NULL");

  const int thread_id = pid_to_thread_id(ptid);
  if (frame_id_p(b->frame) && !frame_id_eq(b->frame, get_stack_frame_id(get_current_frame()))) {
    entry.stop = false;
    return;
  }
  if (b->thread != -1 && b->thread != thread_id) {
    entry.stop = false;
    return;
  }
  // A breakpoint of one Ada task stops only in that task's thread.
  if (b->task != 0 && b->task != ada_get_task_number(ptid)) {
    entry.stop = false;
    return;
  }
  if (b->py_bp_object != nullptr) entry.stop = extension().breakpoint_should_stop(b->py_bp_object);

  const watchpoint *w = is_watchpoint(*b) ? static_cast<const watchpoint *>(b) : nullptr;
  const expression *cond = w ? w->cond_exp.get() : location->cond.get();
  if (cond && b->disposition != disp_del_at_next_stop) {
    bool value_is_zero = false;
    {
      value_mark mark;
      // A line of a copy that the thread has just left is tested in the copy's frame, as the stop there shows it.
      bool reshown = false;
      std::optional<saved_inline_frames> shown_before;
      const symbol *named = location->named_function;
      const bool of_copy =
          named != nullptr && named->ginfo.value.block != nullptr && block_inlined_p(named->ginfo.value.block);
      if (const std::optional<CORE_ADDR> from =
              of_copy ? left_copy_stood_for(*location, regcache_read_pc(get_thread_regcache(ptid))) : std::nullopt;
          from && get_frame_function(location_frame(*location)) != named) {
        reshown = true;
        shown_before = save_inline_frame_state(ptid);
        clear_inline_frame_state(ptid);
        reinit_frame_cache();
        symbol *shown = location->named_function;
        skip_inline_frames(ptid, std::span<symbol *const>(&shown, 1), std::nullopt, std::nullopt, {}, from);
      }
      frame_info *frame = location_frame(*location);
      if (w && w->cond_exp_valid_block) {
        frame = block_innermost_frame(w->cond_exp_valid_block);
        if (frame == nullptr) warning("Watchpoint condition cannot be tested in the current scope");
      }
      // A condition that cannot be tested stops the program, so that the user sees why.
      if (frame != nullptr) {
        select_frame(frame);
        if (auto caught = catch_exception(RETURN_MASK_ALL, [&] {
              value_ref_ptr v = evaluate_expression(*cond);
              value_is_zero = value_logical_not(*v);
            })) {
          fprintf_filtered(*vesk_stderr(), "Error in testing breakpoint condition:\n");
          exception_print(*vesk_stderr(), *caught);
        }
      }
      if (reshown) {
        restore_inline_frame_state(ptid, shown_before);
        reinit_frame_cache();
      }
    }
    if (value_is_zero) {
      entry.stop = false;
      return;
    }
  }
  if (b->ignore_count > 0) {
    --b->ignore_count;
    entry.stop = false;
    ++b->hit_count;
    observers().breakpoint_modified.notify(b);
  }
}

/// Whether the entry is a watchpoint's that shows how its value changed (or what it is).
bool reports_change(const bpstat_entry &entry) {
  return entry.print_it == print_it_normal && entry.breakpoint_at != nullptr && is_watchpoint(*entry.breakpoint_at);
}

/// Runs the commands of one stop's chain; true when the program stopped again meanwhile and the new stop's commands
/// are due.
bool do_actions_of(bpstat chain) {
  breakpoint_globals &state = breakpoint_state();
  // A command list may source a script that comes back here.
  if (state.executing_breakpoint_commands) return false;
  state.executing_breakpoint_commands = true;
  struct restore_flag {
    ~restore_flag() { breakpoint_state().executing_breakpoint_commands = false; }
  } restore;
  // The commands of a list leave alone what an empty line repeats: the user's last command, which ran the program
  // to this stop, or the one that looked at it after the stop.
  const prevent_dont_repeat keep_repetition;
  state.breakpoint_proceeded = false;
  if (!chain) return false;

  for (bpstat_entry &entry : chain->entries) {
    // Taken: they run once.
    const counted_command_line commands = std::exchange(entry.commands, nullptr);
    if (commands) {
      const command_lines &lines = *commands;
      for (size_t i = command_line_is_silent(lines) ? 1 : 0; i < lines.size(); ++i) {
        execute_control_command(lines[i]);
        if (state.breakpoint_proceeded) break;
      }
    }
    // The program was resumed: an asynchronous target is running it now; a synchronous one has stopped again,
    // and that stop's commands come next.
    if (state.breakpoint_proceeded) return !target_is_async_p();
  }
  return false;
}

} // namespace

void print_solib_event(bool is_catchpoint) {
  program_space &space = *current_program_space();
  const bool any_deleted = !space.deleted_solibs.empty(), any_added = !space.added_solibs.empty();
  ui_out &out = *current_uiout();
  if (!is_catchpoint) {
    if (any_added || any_deleted)
      out.text("Stopped due to shared library event:\n");
    else
      out.text("Stopped due to shared library event (no libraries added or removed)\n");
  }
  if (out.is_mi_like_p()) out.field_string("reason", async_reason_lookup(EXEC_ASYNC_SOLIB_EVENT));
  const auto each_library = [&](std::string_view list, const auto &names, const auto &name_of) {
    ui_out_emit_list emit(out, list);
    bool first = true;
    for (const auto &library : names) {
      if (!first) out.text("    ");
      first = false;
      out.field_string("library", name_of(library));
      out.text("\n");
    }
  };
  if (any_deleted) {
    out.text("  Inferior unloaded ");
    each_library("removed", space.deleted_solibs, [](const std::string &name) -> std::string_view { return name; });
  }
  if (any_added) {
    out.text("  Inferior loaded ");
    each_library("added", space.added_solibs, [](const so_list *so) -> std::string_view { return so->so_name; });
  }
}

bool bkpt_base_breakpoint::breakpoint_hit(const bp_location &location, address_space *aspace, CORE_ADDR stop_address,
                                          const target_waitstatus &status) {
  if (status.kind != TARGET_WAITKIND_STOPPED || status.sig != VESK_SIGNAL_TRAP) return false;
  if (!breakpoint_address_match(location.pspace->aspace, location.address, aspace, stop_address)) return false;
  if (overlays().overlay_debugging != ovly_off && location.section && section_is_overlay(location.section) &&
      !section_is_mapped(location.section))
    return false;
  return true;
}

print_stop_action bkpt_breakpoint::print_it(bpstat_entry &entry) {
  const bp_location *location = entry.bp_location_at.get();
  if (!location) internal_error(__FILE__, __LINE__, "%s", "bs->bp_location_at != NULL");
  if (location->address != location->requested_address)
    warning("Breakpoint %d address previously adjusted from %s to %s.", number,
            hex_string_custom(LONGEST(location->requested_address), 8),
            hex_string_custom(LONGEST(location->address), 8));
  // A breakpoint that a script made internal has no number that the user could name: the stop shows where the
  // program is, as a stop of the debugger's own does.
  if (number < 0 && !current_uiout()->is_mi_like_p()) return PRINT_SRC_AND_LOC;
  return print_breakpoint_hit_heading(*this, "\nBreakpoint ", "\nTemporary breakpoint ");
}

print_stop_action print_breakpoint_hit_heading(const breakpoint &b, const char *text, const char *temporary_text) {
  annotate_breakpoint(b.number);
  ui_out &out = *current_uiout();
  out.text(b.disposition == disp_del ? temporary_text : text);
  if (out.is_mi_like_p()) {
    out.field_string("reason", async_reason_lookup(EXEC_ASYNC_BREAKPOINT_HIT));
    out.field_string("disp", bpdisp_text(b.disposition));
  }
  out.field_int("bkptno", b.number);
  out.text(", ");
  return PRINT_SRC_AND_LOC;
}

void internal_breakpoint::check_status(bpstat_entry &entry) {
  // Library events stop only when the user asked for it; the debugger's other events never do.
  if (type == bp_shlib_event)
    entry.stop = entry.print = run_control_settings().stop_on_solib_events != 0;
  else
    entry.stop = false;
}

print_stop_action internal_breakpoint::print_it(bpstat_entry &) {
  switch (type) {
  case bp_shlib_event: print_solib_event(false); break;
  case bp_thread_event: printf_filtered("Thread Event Breakpoint: vesk should not stop!\n"); break;
  case bp_overlay_event: printf_filtered("Overlay Event Breakpoint: vesk should not stop!\n"); break;
  case bp_longjmp_master: printf_filtered("Longjmp Master Breakpoint: vesk should not stop!\n"); break;
  case bp_std_terminate_master: printf_filtered("std::terminate Master Breakpoint: vesk should not stop!\n"); break;
  case bp_exception_master: printf_filtered("Exception Master Breakpoint: vesk should not stop!\n"); break;
  default: break;
  }
  return PRINT_NOTHING;
}

print_stop_action momentary_breakpoint::print_it(bpstat_entry &) {
  ui_out &out = *current_uiout();
  if (out.is_mi_like_p()) {
    if (type == bp_until)
      out.field_string("reason", async_reason_lookup(EXEC_ASYNC_LOCATION_REACHED));
    else if (type == bp_finish)
      out.field_string("reason", async_reason_lookup(EXEC_ASYNC_FUNCTION_FINISHED));
  }
  // Run control prints where the program is.
  return PRINT_UNKNOWN;
}

namespace {

/// Whether every place where the stop of `location` is decided is one of its function's returns: the line runs once
/// the work before it that the compiler made part of the function's own code is done (a `break;` after a call of the
/// function itself), and a later line's breakpoint at a return (the closing brace) stops after it there.
bool decided_at_returns(const bp_location &location) {
  if (!location.stops_past_statement || location.arch == nullptr) return false;
  const std::shared_ptr<const code_map> code = function_code_map(location.arch, *location.stops_past_statement);
  if (code == nullptr) return false;
  const auto is_return = [&](CORE_ADDR pc) {
    const code_instruction *x = code->instruction_at(pc);
    return x != nullptr && x->flow == code_flow::ret;
  };
  return is_return(*location.stops_past_statement) && std::ranges::all_of(location.also_stops_past, is_return);
}

/// Whether the stop of `location` waits for the thread to run on to `stops_past_statement`. One decided past the last
/// work of the line before does not where a breakpoint of the user's stops there too, at another line's pass that
/// the same code begins: it stops before that work, so that both stops are shown, one after the other. One decided at
/// the function's returns waits all the same: the later line's stop there follows it.
bool waits_past_statement(const bp_location &location) {
  if (!location.stops_past_statement) return false;
  if (!location.decided_past_work || decided_at_returns(location)) return true;
  for (const auto &b : all_breakpoints()) {
    if (!breakpoint_enabled(*b) || !user_breakpoint_p(*b) || !is_breakpoint(*b)) continue;
    for (const auto &other : b->loc)
      if (other.get() != &location && other->enabled && !other->shlib_disabled &&
          stop_decided_at(location, other->address) && other->pspace == location.pspace && !other->stops_past_statement)
        return false;
  }
  return true;
}

/// The stack pointer of the thread's innermost frame, which tells the frames of one function apart: a pass marked
/// in one is not another's.
CORE_ADDR pass_frame_sp(ptid_t ptid) {
  regcache &cache = get_thread_regcache(ptid);
  const int sp = veskarch_sp_regnum(get_regcache_arch(cache));
  ULONGEST value = 0;
  if (sp < 0 || regcache_cooked_read_unsigned(cache, sp, &value) != REG_VALID) return 0;
  return static_cast<CORE_ADDR>(value);
}

/// Whether two locations count passes that one trap marks.
bool shares_mark(const bp_location &a, const bp_location &b) {
  return std::ranges::any_of(a.marks, [&](const auto &mark) {
    return std::ranges::any_of(b.marks, [&](const auto &other) { return other->address == mark->address; });
  });
}

/// Passes the entries that stop so far through their kind's check, their frame and thread, their condition and their
/// ignore count, and counts the hits of those that still stop; true where a breakpoint was disabled by its count.
bool check_entries(std::span<bpstat_entry> entries, ptid_t ptid) {
  bool removed_any = false;
  for (bpstat_entry &entry : entries) {
    if (!entry.stop) continue;
    breakpoint *b = entry.breakpoint_at;
    b->check_status(entry);
    if (!entry.stop) continue;
    // At an indirect function's resolver the debugger only learns where the function is: that is no hit of the
    // user's breakpoint, whose condition, ignore count, hit count and commands wait for the function itself.
    if (b->type == bp_gnu_ifunc_resolver) continue;
    check_breakpoint_conditions(entry, ptid);
    if (!entry.stop) continue;
    ++b->hit_count;
    observers().breakpoint_modified.notify(b);
    if (b->disposition == disp_disable) {
      --b->enable_count;
      if (b->enable_count <= 0 && b->enable != bp_permanent) {
        b->enable = bp_disabled;
        removed_any = true;
      }
    }
    if (b->silent) entry.print = false;
    entry.commands = b->commands;
    if (entry.commands && command_line_is_silent(*entry.commands)) entry.print = false;
    b->after_condition_true(entry);
  }
  return removed_any;
}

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

} // namespace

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

bpstat bpstat_stop_status(address_space *aspace, CORE_ADDR bp_addr, ptid_t ptid, const target_waitstatus &ws,
                          bool past_statement, const bp_location *after) {
  auto chain = std::make_shared<bpstats>();
  // Past the statement, a location whose stop is decided further on keeps waiting where the thread stops on the way
  // (for another location's decided stop, another breakpoint, a signal): its line's work has not run yet, and the
  // next run from the stop follows the way on to it.
  const CORE_ADDR thread_pc = past_statement ? regcache_read_pc(get_thread_regcache(ptid)) : bp_addr;
  for (const auto &b : all_breakpoints()) {
    if (!breakpoint_enabled(*b) && b->enable != bp_permanent) continue;
    for (const auto &location : b->loc) {
      if (!location->enabled || location->shlib_disabled) continue;
      if (!b->breakpoint_hit(*location, aspace, bp_addr, ws)) continue;
      bpstat_entry &entry = add_entry(*chain, location, b.get());
      // A branch into the code asked for that runs also where control does not go there: where it goes on, the
      // trap is the debugger's but no stop, no hit, and nothing is checked or shown.
      // Past the branch (its slot run before the stop was decided), the way it went was checked at the branch.
      // At the caller's statement that falls into a copy, the copy's locations stop once it has run, and the others
      // before: the trap is the debugger's for the ones not yet or no longer due.
      bool passed_by = waits_past_statement(*location) != past_statement ||
                       (past_statement && location->stops_past_statement && !stop_decided_at(*location, thread_pc));
      if (!passed_by && location->counts_when != transfer_way::either) {
        regcache &cache = get_thread_regcache(ptid);
        passed_by = regcache_read_pc(cache) == location->address &&
                    transfer_goes_other_way(cache, location->address, location->counts_when);
      }
      // A pass that began at another location of the breakpoint (before a loop) and runs on to this one has stopped
      // there: here it goes on, and only the other ways in stop.
      if (const auto begun = std::ranges::find(location->continuing, ptid);
          !passed_by && begun != location->continuing.end()) {
        location->continuing.erase(begun);
        passed_by = true;
      }
      // A stop that its own way marks counts only for the pass that this thread's frame marked. The pass is over once
      // it stops: the breakpoint's other places that the same trap marks (the other returns that it may come to) no
      // longer count it.
      if (!passed_by && !location->marks.empty()) {
        const std::pair pass{ptid, pass_frame_sp(ptid)};
        passed_by = std::ranges::find(location->marked, pass) == location->marked.end();
        if (!passed_by)
          for (const auto &other : b->loc)
            if (other == location || shares_mark(*other, *location)) std::erase(other->marked, pass);
      }
      entry.stop = entry.print = !passed_by;
      if (passed_by) continue;
      for (const auto &later : b->loc)
        if (std::ranges::find(later->continues_from, location->address) != later->continues_from.end() &&
            std::ranges::find(later->continuing, ptid) == later->continuing.end())
          later->continuing.push_back(ptid);
      // A watchpoint is checked as a whole, its expression against its old value: one trigger is one entry, one
      // report and one hit, however many locations (a member and the pointer it is reached by) it watches.
      if (is_watchpoint(*b)) break;
      // Leaving a local watchpoint's frame is found when the watchpoint is checked.
      if (b->type == bp_watchpoint_scope && b->related_breakpoint != b.get())
        static_cast<watchpoint *>(b->related_breakpoint)->watchpoint_triggered = watch_triggered_yes;
    }
    // The traps that only mark a pass: the debugger's, no stop and no hit.
    for (const auto &location : b->loc)
      for (const auto &mark : location->marks) {
        if (!location->enabled || location->shlib_disabled || !b->breakpoint_hit(*mark, aspace, bp_addr, ws)) continue;
        bpstat_entry &entry = add_entry(*chain, mark, b.get());
        entry.stop = entry.print = false;
        const std::pair pass{ptid, pass_frame_sp(ptid)};
        if (std::ranges::find(location->marked, pass) == location->marked.end()) location->marked.push_back(pass);
      }
  }
  // A trap from a breakpoint deleted while another thread was about to report it: resumed silently.
  for (const auto &location : breakpoint_state().moribund_locations)
    if (breakpoint_location_address_match(*location, aspace, bp_addr))
      add_entry(*chain, location, nullptr).print_it = print_it_noop;

  // The library lists must be current before load and unload catchpoints are checked.
  for (const bpstat_entry &entry : chain->entries)
    if (entry.breakpoint_at && entry.breakpoint_at->type == bp_shlib_event) {
      handle_solib_event();
      break;
    }

  // The entries name their breakpoints until the chain is the thread's: none is freed meanwhile.
  breakpoint_state().deciding.push_back(chain.get());
  struct decided {
    ~decided() { breakpoint_state().deciding.pop_back(); }
  } done;
  // The later lines at the place where the stop of `after` was decided are held after it.
  bool held_after = false;
  if (after != nullptr) {
    std::vector<std::vector<bpstat_entry>> later = take_lines_after(*chain, *after);
    if (!later.empty()) hold_lines(ptid, bp_addr, find_location(*after), true, later);
    held_after = !later.empty();
  }
  std::vector<std::vector<bpstat_entry>> lines = take_lines_in_order(*chain);
  bool removed_any = check_entries(chain->entries, ptid);
  // The first line whose breakpoints stop is this stop's; the later lines' are held for the stops that follow here.
  bool held_any = false;
  for (auto line = lines.begin(); line != lines.end() && !held_any; ++line) {
    const size_t first = chain->entries.size();
    std::ranges::move(*line, std::back_inserter(chain->entries));
    removed_any |= check_entries(std::span(chain->entries).subspan(first), ptid);
    if (std::ranges::none_of(std::span(chain->entries).subspan(first), &bpstat_entry::stop)) continue;
    hold_lines(ptid, regcache_read_pc(get_thread_regcache(ptid)), chain->entries[first].bp_location_at, true,
               std::span(std::next(line), lines.end()));
    held_any = true;
  }
  // One line's stop: a breakpoint made later on a line after it may be held here; not in place of the later lines
  // held after the stop of `after`, which the thread still comes to.
  if (const auto stopped = std::ranges::find_if(chain->entries, stops_for_line);
      !held_any && !held_after && lines.empty() && stopped != chain->entries.end())
    hold_lines(ptid, bp_addr, stopped->bp_location_at, !stopped->bp_location_at->marks.empty(), {});
  bool need_remove_insert = false;
  for (bpstat_entry &entry : chain->entries) {
    if (!entry.stop || !entry.print) entry.print_it = print_it_noop;
    if (entry.breakpoint_at && is_hardware_watchpoint(*entry.breakpoint_at)) need_remove_insert = true;
  }
  need_remove_insert = need_remove_insert && !bpstat_causes_stop(chain.get());
  if (need_remove_insert) {
    // The program goes on: what the hardware watchpoints watch is read again first.
    for (bpstat_entry &entry : chain->entries)
      if (entry.breakpoint_at && is_hardware_watchpoint(*entry.breakpoint_at))
        update_watchpoint(static_cast<watchpoint &>(*entry.breakpoint_at), false);
    update_global_location_list(true);
  } else if (removed_any)
    update_global_location_list(false);

  if (chain->entries.empty()) return nullptr;
  return chain;
}

struct bpstat_what bpstat_what(const bpstats *bs) {
  struct bpstat_what result;
  if (!bs) return result;
  bool jit_event = false;
  for (const bpstat_entry &entry : bs->entries) {
    const bptype kind = entry.breakpoint_at ? entry.breakpoint_at->type : bp_none;
    const bpstat_what_main_action stopping =
        entry.stop ? (entry.print ? BPSTAT_WHAT_STOP_NOISY : BPSTAT_WHAT_STOP_SILENT) : BPSTAT_WHAT_SINGLE;
    bpstat_what_main_action action = BPSTAT_WHAT_KEEP_CHECKING;
    switch (kind) {
    case bp_none:
    case bp_gnu_ifunc_resolver_return: break;
    case bp_breakpoint:
    case bp_hardware_breakpoint:
    case bp_until:
    case bp_finish:
    case bp_shlib_event: action = stopping; break;
    case bp_watchpoint:
    case bp_hardware_watchpoint:
    case bp_read_watchpoint:
    case bp_access_watchpoint:
    case bp_catchpoint: action = entry.stop ? stopping : BPSTAT_WHAT_KEEP_CHECKING; break;
    case bp_longjmp:
    case bp_longjmp_call_dummy:
    case bp_exception:
      action = BPSTAT_WHAT_SET_LONGJMP_RESUME;
      result.is_longjmp = kind != bp_exception;
      break;
    case bp_longjmp_resume:
    case bp_exception_resume:
      action = BPSTAT_WHAT_CLEAR_LONGJMP_RESUME;
      result.is_longjmp = kind == bp_longjmp_resume;
      break;
    case bp_step_resume: action = entry.stop ? BPSTAT_WHAT_STEP_RESUME : BPSTAT_WHAT_SINGLE; break;
    case bp_hp_step_resume: action = entry.stop ? BPSTAT_WHAT_HP_STEP_RESUME : BPSTAT_WHAT_SINGLE; break;
    case bp_watchpoint_scope:
    case bp_thread_event:
    case bp_overlay_event:
    case bp_longjmp_master:
    case bp_std_terminate_master:
    case bp_exception_master:
    case bp_gnu_ifunc_resolver: action = BPSTAT_WHAT_SINGLE; break;
    case bp_jit_event:
      // Each hit is one request of the program, so it is handled here, once for every hit.
      jit_event = true;
      action = BPSTAT_WHAT_SINGLE;
      break;
    case bp_call_dummy:
      action = BPSTAT_WHAT_STOP_SILENT;
      result.call_dummy = STOP_STACK_DUMMY;
      break;
    case bp_std_terminate:
      action = BPSTAT_WHAT_STOP_SILENT;
      result.call_dummy = STOP_STD_TERMINATE;
      break;
    case bp_dprintf: action = entry.stop ? BPSTAT_WHAT_STOP_SILENT : BPSTAT_WHAT_SINGLE; break;
    case bp_tracepoint:
    case bp_fast_tracepoint:
    case bp_static_tracepoint: internal_error(__FILE__, __LINE__, "%s", "bpstat_what: tracepoint encountered");
    default: internal_error(__FILE__, __LINE__, "bpstat_what: unhandled bptype %d", int(kind));
    }
    result.main_action = std::max(result.main_action, action);
  }
  // These change the breakpoints, so they come after the decision. A return breakpoint deleted by an earlier entry
  // is no longer named by its own.
  if (jit_event) {
    current_target().terminal_ours_for_output();
    jit_event_handler(get_frame_arch(get_current_frame()));
    current_target().terminal_inferior();
  }
  for (const bpstat_entry &entry : bs->entries) {
    if (entry.breakpoint_at == nullptr) continue;
    if (entry.breakpoint_at->type == bp_gnu_ifunc_resolver)
      gnu_ifunc()->gnu_ifunc_resolver_stop(*entry.breakpoint_at);
    else if (entry.breakpoint_at->type == bp_gnu_ifunc_resolver_return)
      gnu_ifunc()->gnu_ifunc_resolver_return_stop(*entry.breakpoint_at);
  }
  return result;
}

print_stop_action bpstat_print(bpstats *bs, int kind) {
  if (bs) {
    // Every watchpoint that triggered shows its change, also where an entry before it in the chain shows the
    // location and so ends the printing; the changes come before that heading.
    for (bpstat_entry &entry : bs->entries)
      if (reports_change(entry)) (void)entry.breakpoint_at->print_it(entry);
    for (bpstat_entry &entry : bs->entries) {
      if (reports_change(entry)) continue;
      switch (entry.print_it) {
      case print_it_noop: continue;
      case print_it_done: return PRINT_SRC_AND_LOC;
      case print_it_normal: {
        if (!entry.breakpoint_at) continue;
        const print_stop_action action = entry.breakpoint_at->print_it(entry);
        if (action == PRINT_SRC_AND_LOC || action == PRINT_SRC_ONLY || action == PRINT_NOTHING) return action;
        continue;
      }
      default: internal_error(__FILE__, __LINE__, "%s", "print_bp_stop_message: unrecognized enum value");
      }
    }
  }
  if (kind == TARGET_WAITKIND_LOADED) {
    print_solib_event(false);
    return PRINT_NOTHING;
  }
  return PRINT_UNKNOWN;
}

void bpstat_do_actions() {
  try {
    while (inferior_ptid() != null_ptid && target_has_execution_current() && !is_exited(inferior_ptid()) &&
           !is_running(inferior_ptid())) {
      // The chain stays alive while its commands run, even when a new stop replaces it.
      if (!do_actions_of(inferior_thread().control.stop_bpstat)) break;
    }
  } catch (...) {
    // What did not run must not run later.
    bpstat_clear_actions();
    throw;
  }
}

void bpstat_clear(bpstat &bs) { bs.reset(); }

bpstat bpstat_copy(const bpstat &bs) {
  if (!bs) return nullptr;
  auto copy = std::make_shared<bpstats>(*bs);
  for (bpstat_entry &entry : copy->entries)
    if (entry.old_val) entry.old_val = value_copy(*entry.old_val);
  return copy;
}

bpstat_entry *bpstat_find_breakpoint(bpstats *bs, const breakpoint *b) {
  if (!bs) return nullptr;
  for (bpstat_entry &entry : bs->entries)
    if (entry.breakpoint_at == b) return &entry;
  return nullptr;
}

bool bpstat_explains_signal(const bpstats *bs, vesk_signal signal) {
  if (!bs) return false;
  for (const bpstat_entry &entry : bs->entries) {
    if (!entry.breakpoint_at) {
      // A retired location explains only its own trap.
      if (signal == VESK_SIGNAL_TRAP) return true;
    } else if (entry.breakpoint_at->explains_signal(signal)) {
      return true;
    }
  }
  return false;
}

int bpstat_num(const bpstats *bs, size_t &cursor, int &number) {
  if (!bs || cursor >= bs->entries.size()) return 0;
  const breakpoint *b = bs->entries[cursor++].breakpoint_at;
  number = b ? b->number : 0;
  return b ? 1 : -1;
}

void bpstat_clear_actions() {
  if (inferior_ptid() == null_ptid) return;
  thread_info *thread = find_thread_ptid(inferior_ptid());
  if (!thread || !thread->control.stop_bpstat) return;
  for (bpstat_entry &entry : thread->control.stop_bpstat->entries) {
    entry.commands.reset();
    entry.old_val = value_ref_ptr();
  }
}

bool bpstat_should_step() {
  for (const auto &b : all_breakpoints())
    if (breakpoint_enabled(*b) && b->type == bp_watchpoint && !b->loc.empty()) return true;
  return false;
}

bool bpstat_causes_stop(const bpstats *bs) {
  if (!bs) return false;
  return std::any_of(bs->entries.begin(), bs->entries.end(), [](const bpstat_entry &entry) { return entry.stop; });
}

void breakpoint_auto_delete(const bpstats *bs) {
  std::vector<breakpoint *> doomed;
  if (bs)
    for (const bpstat_entry &entry : bs->entries)
      if (entry.breakpoint_at && entry.breakpoint_at->disposition == disp_del && entry.stop)
        doomed.push_back(entry.breakpoint_at);
  for (const auto &b : all_breakpoints())
    if (b->disposition == disp_del_at_next_stop) doomed.push_back(b.get());
  // A chain that is not a thread's may name one breakpoint twice, and deleting frees it.
  for (size_t i = 0; i < doomed.size(); ++i) {
    if (std::find(doomed.begin(), doomed.begin() + long(i), doomed[i]) != doomed.begin() + long(i)) continue;
    const auto &chain = all_breakpoints();
    if (std::none_of(chain.begin(), chain.end(), [&](const auto &b) { return b.get() == doomed[i]; })) continue;
    delete_breakpoint(doomed[i]);
  }
}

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

namespace {

/// The unconditional jump within a function at `location`, with the delay slot that runs before it lands: an
/// instruction that runs on and leaves the register window as it is.
struct jump_with_slot {
  std::shared_ptr<const code_map> code;
  const code_instruction *slot;
  CORE_ADDR to;
};

std::optional<jump_with_slot> jump_with_slot_at(const bp_location &location) {
  const std::shared_ptr<const code_map> code = function_code_map(location.arch, location.address);
  if (code == nullptr) return std::nullopt;
  const code_instruction *jump = code->instruction_at(location.address);
  const code_instruction *slot = code->instruction_at(location.address + code->width());
  if (jump == nullptr || slot == nullptr || jump->flow != code_flow::branch || jump->conditional || jump->annulled ||
      !jump->delayed || !jump->target || slot->flow != code_flow::on || slot->window)
    return std::nullopt;
  return jump_with_slot{code, slot, *jump->target};
}

/// Where `location`, a line of an inlined copy placed at the copy's last place on its way out (a statement after its
/// last code, or its closing brace), is the copy's jump out whose delay slot holds the copy's last work (the store of
/// the line before), to the head of the caller's own loop, in code of no line: where the jump goes.
/// The stop waits for the slot there, the copy just left.
std::optional<CORE_ADDR> leaves_copy_through_slot(const bp_location &location) {
  const block *copy = location.named_function != nullptr ? location.named_function->ginfo.value.block : nullptr;
  if (copy == nullptr || !block_inlined_p(copy) || location.arch == nullptr || location.at_address ||
      location.stops_past_statement || !names_a_line(location))
    return std::nullopt;
  const std::optional<jump_with_slot> jump = jump_with_slot_at(location);
  if (!jump) return std::nullopt;
  const unsigned width = jump->code->width();
  const CORE_ADDR to = jump->to;
  // The jump and its slot are the copy's own code, not a copy's inlined in it, whose frame the stop would show.
  if (function_block_of(block_for_pc(location.address)) != copy ||
      function_block_of(block_for_pc(location.address + width)) != copy || contained_in(block_for_pc(to), copy) ||
      function_block_of(block_for_pc(to)) != function_block_of(copy->superblock) ||
      jump->code->places_before({to, false}).size() < 2 || jump->code->loops_headed_at(to).empty())
    return std::nullopt;
  // Only code of no line: a stop in a line's code would show that line, and a step from a statement's start would
  // take it as begun.
  if (find_pc_line(to, false).line != 0) return std::nullopt;
  return to;
}

/// Whether the stop at `pc` of `location`, a line of an inlined copy placed at the copy's last work, is decided past
/// that work, outside the copy: the frames stand for the work, the copy just left.
bool decided_past_copy_work(const bp_location &location, CORE_ADDR pc) {
  const block *copy = location.named_function != nullptr ? location.named_function->ginfo.value.block : nullptr;
  return copy != nullptr && block_inlined_p(copy) && names_a_line(location) && stop_decided_at(location, pc) &&
         location.address != pc && !contained_in(block_for_pc(pc), copy) &&
         contained_in(block_for_pc(location.address), copy);
}

/// Whether `slot`, the delay slot of the transfer at `location`, writes a register that one of the parameters or
/// variables of `scope` is said to be in at the transfer: there what the transfer shows is not yet their value. With
/// `moved_there`, only a variable said to be elsewhere, or nowhere, just before the transfer: one that stays in the
/// register (a loop's counter that the slot steps) has its value there.
bool slot_writes_variable_of(const block &scope, const bp_location &location, const code_instruction &slot,
                             bool moved_there = false) {
  if (slot.writes == 0) return false;
  block_iterator iterator;
  for (const symbol *sym = block_iterator_first(&scope, iterator); sym != nullptr;
       sym = block_iterator_next(iterator)) {
    const symbol_computed_ops *ops = symbol_impl_of(sym->aclass_index).ops_computed;
    const std::optional<dwarf_simple_location> at =
        ops != nullptr ? ops->dwarf_location_at(sym, *location.named_function, location.address) : std::nullopt;
    const int regnum = at && !at->in_memory ? veskarch_dwarf2_reg_to_regnum(location.arch, at->dwarf_regnum) : -1;
    if (regnum < 0 || regnum >= 64 || (slot.writes & (register_set(1) << regnum)) == 0) continue;
    if (!moved_there || ops->dwarf_location_at(sym, *location.named_function, location.address - 4) != at) return true;
  }
  return false;
}

/// Whether `location` is the caller's transfer into an inlined copy of its named function, with a delay slot that
/// runs before the copy's code does.
bool enters_copy_through_slot(const bp_location &location) {
  const block *copy = location.named_function != nullptr ? location.named_function->ginfo.value.block : nullptr;
  if (copy == nullptr || location.arch == nullptr || location.at_address) return false;
  const std::shared_ptr<const function_entries> entries = function_entries::at(location.arch, location.address);
  if (entries == nullptr) return false;
  const std::optional<CORE_ADDR> into = entries->copy_entered_through(location.address);
  if (!into || entries->transfer_with_slot_at(location.address + 4) != location.address) return false;
  const block *here = block_for_pc(location.address);
  const block *there = block_for_pc(*into);
  if (there == nullptr || !contained_in(there, copy) || (here != nullptr && contained_in(here, copy))) return false;
  // Only where the slot writes a register that one of the copy's parameters or variables is said to be in at the
  // transfer: there what the transfer shows is not yet the copy's value. Elsewhere the transfer shows as much as the
  // copy's code.
  const std::shared_ptr<const code_map> code = function_code_map(location.arch, location.address);
  const code_instruction *slot = code != nullptr ? code->instruction_at(location.address + 4) : nullptr;
  return slot != nullptr && slot_writes_variable_of(*copy, location, *slot);
}

/// Where `location`, a line of a function that is no inlined copy, is an unconditional jump within the function
/// whose delay slot writes a register that one of the variables in scope there is said to be in at the jump (the
/// compiler sank the line before's last store into the slot): where the jump goes. The stop waits for the slot there,
/// where the variables hold what the line left in them.
std::optional<CORE_ADDR> jumps_on_through_slot(const bp_location &location) {
  const block *function = location.named_function != nullptr ? location.named_function->ginfo.value.block : nullptr;
  if (function == nullptr || block_inlined_p(function) || location.arch == nullptr || location.at_address ||
      location.stops_past_statement || !names_a_line(location) || location.symtab == nullptr)
    return std::nullopt;
  const std::optional<jump_with_slot> jump = jump_with_slot_at(location);
  if (!jump) return std::nullopt;
  const unsigned width = jump->code->width();
  // Only a line that does no work of its own (`} else`, `continue;`, a comment): the slot is then work of the line
  // before, not the line's own, which a stop on it comes before.
  const std::optional<std::string> text = source_file_text(*location.symtab);
  if (!text || (statement_on_line(*text, location.line_number) && !does_no_work_on_line(*text, location.line_number)))
    return std::nullopt;
  // The jump, its slot and where it goes are the function's own code, outside any copy, whose frame the stop would
  // show instead.
  const block *here = block_for_pc(location.address);
  for (const CORE_ADDR at : {location.address, location.address + width, jump->to})
    if (function_block_of(block_for_pc(at)) != function) return std::nullopt;
  for (const block *scope = here; scope != nullptr; scope = scope->superblock) {
    if (slot_writes_variable_of(*scope, location, *jump->slot, true)) return jump->to;
    if (scope == function) break;
  }
  return std::nullopt;
}

} // namespace

bool stop_waits_for_slot(address_space *aspace, CORE_ADDR pc, ptid_t ptid, const target_waitstatus &ws) {
  regcache &cache = get_thread_regcache(ptid);
  for (const auto &b : all_breakpoints()) {
    if (!shows_named_function(*b) || b->enable != bp_enabled) continue;
    for (const auto &location : b->loc)
      if (location->enabled && !location->shlib_disabled &&
          (location->loc_type == bp_loc_software_breakpoint || location->loc_type == bp_loc_hardware_breakpoint) &&
          b->breakpoint_hit(*location, aspace, pc, ws) &&
          std::ranges::find(location->continuing, ptid) == location->continuing.end() &&
          !transfer_goes_other_way(cache, location->address, location->counts_when) &&
          (enters_copy_through_slot(*location) || leaves_copy_through_slot(*location) ||
           jumps_on_through_slot(*location)))
        return true;
  }
  return false;
}

bool stop_decided_at(const bp_location &location, CORE_ADDR pc) {
  return location.stops_past_statement == pc ||
         std::ranges::find(location.also_stops_past, pc) != location.also_stops_past.end();
}

bool stops_past_statement(address_space *aspace, CORE_ADDR from, CORE_ADDR to, ptid_t, const target_waitstatus &ws) {
  for (const auto &b : all_breakpoints()) {
    if (!breakpoint_enabled(*b)) continue;
    for (const auto &location : b->loc)
      if (location->enabled && !location->shlib_disabled && stop_decided_at(*location, to) &&
          waits_past_statement(*location) &&
          (location->loc_type == bp_loc_software_breakpoint || location->loc_type == bp_loc_hardware_breakpoint) &&
          b->breakpoint_hit(*location, aspace, from, ws))
        return true;
  }
  return false;
}

const bp_location *decided_line_at(const bpstats *chain, CORE_ADDR pc) {
  if (chain == nullptr) return nullptr;
  for (const bpstat_entry &entry : chain->entries)
    if (entry.stop && entry.breakpoint_at != nullptr && is_breakpoint(*entry.breakpoint_at) &&
        user_breakpoint_p(*entry.breakpoint_at) && entry.bp_location_at && names_a_line(*entry.bp_location_at) &&
        entry.bp_location_at->named_function != nullptr && stop_decided_at(*entry.bp_location_at, pc))
      return entry.bp_location_at.get();
  return nullptr;
}

bool runs_on_to_decided_stop(address_space *aspace, CORE_ADDR from, CORE_ADDR pc, const target_waitstatus &ws) {
  for (const auto &b : all_breakpoints()) {
    if (!breakpoint_enabled(*b)) continue;
    for (const auto &location : b->loc) {
      if (!location->enabled || location->shlib_disabled || !location->stops_past_statement ||
          stop_decided_at(*location, pc) || !waits_past_statement(*location) ||
          (location->loc_type != bp_loc_software_breakpoint && location->loc_type != bp_loc_hardware_breakpoint) ||
          !b->breakpoint_hit(*location, aspace, from, ws))
        continue;
      const CORE_ADDR to = *location->stops_past_statement;
      const std::shared_ptr<const function_entries> entries = function_entries::at(location->arch, from);
      const block *within = function_block_of(block_for_pc(to));
      if (entries == nullptr || within == nullptr) continue;
      const auto at_pc = [pc](const code_place &p) { return p.pc == pc; };
      // A stop decided at the returns that a call made a jump into the function's code comes to, on either way.
      if (!location->also_stops_past.empty()) {
        const block *named =
            location->named_function != nullptr ? location->named_function->ginfo.value.block : nullptr;
        if (named == nullptr) continue;
        const std::optional<run_to_returns> run = entries->ways_to_returns(from, *named);
        if (run && std::ranges::find(run->ends, to) != run->ends.end() && std::ranges::any_of(run->way, at_pc))
          return true;
        continue;
      }
      const std::optional<std::vector<code_place>> run =
          entries->run_past_shared_tail(from, location->counts_when, *within);
      if (run && run->back().pc == to && std::ranges::any_of(*run, at_pc)) return true;
    }
  }
  return false;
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

} // namespace

namespace {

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

void breakpoint_about_to_proceed() {
  if (inferior_ptid() != null_ptid) {
    thread_info *thread = find_thread_ptid(inferior_ptid());
    // A call into the program resumes it without ending the commands that made the call.
    if (thread && thread->control.in_infcall) return;
  }
  breakpoint_state().breakpoint_proceeded = true;
}

void _initialize_breakpoint_locations() {
  install_memory_breakpoints();
  program_loader().mark_breakpoints_out = mark_breakpoints_out;
  program_loader().breakpoint_init_inferior_exit = [] { breakpoint_init_inferior(inf_exited); };
  inferior_events().clear_breakpoint_actions = bpstat_clear_actions;
  inferior_events().do_breakpoint_actions = bpstat_do_actions;
  stop_reasons().breakpoints = [](thread_info &thread) {
    std::vector<int> numbers;
    size_t cursor = 0;
    int number = 0;
    while (const int found = bpstat_num(thread.control.stop_bpstat.get(), cursor, number))
      numbers.push_back(found > 0 ? number : -1);
    return numbers;
  };
}

} // namespace vesk
