// What ELF says about a symbol beyond its value: binding, visibility, type, size and version.
#pragma once

#include "sorna/directives/directive_table.h"

namespace sorna {

pseudo_table elf_symbol_directives();

/// Whether the source set the object attribute of that tag with `.ostrel_attribute`, so that what the assembler would
/// record of its own accord must give way.
bool obj_elf_seen_attribute(const assembly &as, uint32_t tag);

} // namespace sorna
