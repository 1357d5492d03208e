// Turning the canonical symbols of an output into its symbol table. A link builds its own.
#pragma once

#include "orx/elf/write/writer.h"

/// Puts the output's symbols into table order, locals first, with one for each section, and encodes them.
std::optional<elf_symbol_table_contents> orx_elf_build_symbol_table(orx &output);

/// Where `symbol` stands in that table, or 0. Any symbol of a section stands for the one that was written for it.
uint32_t orx_elf_symbol_from_orx_symbol(const orx &output, const asymbol &symbol);
