// Link-once sections and section groups of ELF inputs: one copy is kept, and stands in for the others.
#pragma once

#include "orx/link/generic/link_info.h"

/// Discards a link-once section, or a group with its members, of which the link has a copy. True when it did.
bool orx_elf_section_already_linked(asection &section, orx_link_info &info);

/// The kept section, of the same size, that stands in for the discarded `section`; null when there is none.
asection *orx_elf_check_kept_section(asection &section);

/// Whether two sections of the same type define the same symbols, and at least one.
bool orx_elf_match_symbols_in_sections(const asection &a, const asection &b);
