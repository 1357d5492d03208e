// Trace experiment status and settings: `tstatus`, the machine interface's status record, the settings sent to the
// target with each run, and the questions asked before letting go of a target that is tracing.

#include "vesk/breakpoints/trace_experiment.h"

#include "vesk/breakpoints/breakpoint.h"
#include "vesk/breakpoints/trace_frames.h"
#include "vesk/breakpoints/trace_text.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/target/target.h"

#include <array>

namespace vesk {

// The names stand in the order of the enum's values, as the value is the index. A value outside
// the table, negative ones included since they become huge as size_t, gives "tunknown". That word
// is no key of parse_trace_status, which skips it and leaves the reason unknown, while the other
// names are keys it reads back.
std::string_view stop_reason_name(trace_stop_reason reason) {
  static constexpr std::array<std::string_view, 7> names = {"tunknown",      "tnotrun",    "tstop", "tfull",
                                                            "tdisconnected", "tpasscount", "terror"};
  const auto index = size_t(reason);
  return index < names.size() ? names[index] : names[0];
}

// The one status shared by the commands here, built at the first call. Callers get a reference to
// the live object, and each of them passes it to the target to be refreshed before reading it.
trace_status &current_trace_status() {
  static trace_status status;
  return status;
}

trace_run_settings &trace_settings() {
  static trace_run_settings settings;
  return settings;
}

namespace {

// The fraction is padded to six digits, without which 2000042 would print as "2.42" instead of
// "2.000042".
std::string seconds(int64_t microseconds) {
  return ::format("%ld.%06ld", long(microseconds / 1000000), long(microseconds % 1000000));
}

/// Asks the target for the status of every tracepoint, which updates hit counts and frame usage.
void refresh_tracepoint_statuses() {
  for (const auto &b : all_breakpoints())
    if (is_tracepoint(*b)) target_get_tracepoint_status(b.get(), nullptr);
}

// Refreshes the shared status, then prints what it holds. Fields marked as not given (-1 for
// counts and sizes, 0 for times, unset for texts) are mostly passed over, so the length of the
// report depends on how much the target or trace file supplied.
void tstatus_command(const char *, int) {
  trace_status &ts = current_trace_status();
  const int status = target_get_trace_status(ts);
  // -1 means the target gave no status. With a trace file open the report goes on from the status
  // already held; without one there is nothing to show.
  if (status == -1) {
    if (!ts.filename) {
      printf_filtered("Trace can not be run on this target.\n");
      return;
    }
    printf_filtered("Using a trace file.\n");
  }

  if (!ts.running_known) {
    printf_filtered("Run/stop status is unknown.\n");
  } else if (ts.running) {
    printf_filtered("Trace is running on the target.\n");
  } else {
    switch (ts.stop_reason) {
    case trace_never_run: printf_filtered("No trace has been run on the target.\n"); break;
    case tstop_command:
      if (ts.stop_desc && !ts.stop_desc->empty())
        printf_filtered("Trace stopped by a tstop command (%s).\n", *ts.stop_desc);
      else
        printf_filtered("Trace stopped by a tstop command.\n");
      break;
    case trace_buffer_full: printf_filtered("Trace stopped because the buffer was full.\n"); break;
    case trace_disconnected: printf_filtered("Trace stopped because of disconnection.\n"); break;
    case tracepoint_passcount: printf_filtered("Trace stopped by tracepoint %d.\n", ts.stopping_tracepoint); break;
    case tracepoint_error: {
      const std::string desc = ts.stop_desc.value_or("");
      // Zero stands for no particular tracepoint here, so the number is left out of the message.
      if (ts.stopping_tracepoint != 0)
        printf_filtered("Trace stopped by an error (%s, tracepoint %d).\n", desc, ts.stopping_tracepoint);
      else
        printf_filtered("Trace stopped by an error (%s).\n", desc);
      break;
    }
    case trace_stop_reason_unknown: printf_filtered("Trace stopped for an unknown reason.\n"); break;
    default: printf_filtered("Trace stopped for some other reason (%d).\n", int(ts.stop_reason)); break;
    }
  }

  // The two counts differ when frames have been dropped from the buffer: 100 held of 120 created
  // prints both. When they agree, or the created count is not known, the shorter line is enough.
  if (ts.traceframes_created >= 0 && ts.traceframe_count != ts.traceframes_created)
    printf_filtered("Buffer contains %d trace frames (of %d created total).\n", ts.traceframe_count,
                    ts.traceframes_created);
  else if (ts.traceframe_count >= 0)
    printf_filtered("Collected %d trace frames.\n", ts.traceframe_count);

  if (ts.buffer_free >= 0) {
    if (ts.buffer_size >= 0) {
      printf_filtered("Trace buffer has %d bytes of %d bytes free", ts.buffer_free, ts.buffer_size);
      // A size of 0 would divide by zero, so the percentage is left out for it. With 5000 bytes of
      // which 1250 are free, 3750 * 100 / 5000 gives 75% full. The arithmetic is 64-bit because
      // the used bytes times 100 can pass the range of int from about 21 MB on.
      if (ts.buffer_size > 0)
        printf_filtered(" (%d%% full)",
                        int((int64_t(ts.buffer_size) - ts.buffer_free) * 100 / int64_t(ts.buffer_size)));
      printf_filtered(".\n");
    } else {
      printf_filtered("Trace buffer has %d bytes free.\n", ts.buffer_free);
    }
  }

  if (ts.disconnected_tracing)
    printf_filtered("Trace will continue if VESK disconnects.\n");
  else
    printf_filtered("Trace will stop if VESK disconnects.\n");
  if (ts.circular_buffer) printf_filtered("Trace buffer is circular.\n");
  if (ts.user_name && !ts.user_name->empty()) printf_filtered("Trace user is %s.\n", *ts.user_name);
  if (ts.notes && !ts.notes->empty()) printf_filtered("Trace notes: %s.\n", *ts.notes);

  if (get_traceframe_number() >= 0)
    printf_filtered("Looking at trace frame %d, tracepoint %d.\n", get_traceframe_number(), get_tracepoint_number());
  else
    printf_filtered("Not looking at any trace frame.\n");

  // Zero means a time was not given. With both known, the stop is shown as the time elapsed: a
  // start of 5000000 and a stop of 7500000 print "5.000000" and "2.500000 secs later".
  if (ts.start_time != 0) {
    if (ts.stop_time != 0)
      printf_filtered("Trace started at %s secs, stopped %s secs later.\n", seconds(ts.start_time),
                      seconds(ts.stop_time - ts.start_time));
    else
      printf_filtered("Trace started at %s secs.\n", seconds(ts.start_time));
  } else if (ts.stop_time != 0) {
    printf_filtered("Trace stopped at %s secs.\n", seconds(ts.stop_time));
  }

  // This comes after the report, which therefore does not show the new counts, and an error raised
  // here cannot cut the report short.
  refresh_tracepoint_statuses();
}

// Like the other hooks below, this ignores its arguments and sends what trace_settings() holds, so
// it depends on the new value being stored there before the hook is called.
void set_disconnected_tracing(const char *, int, cmd_list_element *) {
  target_set_disconnected_tracing(trace_settings().disconnected_tracing);
}

void set_circular_trace_buffer(const char *, int, cmd_list_element *) {
  target_set_circular_trace_buffer(trace_settings().circular_trace_buffer);
}

void set_trace_buffer_size(const char *, int, cmd_list_element *) {
  target_set_trace_buffer_size(trace_settings().trace_buffer_size);
}

// The three notes hooks share one target call, each filling its own argument and passing null for
// the other two. An emptied setting is sent as an empty string, not as null. A refusal is a
// warning and not an error, so the command still completes.
void set_trace_user(const char *, int, cmd_list_element *) {
  if (!target_set_trace_notes(trace_settings().trace_user.c_str(), nullptr, nullptr))
    warning("Target does not support trace notes, user ignored");
}

void set_trace_notes(const char *, int, cmd_list_element *) {
  if (!target_set_trace_notes(nullptr, trace_settings().trace_notes.c_str(), nullptr))
    warning("Target does not support trace notes, note ignored");
}

void set_trace_stop_notes(const char *, int, cmd_list_element *) {
  if (!target_set_trace_notes(nullptr, nullptr, trace_settings().trace_stop_notes.c_str()))
    warning("Target does not support trace notes, stop note ignored");
}

} // namespace

// Writes the shared status as fields for a machine reader. With ON_STOP set, the plain "supported"
// and "running" fields that say 1 and 0 are left out. When the target cannot trace and no trace
// file is open, "supported" is the sole field written.
void trace_status_mi(ui_out &out, bool on_stop) {
  trace_status &ts = current_trace_status();
  const int status = target_get_trace_status(ts);
  if (status == -1 && !ts.filename) {
    out.field_string("supported", "0");
    return;
  }
  if (ts.filename)
    out.field_string("supported", "file");
  else if (!on_stop)
    out.field_string("supported", "1");
  if (ts.filename) out.field_string("trace-file", *ts.filename);

  // A trace file need not say whether its run was going on: then nothing is said of it.
  if (!ts.running_known) {
  } else if (ts.running) {
    out.field_string("running", "1");
  } else {
    if (!on_stop) out.field_string("running", "0");
    const char *reason = nullptr;
    switch (ts.stop_reason) {
    case tstop_command: reason = "request"; break;
    case trace_buffer_full: reason = "overflow"; break;
    case trace_disconnected: reason = "disconnection"; break;
    case tracepoint_passcount: reason = "passcount"; break;
    case tracepoint_error: reason = "error"; break;
    // A run that never happened, or one stopped for an unknown reason, gets no "stop-reason" field
    // at all.
    default: break;
    }
    if (reason != nullptr) {
      out.field_string("stop-reason", reason);
      // These two reasons are the ones that can name a tracepoint; -1 means that none is known.
      if ((ts.stop_reason == tracepoint_passcount || ts.stop_reason == tracepoint_error) &&
          ts.stopping_tracepoint != -1)
        out.field_int("stopping-tracepoint", ts.stopping_tracepoint);
      if (ts.stop_reason == tracepoint_error) out.field_string("error-description", ts.stop_desc.value_or(""));
    }
  }

  // -1 is the mark parse_trace_status leaves for a figure that was not given. A true zero is still
  // written.
  if (ts.traceframe_count != -1) out.field_int("frames", ts.traceframe_count);
  if (ts.traceframes_created != -1) out.field_int("frames-created", ts.traceframes_created);
  if (ts.buffer_size != -1) out.field_int("buffer-size", ts.buffer_size);
  if (ts.buffer_free != -1) out.field_int("buffer-free", ts.buffer_free);
  // From here on the fields are written whatever the status holds: a missing text becomes an empty
  // string and a missing time "0.000000".
  out.field_int("disconnected", ts.disconnected_tracing ? 1 : 0);
  out.field_int("circular", ts.circular_buffer ? 1 : 0);
  out.field_string("user-name", ts.user_name.value_or(""));
  out.field_string("notes", ts.notes.value_or(""));
  out.field_string("start-time", seconds(ts.start_time));
  out.field_string("stop-time", seconds(ts.stop_time));
}

// Returning means that the caller may go on; a refusal raises an error, which unwinds the caller
// before it lets go of the target. Without FROM_TTY nothing is asked and the target is not
// contacted.
void query_if_trace_running(int from_tty) {
  if (!from_tty) return;
  trace_status &ts = current_trace_status();
  int status = -1;
  // An error while asking, such as from a connection already lost, must not keep the user from
  // detaching, so it is caught and turned into -1.
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { status = target_get_trace_status(ts); })) status = -1;
  // A status that cannot be had counts as no run.
  if (status == -1 || !ts.running_known || !ts.running) return;
  for (const auto &b : all_breakpoints()) {
    if (!is_tracepoint(*b)) continue;
    // A tracepoint counts as pending when it has no location, or when at least one of its
    // locations is disabled with its shared library. One warning covers them all, so the search
    // ends at the first.
    bool pending = b->loc.empty();
    for (const auto &location : b->loc) pending = pending || location->shlib_disabled;
    if (pending) {
      warning("Pending tracepoints will not be resolved while VESK is disconnected\n");
      break;
    }
  }
  // The debugger's own setting picks the wording, not the flag in the status the target reported.
  const bool confirmed = trace_settings().disconnected_tracing
                             ? query("Trace is running and will continue after detach; detach anyway? ")
                             : query("Trace is running but will stop on detach; detach anyway? ");
  if (!confirmed) error("Not confirmed.");
}

