// The compilation unit that describes an assembly source, so that a debugger finds its line information.
#pragma once

#include "sorna/debug/line_table.h"

namespace sorna {

/// Writes `.debug_info`, `.debug_abbrev`, `.debug_aranges` and, for several `sections`, `.debug_ranges`.
void write_compilation_unit(assembly &as, const source_files &files, std::span<const line_seg> sections,
                            segment &line_program);

} // namespace sorna
