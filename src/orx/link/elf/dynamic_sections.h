// The sections that the linker makes for dynamic linking. They belong to one input, the dynamic object, so that the
// script places them like any others.
#pragma once

#include "orx/link/elf/hash_table.h"

/// The flags that all of them start from.
inline constexpr section_flags dynamic_sec_flags =
    SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS | SEC_IN_MEMORY | SEC_LINKER_CREATED;

/// Makes the dynamic sections, once. They go into the dynamic object, which `file` becomes if there is none.
[[nodiscard]] bool orx_elf_link_create_dynamic_sections(orx &file, orx_link_info &info);

/// For the back end's hook: makes the PLT, the GOT, `.dynbss` and their relocation sections.
[[nodiscard]] bool orx_elf_create_dynamic_sections(orx &dynobj, orx_link_info &info);

/// Makes the GOT, with room for its header, and its relocation section, once.
[[nodiscard]] bool orx_elf_create_got_section(orx &dynobj, orx_link_info &info);

/// A new section of the dynamic object; null once that file's output has begun.
asection *orx_elf_make_linker_section(orx &dynobj, std::string_view name, section_flags flags,
                                      unsigned alignment_power);

/// Defines a hidden symbol at the start of `section`, whatever the name stood for before.
elf_link_hash_entry &orx_elf_define_linkage_sym(orx_link_info &info, asection &section, std::string_view name);

/// Appends an entry to the contents of `.dynamic`.
void orx_elf_add_dynamic_entry(orx_link_info &info, uint32_t tag, orx_vma value);

/// The section of `dynobj` for the dynamic relocations of the input sections named like `section`; null without one.
asection *orx_elf_get_dynamic_reloc_section(const asection &section, const orx &dynobj, bool is_rela);

/// The same, but made when there is none.
asection *orx_elf_make_dynamic_reloc_section(const asection &section, orx &dynobj, unsigned alignment_power,
                                             bool is_rela);

/// The common rule for which output sections go without a section symbol in `.dynsym`.
bool orx_elf_link_omit_section_dynsym(const orx_link_info &info, const asection &section);
