// Deciding which segments an output has, and which sections each of them covers.
#pragma once

#include "orx/elf/file_data.h"
#include "orx/elf/write/link_layout.h"

/// Builds the default `seg_map` unless the output has one, drops from it the sections that will not be there, and sets
/// `program_header_size` to match.
[[nodiscard]] bool orx_elf_map_sections_to_segments(orx &output, const elf_link_layout *link);

/// The size of the file header and the program headers. Before there is a segment map it is an estimate, which the
/// output then keeps as its `program_header_size`.
orx_size_type orx_elf_sizeof_headers(orx &output, const elf_link_layout &link);

/// The order of the sections within a segment: whether `a` goes before `b`.
bool elf_sort_sections(const asection *a, const asection *b);

/// After the layout: the first program header that covers `section`, or null.
elf_internal_phdr *orx_elf_find_segment_containing_section(const orx &output, const asection &section);
