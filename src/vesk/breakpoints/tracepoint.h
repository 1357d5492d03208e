// Tracepoints: breakpoints that the target's agent handles by itself. When the program reaches one, the agent
// collects what its actions name and lets the program go on; the debugger never stops there. They share the
// breakpoint chain, numbering and most commands with breakpoints, and add a pass count and their actions.
#pragma once

#include "vesk/breakpoints/breakpoint.h"

#include <optional>
#include <string>
#include <vector>

namespace vesk {

struct get_number_or_range_state;

/// "trace" and "ftrace", and "strace" at a line, function or address.
struct tracepoint : breakpoint {
  void re_set() override;
  bool breakpoint_hit(const bp_location &location, address_space *aspace, CORE_ADDR stop_address,
                      const target_waitstatus &status) override;
  void print_one_detail(ui_out &out) const override;
  void print_mention() override;
  void print_recreate(ui_file &stream) override;
  void create_sals_from_address(const char **text, linespec_result &canonical, bptype type, const char *addr_start,
                                std::string &copy) override;
  void create_breakpoints_sal(veskarch *arch, linespec_result &canonical, std::string cond_string,
                              std::string extra_string, bptype type, bpdisp disposition, int thread, int task,
                              int ignore_count, breakpoint_ops kind, int from_tty, int enabled, int internal,
                              unsigned flags) override;
  void decode_linespec(const char **text, symtabs_and_lines &sals) override;

  /// Single steps to trace after the tracepoint ("while-stepping"); 0 again whenever the commands are replaced.
  long step_count = 0;
  /// The trace run stops after this many hits; 0 for no limit.
  int pass_count = 0;
  /// The number the target knows the tracepoint by.
  int number_on_target = 0;
  /// Bytes of trace buffer its frames used, as last reported.
  unsigned long traceframe_usage = 0;
  /// A static tracepoint's marker string, when it has one.
  std::optional<std::string> static_trace_marker_id;
  /// For a static tracepoint made from a marker id: its index among the markers of that id.
  int static_trace_marker_id_idx = 0;
};

/// "strace -m MARKER": one tracepoint per marker of that id.
struct strace_marker_tracepoint : tracepoint {
  void create_sals_from_address(const char **text, linespec_result &canonical, bptype type, const char *addr_start,
                                std::string &copy) override;
  void create_breakpoints_sal(veskarch *arch, linespec_result &canonical, std::string cond_string,
                              std::string extra_string, bptype type, bpdisp disposition, int thread, int task,
                              int ignore_count, breakpoint_ops kind, int from_tty, int enabled, int internal,
                              unsigned flags) override;
  void decode_linespec(const char **text, symtabs_and_lines &sals) override;
};

/// "trace" at a static probe.
struct tracepoint_probe : tracepoint {
  void create_sals_from_address(const char **text, linespec_result &canonical, bptype type, const char *addr_start,
                                std::string &copy) override;
  void decode_linespec(const char **text, symtabs_and_lines &sals) override;
};

inline constexpr breakpoint_ops tracepoint_breakpoint_ops = &make_breakpoint_of_kind<tracepoint>;
inline constexpr breakpoint_ops tracepoint_probe_breakpoint_ops = &make_breakpoint_of_kind<tracepoint_probe>;
inline constexpr breakpoint_ops strace_marker_breakpoint_ops = &make_breakpoint_of_kind<strace_marker_tracepoint>;

/// The tracepoint with that breakpoint number, or null.
tracepoint *get_tracepoint(int number);
tracepoint *get_tracepoint_by_number_on_target(int number);
/// The tracepoint that the next number of TEXT (or of the range STATE, when given) names; with no text and OPTIONAL,
/// the last one made. Prints why when there is none, and answers null.
tracepoint *get_tracepoint_by_number(const char **text, get_number_or_range_state *state, bool optional);
/// Every tracepoint, in chain order.
std::vector<tracepoint *> all_tracepoints();
/// Every static tracepoint with a location at ADDRESS, once per such location.
std::vector<tracepoint *> static_tracepoints_here(CORE_ADDR address);

/// After a static tracepoint's place was decoded again: the marker now at SAL, or the one of its identifier elsewhere.
void update_static_tracepoint(tracepoint &t, const symtab_and_line &sal);

/// Sets T's pass count, tells the observers, and says so when FROM_TTY.
void trace_pass_set_count(tracepoint &t, int count, int from_tty);
/// "passcount COUNT [TPNUM... | all]".
void trace_pass_command(const char *args, int from_tty);

/// A tracepoint as a target or a trace file describes it.
struct uploaded_tp {
  /// The target's number.
  int number = 0;
  bptype type = bp_tracepoint;
  CORE_ADDR addr = 0;
  bool enabled = true;
  int step = 0;
  int pass = 0;
  /// A fast tracepoint's instruction length.
  int orig_size = 0;
  /// The condition's bytecode in hex, when it has one.
  std::optional<std::string> cond;
  /// The action texts as they go to the target.
  std::vector<std::string> actions, step_actions;
  /// The source forms, when the target keeps them.
  std::optional<std::string> at_string, cond_string;
  std::vector<std::string> cmd_strings;
  int hit_count = 0;
  uint64_t traceframe_usage = 0;
};

/// Makes a tracepoint of what a target or trace file describes; null when that fails.
tracepoint *create_tracepoint_from_upload(const uploaded_tp &utp);

void _initialize_tracepoints();

} // namespace vesk
