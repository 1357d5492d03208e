// A trace state variable: a named 64-bit counter that the actions of tracepoints read and set on the target while
// a trace experiment runs. The tracing commands own them; observers are told when one is made, changed or deleted.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class ui_file;

struct trace_state_variable {
  /// Without its leading "$".
  std::string name;
  /// The number that bytecode and the target know it by.
  int number = 0;
  /// Its value when a trace run starts.
  int64_t initial_value = 0;
  /// The last value the target or a trace file gave, when one did.
  bool value_known = false;
  int64_t value = 0;
  /// The target predefines it.
  bool builtin = false;
};

/// Every variable, in creation order (a deletion moves the last one into the gap).
std::vector<std::unique_ptr<trace_state_variable>> &trace_state_variables();

/// A new variable with the next number, appended to the list.
trace_state_variable &create_trace_state_variable(std::string_view name);
/// Deletes every variable, telling the observers, and numbers the next one 1, as at start-up.
void reset_trace_state_variables();
trace_state_variable *find_trace_state_variable(std::string_view name);
trace_state_variable *find_trace_state_variable_by_number(int number);
/// Asks the target (or the trace frame) for the variable's value and records what it answers; nothing when it holds
/// none.
std::optional<int64_t> fetch_trace_state_variable_value(trace_state_variable &tsv);
/// Raises the error that makes NAME (without its "$") no name for a trace state variable.
void validate_trace_state_variable_name(std::string_view name);
/// Removes the variable from the list; the observers must have been told first.
void delete_trace_state_variable(trace_state_variable &tsv);

/// The table of "info tvariables", also for the machine interface.
void tvariables_info_1();
/// The "tvariable" lines that make the variables again.
void save_trace_state_variables(ui_file &file);

void _initialize_trace_state_variables();

} // namespace vesk
