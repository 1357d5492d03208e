/*
 * Registers and implements the commands that list convenience variables and value history, along
 * with the $_isvoid function. Both listings print through the user's print options to the
 * debugger's standard output. The history listing keeps its position between calls, while the
 * variable listing starts afresh each time. _initialize_convenience_functions must run before the
 * commands can be found.
 */
#include "vesk/values/convenience_functions.h"

#include "vesk/commands/command.h"
#include "vesk/commands/evaluation.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_format.h"
#include "vesk/values/value_history.h"

#include <algorithm>
#include <cstdint>

namespace vesk {
namespace {

value_ref_ptr isvoid(const internalvar_types &types, std::span<value *const> arguments) {
  if (arguments.size() != 1) error("You must provide one argument for $_isvoid.");
  // A typedef of void is not void.
  return value_from_longest(types.int_type, arguments[0]->type->code() == TYPE_CODE_VOID);
}

/// `show values`: where the next ten entries start, kept between calls so that "+" goes on.
int &next_history_entry() {
  static int start = 1;
  return start;
}

// Prints up to ten entries. With 25 entries, no argument gives 16 to 25; the argument 12 gives 7
// to 16, and a following "+" starts at 17.
void show_values(command_args args, int) {
  value_history &history = current_value_history();
  int &start = next_history_entry();
  // The argument is evaluated before start is assigned, so an expression that fails leaves the
  // position for "+" unchanged.
  if (args == nullptr || *args == '\0')
    start = history.count() - 9;
  else if (std::string_view(args) != "+")
    start = int(std::clamp<int64_t>(evaluator().parse_and_eval_long(args) - 5, INT32_MIN, INT32_MAX));
  // History numbers begin at 1. With 4 entries the default start would be -5, and this raises it
  // to 1.
  if (start < 1) start = 1;
  const value_print_options options = get_user_print_options();
  for (int i = start; i < start + 10 && i <= history.count(); ++i) {
    value_ref_ptr entry = history.access_value_history(i);
    printf_filtered("$%d = ", i);
    value_print(entry.get(), *vesk_stdout(), options);
    printf_filtered("\n");
  }
  // The step is a full ten even when fewer entries were printed, so "+" after the last page prints
  // nothing until the history grows that far.
  start += 10;
}

void show_convenience(command_args, int) {
  const std::vector<internalvar *> list = all_internalvars();
  const builtin_type &builtin = get_builtin_type(nullptr);
  const internalvar_types types{builtin.builtin_void, builtin.builtin_int, builtin.internal_fn};
  const value_print_options options = get_user_print_options();
  for (internalvar *variable : list) {
    printf_filtered("$%s = ", variable->name);
    // Each variable is evaluated and printed under its own catch, so an error shows in place of
    // that value and the listing goes on with the next one.
    if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
          value_ref_ptr v = value_of_internalvar(variable, types);
          value_print(v.get(), *vesk_stdout(), options);
        }))
      fprintf_filtered(*vesk_stdout(), "<error: %s>", caught->message);
    printf_filtered("\n");
  }
  if (list.empty())
    printf_unfiltered("No debugger convenience variables now defined.\n"
                      "Convenience variables have names starting with \"$\";\n"
                      "use \"set\" as in \"set $foo = 5\" to define them.\n");
}

} // namespace

void _initialize_convenience_functions() {
  command_tables &t = tables();
  add_cmd("convenience", no_class, show_convenience,
          "Debugger convenience (\"$foo\") variables and functions.\n"
          "Convenience variables are created when you assign them values;\n"
          "thus, \"set $foo=1\" gives \"$foo\" the value 1.  Values may be any type.\n\n"
          "A few convenience variables are given values automatically:\n"
          "\"$_\"holds the last address examined with \"x\" or \"info lines\",\n"
          "\"$__\" holds the contents of the last address examined with \"x\".\n\n"
          "Convenience functions are defined via the Python API.",
          t.showlist);
  // The alias refers to its command by name, so it follows the registration of "convenience" in
  // the same list.
  add_alias_cmd("conv", "convenience", no_class, true, t.showlist);
  add_cmd("values", no_set_class, show_values, "Elements of value history around item number IDX (or last ten).",
          t.showlist);
  // The prefix command itself does nothing; it gives the entries of function_list() a place under
  // "function".
  add_prefix_cmd(
      "function", no_class, [](command_args, int) {}, "Placeholder command for showing help on convenience functions.",
      function_list(), "function ", 0, tables().cmdlist);
  add_internal_function("_isvoid",
                        "Check whether an expression is void.\n"
                        "Usage: $_isvoid (expression)\n"
                        "Return 1 if the expression is void, zero otherwise.",
                        isvoid);
}

} // namespace vesk
