// Sizing the dynamic sections, once all inputs have been read and placed and before addresses are fixed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "orx/link/generic/link_info.h"

/// The names that the command line puts into `.dynamic`.
struct elf_dynamic_names {
  std::optional<std::string> soname;
  std::optional<std::string> rpath;
  std::optional<std::string> filter_shlib;
  std::optional<std::string> audit;
  std::optional<std::string> depaudit;
  std::vector<std::string> auxiliary_filters;
};

/// Settles the stack's permissions, the entries of `.dynamic`, versions and the back end's sections. Afterwards the
/// table's `dynamic_section(".interp")` is the interpreter's section. Does nothing in other links than ELF.
[[nodiscard]] bool orx_elf_size_dynamic_sections(orx_link_info &info, const elf_dynamic_names &names);

/// Numbers the dynamic symbols, builds the hash tables and lays out the dynamic strings.
[[nodiscard]] bool orx_elf_size_dynsym_hash_dynstr(orx_link_info &info);

/// Gives every dynamic symbol its index, and returns their number with the null symbol; 0 when there are none.
size_t orx_elf_link_renumber_dynsyms(orx_link_info &info);
