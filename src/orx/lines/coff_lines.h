// Line lookup by the line numbers and file symbols of a COFF symbol table.
#pragma once

#include "orx/lines/line_lookup.h"

/// Nothing when the file has no symbols; otherwise as much as they tell.
std::optional<orx_source_line> coff_find_native_line(asection &section, orx_vma offset);
