// The actions of tracepoints: what the target must do at each hit (collect registers, memory and the values of
// expressions, evaluate expressions for their effect, and single-step a number of instructions collecting more),
// their validation as they are typed, and their translation into the collection lists that the remote protocol
// sends with a tracepoint.
#pragma once

#include "vesk/breakpoints/agent_expr.h"
#include "vesk/support/core_addr.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

struct bp_location;
struct command_line;
using command_lines = std::vector<command_line>;
struct tracepoint;

/// A range of memory to collect: absolute when `type` is -1, else relative to the register numbered `type`.
struct memrange {
  int type = -1;
  /// END is exclusive.
  int64_t start = 0, end = 0;
};

/// What one location of a tracepoint collects, at the hit or while stepping.
struct collection_list {
  /// One bit per register number 0..255.
  std::array<uint8_t, 32> regs_mask{};
  std::vector<memrange> list;
  std::vector<agent_expr_up> aexpr_list;
  /// Collect the static tracepoint's marker data.
  bool strace_data = false;
  /// The variables collected whole, and the text of each expression or memory reference collected.
  std::vector<std::string> wholly_collected, computed;

  void add_register(unsigned regno);
  void add_memrange(int type, int64_t base, unsigned long len);
  void add_aexpr(agent_expr_up expr);
  /// Sorts the ranges and merges those that overlap or touch.
  void memrange_sortmerge();
  /// The remote protocol's text form; empty when there is nothing to collect.
  std::vector<std::string> stringify() const;
};

/// The "default-collect" setting: expressions collected at every tracepoint.
std::string &default_collect();

/// Checks one action line for T as it is read; raises what is wrong with it.
void validate_actionline(const char *line, tracepoint &t);
/// Parses a leading "/" option of "collect": moves EXP past it and sets TRACE_STRING (0 without one).
void decode_agent_options(const char *&exp, int &trace_string);
/// T's action lines, with the "default-collect" line in front when that setting is not empty.
command_lines all_tracepoint_actions(const tracepoint &t);
/// Sets T's step count from its new commands' "while-stepping" action, or 0 without one.
void tracepoint_commands_replaced(tracepoint &t);
/// Fills both lists for location TLOC of a tracepoint, sorted and merged.
void encode_actions(bp_location &tloc, collection_list &tracepoint_list, collection_list &stepping_list);
/// The same in the remote protocol's text form.
void encode_actions_rsp(bp_location &tloc, std::vector<std::string> &tdp_actions,
                        std::vector<std::string> &stepping_actions);

void _initialize_trace_actions();

} // namespace vesk
