// The conditions and commands that a target evaluates itself: which places must have them sent again, and the lists
// that go with each planted breakpoint. A place gets target-side conditions only when every location there has one
// compiled; otherwise the debugger evaluates them all.

#include "vesk/arch/arch_registry.h"
#include "vesk/breakpoints/agent_compile.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/breakpoints/breakpoint_settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/format_pieces.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"
#include "vesk/values/expression.h"

#include <cstring>

namespace vesk {
namespace {

bool same_place(const bp_location &a, const bp_location &b) {
  return a.address == b.address && a.pspace != nullptr && b.pspace != nullptr && a.pspace->num == b.pspace->num;
}

/// The breakpoint-kind locations of the global list at LOCATION's place, in sort order.
std::vector<bp_location *> locations_at(const bp_location &location) {
  std::vector<bp_location *> found;
  for (const auto &each : breakpoint_state().locations)
    if (each->owner != nullptr && is_breakpoint(*each->owner) && same_place(*each, location))
      found.push_back(each.get());
  return found;
}

/// The common walk of the condition and command lists: compile with COMPILE when the place changed, and give up on
/// the place as soon as one location has nothing compiled.
template <class Slot, class Compile>
bool compile_place(const std::vector<bp_location *> &here, bool modified, Slot slot, Compile compile) {
  for (bp_location *each : here) {
    std::unique_ptr<agent_expr> &bytecode = slot(*each);
    if (modified) bytecode = compile(*each);
    if (!bytecode) {
      // Not eligible: the bytecode compiled so far is dropped, and the target reports every hit.
      for (bp_location *other : here) {
        std::unique_ptr<agent_expr> &code = slot(*other);
        if (!code) break;
        code.reset();
      }
      return false;
    }
  }
  return true;
}

} // namespace

void force_breakpoint_reinsertion(bp_location &location) {
  if (!target_evaluates_breakpoint_conditions()) return;
  for (bp_location *each : locations_at(location)) {
    each->condition_changed = condition_updated;
    // Compiled again when the place is planted.
    each->cond_bytecode.reset();
  }
}

void build_target_condition_list(bp_location &location) {
  location.target_info.conditions.clear();
  if (!target_evaluates_breakpoint_conditions() || location.owner == nullptr || !is_breakpoint(*location.owner)) return;
  const std::vector<bp_location *> here = locations_at(location);
  const bool eligible = compile_place(
      here, location.needs_update, [](bp_location &l) -> std::unique_ptr<agent_expr> & { return l.cond_bytecode; },
      [&](bp_location &l) { return parse_cond_to_aexpr(location.address, l.cond.get()); });
  if (!eligible) return;
  for (bp_location *each : here)
    if (each->cond && each->cond_bytecode && each->owner->enable == bp_enabled && each->enabled)
      location.target_info.conditions.push_back(each->cond_bytecode.get());
}

void build_target_command_list(bp_location &location) {
  location.target_info.tcommands.clear();
  breakpoint *owner = location.owner;
  if (owner == nullptr || owner->type != bp_dprintf ||
      std::strcmp(breakpoint_options().dprintf_style, dprintf_style_agent) != 0 ||
      !target_can_run_breakpoint_commands())
    return;
  const std::vector<bp_location *> here = locations_at(location);
  const bool eligible = compile_place(
      here, location.needs_update, [](bp_location &l) -> std::unique_ptr<agent_expr> & { return l.cmd_bytecode; },
      [&](bp_location &l) { return parse_cmd_to_aexpr(location.address, l.owner->extra_string.c_str()); });
  location.target_info.persist = owner->type == bp_dprintf && breakpoint_options().disconnected_dprintf;
  if (!eligible) return;
  for (bp_location *each : here)
    if (!each->owner->extra_string.empty() && each->cmd_bytecode && each->owner->enable == bp_enabled && each->enabled)
      location.target_info.tcommands.push_back(each->cmd_bytecode.get());
}

std::unique_ptr<agent_expr> parse_cond_to_aexpr(CORE_ADDR scope, const expression *cond) {
  if (cond == nullptr) return nullptr;
  // A condition that cannot be compiled stays with the debugger.
  agent_expr_up aexpr;
  (void)catch_exception(RETURN_MASK_ERROR, [&] { aexpr = gen_eval_for_expr(scope, *cond); });
  return aexpr;
}

std::unique_ptr<agent_expr> parse_cmd_to_aexpr(CORE_ADDR scope, const char *command) {
  if (command == nullptr || *command == '\0') return nullptr;
  const char *p = command;
  if (*p == ',') ++p;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p++ != '"') error("No format string following the location");
  const char *format_start = p;
  const std::vector<format_piece> pieces = parse_format_string(p);
  const char *format_end = p;
  if (*p++ != '"') error("Bad format string, non-terminated '\"'.");
  while (*p == ' ' || *p == '\t') ++p;
  if (*p != ',' && *p != '\0') error("Invalid argument syntax");
  if (*p == ',') ++p;
  while (*p == ' ' || *p == '\t') ++p;

  std::vector<expression_up> arguments;
  const block *scope_block = block_for_pc(scope);
  while (*p != '\0') {
    const char *start = p;
    arguments.push_back(parse_exp_1(&p, scope, scope_block, true));
    if (p == start) error("Invalid argument syntax");
    if (*p == ',') ++p;
    while (*p == ' ' || *p == '\t') ++p;
  }
  (void)pieces;

  std::vector<const expression *> exprs;
  for (const expression_up &each : arguments) exprs.push_back(each.get());
  // What cannot be compiled is printed by the debugger instead.
  agent_expr_up aexpr;
  (void)catch_exception(RETURN_MASK_ERROR, [&] {
    aexpr = gen_printf(scope, get_current_arch(), 0, 0,
                       std::string_view(format_start, size_t(format_end - format_start)), exprs);
  });
  return aexpr;
}

} // namespace vesk
