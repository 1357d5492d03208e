// The layout of a file that has program headers.
#pragma once

#include "orx/elf/file_data.h"
#include "orx/elf/write/link_layout.h"

/// Turns the segment map into program headers and places the sections: first those of the loaded segments, each at an
/// offset that agrees with its address, then the others.
[[nodiscard]] bool orx_elf_lay_out_segments(orx &output, const elf_link_layout *link);
