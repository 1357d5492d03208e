// Carrying over what only ELF knows from an input to an output. All of these do nothing unless both files are ELF.
#pragma once

#include "orx/elf/file_data.h"

/// The type, the special flags, the group and the linked-to section of `input` go to `output`. A final link dissolves
/// groups, and lets the type through in spite of flags that only matter to linking.
void orx_elf_init_private_section_data(const asection &input, asection &output, bool final_link);

/// The same for a copy, which also keeps the entry size and the counts in `sh_info`.
void orx_elf_copy_private_section_data(const asection &input, asection &output);

/// Makes the groups of `input` fit what is left of them. A section is gone when its output section is `discarded`: the
/// absolute section in a link, whose input groups shrink, and null in a copy, whose output groups do.
void orx_elf_fixup_group_sections(orx &input, const asection *discarded);

/// The segment map and the groups; all output sections must have been made.
[[nodiscard]] bool orx_elf_copy_private_header_data(orx &input, orx &output);

/// The header flags, the OS ABI and the object attributes.
void orx_elf_copy_private_orx_data(const orx &input, orx &output);

/// Keeps an absolute symbol that names one of the special tables naming it.
void orx_elf_copy_private_symbol_data(const orx &input, const asymbol &from, const orx &output, asymbol &to);

/// Checks that the compatibility attribute of a link's input goes with that of its output, and reports when not.
[[nodiscard]] bool orx_elf_merge_object_attributes(const orx &input, const orx &output);
