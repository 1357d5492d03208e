// The remote target's side of trace runs: its operations turn the trace packets' replies into the tracing floor's
// records, and the tracing floor's requests into packets.

#include "vesk/breakpoints/trace_experiment.h"
#include "vesk/breakpoints/trace_frames.h"
#include "vesk/breakpoints/trace_save.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/support/errors.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/remote/remote_target.h"
#include "vesk/target/remote/remote_tracepoints.h"

namespace vesk {

void remote_target::trace_start() { remote_trace_start(); }
void remote_target::trace_stop() { remote_trace_stop(); }

// Returns 1 for a run in progress, 0 for none and -1 when the stub's status cannot be had. On -1,
// ts keeps what it held before the call, so its fields must not be taken as fresh; the register
// block size is set even then, if there is an architecture.
int remote_target::get_trace_status(trace_status &ts) {
  // Trace frames' register blocks are laid out as the "g" packet is.
  if (veskarch *arch = target_ctx().target_architecture())
    trace_regblock_size() = int(get_remote_arch_state(*arch).sizeof_g_packet);
  const std::optional<std::string> text = remote_get_trace_status();
  if (!text) return -1;
  // Cleared before parsing, so that no file name from an earlier status is carried over into this
  // one.
  ts.filename.reset();
  parse_trace_status(*text, ts);
  return ts.running ? 1 : 0;
}

// Works on b when it is given and on utp only when b is null; with both null nothing happens.
void remote_target::get_tracepoint_status(breakpoint *b, uploaded_tp *utp) {
  if (b != nullptr) {
    auto &t = static_cast<tracepoint &>(*b);
    // The counters start from zero here, so they stay zero when the stub does not know the
    // tracepoint or gives no "V" reply.
    t.hit_count = 0;
    t.traceframe_usage = 0;
    // A tracepoint the target does not know has no status there.
    if (t.number_on_target == 0) return;
    // One question goes out per location, under the number the stub uses rather than the
    // debugger's own: a tracepoint with three locations sends three "qTP" packets. A location
    // without a status is passed over.
    for (const auto &location : t.loc)
      if (std::optional<std::string> reply = remote_get_tracepoint_status(t.number_on_target, location->address))
        parse_tracepoint_status(*reply, b, nullptr);
  } else if (utp != nullptr) {
    utp->hit_count = 0;
    utp->traceframe_usage = 0;
    if (std::optional<std::string> reply = remote_get_tracepoint_status(utp->number, utp->addr))
      parse_tracepoint_status(*reply, nullptr, utp);
  }
}

int remote_target::trace_find(int type, int number, CORE_ADDR address1, CORE_ADDR address2, int &tracepoint) {
  return remote_trace_find(trace_find_type(type), number, address1, address2, tracepoint);
}

// On 0 the caller's value is left unwritten, so it must be read only after a return of 1.
int remote_target::get_trace_state_variable_value(int number, LONGEST &value) {
  const std::optional<int64_t> found = remote_get_trace_state_variable_value(number);
  if (!found) return 0;
  value = *found;
  return 1;
}

// A failed save leaves by an error, so a plain return means that the stub answered "OK".
int remote_target::save_trace_data(const char *filename) {
  remote_save_trace_data(filename);
  return 0;
}

int remote_target::upload_tracepoints(std::vector<std::unique_ptr<uploaded_tp>> &list) {
  for (const std::string &definition : remote_upload_tracepoints()) {
    // Each reply holds one definition piece after its "T", "A", "S", "Z" or "V".
    parse_tracepoint_definition(definition, list);
  }
  return 0;
}

int remote_target::upload_trace_state_variables(std::vector<std::unique_ptr<uploaded_tsv>> &list) {
  for (const std::string &definition : remote_upload_trace_state_variables()) parse_tsv_definition(definition, list);
  return 0;
}

LONGEST remote_target::get_raw_trace_data(uint8_t *buffer, ULONGEST offset, LONGEST length) {
  return remote_get_raw_trace_data(buffer, offset, long(length));
}

void remote_target::set_disconnected_tracing(int value) { remote_set_disconnected_tracing(value != 0); }
void remote_target::set_circular_trace_buffer(int value) { remote_set_circular_trace_buffer(value != 0); }
void remote_target::set_trace_buffer_size(LONGEST size) { remote_set_trace_buffer_size(long(size)); }

int remote_target::set_trace_notes(const char *user, const char *notes, const char *stop_notes) {
  return remote_set_trace_notes(user, notes, stop_notes) ? 1 : 0;
}

// The marker is filled only when 1 is returned.
int remote_target::static_tracepoint_marker_at(CORE_ADDR address, static_tracepoint_marker &marker) {
  const std::optional<std::string> definition = remote_static_tracepoint_marker_at(address);
  if (!definition) return 0;
  std::string_view rest;
  parse_static_tracepoint_marker_definition(*definition, rest, marker);
  return 1;
}

// A null id takes every marker, otherwise only those with an equal identifier are kept. Matches
// are appended, so what the caller already has in markers stays.
void remote_target::static_tracepoint_markers_by_strid(const char *id, std::vector<static_tracepoint_marker> &markers) {
  for (const std::string &list : remote_static_tracepoint_markers()) {
    std::string_view rest = list;
    for (;;) {
      static_tracepoint_marker marker;
      // The remainder of the list goes back into rest, so each turn takes up where the last one
      // ended. A list of two markers runs the loop twice: a comma follows the first definition and
      // none follows the second.
      parse_static_tracepoint_marker_definition(rest, rest, marker);
      if (id == nullptr || marker.str_id == id) markers.push_back(std::move(marker));
      if (!rest.starts_with(',')) break;
      rest.remove_prefix(1);
    }
  }
}

// Gives null both when no trace frame is selected (-1) and when the target has no description of
// the selected one, so callers must be ready for null.
std::shared_ptr<struct traceframe_info> remote_target::traceframe_info() {
  if (get_traceframe_number() == -1) return nullptr;
  const std::optional<std::string> text =
      target_read_stralloc(current_target(), TARGET_OBJECT_TRACEFRAME_INFO, nullptr);
  if (!text) return nullptr;
  return parse_traceframe_info(*text);
}

} // namespace vesk
