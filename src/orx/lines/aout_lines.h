// Line lookup by the stabs in an a.out symbol table.
#pragma once

#include "orx/lines/line_lookup.h"

/// Without stabs for the place, the answer is the name of the object itself.
orx_source_line aout_32_find_nearest_line(const asection &section, std::span<asymbol *const> symbols, orx_vma offset);
