// The breakpoint settings ("set breakpoint pending", "auto-hw", "always-inserted", "condition-evaluation", the
// dynamic printf's style) and the mode of condition evaluation that they and the target give together.
#pragma once

#include <string>

namespace vesk {

struct bp_location;

/// The words of "condition-evaluation", compared by identity.
extern const char condition_evaluation_auto[], condition_evaluation_host[], condition_evaluation_target[];
/// The words of "dprintf-style", compared by identity.
extern const char dprintf_style_vesk[], dprintf_style_call[], dprintf_style_agent[];

/// The settings that only this module reads; the others are in `breakpoint_state()`.
struct breakpoint_settings {
  /// The word "set breakpoint condition-evaluation" stored; the mode in force is the breakpoints' state, which the
  /// set hook may refuse to change.
  const char *condition_evaluation_mode_1 = condition_evaluation_auto;
  int can_use_hw_watchpoints = 1;
  const char *dprintf_style = dprintf_style_vesk;
  std::string dprintf_function = "printf";
  std::string dprintf_channel;
  bool disconnected_dprintf = true;
};
breakpoint_settings &breakpoint_options();

/// "host" or "target": the mode in force once "auto" is decided by what the target can do.
const char *translate_condition_evaluation_mode(const char *mode);
const char *breakpoint_condition_evaluation_mode();
/// The target evaluates conditions: the effective mode is "target" and the target can.
bool target_evaluates_breakpoint_conditions();
/// Who evaluates the conditions of one location of a breakpoint whose evaluator is shared.
const char *bp_location_condition_evaluator(const bp_location &location);

void _initialize_breakpoint_settings();

} // namespace vesk
