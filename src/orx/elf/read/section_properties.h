// What the header of an input section means in the terms of the generic section.
#pragma once

#include "orx/elf/section.h"

/// Sets the position, addresses, size, alignment and flags of `section` from its header and its name. It must have
/// joined its group.
void orx_elf_describe_section(orx_elf_section_data &section);

/// Finds where sections are loaded, which only the program headers tell.
class elf_load_addresses {
public:
  explicit elf_load_addresses(std::span<const elf_internal_phdr> program_headers);

  /// The load address of an allocated section.
  orx_vma of(const elf_shdr &section) const;

private:
  std::vector<elf_internal_phdr> segments_;
};
