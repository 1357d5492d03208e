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

/// Chooses the first allocated output section to stand in for the section symbols that `.dynsym` omits.
void orx_elf_init_1_index_section(orx_link_info &info);

/// The alternative for back ends that want one for read-only and one for writable sections.
void orx_elf_init_2_index_sections(orx_link_info &info);

/// Settles the link's `stacksize` from the absolute symbol `legacy_symbol`, which may be empty, or else from
/// `default_size`; defines the symbol if it is only referred to.
void orx_elf_stack_segment_size(orx_link_info &info, std::string_view legacy_symbol, int64_t default_size);
