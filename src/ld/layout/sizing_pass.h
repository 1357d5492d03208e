// One walk over the statements that moves the location counter along and gives out addresses.
#pragma once

#include "ld/layout/section_sizer.h"

namespace ld {

/// Notes the `relro` bounds that it passes. True when a section wants to be relaxed once more.
bool one_lang_size_sections_pass(linker &link, sizing_mode mode, relro_bounds &relro);

/// Whether a section takes room in a memory region. Uninitialised thread-local data only describe a layout.
inline bool is_loadable(const asection &section) {
  return section.flags.any(SEC_ALLOC) && (section.flags.none(SEC_THREAD_LOCAL) || section.flags.any(SEC_LOAD));
}

/// How far the location counter moves over an output section.
inline orx_size_type address_space_of(const asection &section, bool relocatable) {
  const bool thread_bss = section.flags.any(SEC_THREAD_LOCAL) && section.flags.none(SEC_HAS_CONTENTS);
  return thread_bss && !relocatable ? 0 : section.size;
}

} // namespace ld
