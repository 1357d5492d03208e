// Sizing the SunOS dynamic sections, between the last input and the layout of the output.
#pragma once

#include <optional>

#include "orx/link/generic/link_info.h"

/// The sections that the linker has work with; null where there is none.
struct sunos_linker_sections {
  asection *dynamic = nullptr; ///< `__DYNAMIC` is to be defined at its start.
  asection *need = nullptr;    ///< To be filled with the needed libraries, with positions counted from its start.
  asection *rules = nullptr;   ///< To be filled with the search path.
};

/// Scans the relocations of all inputs, gives out the slots of the GOT and the PLT, and numbers the dynamic symbols.
/// Nothing is done for a relocatable link or for an output that is not a.out.
std::optional<sunos_linker_sections> orx_sunos_size_dynamic_sections(orx_link_info &info);
