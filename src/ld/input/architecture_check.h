// Whether the inputs can be linked into the output at all.
#pragma once

namespace ld {

class linker;

/// Reports the inputs that are for another machine, and merges the others' format flags into the output.
void lang_check(linker &link);

} // namespace ld
