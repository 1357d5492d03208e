// The segments of a copy.
#pragma once

#include "orx/elf/file_data.h"

/// Gives `output` a segment map after the program headers of `input`: the same segments when no section in them has
/// changed, and otherwise segments that follow the sections to where they now are.
[[nodiscard]] bool orx_elf_copy_segments(orx &input, orx &output);
