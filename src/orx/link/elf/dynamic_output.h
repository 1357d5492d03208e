// The last steps for the sections of the dynamic object, once all symbols and relocations are in place.
#pragma once

#include "orx/link/generic/link_info.h"

/// Sorts the dynamic relocations, completes `.dynamic`, lets the back end finish, and writes the linker's own sections.
[[nodiscard]] bool elf_write_dynamic_object(orx_link_info &info);

/// The section of dynamic relocations that has been sorted, and how many relative ones stand at its start.
struct sorted_dynamic_relocs {
  const asection *section = nullptr;
  size_t relative_count = 0;
};

/// Puts the relative relocations first and the others together by symbol, which saves the dynamic linker lookups. What
/// cannot be sorted stays as it is.
sorted_dynamic_relocs elf_link_sort_relocs(orx_link_info &info);
