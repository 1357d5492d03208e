/*
 * Evaluates the text given to `set`, `set variable` and `init-if-undefined` as an integer
 * expression, whose evaluation does the assigning. The first two differ only in that `set` warns
 * when a scan of the text finds no assignment. The third parses first and evaluates only if the
 * variable assigned to holds nothing.
 */
#include "vesk/values/assignment_commands.h"

#include "vesk/commands/command.h"
#include "vesk/support/errors.h"
#include "vesk/values/integer_expression.h"
#include "vesk/values/internalvar.h"

#include <string_view>

namespace vesk {
namespace {

// Scans characters without parsing, so an `=` inside quotes counts too. In `$a == 1` each `=` has
// the other as a neighbour and neither counts; `$a += 1` counts, since `+` is not among the
// excluded characters.
bool is_assignment(std::string_view expression) {
  for (size_t i = 0; i < expression.size(); ++i) {
    if (expression[i] != '=') continue;
    const char before = i > 0 ? expression[i - 1] : '\0', after = i + 1 < expression.size() ? expression[i + 1] : '\0';
    if (after != '=' && before != '=' && before != '!' && before != '<' && before != '>') return true;
    // An `=` after `<` or `>` settles the answer: `$a <<= 2` has the same character twice before
    // it and assigns, while `$a <= 2` compares.
    if (before == '<' || before == '>') return i >= 2 && expression[i - 2] == before;
  }
  return false;
}

// The warning does not stop the command: a text such as `$a == 1` is still evaluated.
void set_command(command_args expression, int) {
  if (expression == nullptr) error_no_arg("expression to evaluate");
  if (!is_assignment(expression)) warning("Expression is not an assignment (and might have no effect)");
  evaluate_integer_expression(expression);
}

void set_var_command(command_args expression, int) {
  if (expression == nullptr) error_no_arg("expression to evaluate");
  evaluate_integer_expression(expression);
}

void init_if_undefined_command(command_args text, int) {
  const integer_expression expression = parse_integer_expression(text ? std::string_view(text) : std::string_view());
  const std::optional<std::string_view> name = expression.assigned_variable();
  if (!name) error("Init-if-undefined requires an assignment expression.");
  // Only a variable that holds nothing is assigned: the expression is not even evaluated otherwise.
  if (std::holds_alternative<std::monostate>(lookup_internalvar(*name)->content)) expression.evaluate();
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
  // Entered in `t.setlist`, the list given to the `set` prefix above, which makes it a subcommand
  // of `set`.
  add_cmd("variable", class_vars, set_var_command,
          "Evaluate expression EXP and assign the result to variable VAR.\n"
          "Usage: set variable VAR = EXP\n"
          "This is the set command for variables whose names are also those of set subcommands.",
          t.setlist);
  add_alias_cmd("var", "variable", class_vars, false, t.setlist);
  add_com("init-if-undefined", class_vars, init_if_undefined_command,
          "Initialize a convenience variable if necessary.\n"
          "init-if-undefined VARIABLE = EXPRESSION\n"
          "Set an internal VARIABLE to the result of the EXPRESSION if it does not\n"
          "exist or does not contain a value.  The EXPRESSION is not evaluated if the\n"
          "VARIABLE is already initialized.");
}

} // namespace vesk
