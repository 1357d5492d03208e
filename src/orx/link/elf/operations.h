// The link operations that ELF formats share.
#pragma once

#include "orx/elf/write/link_layout.h"
#include "orx/link/operations.h"

/// A back end adds its hash table, and relaxation if it has any.
class elf_link_operations : public orx_link_operations {
public:
  orx_vma sizeof_headers(orx_link_info &info) const override;
  void copy_link_hash_symbol_type(orx_link_hash_entry &to, orx_link_hash_entry &from) const override;
  bool gc_sections(orx_link_info &info) const override;
  bool merge_sections(orx_link_info &info) const override;
  bool final_link(orx_link_info &info) const override;
  bool link_add_symbols(orx &file, orx_link_info &info) const override;
  bool section_already_linked(asection &section, orx_link_info &info) const override;
  bool lookup_section_flags(orx_link_info &info, flag_info &filter, const asection &section) const override;
};

/// The operations of the ELF formats of no particular processor: they link no relocations, and link generically.
class generic_elf_link_operations final : public elf_link_operations {
public:
  void copy_link_hash_symbol_type(orx_link_hash_entry &to, orx_link_hash_entry &from) const override;
  bool final_link(orx_link_info &info) const override;
  bool link_add_symbols(orx &file, orx_link_info &info) const override;
};

/// False only for two sections of ELF files whose ELF types differ. Either may be null.
bool orx_elf_match_sections_by_type(const asection *a, const asection *b);

/// What the ELF writer needs to know about the link.
elf_link_layout orx_elf_link_layout(orx_link_info &info);

/// Builds the segment map of the link's ELF output, as the link's settings ask.
[[nodiscard]] bool orx_elf_link_map_sections_to_segments(orx_link_info &info);
