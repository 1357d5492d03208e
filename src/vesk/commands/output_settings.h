// The settings of the ground's output: the screen's size and paging, the printing of 8-bit characters, timestamps
// on the log, and what to do about internal problems.
#pragma once

namespace vesk {

/// "set width", "set height", "set pagination", "set print sevenbit-strings" and "set debug timestamp", and the first
/// derivation of the screen size; with the compatibility commands, "am" and "sm".
void initialize_utils();
/// "maintenance set internal-error" and "maintenance set internal-warning", with their "quit" and "corefile".
void _initialize_utils();

} // namespace vesk
