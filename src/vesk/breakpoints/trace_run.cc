// Starting and stopping trace runs: `tstart` downloads the tracepoints and trace state variables and starts the
// run, `tstop` ends it; and the listing of the static tracepoint markers a target reports.

#include "vesk/breakpoints/trace_experiment.h"
#include "vesk/breakpoints/trace_frames.h"
#include "vesk/breakpoints/trace_state_variable.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/commands/command.h"
#include "vesk/commands/top_level.h"
#include "vesk/readers/probes/probe.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/queries.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/target/target.h"

namespace vesk {
namespace {

// Runs a trace on the target in a fixed order: start_tracing first checks that something can be
// downloaded, then sends tracepoints, variables and settings, and only then starts the run. The
// commands check the running flag in current_trace_status() and pass their argument on as a note.
// stop_tracing ends the run and clears the probe semaphores that the start had set, choosing
// tracepoints by the same permission test. The marker listing stands apart from this: it asks the
// target for its markers and pairs each with the static tracepoints at its address.
bool may_download(const tracepoint &t) {
  return t.type == bp_fast_tracepoint ? permissions().may_insert_fast_tracepoints
                                      : permissions().may_insert_tracepoints;
}

// The pointer is borrowed from the string, so it holds only while that string is unchanged.
const char *nonempty(const std::string &text) { return text.empty() ? nullptr : text.c_str(); }

void tstart_command(const char *args, int from_tty) {
  dont_repeat();
  trace_status &ts = current_trace_status();
  // The question is put only to a user at a terminal; a script replaces the running trace without
  // being asked. A refusal raises an error, so start_tracing is not reached and the present run
  // goes on.
  if (ts.running && hooks().input_from_terminal() && from_tty) {
    if (!query("A trace is running already.  Start a new run? ")) error("New trace run not started.");
  }
  start_tracing(args);
}

void tstop_cmd(const char *args, int) {
  if (!current_trace_status().running) error("Trace is not running.");
  stop_tracing(args);
}

// The same calls serve the console table and the machine interface; the few places where the two
// differ test is_mi_like_p.
void info_static_tracepoint_markers_command(const char *, int) {
  ui_out &out = *current_uiout();
  std::vector<static_tracepoint_marker> markers;
  target_static_tracepoint_markers_by_strid(nullptr, markers);
  veskarch *arch = target_ctx().target_architecture();
  // An address is shown as "0x" and its digits: 16 digits need 18 columns, 8 digits need 10.
  const bool wide = target_ctx().address_bits() > 32;
  ui_out_emit_table table(out, 5, -1, "StaticTracepointMarkersTable");
  out.table_header(7, ui_left, "counter", "Cnt");
  out.table_header(40, ui_left, "marker-id", "ID");
  out.table_header(3, ui_left, "enabled", "Enb");
  out.table_header(wide ? 18 : 10, ui_left, "addr", "Address");
  out.table_header(40, ui_noalign, "what", "What");
  out.table_body();
  int count = 0;
  for (const static_tracepoint_marker &marker : markers) {
    // This list decides both the enabled column, 'y' when at least one static tracepoint sits at
    // the address, and the closing line that names them.
    const std::vector<tracepoint *> here = static_tracepoints_here(marker.address);
    ui_out_emit_tuple tuple(out, "marker");
    out.field_int("count", ++count);
    out.field_string("marker-id", marker.str_id);
    out.field_fmt("enabled", "%c", here.empty() ? 'n' : 'y');
    out.spaces(2);
    out.field_core_addr("addr", arch, marker.address);
    const symtab_and_line sal = find_pc_line(marker.address, false);
    if (symbol *function = find_pc_function(marker.address)) {
      out.text("in ");
      out.field_string("func", symbol_print_name(*function));
      // A wrapped line is indented by 35 columns plus the address column and its gap: 54 spaces
      // for wide addresses, 46 for narrow ones.
      out.wrap_hint(std::string(35 + (wide ? 19 : 11), ' '));
      out.text(" at ");
    } else {
      out.field_skip("func");
    }
    if (sal.symtab != nullptr) {
      out.field_string("file", symtab_to_filename_for_display(*sal.symtab));
      out.text(":");
      if (out.is_mi_like_p()) out.field_string("fullname", symtab_to_fullname(*sal.symtab));
      out.field_int("line", sal.line);
    } else {
      out.field_skip("fullname");
      out.field_skip("line");
    }
    out.text("\n");
    out.text("         ");
    out.text("Data: \"");
    out.field_string("extra-data", marker.extra);
    out.text("\"\n");
    // The nested tuple is opened only when there is something to list, so a marker without
    // tracepoints has no such field.
    if (!here.empty()) {
      ui_out_emit_tuple at(out, "tracepoints-at");
      out.text("         ");
      out.text("Probed by static tracepoints: ");
      for (size_t i = 0; i < here.size(); ++i) {
        if (i > 0) out.text(", ");
        out.text("#");
        out.field_int("tracepoint-id", here[i]->number);
      }
      if (out.is_mi_like_p())
        out.field_int("number-of-tracepoints", int(here.size()));
      else
        out.text("\n");
    }
  }
}

} // namespace

// Both refusals below come before target_trace_init, so a call that is turned down leaves the
// target as it was.
void start_tracing(const char *notes) {
  const std::vector<tracepoint *> tracepoints = all_tracepoints();
  if (tracepoints.empty()) error("No tracepoints defined, not starting trace");

  bool any_enabled = false;
  int downloadable = 0;
  for (tracepoint *t : tracepoints) {
    // Enabled tracepoints are counted whether or not they may be downloaded; the two conditions
    // are judged separately after the loop.
    if (t->enable == bp_enabled) any_enabled = true;
    if (may_download(*t))
      ++downloadable;
    else
      warning("May not insert %stracepoints, skipping tracepoint %d", t->type == bp_fast_tracepoint ? "fast " : "",
              t->number);
  }
  // Where the target can enable and disable tracepoints itself, a run may begin with all of them
  // disabled, so this is only a warning there.
  if (!any_enabled) {
    if (target_supports_enable_disable_tracepoint())
      warning("No tracepoints enabled");
    else
      error("No tracepoints enabled, not starting trace");
  }
  if (downloadable == 0) error("No tracepoints that may be downloaded, not starting trace");

  target_trace_init();
  for (tracepoint *t : tracepoints) {
    // This comes before the permission test, so that a skipped tracepoint does not keep the mark
    // of an earlier run either.
    for (const auto &location : t->loc) location->inserted = false;
    if (!may_download(*t)) continue;
    // The number stays 0 until every location has been sent, so a download that raises an error
    // leaves no target number behind.
    t->number_on_target = 0;
    // Stays false for a tracepoint without locations, and then no observer is notified.
    bool downloaded = false;
    for (const auto &location : t->loc) {
      if (location->inserted)
        internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "!loc->inserted");
      target_download_tracepoint(*location);
      location->inserted = true;
      downloaded = true;
    }
    t->number_on_target = t->number;
    // Semaphores are set only after the downloads of this tracepoint, and only at locations that
    // belong to a probe.
    for (const auto &location : t->loc)
      if (location->probe != nullptr) location->probe->pops->set_semaphore(*location->probe, location->arch);
    if (downloaded) observers().breakpoint_modified.notify(t);
  }

