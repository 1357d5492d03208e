// The maintenance dumps of the symbol tables.
#pragma once

namespace vesk {

/// Registers maintenance print msymbols.
void _initialize_symmisc();

} // namespace vesk
