// A cursor over the relocations of one input section, for the passes that decide what is still needed.
#pragma once

#include "orx/link/elf/input.h"

struct orx_link_info;

/// The relocations are in the order of the file, which for the sections walked this way is that of their offsets.
struct elf_reloc_cookie {
  /// The cookie for `section` of an ELF input; nothing, after a report, when its symbols or relocations are damaged.
  static std::optional<elf_reloc_cookie> for_section(orx_link_info &info, const asection &section);

  /// Whether the relocation at `offset` refers to a definition that has been discarded. The search starts at `rel` and
  /// moves it on, so offsets must be asked for in ascending order.
  bool reloc_symbol_deleted_p(orx_vma offset);

  elf_link_input &input;
  std::vector<elf_internal_rela> rels;
  size_t rel = 0; ///< The current one of `rels`.
};
