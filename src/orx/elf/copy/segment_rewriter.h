// Rebuilding the segments of a copy whose sections have moved, changed or gone.
#pragma once

#include "orx/elf/file_data.h"

/// Each segment of `input` gets the sections it had that are still there. Where they no longer lie together, it is
/// moved or split.
[[nodiscard]] bool orx_elf_rewrite_segments(orx &input, orx &output);
