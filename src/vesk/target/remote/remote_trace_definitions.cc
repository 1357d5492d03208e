// The remote target's side of tracepoint definitions: a tracepoint location with its condition, actions and
// sources, the trace state variables, enabling and disabling during a run, and the read-only regions.

#include "orx/core/handle.h"
#include "vesk/arch/disassembly.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/agent_compile.h"
#include "vesk/breakpoints/trace_actions.h"
#include "vesk/breakpoints/trace_experiment.h"
#include "vesk/breakpoints/trace_save.h"
#include "vesk/breakpoints/trace_state_variable.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/commands/command_line.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/remote/remote_target.h"
#include "vesk/target/remote/remote_tracepoints.h"
#include "vesk/target/section_table.h"
#include "vesk/values/expression.h"

namespace vesk {
namespace {

/// The room a source text has in its packet.
constexpr size_t source_room = 2040;

/// The command lines as the stub keeps them: a body follows its command and ends with "end".
void command_sources(const command_lines &lines, std::vector<std::string> &texts) {
  for (const command_line &line : lines) {
    switch (line.control_type) {
    case while_control: texts.push_back("while " + line.line); break;
    case if_control: texts.push_back("if " + line.line); break;
    case commands_control: texts.push_back("commands " + line.line); break;
    default: texts.push_back(line.line); break;
    }
    if (line.control_type == while_control || line.control_type == while_stepping_control) {
      if (!line.body_list.empty()) command_sources(line.body_list.front(), texts);
      texts.emplace_back("end");
    }
  }
}

} // namespace

void remote_target::trace_init() { remote_trace_init(); }

int remote_target::can_download_tracepoint() {
  remote_state &rs = get_remote_state_raw();
  // Only into a run in progress, and only when the stub can install tracepoints in one.
  if (rs.starting_up) return 0;
  trace_status &ts = current_trace_status();
  if (get_trace_status(ts) < 0) return 0;
  if (!ts.running_known || !ts.running) return 0;
  return rs.install_in_trace ? 1 : 0;
}

void remote_target::download_tracepoint(bp_location &location) {
  if (location.owner == nullptr || !is_tracepoint(*location.owner))
    internal_error(__FILE__, __LINE__, "%s", "download of a location that is no tracepoint's");
  tracepoint &t = static_cast<tracepoint &>(*location.owner);

  remote_tracepoint_definition definition;
  encode_actions_rsp(location, definition.actions, definition.stepping_actions);
  definition.number = t.number;
  definition.address = location.address;
  definition.enabled = t.enable == bp_enabled;
  definition.step_count = (unsigned long)t.step_count;
  definition.pass_count = t.pass_count;
  if (t.type == bp_fast_tracepoint) {
    definition.is_fast = true;
    int length = 0;
    // The length matters only to a stub that places fast tracepoints.
    if (get_remote_state_raw().fast_tracepoints &&
        veskarch_fast_tracepoint_valid_at(location.arch, location.address, &length, nullptr)) {
      // An architecture that accepts every address says nothing of the length: the instruction there decides.
      if (length <= 0) length = vesk_insn_length(location.arch, location.address);
      definition.fast_instruction_length = length;
    }
  } else if (t.type == bp_static_tracepoint) {
    definition.is_static = true;
    static_tracepoint_marker marker;
    definition.static_marker_found = target_static_tracepoint_marker_at(location.address, marker) != 0;
  }
  if (location.cond) {
    // Compiled for the location's address; a condition that cannot be compiled is refused here.
    agent_expr_up condition = gen_eval_for_expr(location.address, *location.cond);
    definition.condition = condition->buf;
  }
  definition.has_actions = (t.commands && !t.commands->empty()) || !default_collect().empty();

  if (packet_support_of(PACKET_TracepointSource) == PACKET_ENABLE) {
    const auto add_source = [&](std::string_view type, std::string_view text) {
      definition.sources.push_back("QTDPsrc:" +
                                   encode_source_string(t.number, location.address, type, text, source_room));
    };
    if (!t.addr_string.empty()) add_source("at", t.addr_string);
    if (!t.cond_string.empty()) add_source("cond", t.cond_string);
    if (t.commands) {
      std::vector<std::string> lines;
      command_sources(*t.commands, lines);
      for (const std::string &line : lines) add_source("cmd", line);
    }
  }
  remote_download_tracepoint(definition);
}

void remote_target::download_trace_state_variable(trace_state_variable &variable) {
  remote_download_trace_state_variable(variable.number, variable.initial_value, variable.builtin, variable.name);
}

void remote_target::enable_tracepoint(bp_location &location) {
  remote_enable_tracepoint(location.owner != nullptr ? location.owner->number : 0, location.address);
}

void remote_target::disable_tracepoint(bp_location &location) {
  remote_disable_tracepoint(location.owner != nullptr ? location.owner->number : 0, location.address);
}

void remote_target::trace_set_readonly_regions() {
  std::vector<std::pair<CORE_ADDR, CORE_ADDR>> regions;
  for (const target_section &section : current_program_space()->target_sections.sections)
    if (section.the_orx_section != nullptr && section.the_orx_section->flags.all(SEC_LOAD | SEC_READONLY))
      regions.emplace_back(section.addr, section.endaddr);
  remote_trace_set_readonly_regions(regions);
}

} // namespace vesk