  for (const auto &tsv : trace_state_variables()) target_download_trace_state_variable(*tsv);
  target_trace_set_readonly_regions();
  trace_run_settings &settings = trace_settings();
  target_set_disconnected_tracing(settings.disconnected_tracing);
  target_set_circular_trace_buffer(settings.circular_trace_buffer);
  target_set_trace_buffer_size(settings.trace_buffer_size);

  // A note given with the command wins over the trace_notes setting; when both are empty the
  // target gets null.
  const char *run_notes = notes != nullptr && *notes != '\0' ? notes : nonempty(settings.trace_notes);
  const char *user = nonempty(settings.trace_user);
  // The warning is given only if there was a user or a note to lose.
  if (!target_set_trace_notes(user, run_notes, nullptr) && (user != nullptr || run_notes != nullptr))
    warning("Target does not support trace user/notes, info ignored");

  target_trace_start();
  // The selected frame belongs to earlier data, so the selection is dropped once the new run has
  // started. The running flag comes last: an error in a step before it leaves the flag unchanged.
  trace_reset_local_state();
  current_trace_status().running = true;
}

void stop_tracing(const char *note) {
  // The target stops before the semaphores are cleared, so the probes stay switched on for as long
  // as the run lasts.
  target_trace_stop();
  for (tracepoint *t : all_tracepoints()) {
    if (!may_download(*t)) continue;
    for (const auto &location : t->loc)
      if (location->probe != nullptr) location->probe->pops->clear_semaphore(*location->probe, location->arch);
  }
  // Chosen as at the start: the caller's text first, then the trace_stop_notes setting, else null.
  const char *stop_note = note != nullptr && *note != '\0' ? note : nonempty(trace_settings().trace_stop_notes);
  if (!target_set_trace_notes(nullptr, nullptr, stop_note) && stop_note != nullptr)
    warning("Target does not support trace notes, note ignored");
  current_trace_status().running = false;
}

void _initialize_trace_run() {
  add_com("tstart", class_trace, tstart_command,
          "Start trace data collection.\nUsage: tstart [ <notes> ... ]\nAny arguments supplied are recorded with the "
          "trace as a note and\nreported by tstatus (if the target supports trace notes).");
  add_com("tstop", class_trace, tstop_cmd,
          "Stop trace data collection.\nUsage: tstop [ <notes> ... ]\nAny arguments supplied are recorded with the "
          "trace as a stop reason and\nreported by tstatus (if the target supports trace notes).");
  add_info("static-tracepoint-markers", info_static_tracepoint_markers_command,
           "List target static tracepoints markers.\n");
}

} // namespace vesk
