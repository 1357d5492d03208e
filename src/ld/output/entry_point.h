// Where the program starts.
#pragma once

namespace ld {

class linker;

/// Sets the output's start address: the entry symbol, or that name read as a number, or the start of ".text".
void lang_end(linker &link);

} // namespace ld
