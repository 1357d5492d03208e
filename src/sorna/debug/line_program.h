// Writing `.debug_line`.
#pragma once

#include "sorna/debug/line_table.h"

namespace sorna {

/// Writes one unit of DWARF version 2, with a sequence for each of `sections`, and gives the section that it begins in.
segment &write_line_program(assembly &as, const source_files &files, std::span<const line_seg> sections);

} // namespace sorna
