// The width of the user's terminal, as the environment variable COLUMNS gives it.
#pragma once

#include <cstdint>

/// The decimal number that COLUMNS begins with, read as `strtol` reads it: 0 when the variable is unset or begins with
/// no digits. Each program has its own rule for a value of 0 or below.
[[nodiscard]] int64_t columns_setting();
