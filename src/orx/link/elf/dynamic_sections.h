// The sections that the linker makes for dynamic linking.
#pragma once

#include "orx/link/elf/hash_table.h"

/// Makes the dynamic sections, once. They go into the dynamic object, which `file` becomes if there is none.
[[nodiscard]] bool orx_elf_link_create_dynamic_sections(orx &file, orx_link_info &info);

/// Appends an entry to the contents of `.dynamic`.
void orx_elf_add_dynamic_entry(orx_link_info &info, uint32_t tag, orx_vma value);
