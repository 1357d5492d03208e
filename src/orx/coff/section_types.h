// Between the type of a COFF section and the library's flags. Where the one says too little, the name decides.
#pragma once

#include "orx/core/section.h"

/// The section that lists the shared libraries of a program.
inline constexpr std::string_view coff_library_section = ".lib";

section_flags styp_to_sec_flags(std::string_view name, uint32_t type);
uint32_t sec_to_styp_flags(std::string_view name, section_flags flags);

/// The headers record no alignment, so a section gets it by its name.
unsigned coff_section_alignment(std::string_view name);
