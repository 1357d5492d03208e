// The user's side of the target stack: the "target" prefix under which layers register, "info target", "monitor",
// the listing of the stack, the permission settings and the debug level.

#include "libquarn/format.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/target/dcache.h"
#include "vesk/target/memory_regions.h"
#include "vesk/target/target.h"
#include "vesk/target/target_stack_state.h"

namespace vesk {
namespace {

// Registers target layers as commands and guards the settings that control them. Each setting
// writes a staging field, then its hook either copies that field into the value in force or, when
// the change is refused, restores the field and raises an error. The command list, the staging
// fields and the asynchronous flag live in one shared record, reached through `state()`. Opening a
// process layer is expected to go through `target_preopen`, which clears away the old program
// before the new layer is pushed.
struct command_state {
  command_table targetlist;
  bool target_prefix_made = false;
  /// The staging values that the settings write; the hooks adopt them or put them back.
  target_permissions staging;
  // The first is what "set target-async" writes, the second what `target_async_permitted` hands
  // out; they differ between the setting's write and its hook.
  bool async_staging = false, async_permitted = false;
};

// Built on first use, so layers may register before `_initialize_targets` runs. The settings keep
// addresses of fields in this record, so it must not move.
command_state &state() {
  // Never destroyed, as the other command tables are: taking them apart would only slow the exit.
  static command_state &s = *new command_state;
  return s;
}

void target_command(command_args, int) {
  fputs_filtered("Argument required (target name).  Try `help target'\n", *vesk_stdout());
}

void make_target_prefix() {
  command_state &s = state();
  // Both registration functions and `_initialize_targets` come through here, in whatever order
  // they run; the flag keeps the prefix from being added twice.
  if (s.target_prefix_made) return;
  s.target_prefix_made = true;
  add_prefix_cmd("target", class_run, target_command,
                 "Connect to a target machine or process.\nThe first argument is the type or protocol of the target "
                 "machine.\nRemaining arguments are interpreted by the target protocol.  For more\ninformation on the "
                 "arguments for a particular protocol, type\n`help target ' followed by the protocol name.",
                 s.targetlist, "target ", 0, tables().cmdlist);
}

void target_info(command_args, int) {
  const std::string symbols = target_ctx().symbol_file_name();
  if (!symbols.empty()) printf_unfiltered("Symbols from \"%s\".\n", symbols);
  bool has_all_memory = false;
  // Goes from the top layer down, skipping the dummy layer and layers without memory of their own.
  // The flag holds the answer of the layer printed last: with a live process above an executable,
  // the process is listed first, then the note, then the executable that it hides.
  for (target_ops *layer : target_stack_layers()) {
    if (!layer->has_memory() || layer->stratum() == dummy_stratum) continue;
    if (has_all_memory) printf_unfiltered("\tWhile running this, VESK does not access memory from...\n");
    printf_unfiltered("%s:\n", layer->longname());
    layer->files_info();
    // Set after printing, so that the note appears above the next layer listed and not above this
    // one.
    has_all_memory = layer->has_all_memory();
  }
}

void do_monitor_command(command_args args, int) {
  if (!current_target().provides_rcmd()) error("\"monitor\" command not supported by this target.");
  // A bare "monitor" arrives with null arguments; the layer gets an empty string instead.
  target_rcmd(args ? args : "", *vesk_stdtarg());
}

// Unlike "info target", this lists every layer, including the dummy one and those without memory.
void maintenance_print_target_stack(command_args, int) {
  printf_filtered("The current target stack is:\n");
  for (target_ops *layer : target_stack_layers())
    printf_filtered("  - %s (%s)\n", layer->shortname(), layer->longname());
}

/// The permissions other than memory may not change while the program runs.
void set_target_permissions(command_args, int, cmd_list_element *) {
  command_state &s = state();
  target_permissions &real = permissions();
  // The setting has already written its staging field when this hook runs. Copying the real values
  // back undoes that: if "set may-interrupt off" is refused, the staged flag returns to on, and
  // "show" keeps telling what is in force.
  if (target_has_execution_current()) {
    s.staging = real;
    error("Cannot change this setting while the inferior is running.");
  }
  // The assignment below replaces the whole record, so the memory permission is saved and put
  // back; it changes only through its own hook here.
  const bool memory = real.may_write_memory;
  real = s.staging;
  real.may_write_memory = memory;
  target_ctx().permissions_changed();
}

// Has no check for a running program and copies a single field, so memory writes can be switched
// on or off in the middle of a run.
void set_write_memory_permission(command_args, int, cmd_list_element *) {
  permissions().may_write_memory = state().staging.may_write_memory;
  target_ctx().permissions_changed();
}

void set_target_async_command(command_args, int, cmd_list_element *) {
  command_state &s = state();
  // Asks about live processes of all programs, not just the current thread's, so one live process
  // anywhere is enough to refuse the change.
  if (target_ctx().have_live_inferiors()) {
    s.async_staging = s.async_permitted;
    error("Cannot change this setting while the inferior is running.");
  }
  s.async_permitted = s.async_staging;
}

} // namespace

void add_target_with_completer(
    target_ops &layer,
    std::function<std::vector<std::string>(struct cmd_list_element *, const char *, const char *)> completer) {
  // The list and the command below keep the layer's address without owning it, so the layer must
  // outlive both.
  stack_state().registered.push_back(&layer);
  make_target_prefix();
  cmd_list_element *c = add_cmd(
      layer.shortname(), no_class, [&layer](command_args args, int from_tty) { layer.open(args, from_tty); },
      layer.doc(), state().targetlist);
  if (completer) set_cmd_completer(c, std::move(completer));
}

// Adds a second command for the layer but leaves the list of registered layers alone, so the layer
// is not counted twice. For a layer named "core", the text passed on as the replacement is "target
// core".
void add_deprecated_target_alias(target_ops &layer, const char *alias) {
  make_target_prefix();
  cmd_list_element *c = add_cmd(
      alias, no_class, [&layer](command_args args, int from_tty) { layer.open(args, from_tty); }, layer.doc(),
      state().targetlist);
  deprecate_cmd(c, ::format("target %s", layer.shortname()));
}

// Must follow any change made directly to the real permissions. `set_target_permissions` adopts
// the whole staging record, so a stale flag there would be brought back by the next change to a
// different permission.
void update_target_permissions() { state().staging = permissions(); }

bool &target_async_permitted() { return state().async_permitted; }

// The memory regions are dropped too, since they describe the previous target.
void target_pre_inferior(int) {
  target_ctx().pre_inferior();
  invalidate_target_mem_regions();
}

void target_preopen(int from_tty) {
  // Keeps an empty input line from repeating the command and so opening the target again.
  hooks().dont_repeat();
  target_context &context = target_ctx();
  if (context.have_inferiors()) {
    // The question is asked only for an interactive command with a live process; otherwise the
    // programs are disposed of without asking. Answering no raises the error before anything has
    // been taken down.
    if (from_tty && context.have_live_inferiors() && !query("A program is being debugged already.  Kill it? "))
      error("Program not killed.");
    context.dispose_inferiors();
  }
  // Runs after the disposal, so the process layers are still on the stack while their programs are
  // killed or detached. The executable's layer stays.
  pop_all_targets_above(file_stratum);
  target_pre_inferior(from_tty);
}

void _initialize_targets() {
  command_state &s = state();
  command_tables &t = tables();
  make_target_prefix();
  add_info("target", target_info,
           "Names of targets and files being debugged.\nShows the entire stack of targets currently in use (including "
           "the exec-file,\ncore-file, and process, if any), as well as the symbol file name.");
  add_info("files", target_info,
           "Names of targets and files being debugged.\nShows the entire stack of targets currently in use (including "
           "the exec-file,\ncore-file, and process, if any), as well as the symbol file name.");
  add_setshow_zuinteger_cmd(
      "target", class_maintenance, &targetdebug(), "Set target debugging.", "Show target debugging.",
      "When non-zero, target debugging is enabled.  Higher numbers are more\nverbose.  Changes do "
      "not take effect until the next \"run\" or \"target\"\ncommand.",
      {}, show_sentence("Target debugging is %s.\n"), t.setdebuglist, t.showdebuglist);
  add_setshow_boolean_cmd(
      "trust-readonly-sections", class_support, &trust_readonly(), "Set mode for reading from readonly sections.",
      "Show mode for reading from readonly sections.",
      "When this mode is on, memory reads from readonly sections (such as .text)\nwill be read from "
      "the object file instead of from the target.  This will\nresult in significant performance "
      "improvement for remote targets.",
      {}, show_sentence("Mode for reading from readonly sections is %s.\n"), t.setlist, t.showlist);
  add_com("monitor", class_obscure, do_monitor_command, "Send a command to the remote monitor (remote targets only).");
  add_setshow_boolean_cmd(
      "target-async", no_class, &s.async_staging, "Set whether vesk controls the inferior in asynchronous mode.",
      "Show whether vesk controls the inferior in asynchronous mode.",
      "Tells vesk whether to control the inferior in asynchronous mode.", set_target_async_command,
      show_sentence("Controlling the inferior in asynchronous mode is %s.\n"), t.setlist, t.showlist);
  // Fills the staging record before the settings below are tied to its fields, so they start out
  // showing the permissions in force.
  update_target_permissions();
  struct permission {
    const char *name;
    // A member pointer, so one table row can pick the field in the staging record and also be
    // compared to choose the hook.
    bool target_permissions::*flag;
    const char *set_doc, *show_doc, *help;
  };
  static const permission settings[] = {
      {"may-write-registers", &target_permissions::may_write_registers, "Set permission to write into registers.",
       "Show permission to write into registers.",
       "When this permission is on, VESK may write into the target's registers.\nOtherwise, any sort of write attempt "
       "will result in an error."},
      {"may-write-memory", &target_permissions::may_write_memory, "Set permission to write into target memory.",
       "Show permission to write into target memory.",
       "When this permission is on, VESK may write into the target's memory.\nOtherwise, any sort of write attempt "
       "will result in an error."},
      {"may-insert-breakpoints", &target_permissions::may_insert_breakpoints,
       "Set permission to insert breakpoints in the target.", "Show permission to insert breakpoints in the target.",
       "When this permission is on, VESK may insert breakpoints in the program.\nOtherwise, any sort of insertion "
       "attempt will result in an error."},
      {"may-insert-tracepoints", &target_permissions::may_insert_tracepoints,
       "Set permission to insert tracepoints in the target.", "Show permission to insert tracepoints in the target.",
       "When this permission is on, VESK may insert tracepoints in the program.\nOtherwise, any sort of insertion "
       "attempt will result in an error."},
      {"may-insert-fast-tracepoints", &target_permissions::may_insert_fast_tracepoints,
       "Set permission to insert fast tracepoints in the target.",
       "Show permission to insert fast tracepoints in the target.",
       "When this permission is on, VESK may insert fast tracepoints.\nOtherwise, any sort of insertion attempt will "
       "result in an error."},
      {"may-interrupt", &target_permissions::may_stop, "Set permission to interrupt or signal the target.",
       "Show permission to interrupt or signal the target.",
       "When this permission is on, VESK may interrupt/stop the target's execution.\nOtherwise, any attempt to "
       "interrupt or stop will be ignored."},
  };
  // Each setting is bound to its staging field, not to the real permission. The memory row gets
  // the hook that works during a run; the other five share the one that refuses then.
  for (const permission &p : settings)
    add_setshow_boolean_cmd(p.name, class_support, &(s.staging.*p.flag), p.set_doc, p.show_doc, p.help,
                            p.flag == &target_permissions::may_write_memory
                                ? setting_set_func(set_write_memory_permission)
                                : setting_set_func(set_target_permissions),
                            {}, t.setlist, t.showlist);
  add_cmd("target-stack", class_maintenance, maintenance_print_target_stack,
          "Print the name of each layer of the internal target stack.", t.maintenanceprintlist);
  _initialize_dcache();
  _initialize_mem();
}

} // namespace vesk
