// Dynamic printf: a breakpoint that prints a formatted message and lets the program go on. Its command list is made
// from the format and arguments in the style that "dprintf-style" chooses: printed by the debugger, by a call of a
// function in the program, or by the target's agent.

#include "vesk/breakpoints/breakpoint.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/breakpoints/breakpoint_creation.h"
#include "vesk/breakpoints/breakpoint_settings.h"
#include "vesk/commands/command.h"
#include "vesk/commands/command_line.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/script.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/scope_exit.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"

#include <cstring>

namespace vesk {
namespace {

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }

void dprintf_command(command_args arg, int from_tty) {
  create_breakpoint(get_current_arch(), arg, nullptr, 0, nullptr, true, false, bp_dprintf, 0,
                    breakpoint_state().pending_break_support, dprintf_breakpoint_ops, from_tty, true, false, 0);
}

} // namespace

void update_dprintf_command_list(breakpoint &b) {
  if (b.extra_string.empty()) return;
  const char *text = b.extra_string.c_str();
  while (is_blank_or_tab(*text)) ++text;
  if (*text == ',') ++text;
  while (is_blank_or_tab(*text)) ++text;
  if (*text != '"') error("Bad format string, missing '\"'.");

  const breakpoint_settings &settings = breakpoint_options();
  std::string line;
  if (settings.dprintf_style == dprintf_style_vesk) {
    line = format("printf %s", text);
  } else if (settings.dprintf_style == dprintf_style_call) {
    if (settings.dprintf_function.empty()) error("No function supplied for dprintf call");
    if (!settings.dprintf_channel.empty())
      line = format("call (void) %s (%s,%s)", settings.dprintf_function, settings.dprintf_channel, text);
    else
      line = format("call (void) %s (%s)", settings.dprintf_function, text);
  } else if (settings.dprintf_style == dprintf_style_agent) {
    if (target_can_run_breakpoint_commands()) {
      line = format("agent-printf %s", text);
    } else {
      warning("Target cannot run dprintf commands, falling back to VESK printf");
      line = format("printf %s", text);
    }
  } else {
    internal_error(__FILE__, __LINE__, "Invalid dprintf style.");
  }

  command_lines commands(1);
  commands.front().line = std::move(line);
  breakpoint_set_commands(b, std::move(commands));
}

void update_dprintf_commands() {
  for (const auto &b : all_breakpoints())
    if (b->type == bp_dprintf) update_dprintf_command_list(*b);
}

void dprintf_breakpoint::re_set() {
  breakpoint_re_set_default(*this);
  // A pending dprintf learns its format only once its location resolves.
  if (!loc.empty() && extra_string.empty()) error("Format string required");
  // The target may have changed, and with it whether the agent can print.
  if (!extra_string.empty()) update_dprintf_command_list(*this);
}

void dprintf_breakpoint::print_recreate(ui_file &stream) {
  fprintf_unfiltered(stream, "dprintf %s%s", addr_string, extra_string);
  print_recreate_thread(*this, stream);
}

void dprintf_breakpoint::after_condition_true(bpstat_entry &entry) {
  // It never stops the program, and its commands run here, once: never again with a stop's other actions.
  entry.stop = false;
  const counted_command_line commands = std::exchange(entry.commands, nullptr);
  breakpoint_globals &state = breakpoint_state();
  // Another breakpoint's command list that runs the program on does not silence it; only a message of its own does,
  // when printing it calls into the program and meets a dynamic printf there.
  if (!commands || state.printing_dynamic_printf) return;
  const bool were_executing = std::exchange(state.executing_breakpoint_commands, true);
  state.printing_dynamic_printf = true;
  scope_exit restore([&] {
    state.executing_breakpoint_commands = were_executing;
    state.printing_dynamic_printf = false;
  });
  // An error in the message is reported, and the program still goes on.
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
        const command_lines &lines = *commands;
        for (size_t i = command_line_is_silent(lines) ? 1 : 0; i < lines.size(); ++i) execute_control_command(lines[i]);
      }))
    exception_print(*vesk_stderr(), *caught);
}

void _initialize_dynamic_printf() {
  cmd_list_element *c =
      add_com("dprintf", class_breakpoint, dprintf_command,
              "Set a dynamic printf at specified line or function.\ndprintf location,format string,arg1,arg2,...\n"
              "location may be a line number, function name, or \"*\" and an address.\nIf a line number is "
              "specified, break at start of code for that line.\nIf a function is specified, break at start of code "
              "for that function.");
  set_cmd_completer(c, location_completer);
  add_com(
      "agent-printf", class_vars, [](command_args, int) { error("May only run agent-printf on the target"); },
      "agent-printf \"printf format string\", arg1, arg2, arg3, ..., argn\n(target agent only) This is useful for "
      "formatted output in user-defined commands.");
}

} // namespace vesk
