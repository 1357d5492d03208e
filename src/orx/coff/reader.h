// Reading a COFF file: the headers when it is recognised, the symbols and line numbers when they are first wanted.
#pragma once

#include "orx/core/types.h"

bool coff_object_p(orx &file);

/// Fills the symbols of `coff_tdata`, and the functions and source files of each section, unless that is done.
[[nodiscard]] bool coff_slurp_symbol_table(orx &file);
