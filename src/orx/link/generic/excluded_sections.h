// Symbols of output sections that were left out of the output.
#pragma once

#include "orx/core/section.h"

struct orx_link_info;

/// The kept neighbour of the excluded output section `section` that best stands in for it at `address`; the absolute
/// section when there is none.
asection &orx_nearby_section(orx &output, const asection &section, orx_vma address);

/// Moves the symbols of excluded output sections into kept ones, at the same address.
void orx_fix_excluded_sec_syms(orx_link_info &info);
