// Where the maintenance dumps of this floor go: standard output, or the file named as their argument.
#pragma once

#include <functional>

namespace vesk {

class ui_file;

/// Runs `dump` on the file named by `args` (opened for writing, closed afterwards, also on error), or on standard
/// output when there is none. A file that cannot be opened is a system error prefixed with `command`.
void with_dump_file(const char *args, const char *command, const std::function<void(ui_file &)> &dump);

} // namespace vesk
