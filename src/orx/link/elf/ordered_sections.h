// Input sections with SHF_LINK_ORDER, which must lie in the order of the sections that they describe.
#pragma once

#include "orx/link/generic/link_info.h"

/// Lays the inputs of an output section out anew if they are ordered. False, after a report, when only some are.
[[nodiscard]] bool elf_fixup_link_order(orx_link_info &info, asection &section);
