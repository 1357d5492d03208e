// Trace state variables and their commands: "tvariable", "delete tvariable" and "info tvariables".

#include "vesk/breakpoints/trace_state_variable.h"

#include "libquarn/response_file.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/breakpoints/trace_experiment.h"
#include "vesk/commands/command.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/target/target.h"
#include "vesk/values/evaluate.h"

#include <cctype>

namespace vesk {
namespace {

// Keeps one process-wide list of variables and a counter for numbering them, both reached through
// state(). The "tvariable" command parses and validates its whole argument first, then either
// changes an existing variable or appends a new one, and tells the observers after the change.
// Deletion works the other way round: a single variable is announced while it still exists, then
// removed. A null pointer in the deletion notice stands for the whole list rather than one
// variable. Listing asks the target for current values and stores them in the variables before
// printing, while saving writes only names and initial values.
struct tsv_state {
  // Each variable is held by pointer so that its address stays the same when the vector grows or a
  // deletion shifts entries; references handed out stay usable until that variable itself is
  // deleted.
  std::vector<std::unique_ptr<trace_state_variable>> variables;
  /// Numbers are never given twice.
  int next_number = 1;
};
tsv_state &state() {
  static tsv_state s;
  return s;
}

// The cast matters: std::isalnum is undefined for negative values, which a plain char above 127
// can give.
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

void trace_variable_command(command_args args, int) {
  if (args == nullptr || *args == '\0') error_no_arg("Syntax is $NAME [ = EXPR ]");
  const char *p = args;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p != '$') error("Name of trace variable should start with '$'");
  const char *name_start = ++p;
  while (is_name_char(*p)) ++p;
  const std::string name(name_start, size_t(p - name_start));
  while (*p == ' ' || *p == '\t') ++p;
  // Only "=" or the end may follow the name, so "$a b" and "$a-b" are both refused here, before
  // anything is created.
  if (*p != '=' && *p != '\0') error("Syntax must be $NAME [ = EXPR ]");
  validate_trace_state_variable_name(name);

  // Without "= EXPR" the value is 0, also for a variable that exists: "tvariable $n" after
  // "tvariable $n = 5" sets it back to 0.
  int64_t initial = 0;
  // Evaluated before the lookup, so an expression that raises an error neither creates nor changes
  // a variable.
  if (*p == '=') initial = parse_and_eval_long(p + 1);

  if (trace_state_variable *tsv = find_trace_state_variable(name)) {
    // Observers hear only of a real change, though the message below is printed either way.
    if (tsv->initial_value != initial) {
      tsv->initial_value = initial;
      observers().tsv_modified.notify(tsv);
    }
    printf_filtered("Trace state variable $%s now has initial value %s.\n", tsv->name, plongest(tsv->initial_value));
    return;
  }
  trace_state_variable &tsv = create_trace_state_variable(name);
  // Set before the notice, so that observers see the variable with its initial value in place.
  tsv.initial_value = initial;
  observers().tsv_created.notify(&tsv);
  printf_filtered("Trace state variable $%s created, with initial value %s.\n", tsv.name, plongest(initial));
}

void delete_trace_variable_command(command_args args, int) {
  dont_repeat();
  if (args == nullptr || *args == '\0') {
    if (query("Delete all trace state variables? ")) state().variables.clear();
    observers().tsv_deleted.notify(nullptr);
    return;
  }
  for (const std::string &word : buildargv(args)) {
    if (!word.starts_with('$')) {
      warning("Name \"%s\" not prefixed with '$', ignoring", word);
      continue;
    }
    trace_state_variable *tsv = find_trace_state_variable(std::string_view(word).substr(1));
    if (tsv == nullptr) {
      warning("No trace variable named \"%s\", not deleting", word);
      continue;
    }
    // The notice carries a pointer that the next statement makes invalid, so the order must stay.
    observers().tsv_deleted.notify(tsv);
    delete_trace_state_variable(*tsv);
  }
}

} // namespace

std::vector<std::unique_ptr<trace_state_variable>> &trace_state_variables() { return state().variables; }

trace_state_variable &create_trace_state_variable(std::string_view name) {
  auto tsv = std::make_unique<trace_state_variable>();
  tsv->name = std::string(name);
  // The counter moves on even if an earlier variable was deleted: after making 1 and 2 and
  // deleting 2, the next is 3.
  tsv->number = state().next_number++;
  state().variables.push_back(std::move(tsv));
  return *state().variables.back();
}

