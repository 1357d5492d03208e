// Specs files, which replace, extend and rename specs, add compilers, and include each other.
#pragma once

#include "pelk/specs/driver_state.h"

namespace pelk {

enum class spec_file_role {
  /// Stands in for the built-in specs, and has no `%` commands.
  main,
  /// Asked for by a spec.
  supplement,
  /// Named by the user. Its conditions can make switches acceptable that the option table lacks.
  user
};

/// Any fault in the file is fatal.
void read_specs(driver_state &state, const std::string &filename, spec_file_role role);

} // namespace pelk
