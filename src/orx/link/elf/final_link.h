// The ELF final link.
#pragma once

struct orx_link_info;

/// Writes the output, once all symbols are resolved and all sections are sized and placed.
[[nodiscard]] bool orx_elf_final_link(orx_link_info &info);
