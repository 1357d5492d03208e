// The howtos of the SPARC ELF relocation types.
#pragma once

#include "formats/elf/sparc.h"
#include "orx/core/relocation.h"

/// The howto of a type; null for a number that is not assigned.
const reloc_howto_type *orx_sparc_elf_find_howto(uint32_t r_type);

/// The same, except that an unassigned number is reported and gives the howto of R_SPARC_NONE.
const reloc_howto_type *orx_sparc_elf_info_to_howto_ptr(uint32_t r_type);

/// Null, with `orx_error_bad_value`, for a code that no type stands for.
const reloc_howto_type *orx_sparc_elf_reloc_type_lookup(orx_reloc_code_real_type code);

/// Finds a type by its name in any case; null when there is none.
const reloc_howto_type *orx_sparc_elf_reloc_name_lookup(std::string_view name);
