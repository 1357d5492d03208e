// Taking an ELF object, shared object or archive into a link.
#pragma once

#include "orx/core/types.h"

struct orx_link_info;

/// Enters the file's symbols and has the back end scan its relocations; of an archive, those of the members needed.
[[nodiscard]] bool orx_elf_link_add_symbols(orx &file, orx_link_info &info);

/// Whether an input section has relocations that the back end gets to count.
bool has_scanned_relocs(const orx_link_info &info, const asection &section);
