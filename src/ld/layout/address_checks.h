// The last look at a finished layout.
#pragma once

namespace ld {

class linker;

/// Reports the sections that do not fit into the address space of the output or would be loaded over each other, and
/// by how much the memory regions have overflowed.
void lang_check_section_addresses(linker &link);

} // namespace ld
