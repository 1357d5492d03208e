// The maintenance commands that show the bytecode of an expression, and the agent setting.

#include "vesk/arch/arch_registry.h"
#include "vesk/breakpoints/agent_compile.h"
#include "vesk/breakpoints/trace_actions.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/readers/probes/probe.h"
#include "vesk/support/errors.h"
#include "vesk/support/format_pieces.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/agent_symbols.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/overlays.h"
#include "vesk/target/target.h"
#include "vesk/values/expression.h"

#include <cstring>
#include <vector>

namespace vesk {
namespace {

/// At most this many arguments of "maint agent-printf" are compiled.
constexpr size_t max_printf_arguments = 100;

// Both commands read EXP straight after this call, so they rely on it to stop them when there is
// no argument. Overlay debugging is tested first and so is reported even when EXP is null.
void check_translation_possible(const char *exp) {
  if (overlays().overlay_debugging != ovly_off) error("VESK can't do agent expression translation with overlays.");
  if (exp == nullptr) error_no_arg("expression to translate");
}

// Compiles and prints EXP for one PC. In trace mode a leading slash introduces options, and
// decode_agent_options sets trace_string from them; in eval mode trace_string is not used.
void agent_eval_command_one(const char *exp, bool eval, CORE_ADDR pc) {
  int trace_string = 0;
  if (!eval && *exp == '/') decode_agent_options(exp, trace_string);
  agent_expr_up agent;
  // Only the exact text `$_ret` in trace mode takes this path, because the return address comes
  // from the architecture and not from a parsed expression. In eval mode the same text goes to the
  // parser.
  if (!eval && std::strcmp(exp, "$_ret") == 0) {
    agent = gen_trace_for_return_address(pc, get_current_arch(), trace_string);
  } else {
    const char *arg = exp;
    // Names are looked up in the block around PC, not in the block of the selected frame, so each
    // location of an -at command sees its own local variables.
    expression_up expr = parse_exp_1(&arg, pc, block_for_pc(pc), false);
    agent = eval ? gen_eval_for_expr(pc, *expr) : gen_trace_for_expr(pc, *expr, trace_string);
  }
  ax_reqs(*agent);
  ax_print(*vesk_stdout(), *agent);
}

void agent_command_1(const char *exp, bool eval) {
  check_translation_possible(exp);
  // On a match EXP has moved past the three characters of `-at`, and the location comes next.
  if (check_for_argument(exp, "-at", 3)) {
    exp = skip_spaces_const(exp);
    linespec_result canonical;
    decode_line_full(exp, DECODE_LINE_FUNFIRSTLINE, nullptr, 0, canonical, nullptr, nullptr);
    exp = skip_spaces_const(exp);
    // In `-at main, x + 1` the location ends before the comma, so EXP is then `x + 1`. The comma
    // is optional.
    if (*exp == ',') exp = skip_spaces_const(exp + 1);
    // One location can stand for several addresses. Each gets its own parse and its own listing,
    // since the same text can mean different variables there.
    for (const linespec_sals &group : canonical.sals)
      for (const symtab_and_line &sal : group.sals) agent_eval_command_one(exp, eval, sal.pc);
  } else {
    agent_eval_command_one(exp, eval, get_frame_pc(get_current_frame()));
  }
  // An empty line typed afterwards doesn't run the command again.
  dont_repeat();
}

void maint_agent_printf_command(const char *exp, int) {
  check_translation_possible(exp);
  const char *p = skip_spaces_const(exp);
  if (*p++ != '"') error("Must start with a format string.");
  const char *format_start = p;
  // Parsing moves P to where the format ends. For `"%d\n", x` the text from format_start to
  // format_end is `%d\n` without its quotes, exactly as typed.
  const std::vector<format_piece> pieces = parse_format_string(p);
  const char *format_end = p;
  if (*p++ != '"') error("Bad format string, non-terminated '\"'.");
  p = skip_spaces_const(p);
  if (*p != ',' && *p != '\0') error("Invalid argument syntax");
  if (*p == ',') ++p;
  p = skip_spaces_const(p);

  std::vector<expression_up> arguments;
  while (*p != '\0') {
    // Tested before the next argument is parsed, so 100 arguments pass and a 101st is refused.
    if (arguments.size() == max_printf_arguments)
      error("Too many arguments for the agent's printf (at most %d).", int(max_printf_arguments));
    const char *start = p;
    arguments.push_back(parse_exp_1(&p, 0, nullptr, true));
    // An argument that consumes no text would leave P where it was, and the loop would never end.
    if (p == start) error("Invalid argument syntax");
    if (*p == ',') ++p;
    p = skip_spaces_const(p);
  }
  // These are borrowed pointers: `arguments` owns the expressions and has to outlive the call of
  // gen_printf.
  std::vector<const expression *> exprs;
  for (const expression_up &each : arguments) exprs.push_back(each.get());
  agent_expr_up agent = gen_printf(get_frame_pc(get_current_frame()), get_current_arch(), 0, 0,
                                   std::string_view(format_start, size_t(format_end - format_start)), exprs);
  ax_reqs(*agent);
  ax_print(*vesk_stdout(), *agent);
  dont_repeat();
}

const char can_use_agent_on[] = "on";
const char can_use_agent_off[] = "off";
const char *const can_use_agent_enum[] = {can_use_agent_on, can_use_agent_off, nullptr};
// Holds the address of one of the two arrays above, and the code tests it by comparing pointers.
// Assign can_use_agent_on or can_use_agent_off to it, never another string with the same text.
const char *can_use_agent = can_use_agent_off;

} // namespace

void _initialize_agent_compile() {
  // Probe arguments are compiled here, on the floor above the probes.
  probe_agent_compiler() = gen_expr;
  command_tables &t = tables();
  // The two translation commands differ only in the flag they pass, which chooses between code
  // that records and code that leaves a value.
  add_cmd(
      "agent", class_maintenance, [](command_args arg, int) { agent_command_1(arg, false); },
      "Translate an expression into remote agent bytecode for tracing.\nUsage: maint agent [-at location,] "
      "EXPRESSION\nIf -at is given, generate remote agent bytecode for this location.\nIf not, generate remote agent "
      "bytecode for current frame pc address.",
      t.maintenancelist);
  add_cmd(
      "agent-eval", class_maintenance, [](command_args arg, int) { agent_command_1(arg, true); },
      "Translate an expression into remote agent bytecode for evaluation.\nUsage: maint agent-eval [-at location,] "
      "EXPRESSION\nIf -at is given, generate remote agent bytecode for this location.\nIf not, generate remote agent "
      "bytecode for current frame pc address.",
      t.maintenancelist);
  add_cmd("agent-printf", class_maintenance, maint_agent_printf_command,
          "Translate an expression into remote agent bytecode for evaluation and display the bytecodes.",
          t.maintenancelist);

  add_setshow_enum_cmd(
      "agent", class_run, can_use_agent_enum, &can_use_agent, "Set debugger's willingness to use agent as a helper.",
      "Show debugger's willingness to use agent as a helper.",
      "If on, VESK will delegate some of the debugging operations to the\nagent, if the target supports it.  This "
      "will speed up those\noperations that are supported by the agent.\nIf off, VESK will not use agent, even if "
      "such is supported by the\ntarget.",
      [](command_args, int, cmd_list_element *) {
        // The target may refuse, or fail to answer: either way the setting is off.
        bool accepted = false;
        // can_use_agent already holds the new choice when this runs, so a failure has to put it
        // back to off. The exception goes on to the caller, so the user still sees the reason.
        try {
          accepted = target_use_agent(can_use_agent == can_use_agent_on);
        } catch (const vesk_exception &) {
          can_use_agent = can_use_agent_off;
          throw;
        }
        // A refusal without an exception turns the setting off with no message from here.
        if (!accepted) can_use_agent = can_use_agent_off;
      },
      [](ui_file &stream, int, cmd_list_element *, std::string_view value) {
        fprintf_filtered(stream, "Debugger's willingness to use agent in inferior as a helper is %s.\n", value);
      },
      t.setlist, t.showlist);

  // Looks for the agent's symbols in each new object file until agent_loaded_p says they are
  // there; a null record is skipped.
  observers().new_objfile.attach([](objfile *record) {
    if (record != nullptr && !agent_loaded_p()) agent_look_up_symbols(*record);
  });
}

} // namespace vesk
