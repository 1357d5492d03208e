// Building and numbering the section headers of an output.
//
// The special tables come last in the numbering and in the file, so they are settled in a step of their own, which can
// wait until the symbols are known.
#pragma once

#include "orx/elf/file_data.h"
#include "orx/elf/write/link_layout.h"

/// Gives every section its header and those of its relocations, numbers them, and fills in the links between them.
[[nodiscard]] bool orx_elf_number_sections(orx &output, const elf_link_layout *link);

/// Numbers `.shstrtab` and, if wanted, the symbol table and its companions, and completes `.shstrtab`. Until this has
/// run, an `sh_name` is an index of the output's `section_names`.
void orx_elf_number_tables(orx &output, bool with_symbol_table);
