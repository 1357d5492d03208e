// What a section of an ELF file has beyond the generic section.
#pragma once

#include "formats/elf/records.h"
#include "orx/core/handle.h"

/// A section header, tied to what it describes.
struct elf_internal_shdr : elf_shdr {
  /// The `sh_offset` of an output header that has no place in the file yet.
  static constexpr uint64_t unplaced = UINT64_MAX;

  /// Null for the tables that never become sections: symbols, their names, and the relocations of a section.
  asection *orx_section = nullptr;
  /// Not owned. In an output, bytes that are written at `sh_offset` when the file is closed.
  byte_view contents = {};
};

/// The REL or the RELA section that relocates a section.
struct orx_elf_section_reloc_data {
  elf_internal_shdr *hdr = nullptr;
  uint32_t count = 0; ///< In a link's output, the relocations of this form.
  uint32_t idx = 0;   ///< In an output, the ELF index of `hdr`.
};

/// Every section of an ELF file is one of these.
struct orx_elf_section_data : asection {
  /// In an output, the type, the flags, `sh_entsize` and `sh_info` may be set beforehand; the writer adds the rest.
  elf_internal_shdr this_hdr;
  orx_elf_section_reloc_data rel;
  orx_elf_section_reloc_data rela;
  uint32_t this_idx = 0; ///< The ELF index; 0 while there is none.
  int32_t dynindx = 0;   ///< The index of the section's symbol in a link's dynamic symbol table.

  asection *linked_to = nullptr; ///< With SHF_LINK_ORDER, the section that `sh_link` names.

  std::optional<std::string_view> group_name; ///< Of a member: the signature of its group.
  asymbol *group_id = nullptr;                ///< Of a group section that is to be written: its signature symbol.
  asection *sec_group = nullptr;              ///< Of a member: its group section.
  /// The members of a group form a ring, and the group section points into it. The assembler may leave the ring open.
  asection *next_in_group = nullptr;

  /// The header of the section's relocations, where they all have one form; null without any.
  elf_internal_shdr *single_rel_hdr() const { return rel.hdr ? rel.hdr : rela.hdr; }
};

inline bool orx_is_elf(const orx &file) { return file.flavour() == orx_target_elf_flavour; }

/// False for the sections of other formats and for the standard sections.
inline bool orx_is_elf_section(const asection &section) { return section.owner && orx_is_elf(*section.owner); }

/// Only for a section of an ELF file.
inline orx_elf_section_data &elf_section_data(asection &section) {
  return static_cast<orx_elf_section_data &>(section);
}
inline const orx_elf_section_data &elf_section_data(const asection &section) {
  return static_cast<const orx_elf_section_data &>(section);
}

/// Calls `visit(orx_elf_section_data &)` for each member of the group that a group section lists.
template <class Visit> void for_each_group_member(const asection &group, Visit visit) {
  asection *const first = elf_section_data(group).next_in_group;
  for (asection *member = first; member;) {
    visit(elf_section_data(*member));
    member = elf_section_data(*member).next_in_group;
    if (member == first) break;
  }
}

/// The ELF type of a section that nothing else gives one.
inline uint32_t orx_elf_get_default_section_type(section_flags flags) {
  return flags.any(SEC_ALLOC) && flags.none(SEC_LOAD | SEC_HAS_CONTENTS) ? SHT_NOBITS : SHT_PROGBITS;
}

/// The ELF index of a section in its own file, or the reserved index of a standard section. SHN_BAD, with
/// `orx_error_nonrepresentable_section`, when it has neither.
uint32_t orx_elf_section_from_orx_section(const orx &file, const asection &section);
