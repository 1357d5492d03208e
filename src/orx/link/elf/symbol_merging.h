// Merging a global ELF symbol with what the link already knows of its name, before the generic resolution sees it.
// Regular objects win over shared ones, thread-local and ordinary symbols do not mix, and visibilities combine.
#pragma once

#include <optional>

#include "orx/link/elf/hash_table.h"

/// The symbol to be merged.
struct elf_merge_request {
  orx &file;
  std::string_view name; ///< With its version, if it has one.
  uint64_t hash;         ///< Of `name`.
  const elf_internal_sym &symbol;
  asection *section;
  orx_vma value;         ///< For a common symbol its size.
  bool is_alias = false; ///< The name is a shorter one for a symbol with a default version.
};

/// What the caller is to enter, and what it may let pass in silence.
struct elf_merge_result {
  elf_link_hash_entry *entry = nullptr; ///< The entry of the name, before links are followed.
  asection *section = nullptr;
  orx_vma value = 0;
  bool skip = false;       ///< The symbol is to be ignored.
  bool overridden = false; ///< A shared object's definition has become a mere reference.
  bool type_change_ok = false;
  bool size_change_ok = false;

  orx *old_file = nullptr; ///< The file of the earlier definition or reference.
  bool old_weak = false;
  unsigned old_alignment = 0; ///< The alignment power of an earlier common, or common-like, symbol.
};

/// Nothing, after a report, when a thread-local symbol meets an ordinary one.
std::optional<elf_merge_result> orx_elf_merge_symbol(orx_link_info &info, const elf_merge_request &request);
