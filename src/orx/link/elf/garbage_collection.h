// Section garbage collection: input sections that no root reaches through relocations are left out.
#pragma once

#include "orx/link/elf/hash_table.h"
#include "orx/link/elf/input.h"

/// Marks what the roots reach, excludes the rest and hides the symbols that nothing uses.
[[nodiscard]] bool orx_elf_gc_sections(orx_link_info &info);

/// The section that a relocation of `input` refers to, as the back end sees it, or null. Its symbol is noted as used.
asection *orx_elf_gc_mark_rsec(orx_link_info &info, elf_link_input &input, const elf_internal_rela &reloc);

/// The section in which `entry`, or else the local `symbol`, lies; null when there is none.
asection *orx_elf_gc_mark_hook(const elf_link_input &input, const elf_link_hash_entry *entry,
                               const elf_internal_sym *symbol);

/// For back ends that only count GOT references: turns the counts into offsets, the first being `got_header_size`.
void orx_elf_gc_common_finalize_got_offsets(orx_link_info &info, int32_t got_header_size);

/// The final link of such a back end.
[[nodiscard]] bool orx_elf_gc_common_final_link(orx_link_info &info, int32_t got_header_size);
