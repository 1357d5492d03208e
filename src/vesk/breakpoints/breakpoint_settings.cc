/*
 * Keeps the breakpoint settings and decides, from them and the current target, whether the host or
 * the target evaluates breakpoint conditions. The commands registered at the end write straight
 * into the settings and state structures, and hooks then act on the new value. The evaluation mode
 * is held twice: as a pointer that the command writes, and as text in the breakpoint state that
 * the set hook updates once it accepts the word. Queries read the accepted text and resolve "auto"
 * afresh on each call, so their answer can change with the target. The marking functions flag
 * locations whose conditions changed, and do so only while the target evaluates conditions.
 */
#include "vesk/breakpoints/breakpoint_settings.h"

#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/settings.h"
#include "vesk/run/run_settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/target/target.h"

#include <string_view>

namespace vesk {

// Modes are compared by address in most of this code, so these arrays act as identities as well as
// text. A pointer to an equal word stored elsewhere would not match.
const char condition_evaluation_auto[] = "auto";
const char condition_evaluation_host[] = "host";
const char condition_evaluation_target[] = "target";
const char dprintf_style_vesk[] = "vesk";
const char dprintf_style_call[] = "call";
const char dprintf_style_agent[] = "agent";

namespace {

/// The word of the mode that the breakpoints' state keeps as text.
const char *canonical_mode(std::string_view mode) {
  // Compares by content, because the argument may be a view of a string with its own storage, and
  // returns the matching constant so that callers can compare pointers afterwards. Text that is
  // neither "host" nor "target" counts as "auto".
  if (mode == condition_evaluation_host) return condition_evaluation_host;
  if (mode == condition_evaluation_target) return condition_evaluation_target;
  return condition_evaluation_auto;
}

// The null entry ends the list. The set hook tests the chosen word by address, so the entries have
// to be the constants themselves and not fresh literals.
const char *const condition_evaluation_enums[] = {condition_evaluation_auto, condition_evaluation_host,
                                                  condition_evaluation_target, nullptr};
const char *const dprintf_style_enums[] = {dprintf_style_vesk, dprintf_style_call, dprintf_style_agent, nullptr};

// The subcommand lists behind the "set breakpoint" and "show breakpoint" prefixes.
struct breakpoint_setting_tables {
  command_table set_list, show_list;
};
breakpoint_setting_tables &setting_tables() {
  // Never destroyed, as the other command tables are: taking them apart would only slow the exit.
  static breakpoint_setting_tables &tables = *new breakpoint_setting_tables;
  return tables;
}

/// The set hook of "condition-evaluation": the new word is in `condition_evaluation_mode_1` already.
/// The dynamic printfs' command lists follow their style, function and channel.
void regenerate_dprintf_commands(command_args, int, cmd_list_element *) { update_dprintf_commands(); }

// Accepts or rejects the word just chosen, then flags the locations that the change affects. The
// accepted text in the breakpoint state still holds the previous mode on entry, which is what
// makes both the rollback and the comparison possible.
void set_condition_evaluation_mode(command_args, int, cmd_list_element *) {
  breakpoint_settings &s = breakpoint_options();
  std::string &current = breakpoint_state().condition_evaluation_mode;
  const char *wanted = s.condition_evaluation_mode_1;
  // Only an explicit "target" can be refused; "auto" resolves to something the target can do. On
  // refusal the command's variable goes back to the accepted word, so that the two copies agree
  // again, and no location is touched.
  if (wanted == condition_evaluation_target && !target_supports_evaluation_of_breakpoint_conditions()) {
    s.condition_evaluation_mode_1 = canonical_mode(current);
    warning("Target does not support breakpoint condition evaluation.\nUsing host evaluation mode instead.");
    return;
  }
  const char *new_mode = translate_condition_evaluation_mode(wanted);
  // Has to be worked out before the accepted text is overwritten. The result points at a constant
  // and not into that text, so it stays valid after the assignment.
  const char *old_mode = translate_condition_evaluation_mode(canonical_mode(current));
  // Stored even when the effective modes agree, since one of the two words may have been "auto".
  current = wanted;
  // Going from "auto" to "host" on a target without support gives "host" both times, so the new
  // word is kept but no location needs work.
  if (new_mode == old_mode) return;
  // When evaluation moves to the target, every location of these breakpoints is marked as having a
  // modified condition, inserted or not. When it moves to the host, only inserted locations are
  // marked for update.
  for (const auto &b : all_breakpoints()) {
    if (!is_breakpoint(*b)) continue;
    for (const auto &location : b->loc) {
      if (new_mode == condition_evaluation_target)
        location->condition_changed = condition_modified;
      else if (location->inserted)
        // The target must forget the conditions it holds.
        location->needs_update = true;
    }
  }
  // Comes after the loop so that the update sees all the flags set above.
  update_global_location_list(true);
}

// Tests the accepted mode and adds the effective one only for "auto", for example "auto (currently
// host)" when the target cannot evaluate conditions.
void show_condition_evaluation_mode(ui_file &stream, int, cmd_list_element *, std::string_view value) {
  if (canonical_mode(breakpoint_state().condition_evaluation_mode) == condition_evaluation_auto)
    fprintf_filtered(stream, "Breakpoint condition evaluation mode is %s (currently %s).\n", value,
                     breakpoint_condition_evaluation_mode());
  else
    fprintf_filtered(stream, "Breakpoint condition evaluation mode is %s.\n", value);
}

// The effective state is added only for "auto", where it depends on another setting: with non-stop
// on, the line reads "auto (currently on)".
void show_always_inserted_mode(ui_file &stream, int, cmd_list_element *, std::string_view value) {
  if (breakpoint_state().always_inserted_mode == AUTO_BOOLEAN_AUTO)
    fprintf_filtered(stream, "Always inserted breakpoint mode is %s (currently %s).\n", value,
                     breakpoints_always_inserted_mode() ? "on" : "off");
  else
    fprintf_filtered(stream, "Always inserted breakpoint mode is %s.\n", value);
}

} // namespace

// Created on the first call and kept for the rest of the run, so the field addresses handed to the
// setting commands stay valid.
breakpoint_settings &breakpoint_options() {
  static breakpoint_settings settings;
  return settings;
}

// Resolves "auto" by asking the target now. Other words come back unchanged, so an explicit
// "target" is returned without checking support. The argument must be one of the mode constants,
// since the test is by address; pass stored text through canonical_mode first.
const char *translate_condition_evaluation_mode(const char *mode) {
  if (mode != condition_evaluation_auto) return mode;
  return target_supports_evaluation_of_breakpoint_conditions() ? condition_evaluation_target
                                                               : condition_evaluation_host;
}

const char *breakpoint_condition_evaluation_mode() {
  return translate_condition_evaluation_mode(canonical_mode(breakpoint_state().condition_evaluation_mode));
}

// Support is checked again because an explicit "target" passes through translation unchecked and
// may have been accepted while a different target was in use.
bool target_evaluates_breakpoint_conditions() {
  return breakpoint_condition_evaluation_mode() == condition_evaluation_target &&
         target_supports_evaluation_of_breakpoint_conditions();
}

// An explicit on or off wins; "auto" follows the non-stop setting.
bool breakpoints_always_inserted_mode() {
  const auto mode = breakpoint_state().always_inserted_mode;
  return mode == AUTO_BOOLEAN_TRUE || (mode == AUTO_BOOLEAN_AUTO && run_control_settings().non_stop);
}

// True for the code breakpoint kinds whose conditions may be evaluated by the target, dynamic
// printfs included. Watchpoints, for one, are excluded, so the marking functions and the mode
// change pass over them.
bool is_breakpoint(const breakpoint &b) {
  return b.type == bp_breakpoint || b.type == bp_hardware_breakpoint || b.type == bp_dprintf;
}

// Marks every location, since the condition belongs to the breakpoint as a whole. Does nothing
// while the host evaluates, as no condition has to be sent then.
void mark_breakpoint_modified(breakpoint &b) {
  if (!target_evaluates_breakpoint_conditions() || !is_breakpoint(b)) return;
  for (const auto &location : b.loc) location->condition_changed = condition_modified;
}

// The single-location form. The owner may be null, and that is tested before its type is read.
void mark_breakpoint_location_modified(bp_location &location) {
  if (!target_evaluates_breakpoint_conditions() || location.owner == nullptr || !is_breakpoint(*location.owner)) return;
  location.condition_changed = condition_modified;
}

// Null means that the question does not apply: no breakpoint, or a kind that is_breakpoint
// rejects. Otherwise the answer comes from counting the locations that have condition bytecode.
// With three locations, none gives "host", three give "target", and one or two give "host or
// target".
const char *bp_condition_evaluator(const breakpoint *b) {
  if (b == nullptr || !is_breakpoint(*b)) return nullptr;
  if (!target_evaluates_breakpoint_conditions() || b->loc.empty()) return condition_evaluation_host;
  size_t on_target = 0;
  for (const auto &location : b->loc)
    if (location->cond_bytecode) ++on_target;
  if (on_target == 0) return condition_evaluation_host;
  if (on_target == b->loc.size()) return condition_evaluation_target;
  return "host or target";
}

// A location counts as evaluated by the target only if it has bytecode of its own, so locations of
// one breakpoint can give different answers.
const char *bp_location_condition_evaluator(const bp_location &location) {
  return breakpoint_condition_evaluation_mode() != condition_evaluation_host &&
                 target_supports_evaluation_of_breakpoint_conditions() && location.cond_bytecode
             ? condition_evaluation_target
             : condition_evaluation_host;
}

// Registers the commands and ties each to the variable it changes. Settings placed in the two
// breakpoint lists are reached as "set breakpoint ..." and "show breakpoint ...", while those
// placed in the general lists sit directly under "set" and "show".
void _initialize_breakpoint_settings() {
  breakpoint_settings &s = breakpoint_options();
  breakpoint_globals &g = breakpoint_state();
  breakpoint_setting_tables &t = setting_tables();
  command_tables &all = tables();

  add_setshow_zinteger_cmd(
      "can-use-hw-watchpoints", class_support, &s.can_use_hw_watchpoints,
      "Set debugger's willingness to use watchpoint hardware.",
      "Show debugger's willingness to use watchpoint hardware.",
      "If zero, vesk will not use hardware for new watchpoints, even if\nsuch is available.  (However, any hardware "
      "watchpoints that were\ncreated before setting this to nonzero, will continue to use watchpoint\nhardware.)",
      {}, show_sentence("Debugger's willingness to use watchpoint hardware is %s.\n"), all.setlist, all.showlist);

  add_prefix_cmd(
      "breakpoint", class_maintenance, [](command_args, int) {},
      "Breakpoint specific settings\nConfigure various breakpoint-specific variables such as\npending breakpoint "
      "behavior",
      t.set_list, "set breakpoint ", 0, all.setlist);
  add_prefix_cmd(
      "breakpoint", class_maintenance, [](command_args, int) {},
      "Breakpoint specific settings\nConfigure various breakpoint-specific variables such as\npending breakpoint "
      "behavior",
      t.show_list, "show breakpoint ", 0, all.showlist);

  add_setshow_auto_boolean_cmd(
      "pending", no_class, &g.pending_break_support, "Set debugger's behavior regarding pending breakpoints.",
      "Show debugger's behavior regarding pending breakpoints.",
      "If on, an unrecognized breakpoint location will cause vesk to create a\npending breakpoint.  If off, an "
      "unrecognized breakpoint location results in\nan error.  If auto, an unrecognized breakpoint location results "
      "in a\nuser-query to see if a pending breakpoint should be created.",
      {}, show_sentence("Debugger's behavior regarding pending breakpoints is %s.\n"), t.set_list, t.show_list);

  add_setshow_boolean_cmd(
      "auto-hw", no_class, &g.automatic_hardware_breakpoints, "Set automatic usage of hardware breakpoints.",
      "Show automatic usage of hardware breakpoints.",
      "If set, the debugger will automatically use hardware breakpoints for\nbreakpoints set with \"break\" but "
      "falling in read-only memory.  If not set,\na warning will be emitted for such breakpoints.",
      {}, show_sentence("Automatic usage of hardware breakpoints is %s.\n"), t.set_list, t.show_list);

  add_setshow_auto_boolean_cmd(
      "always-inserted", class_support, &g.always_inserted_mode, "Set mode for inserting breakpoints.",
      "Show mode for inserting breakpoints.",
      "When this mode is off, breakpoints are inserted in inferior when it is\nresumed, and removed when execution "
      "stops.  When this mode is on,\nbreakpoints are inserted immediately and removed only when the user\ndeletes "
      "the breakpoint.  When this mode is auto (which is the default),\nthe behaviour depends on the non-stop "
      "setting (see help set non-stop).\nIn this case, if vesk is controlling the inferior in non-stop mode, vesk\n"
      "behaves as if always-inserted mode is on; if vesk is controlling the\ninferior in all-stop mode, vesk "
      "behaves as if always-inserted mode is off.",
      {}, show_always_inserted_mode, t.set_list, t.show_list);

  // The command writes to the options' pointer and not to the accepted mode in the breakpoint
  // state; the set hook carries the word across or puts the old one back.
  add_setshow_enum_cmd(
      "condition-evaluation", class_breakpoint, condition_evaluation_enums, &s.condition_evaluation_mode_1,
      "Set mode of breakpoint condition evaluation.", "Show mode of breakpoint condition evaluation.",
      "When this is set to \"host\", breakpoint conditions will be\nevaluated on the host's side by VESK.  When it "
      "is set to \"target\",\nbreakpoint conditions will be downloaded to the target (if the target\nsupports such "
      "feature) and conditions will be evaluated on the target's side.\nIf this is set to \"auto\" (default), this "
      "will be automatically set to\n\"target\" if it supports condition evaluation, otherwise it will\nbe set to "
      "\"vesk\"",
      set_condition_evaluation_mode, show_condition_evaluation_mode, t.set_list, t.show_list);

  // Style, function and channel share one hook, so changing any of them rebuilds the command lists
  // of existing dynamic printfs too.
  add_setshow_enum_cmd(
      "dprintf-style", class_support, dprintf_style_enums, &s.dprintf_style,
      "Set the style of usage for dynamic printf.", "Show the style of usage for dynamic printf.",
      "This setting chooses how VESK will do a dynamic printf.\nIf the value is \"vesk\", then the printing is done "
      "by VESK to its own\nconsole, as with the \"printf\" command.\nIf the value is \"call\", the print is done by "
      "calling a function in your\nprogram; by default printf(), but you can choose a different function or\noutput "
      "stream by setting dprintf-function and dprintf-channel.",
      regenerate_dprintf_commands, {}, all.setlist, all.showlist);
  add_setshow_string_cmd("dprintf-function", class_support, &s.dprintf_function,
                         "Set the function to use for dynamic printf", "Show the function to use for dynamic printf",
                         "", regenerate_dprintf_commands, {}, all.setlist, all.showlist);
  add_setshow_string_cmd("dprintf-channel", class_support, &s.dprintf_channel,
                         "Set the channel to use for dynamic printf", "Show the channel to use for dynamic printf", "",
                         regenerate_dprintf_commands, {}, all.setlist, all.showlist);
  add_setshow_boolean_cmd("disconnected-dprintf", no_class, &s.disconnected_dprintf,
                          "Set whether dprintf continues after VESK disconnects.",
                          "Show whether dprintf continues after VESK disconnects.",
                          "Use this to let dprintf commands continue to hit and produce output\neven if VESK "
                          "disconnects or detaches from the target.",
                          {}, {}, all.setlist, all.showlist);
}

} // namespace vesk
