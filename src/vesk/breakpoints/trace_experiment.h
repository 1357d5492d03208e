// Trace experiments: a run during which the target collects data at the tracepoints without stopping the program.
// This module starts and stops runs, keeps the status the target or a trace file reports, guards detaching while a
// run goes on, and owns the settings sent to the target with each run.
#pragma once

#include "vesk/breakpoints/breakpoint.h"
#include "vesk/support/core_addr.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class ui_out;
class veskarch;

enum trace_stop_reason : int {
  trace_stop_reason_unknown,
  trace_never_run,
  tstop_command,
  trace_buffer_full,
  trace_disconnected,
  tracepoint_passcount,
  tracepoint_error,
};

/// The reason's name in trace files and status texts ("tunknown", "tnotrun", "tstop", ...).
std::string_view stop_reason_name(trace_stop_reason reason);

/// What the target (or a trace file) says of the current or last run. Counts and sizes are -1 when unknown.
struct trace_status {
  /// The trace file being examined, when the current target is one.
  std::optional<std::string> filename;
  bool running_known = false;
  bool running = false;
  trace_stop_reason stop_reason = trace_stop_reason_unknown;
  /// The tracepoint that stopped the run, for a pass count or an error.
  int stopping_tracepoint = 0;
  /// The stop notes or the error text.
  std::optional<std::string> stop_desc;
  int traceframe_count = -1;
  int traceframes_created = -1;
  int buffer_size = -1;
  int buffer_free = -1;
  bool disconnected_tracing = false;
  bool circular_buffer = false;
  std::optional<std::string> user_name;
  std::optional<std::string> notes;
  /// Microseconds; 0 when unknown.
  int64_t start_time = 0, stop_time = 0;
};

/// The one status record, refreshed by every status request.
trace_status &current_trace_status();

/// The settings passed to the target with each run.
struct trace_run_settings {
  bool disconnected_tracing = false;
  bool circular_trace_buffer = false;
  /// -1 lets the target choose.
  int trace_buffer_size = -1;
  std::string trace_user, trace_notes, trace_stop_notes;
};
trace_run_settings &trace_settings();

/// Downloads the tracepoints and trace state variables and starts a run; NOTES (may be null) go with it.
void start_tracing(const char *notes);
/// Stops the run; NOTE (may be null) is sent as the stop note.
void stop_tracing(const char *note);
/// Asks the target for the status and writes the machine interface's fields; ON_STOP leaves out what a stop report
/// does not need.
void trace_status_mi(ui_out &out, bool on_stop);

/// A static tracepoint marker that the target reports.
struct static_tracepoint_marker {
  veskarch *arch = nullptr;
  CORE_ADDR address = 0;
  /// The marker's identifier.
  std::string str_id;
  /// Free text.
  std::string extra;
};

/// Reads "ADDRESS:ID-HEX:EXTRA-HEX" from the front of LINE; REST gets what follows the extra text (a ',' before the
/// next definition, or nothing). A definition without its second ':' is an error.
void parse_static_tracepoint_marker_definition(std::string_view line, std::string_view &rest,
                                               static_tracepoint_marker &marker);

void _initialize_trace_experiment();
void _initialize_trace_run();

} // namespace vesk
