// The final link for an a.out output.
#pragma once

#include "orx/link/generic/link_info.h"

/// Writes the contents, and leaves the relocations and symbols with the output, to be written when it is closed.
[[nodiscard]] bool aout_32_final_link(orx_link_info &info);
