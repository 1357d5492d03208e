// Encoding the canonical relocations of an output.
#pragma once

#include "orx/elf/section.h"

/// Makes the `orelocation` of `section` the contents of its relocation header. The symbol table must have been built.
[[nodiscard]] bool orx_elf32_write_relocs(orx_elf_section_data &section);
