// Entering the symbols of a.out inputs into a link, whatever the format of its output.
#pragma once

#include "orx/link/generic/link_info.h"

/// Enters the symbols of an object, or of those members of an archive that the link needs.
[[nodiscard]] bool aout_32_link_add_symbols(orx &file, orx_link_info &info);
