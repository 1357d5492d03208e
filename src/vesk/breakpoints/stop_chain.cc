// The chain of a stop: the locations that explain it, each passed through its kind's check, its frame and thread,
// its condition and its ignore count, and the decision that run control takes from them.

#include "vesk/breakpoints/stop_chain_internal.h"

#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"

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
#include "vesk/support/errors.h"
#include "vesk/support/extension.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/value_arithmetic.h"

#include <algorithm>
#include <span>

namespace vesk {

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

namespace {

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

} // namespace

/// The stack pointer of the thread's innermost frame, which tells the frames of one function apart: a pass marked
/// in one is not another's.
CORE_ADDR pass_frame_sp(ptid_t ptid) {
  regcache &cache = get_thread_regcache(ptid);
  const int sp = veskarch_sp_regnum(get_regcache_arch(cache));
  ULONGEST value = 0;
  if (sp < 0 || regcache_cooked_read_unsigned(cache, sp, &value) != REG_VALID) return 0;
  return static_cast<CORE_ADDR>(value);
}

namespace {

/// Whether two locations count passes that one trap marks.
bool shares_mark(const bp_location &a, const bp_location &b) {
  return std::ranges::any_of(a.marks, [&](const auto &mark) {
    return std::ranges::any_of(b.marks, [&](const auto &other) { return other->address == mark->address; });
  });
}

} // namespace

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

bool bkpt_base_breakpoint::breakpoint_hit(const bp_location &location, address_space *aspace, CORE_ADDR stop_address,
                                          const target_waitstatus &status) {
  if (status.kind != TARGET_WAITKIND_STOPPED || status.sig != VESK_SIGNAL_TRAP) return false;
  if (!breakpoint_address_match(location.pspace->aspace, location.address, aspace, stop_address)) return false;
  if (overlays().overlay_debugging != ovly_off && location.section && section_is_overlay(location.section) &&
      !section_is_mapped(location.section))
    return false;
  return true;
}

void internal_breakpoint::check_status(bpstat_entry &entry) {
  // Library events stop only when the user asked for it; the debugger's other events never do.
  if (type == bp_shlib_event)
    entry.stop = entry.print = run_control_settings().stop_on_solib_events != 0;
  else
    entry.stop = false;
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
