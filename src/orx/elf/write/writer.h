// Laying out and writing an ELF file.
//
// The assembler and the copier need none of this: their first write of section contents lays the sections out, and
// closing the file writes the rest, so the symbols may be handed over at any time before that. A link calls
// `orx_elf_compute_section_file_positions` itself, and supplies its tables ready-made.
#pragma once

#include "orx/elf/file_data.h"
#include "orx/elf/write/link_layout.h"

/// Fills the file header, builds and numbers the section headers, makes the program headers, gives every section its
/// place in the file and sets `output_has_begun`. Does nothing once that is set.
///
/// A link must have mapped its sections to segments. Its output gets symbol-table headers when `symcount` is not 0,
/// and REL and RELA headers for the sections with SEC_RELOC, by their `rel.count` and `rela.count`. The link then sets
/// `sh_size` and `contents` of each relocation header, and leaves `reloc_count` 0.
[[nodiscard]] bool orx_elf_compute_section_file_positions(orx &output, const elf_link_layout *link);

/// A finished symbol table. The bytes are not copied, and must last until the file is closed.
struct elf_symbol_table_contents {
  byte_view symbols;
  uint32_t first_global = 0;
  byte_view extended_indices; ///< One word for each symbol; only wanted when `symtab_shndx_section` is not 0.
  byte_view names;
};

/// Completes the headers of `.symtab`, `.symtab_shndx` and `.strtab`, and places them after all that has been placed.
void orx_elf_set_symbol_table(orx &output, const elf_symbol_table_contents &table);

/// Builds the member list of every group section. Unless a group's `sh_info` has been set, it becomes the index of the
/// group's `group_id`, or else of its section symbol.
[[nodiscard]] bool orx_elf_set_group_contents(orx &output);

/// Gives a header the position `offset`, rounded up to its alignment if asked, and returns the position behind it.
uint64_t orx_elf_assign_file_position_for_section(elf_internal_shdr &header, uint64_t offset, bool align);

/// Writes part of a section, laying the file out first if that has not been done.
[[nodiscard]] bool orx_elf_set_section_contents(asection &section, byte_view data, ufile_ptr offset);

/// Writes all that is still missing.
[[nodiscard]] bool orx_elf_write_object_contents(orx &output);

/// Feeds `process` the headers and the contents of a written file, leaving out the positions at which they lie.
void orx_elf32_checksum_contents(orx &output, const std::function<void(byte_view)> &process);
