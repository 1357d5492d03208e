// What happens to breakpoints when the program starts, exits or executes a new image, when threads exit, when
// libraries and object files come and go, and when a breakpoint is deleted.

#include "vesk/breakpoints/breakpoint_events.h"

#include "orx/core/handle.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/breakpoints/breakpoint_commands.h"
#include "vesk/breakpoints/breakpoint_settings.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"

#include <algorithm>

namespace vesk {
namespace {

/// Code locations whose library or object file went away.
bool code_breakpoint_kind(const breakpoint &b) {
  return b.type == bp_breakpoint || b.type == bp_hardware_breakpoint || b.type == bp_jit_event || is_tracepoint(b);
}

bool code_location(const bp_location &location) {
  return location.loc_type == bp_loc_software_breakpoint || location.loc_type == bp_loc_hardware_breakpoint;
}

bool address_in_objfile(const objfile &record, CORE_ADDR address) {
  return std::any_of(record.sections.begin(), record.sections.end(), [&](const obj_section &section) {
    return section.the_orx_section != nullptr && address >= section.addr() && address < section.endaddr();
  });
}

bool address_in_shared_library(program_space *pspace, CORE_ADDR address) {
  return solib_name_from_address(pspace, address) != nullptr;
}

void disable_breakpoints_in_unloaded_shlib(so_list *library) {
  if (library == nullptr) return;
  // An a.out program's libraries stay mapped for good.
  if (const program_space *space = library->pspace;
      space != nullptr && space->eorx != nullptr && space->eorx->flavour() == orx_target_aout_flavour)
    return;
  bool warned = false;
  for (const auto &b : all_breakpoints()) {
    if (!code_breakpoint_kind(*b)) continue;
    for (const auto &location : b->loc) {
      if (location->shlib_disabled || location->pspace != library->pspace || !code_location(*location)) continue;
      if (!solib_contains_address_p(*library, location->address)) continue;
      location->shlib_disabled = true;
      // Lifting it could no longer succeed.
      location->inserted = false;
      observers().breakpoint_modified.notify(b.get());
      if (!warned) {
        hooks().terminal_ours();
        warning("Temporarily disabling breakpoints for unloaded shared library \"%s\"", library->so_name);
        warned = true;
      }
    }
  }
}

void disable_breakpoints_in_freed_objfile(objfile *record) {
  if (record == nullptr) return;
  // A library's own unload event disables its breakpoints.
  if ((record->flags & OBJF_SOLIB) != 0 && (record->flags & OBJF_USER_ADDED) == 0) return;
  for (const auto &b : all_breakpoints()) {
    if (!is_breakpoint(*b) && !is_tracepoint(*b)) continue;
    bool changed = false;
    for (const auto &location : b->loc) {
      if (!code_location(*location) || location->shlib_disabled) continue;
      if (location->pspace != record->pspace || !address_in_objfile(*record, location->address)) continue;
      location->shlib_disabled = true;
      location->inserted = false;
      mark_breakpoint_location_modified(*location);
      changed = true;
    }
    if (changed) observers().breakpoint_modified.notify(b.get());
  }
}

} // namespace

bool breakpoint_in_chain(const breakpoint *b) {
  return std::any_of(all_breakpoints().begin(), all_breakpoints().end(),
                     [&](const auto &each) { return each.get() == b; });
}

void delete_breakpoint(breakpoint *b) {
  if (b == nullptr) internal_error(__FILE__, __LINE__, "%s", "bpt != NULL");
  if (b->type == bp_none) return;
  // A script's stop method deleting a breakpoint of the stop being decided: the stop still holds it, so it is
  // only marked; it is not inserted again and goes at the next stop.
  for (const bpstats *deciding : breakpoint_state().deciding)
    if (std::any_of(deciding->entries.begin(), deciding->entries.end(),
                    [&](const bpstat_entry &entry) { return entry.breakpoint_at == b; })) {
      b->disposition = disp_del_at_next_stop;
      return;
    }

  if (b->related_breakpoint != b) {
    // A watchpoint and its scope breakpoint go together, at the next stop; that also parts them.
    breakpoint *related = b->related_breakpoint;
    if (b->type == bp_watchpoint_scope && is_watchpoint(*related))
      watchpoint_del_at_next_stop(static_cast<watchpoint &>(*related));
    else if (related->type == bp_watchpoint_scope && is_watchpoint(*b))
      watchpoint_del_at_next_stop(static_cast<watchpoint &>(*b));
    if (b->related_breakpoint != b) {
      breakpoint *before = b->related_breakpoint;
      while (before->related_breakpoint != b) before = before->related_breakpoint;
      before->related_breakpoint = b->related_breakpoint;
      b->related_breakpoint = b;
    }
  }

  if (b->number != 0) observers().breakpoint_deleted.notify(b);

  auto &chain = all_breakpoints();
  const auto at = std::find_if(chain.begin(), chain.end(), [&](const auto &each) { return each.get() == b; });
  if (at == chain.end()) return;
  std::unique_ptr<breakpoint> owned = std::move(*at);
  chain.erase(at);

  // Stop records keep their commands, to be run or dropped later, but not the breakpoint.
  for (const auto &thread : thread_list()) {
    if (!thread->control.stop_bpstat) continue;
    for (bpstat_entry &entry : thread->control.stop_bpstat->entries)
      if (entry.breakpoint_at == b) {
        entry.breakpoint_at = nullptr;
        entry.old_val = {};
      }
  }

  update_global_location_list(false);
  owned->type = bp_none;
}

void breakpoint_retire_moribund() {
  auto &moribund = breakpoint_state().moribund_locations;
  for (size_t i = 0; i < moribund.size();) {
    if (--moribund[i]->events_till_retirement > 0) {
      ++i;
      continue;
    }
    // The last entry fills the gap and is looked at next.
    moribund[i] = std::move(moribund.back());
    moribund.pop_back();
  }
}

bool moribund_breakpoint_here_p(address_space *aspace, CORE_ADDR pc) {
  for (const auto &location : breakpoint_state().moribund_locations)
    if (breakpoint_location_address_match(*location, aspace, pc)) return true;
  return false;
}

void breakpoint_init_inferior(inf_context context) {
  veskarch *arch = target_veskarch();
  if (arch != nullptr && veskarch_has_global_breakpoints(arch)) return;
  program_space *space = current_program_space();
  for (const auto &b : all_breakpoints())
    if (b->enable != bp_permanent)
      for (const auto &location : b->loc)
        if (location->pspace == space) {
          location->inserted = false;
          // Passes begun in the program that was there do not go on in a new one.
          location->continuing.clear();
        }

  std::vector<breakpoint *> doomed;
  for (const auto &b : all_breakpoints()) {
    if (!b->loc.empty() && b->loc.front()->pspace != space) continue;
    switch (b->type) {
    case bp_call_dummy:
    case bp_longjmp_call_dummy:
    case bp_watchpoint_scope:
    case bp_shlib_event:
    case bp_step_resume: doomed.push_back(b.get()); break;
    case bp_watchpoint:
    case bp_hardware_watchpoint:
    case bp_read_watchpoint:
    case bp_access_watchpoint: {
      watchpoint &w = static_cast<watchpoint &>(*b);
      // A local expression's frame is gone; a global one is read again when the new run inserts it.
      if (w.exp_valid_block != nullptr) {
        doomed.push_back(b.get());
      } else if (context == inf_starting) {
        w.val = {};
        w.val_valid = false;
      }
      break;
    }
    default: break;
    }
  }
  for (breakpoint *b : doomed)
    if (breakpoint_in_chain(b)) delete_breakpoint(b);
  breakpoint_state().moribund_locations.clear();
}

void update_breakpoints_after_exec() {
  program_space *space = current_program_space();
  for (const auto &b : all_breakpoints())
    for (const auto &location : b->loc)
      if (location->pspace == space && location->inserted) internal_error(__FILE__, __LINE__, "%s", "!bploc->inserted");

  std::vector<breakpoint *> doomed;
  for (const auto &b : all_breakpoints()) {
    if (b->pspace != space) continue;
    switch (b->type) {
    case bp_shlib_event:
    case bp_jit_event:
    case bp_thread_event:
    case bp_overlay_event:
    case bp_longjmp_master:
    case bp_std_terminate_master:
    case bp_exception_master:
    case bp_step_resume:
    case bp_hp_step_resume:
    case bp_longjmp:
    case bp_longjmp_resume:
    case bp_longjmp_call_dummy:
    case bp_exception:
    case bp_exception_resume: doomed.push_back(b.get()); break;
    case bp_catchpoint:
    case bp_finish: break;
    default:
      // Its place cannot be found again in the new image.
      if (b->addr_string.empty()) doomed.push_back(b.get());
      break;
    }
  }
  for (breakpoint *b : doomed)
    if (breakpoint_in_chain(b)) delete_breakpoint(b);

  create_overlay_event_breakpoint();
  create_longjmp_master_breakpoint();
  create_std_terminate_master_breakpoint();
  create_exception_master_breakpoint();
}

void breakpoint_program_space_exit(program_space *pspace) {
  std::vector<breakpoint *> doomed;
  for (const auto &b : all_breakpoints())
    if (b->pspace == pspace) doomed.push_back(b.get());
  for (breakpoint *b : doomed)
    if (breakpoint_in_chain(b)) delete_breakpoint(b);
  for (const auto &b : all_breakpoints())
    std::erase_if(b->loc, [&](const auto &location) { return location->pspace == pspace; });
  update_global_location_list(false);
}

void disable_breakpoints_in_shlibs() {
  program_space *space = current_program_space();
  for (const auto &b : all_breakpoints()) {
    if (!code_breakpoint_kind(*b)) continue;
    for (const auto &location : b->loc)
      if (location->pspace == space && !location->shlib_disabled && address_in_shared_library(space, location->address))
        // Disabled and duplicate locations too, so that enabling them before the library is back plants nothing.
        location->shlib_disabled = true;
  }
}

void breakpoint_free_objfile(objfile &file) {
  for (const auto &b : all_breakpoints())
    for (const auto &location : b->loc) {
      if (location->symtab != nullptr && location->symtab->objfile == &file) location->symtab = nullptr;
      const symbol *function = location->named_function;
      if (function != nullptr && function->symtab != nullptr && function->symtab->objfile == &file)
        location->named_function = nullptr;
    }
}

void disable_breakpoints_before_startup() {
  current_program_space()->executing_startup = true;
  update_global_location_list(false);
}

void enable_breakpoints_after_startup() {
  current_program_space()->executing_startup = false;
  breakpoint_re_set();
}

void forget_passes(breakpoint &b) {
  for (const auto &location : b.loc) location->continuing.clear();
}

void disable_breakpoint(breakpoint &b) {
  if (b.type == bp_watchpoint_scope || b.enable == bp_permanent) return;
  b.enable = bp_disabled;
  forget_passes(b);
  mark_breakpoint_modified(b);
  update_global_location_list(false);
  observers().breakpoint_modified.notify(&b);
}

void enable_breakpoint(breakpoint &b) { enable_breakpoint_disp(b, b.disposition, 0); }

void remove_threaded_breakpoints(thread_info *thread, int silent) {
  // A thread dropped silently (the program detached, or the session ending) has not left the program: its
  // breakpoints stay, and nothing is said.
  if (silent) return;
  for (const auto &b : all_breakpoints()) {
    if (b->number <= 0 || b->thread != thread->num) continue;
    b->disposition = disp_del_at_next_stop;
    printf_filtered("Thread-specific breakpoint %d deleted - thread %d no longer in the thread list.\n", b->number,
                    thread->num);
    // Deleted at the next stop without an announcement.
    b->number = 0;
  }
}

void attach_breakpoint_observers() {
  observer_kinds &o = observers();
  o.solib_unloaded.attach(disable_breakpoints_in_unloaded_shlib);
  o.free_objfile.attach([](objfile *record) {
    disable_breakpoints_in_freed_objfile(record);
    if (record != nullptr) breakpoint_free_objfile(*record);
  });
  o.about_to_proceed.attach(breakpoint_about_to_proceed);
  o.thread_exit.attach(remove_threaded_breakpoints);
  // Every change of the symbols sets the breakpoints again: pending ones may be found now.
  o.new_objfile.attach([](objfile *record) {
    // The main symbol file's own announcement follows the one that all symbols changed (a null record), which has
    // set them again already.
    if (record != nullptr && record->pspace != nullptr && record->pspace->symfile_object_file == record) return;
    breakpoint_re_set();
  });
}

} // namespace vesk
