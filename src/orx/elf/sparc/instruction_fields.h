// The special functions of the SPARC relocations whose fields a shift and a mask cannot describe.
#pragma once

#include "orx/core/relocation.h"

/// The split word displacements of the branch-on-register and the compare-and-branch instructions.
orx_reloc_status_type sparc_elf_wdisp16_reloc(relocation_site &site);
orx_reloc_status_type sparc_elf_wdisp10_reloc(relocation_site &site);

/// The two halves of a negative value that is built with `sethi` and `xor`.
orx_reloc_status_type sparc_elf_hix22_reloc(relocation_site &site);
orx_reloc_status_type sparc_elf_lox10_reloc(relocation_site &site);