void disconnect_tracing() { trace_reset_local_state(); }

// Reads one marker, "ADDRESS:ID:EXTRA", with the id and extra text in hex, from a list separated
// by commas. "401000:666f6f:626172,402000:" and so on gives address 0x401000, id "foo" and extra
// "bar". MARKER and REST are written after all three fields have been read, so malformed text
// leaves them as they were.
void parse_static_tracepoint_marker_definition(std::string_view line, std::string_view &rest,
                                               static_tracepoint_marker &marker) {
  // The dereferences below have no guard but this: error() raises, so control does not come back
  // after a failed check.
  auto bad = [&] { error("bad marker definition: %s", std::string(line)); };
  std::string_view text = line;
  std::optional<uint64_t> address = trace_read_hex(text);
  if (!address || !text.starts_with(':')) bad();
  text.remove_prefix(1);
  const size_t id_end = text.find(':');
  if (id_end == std::string_view::npos) bad();
  std::optional<std::string> id = trace_hex_decode(text.substr(0, id_end));
  if (!id) bad();
  text.remove_prefix(id_end + 1);
  // The last marker has no comma after it, so its extra text runs to the end.
  const size_t extra_end = std::min(text.find(','), text.size());
  std::optional<std::string> extra = trace_hex_decode(text.substr(0, extra_end));
  if (!extra) bad();
  // The text does not carry the architecture; it is taken from the current target.
  marker.arch = target_ctx().target_architecture();
  marker.address = CORE_ADDR(*address);
  marker.str_id = std::move(*id);
  marker.extra = std::move(*extra);
  // REST begins at the comma, which the caller must step over before reading the next marker. It
  // is empty after the last one.
  rest = text.substr(extra_end);
}

