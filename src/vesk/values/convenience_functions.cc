#include "vesk/values/convenience_functions.h"

#include "vesk/commands/command.h"
#include "vesk/support/errors.h"
#include "vesk/types/type.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/scalar_conversion.h"

namespace vesk {
namespace {

value_ref_ptr isvoid(const internalvar_types &types, std::span<value *const> arguments) {
  if (arguments.size() != 1) error("You must provide one argument for $_isvoid.");
  // A typedef of void is not void.
  return value_from_longest(types.int_type, arguments[0]->type->code() == TYPE_CODE_VOID);
}

} // namespace

void _initialize_convenience_functions() {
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
