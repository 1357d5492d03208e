// The tracepoint packets: the stub runs tracepoints, so the debugger downloads their definitions ("QTDP", "QTDV"),
// starts and stops a run, asks for its status, selects trace frames and uploads what the stub already holds. Replies
// may come interleaved with console output and with the stub's requests to relocate an instruction. The tracing
// floor hands the definitions over as plain records and parses the texts that come back.
#pragma once

#include "vesk/breakpoints/trace_frames.h"
#include "vesk/support/core_addr.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

/// The reply to a trace packet: console output shown and relocation requests answered on the way; an "E" reply
/// raises its error.
std::string &remote_get_noisy_reply();

/// Selects the stub's trace frame that the debugger has selected, before a register or memory access.
void set_remote_traceframe();

/// What downloading one location of a tracepoint needs.
struct remote_tracepoint_definition {
  int number = 0;
  CORE_ADDR address = 0;
  bool enabled = true;
  unsigned long step_count = 0;
  int pass_count = 0;
  /// A fast tracepoint's instruction length, when the architecture allows one at the address.
  std::optional<int> fast_instruction_length;
  bool is_fast = false, is_static = false;
  /// Whether a static marker is at the address.
  bool static_marker_found = false;
  /// The condition's bytecode; none without a condition.
  std::optional<std::vector<uint8_t>> condition;
  /// The encoded actions and stepping actions.
  std::vector<std::string> actions, stepping_actions;
  /// Whether any action follows the definition (commands or a default collection).
  bool has_actions = false;
  /// The source texts to send when the stub takes them: the location, the condition and each command line.
  std::vector<std::string> sources;
};

void remote_trace_init();
void remote_download_tracepoint(const remote_tracepoint_definition &tracepoint);
void remote_download_trace_state_variable(int number, int64_t initial_value, bool builtin, std::string_view name);
void remote_enable_tracepoint(int number, CORE_ADDR address);
void remote_disable_tracepoint(int number, CORE_ADDR address);
/// The loadable read-only sections, as [start, end) pairs.
void remote_trace_set_readonly_regions(const std::vector<std::pair<CORE_ADDR, CORE_ADDR>> &sections);
void remote_trace_start();
void remote_trace_stop();
/// The text of the status reply after its "T", or nothing when it cannot be known.
std::optional<std::string> remote_get_trace_status();
/// The "V" reply to "qTP" for one location, or nothing.
std::optional<std::string> remote_get_tracepoint_status(int number_on_target, CORE_ADDR address);

/// The frame found, or -1; TRACEPOINT gets the frame's tracepoint, or -1.
int remote_trace_find(trace_find_type type, int number, CORE_ADDR address1, CORE_ADDR address2, int &tracepoint);
std::optional<int64_t> remote_get_trace_state_variable_value(int number);
void remote_save_trace_data(std::string_view filename);
/// The bytes read, 0 at the end, -1 when the stub cannot tell.
long remote_get_raw_trace_data(uint8_t *buffer, uint64_t offset, long length);
int remote_get_min_fast_tracepoint_insn_len();
void remote_set_disconnected_tracing(bool value);
void remote_set_circular_trace_buffer(bool value);
void remote_set_trace_buffer_size(long size);
/// True when the stub took the notes, false when it does not support them.
bool remote_set_trace_notes(const char *user, const char *notes, const char *stop_notes);
/// The definitions the stub holds, one text each.
std::vector<std::string> remote_upload_tracepoints();
std::vector<std::string> remote_upload_trace_state_variables();
/// The static markers' definitions, each reply's comma-separated list as it came.
std::vector<std::string> remote_static_tracepoint_markers();
/// The definition of the marker at ADDRESS, or nothing.
std::optional<std::string> remote_static_tracepoint_marker_at(CORE_ADDR address);

} // namespace vesk
