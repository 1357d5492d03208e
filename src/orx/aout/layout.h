// The layout of an a.out output: its kind, and the sizes, addresses and file positions of its sections.
#pragma once

#include "orx/core/types.h"

/// Lays `file` out, unless that is done. Sections grow by their padding. A section other than the three gets a file
/// position only when it can be stored as part of the text.
[[nodiscard]] bool aout_32_adjust_sizes_and_vmas(orx &file);
