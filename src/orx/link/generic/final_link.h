// The final link of the formats that have no linker of their own: the hex and raw formats, COFF and generic ELF.
#pragma once

struct orx_link_info;

/// Builds the output's symbol table from the canonical symbols of the inputs, and carries out every link order.
[[nodiscard]] bool orx_generic_final_link(orx_link_info &info);
