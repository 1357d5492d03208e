// The relocations of SPARC COFF.
#pragma once

#include "orx/core/relocation.h"

/// The howtos, by type.
std::span<const reloc_howto_type> coff_sparc_howto_table();

/// Null when the format has no relocation for `code`.
const reloc_howto_type *coff_sparc_reloc_type_lookup(orx_reloc_code_real_type code);

/// An entry of an unknown type is read without a howto.
std::optional<std::span<arelent>> coff_canonicalize_reloc(asection &section, std::span<asymbol *const> symbols);
