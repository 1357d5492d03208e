// A trace state variable: a named 64-bit counter that the actions of tracepoints read and set on the target while
// a trace experiment runs. The tracing commands own them; observers are told when one is made, changed or deleted.
#pragma once

#include <cstdint>
#include <string>

namespace vesk {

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

} // namespace vesk