// The settings are registered by the address of their fields in trace_settings(). That object is
// static, so the pointers stay valid for as long as the commands exist. Each setting is paired
// with the hook that passes a change on to the target.
void _initialize_trace_experiment() {
  command_tables &all = tables();
  trace_run_settings &s = trace_settings();
  add_com("tstatus", class_trace, tstatus_command, "Display the status of the current trace data collection.");

  add_setshow_boolean_cmd("disconnected-tracing", no_class, &s.disconnected_tracing,
                          "Set whether tracing continues after VESK disconnects.",
                          "Show whether tracing continues after VESK disconnects.",
                          "Use this to continue a tracing run even if VESK disconnects\nor detaches from the target.  "
                          "You can reconnect later and look at\ntrace data collected in the meantime.",
                          set_disconnected_tracing, {}, all.setlist, all.showlist);
  add_setshow_boolean_cmd("circular-trace-buffer", no_class, &s.circular_trace_buffer,
                          "Set target's use of circular trace buffer.", "Show target's use of circular trace buffer.",
                          "Use this to make the trace buffer into a circular buffer,\nwhich will discard traceframes "
                          "(oldest first) instead of filling\nup and stopping the trace run.",
                          set_circular_trace_buffer, {}, all.setlist, all.showlist);
  // Unlike the two switches above, this setting takes a number or "unlimited", which the user may
  // also write as -1. The hook sends the stored value on as it is, so leaving the choice of size
  // to the target is up to the target call.
  add_setshow_zuinteger_unlimited_cmd("trace-buffer-size", no_class, &s.trace_buffer_size,
                                      "Set requested size of trace buffer.", "Show requested size of trace buffer.",
                                      "Use this to choose a size for the trace buffer.  Some targets\nmay have fixed "
                                      "or limited buffer sizes.  Specifying \"unlimited\" or -1\ndisables any attempt "
                                      "to set the buffer size and lets the target choose.",
                                      set_trace_buffer_size, {}, all.setlist, all.showlist);
  add_setshow_string_cmd(
      "trace-user", class_trace, &s.trace_user, "Set the user name to use for current and future trace runs",
      "Show the user name to use for current and future trace runs", "", set_trace_user, {}, all.setlist, all.showlist);
  add_setshow_string_cmd("trace-notes", class_trace, &s.trace_notes,
                         "Set notes string to use for current and future trace runs",
                         "Show the notes string to use for current and future trace runs", "", set_trace_notes, {},
                         all.setlist, all.showlist);
  add_setshow_string_cmd("trace-stop-notes", class_trace, &s.trace_stop_notes,
                         "Set notes string to use for future tstop commands",
                         "Show the notes string to use for future tstop commands", "", set_trace_stop_notes, {},
                         all.setlist, all.showlist);
}

} // namespace vesk
