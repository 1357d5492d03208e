// Common storage: left to the linker, or allocated in `.bss`.
#pragma once

#include "sorna/directives/directive_table.h"
#include "sorna/model/symbol.h"

namespace sorna {

pseudo_table common_directives();

/// Makes `target` the label of `size` new bytes in a subsection of `.bss`, aligned to 2^`power`, and sets its size.
void bss_alloc(assembly &as, symbol &target, uint64_t size, unsigned power, int subsection = 1);
/// Makes `target` an external common symbol.
void make_common(assembly &as, symbol &target, uint64_t size, uint64_t alignment);

} // namespace sorna