void reset_trace_state_variables() {
  // An empty list sends no notice, but the numbering restarts in both cases.
  if (!state().variables.empty()) {
    state().variables.clear();
    observers().tsv_deleted.notify(nullptr);
  }
  state().next_number = 1;
}

trace_state_variable *find_trace_state_variable(std::string_view name) {
  for (const auto &tsv : state().variables)
    if (tsv->name == name) return tsv.get();
  return nullptr;
}

trace_state_variable *find_trace_state_variable_by_number(int number) {
  for (const auto &tsv : state().variables)
    if (tsv->number == number) return tsv.get();
  return nullptr;
}

void validate_trace_state_variable_name(std::string_view name) {
  if (name.empty()) error("Must supply a non-empty variable name");
  // Digits alone are refused, so "$12" fails while "$12a" and "$_1" pass.
  bool digits_only = true;
  for (char c : name) {
    if (!is_name_char(c)) error("$%s is not a valid trace state variable name", name);
    if (!std::isdigit(static_cast<unsigned char>(c))) digits_only = false;
  }
  if (digits_only) error("$%s is not a valid trace state variable name", name);
}

void delete_trace_state_variable(trace_state_variable &tsv) {
  auto &list = state().variables;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() != &tsv) continue;
    // The last one takes the gap.
    list[i] = std::move(list.back());
    // When the deleted variable is itself the last, the move above puts it back in its own slot
    // and this destroys it.
    list.pop_back();
    return;
  }
}

std::optional<int64_t> fetch_trace_state_variable_value(trace_state_variable &tsv) {
  LONGEST value = 0;
  // When there is no answer, the old number stays in value but value_known turns false, so readers
  // must test the flag first.
  tsv.value_known = target_get_trace_state_variable_value(tsv.number, value) != 0;
  if (!tsv.value_known) return std::nullopt;
  tsv.value = value;
  return tsv.value;
}

void tvariables_info_1() {
  ui_out &out = *current_uiout();
  auto &list = state().variables;
  if (list.empty() && !out.is_mi_like_p()) {
    printf_filtered("No trace state variables.\n");
    return;
  }
  // All values are refreshed before the table opens, so the rows below only read the stored
  // results.
  for (const auto &tsv : list) fetch_trace_state_variable_value(*tsv);

  ui_out_emit_table table(out, 3, int(list.size()), "trace-variables");
  out.table_header(15, ui_left, "name", "Name");
  out.table_header(11, ui_left, "initial", "Initial");
  out.table_header(11, ui_left, "current", "Current");
  out.table_body();
  for (const auto &tsv : list) {
    ui_out_emit_tuple row(out, "variable");
    out.field_string("name", "$" + tsv->name);
    out.field_string("initial", plongest(tsv->initial_value));
    if (tsv->value_known)
      out.field_string("current", plongest(tsv->value));
    else if (out.is_mi_like_p())
      ; // The machine interface leaves an unknown value out.
    else if (current_trace_status().running || get_traceframe_number() >= 0)
      out.field_string("current", "<unknown>");
    else
      out.field_string("current", "<undefined>");
    out.text("\n");
  }
}

void save_trace_state_variables(ui_file &file) {
  for (const auto &tsv : state().variables) {
    fprintf_unfiltered(file, "tvariable $%s", tsv->name);
    // A zero is left out because "tvariable $n" alone already means an initial value of 0.
    if (tsv->initial_value != 0) fprintf_unfiltered(file, " = %s", plongest(tsv->initial_value));
    fprintf_unfiltered(file, "\n");
  }
}

void _initialize_trace_state_variables() {
  command_tables &t = tables();
  add_com("tvariable", class_trace, trace_variable_command,
          "Define a trace state variable.\nArgument is a $-prefixed name, optionally followed\nby '=' and an "
          "expression that sets the initial value\nat the start of tracing.");
  add_cmd("tvariable", class_trace, delete_trace_variable_command,
          "Delete one or more trace state variables.\nArguments are the names of the variables to delete.\nIf no "
          "arguments are supplied, delete all variables.",
          t.deletelist);
  add_info(
      "tvariables", [](command_args, int) { tvariables_info_1(); },
      "Status of trace state variables and their values.\n");
}

} // namespace vesk
