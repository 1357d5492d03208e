// The Ada language: its record in the registry, the descriptor of Ada's own expression opcodes, the primitive types,
// the "set ada" settings, the limited warnings of one parse, and what each inferior keeps for the Ada support.
#pragma once

#include "vesk/languages/language.h"

#include "libquarn/format.h"

#include <optional>
#include <string>

namespace vesk {

class inferior;
struct exception_support_info;

/// The descriptor of Ada expressions: Ada's opcodes above `OP_EXTENDED0` (and the Ada layouts of `OP_VAR_VALUE`,
/// `OP_STRING` and `OP_NAME`); every other opcode goes to the standard operations.
const exp_descriptor &ada_exp_descriptor();

/// The operator table that Ada expressions print with.
extern const op_print ada_op_print_tab[];

/// The element and operand counts of the Ada operator that ends just before `pc` (postfix form); other opcodes are
/// measured by the standard rule.
void ada_operator_length(const expression &exp, int pc, int *oplenp, int *argsp);
/// The same for the operator that starts at `pc` (prefix form): only Ada's layouts, `OP_VAR_VALUE`, `OP_STRING` and
/// `OP_NAME` are known; every other opcode gives 0 and 0.
void ada_forward_operator_length(const expression &exp, int pc, int *oplenp, int *argsp);
const char *ada_op_name(exp_opcode opcode);
/// "first" ... "val" for `OP_ATR_FIRST` to `OP_ATR_VAL`, "<?>" for anything else.
const char *ada_attribute_name(exp_opcode opcode);

/// The Ada record as registered.
const language_defn &ada_language();

/// "set ada trust-PAD-over-XVS".
bool &trust_pad_over_xvs();
/// The largest object, in bytes, that evaluation fixes or reads whole.
int &varsize_limit();

/// A warning that is shown only for the first two per parsed expression.
void lim_warning_message(const std::string &message);
template <class... Args> void lim_warning(format_string<Args...> format, const Args &...arguments) {
  lim_warning_message(::format(format, arguments...));
}
/// The warnings counted since the last parse began.
int &ada_warnings_issued();
/// Set while limited warnings are neither shown nor counted.
bool &ada_warnings_quiet();

/// The name of the Ada main program, read from the program; nothing when it cannot be found.
std::optional<std::string> ada_main_name();
/// Ada when the program has the minimal symbol "adainit", else `lang`.
enum language ada_update_initial_language(enum language lang);
/// The index label of named array aggregates: the index as the current language prints it, then " => ".
void ada_print_array_index(value &index, ui_file &stream, const value_print_options &options);

/// What the Ada support keeps for one inferior: the tagged types' type-specific-data type and the run-time hook set
/// that exception catchpoints use. Made zeroed on first use, dropped when the inferior exits.
struct ada_inferior_data {
  struct type *tsd_type = nullptr;
  const exception_support_info *exception_info = nullptr;
};
ada_inferior_data &get_ada_inferior_data(inferior *inf);
/// The data of the current inferior, for the floors that cannot name it.
ada_inferior_data &current_ada_inferior_data();
/// Forgets the inferior's data (it exited or was deleted).
void clear_ada_inferior_data(inferior *inf);

void _initialize_ada_language();

} // namespace vesk
