// The report of a stop: what each kind of breakpoint prints when it stops the program, and in which order.

#include "vesk/breakpoints/breakpoint.h"

#include "vesk/commands/script.h"
#include "vesk/frames/frame.h"
#include "vesk/readers/elf/gnu_ifunc.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/run/ada_tasks.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun.h"
#include "vesk/run/thread.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/extension.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/stop_reasons.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"

namespace vesk {
namespace {

/// Whether the entry is a watchpoint's that shows how its value changed (or what it is).
bool reports_change(const bpstat_entry &entry) {
  return entry.print_it == print_it_normal && entry.breakpoint_at != nullptr && is_watchpoint(*entry.breakpoint_at);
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

} // namespace vesk
