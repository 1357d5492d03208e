// --split-by-file and --split-by-reloc, for formats that limit how much one section can hold.
#pragma once

namespace ld {

class linker;

/// Cuts the output sections that exceed the limits into numbered pieces, between their link orders.
void split_sections(linker &link);

} // namespace ld
