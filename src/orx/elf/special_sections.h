// The section names that imply an ELF type and flags.
#pragma once

#include <cstdint>
#include <string_view>

/// One family of section names, with the type and flags that its sections have unless told otherwise.
struct orx_elf_special_section {
  /// What may follow `prefix` in a name of the family.
  enum class tail {
    none,     ///< Nothing.
    anything, ///< Any text, or none.
    dotted,   ///< Nothing, or text that begins with a dot.
    suffix,   ///< Any text that ends in `suffix`.
  };

  std::string_view prefix;
  tail rest;
  uint32_t type;
  uint32_t attr;
  std::string_view suffix = {};
};

/// The family of a section name, or null. `rela` says that the section's file keeps addends in its relocations; a name
/// such as ".relro" is then not taken for a REL section.
const orx_elf_special_section *orx_elf_get_special_section(std::string_view name, bool rela = true);
