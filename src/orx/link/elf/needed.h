// What the linker reads and sets about the shared libraries of a link.
#pragma once

#include <optional>

#include "orx/link/elf/hash_table.h"
#include "orx/link/elf/input.h"

/// Sets the name under which an ELF shared object is recorded in DT_NEEDED. The name is copied.
void orx_elf_set_dt_needed_name(orx &file, std::string_view name);

/// That name; once the file's symbols have been added, its soname if it has one. Empty when there is none.
std::string_view orx_elf_get_dt_soname(orx &file);

/// The DT_AUDIT value of a shared object whose symbols have been added; empty when there is none.
std::string_view orx_elf_get_dt_audit(orx &file);

/// How a shared object came into the link, as DYN_ bits; none for anything but an ELF object.
dynamic_lib_link_class orx_elf_get_dyn_lib_class(orx &file);
void orx_elf_set_dyn_lib_class(orx &file, dynamic_lib_link_class lib_class);

/// The libraries that the shared inputs need, in reading order. Adding symbols appends to it, which ends the view.
std::span<const orx_link_needed_list> orx_elf_get_needed_list(const orx_link_info &info);

/// The run paths of the shared inputs.
std::span<const orx_link_needed_list> orx_elf_get_runpath_list(const orx_link_info &info);

/// The DT_NEEDED names of one file, last first; nothing when its dynamic section is damaged.
std::optional<std::vector<orx_link_needed_list>> orx_elf_get_orx_needed_list(orx &file);

/// An entry of a shared object's dynamic section that names a library or a path.
struct elf_dynamic_string {
  uint32_t tag;
  std::string_view text;
};

/// The DT_NEEDED, DT_SONAME, DT_RPATH, DT_RUNPATH and DT_AUDIT entries of an ELF file, in order; nothing when its
/// dynamic section is damaged.
std::optional<std::vector<elf_dynamic_string>> orx_elf_read_dynamic_strings(orx &file);
