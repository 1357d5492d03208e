#include "vesk/values/assignment_commands.h"

#include "vesk/commands/command.h"
#include "vesk/support/errors.h"
#include "vesk/values/integer_expression.h"

#include <string_view>

namespace vesk {
namespace {

bool is_assignment(std::string_view expression) {
  for (size_t i = 0; i < expression.size(); ++i) {
    if (expression[i] != '=') continue;
    const char before = i > 0 ? expression[i - 1] : '\0', after = i + 1 < expression.size() ? expression[i + 1] : '\0';
    if (after != '=' && before != '=' && before != '!' && before != '<' && before != '>') return true;
    if (before == '<' || before == '>') return i >= 2 && expression[i - 2] == before;
  }
  return false;
}

void set_command(command_args expression, int) {
  if (expression == nullptr) error_no_arg("expression to evaluate");
  if (!is_assignment(expression)) warning("Expression is not an assignment (and might have no effect)");
  evaluate_integer_expression(expression);
}

void set_var_command(command_args expression, int) {
  if (expression == nullptr) error_no_arg("expression to evaluate");
  evaluate_integer_expression(expression);
}

} // namespace

void _initialize_assignment_commands() {
  command_tables &t = tables();
  add_prefix_cmd("set", class_vars, set_command,
                 "Evaluate expression EXP and assign the result to variable VAR.\n"
                 "Usage: set VAR = EXP\n"
                 "VAR may be a convenience variable (its name starts with $).\n"
                 "Use \"set variable\" for variables whose names are also those of set subcommands.\n\n"
                 "With a subcommand, this command changes a setting of the debugger;\n"
                 "the \"show\" command shows them.",
                 t.setlist, "set ", 1, t.cmdlist);
  add_cmd("variable", class_vars, set_var_command,
          "Evaluate expression EXP and assign the result to variable VAR.\n"
          "Usage: set variable VAR = EXP\n"
          "This is the set command for variables whose names are also those of set subcommands.",
          t.setlist);
  add_alias_cmd("var", "variable", class_vars, false, t.setlist);
}

} // namespace vesk
