// What ELF says about a symbol beyond its value: binding, visibility, type, size and version.
#pragma once

#include "sorna/directives/directive_table.h"

namespace sorna {

pseudo_table elf_symbol_directives();

} // namespace sorna
