// Hands mergeable, stabs and exception-frame sections to their editors, and maps offsets through their edits.
#pragma once

#include <optional>

#include "formats/elf/records.h"
#include "orx/link/edit/edited_offset.h"
#include "orx/link/generic/link_info.h"

/// Pools the contents of the inputs' mergeable sections.
[[nodiscard]] bool orx_elf_merge_sections(orx_link_info &info);

/// Moves the global symbols of merged sections to where their contents have gone.
void orx_elf_link_sec_merge_syms(orx_link_info &info);

/// Drops the stabs and exception frames of discarded code and sizes `.eh_frame_hdr`. Tells whether a size changed, so
/// that the layout must be redone; nothing when relocations cannot be read.
[[nodiscard]] std::optional<bool> orx_elf_discard_info(orx_link_info &info);

/// Where the byte at `offset` of an input section lies after editing.
edited_offset orx_elf_section_offset(const orx_link_info &info, const asection &section, orx_vma offset);

/// The output address of a local symbol for a relocation with an addend. Against the section symbol of a merged
/// section, `section` and the addend are changed so that the sum is the merged place.
orx_vma orx_elf_rela_local_sym(const orx_link_info &info, const elf_internal_sym &symbol, asection *&section,
                               elf_internal_rela &reloc);

/// The offset of a local symbol plus `addend` in `section`, which changes when merging has moved that place.
orx_vma orx_elf_rel_local_sym(const orx_link_info &info, const elf_internal_sym &symbol, asection *&section,
                              orx_vma addend);
