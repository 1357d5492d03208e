// The reader of COFF files (the RTEMS configuration's object format): the symbol table is read in one pass straight
// into full symbol tables, one for each source file, and minimal symbols; COFF type words become types and the line
// number table becomes line tables. The `.stab` sections that a converted program keeps go to the stabs reader, and
// DWARF to the DWARF reader.
#pragma once

#include <cstddef>

namespace vesk {

class objfile;

/// The longest file name that a `.file` entry may hold; a longer one is complained of and cut.
inline constexpr size_t coff_file_name_limit = 8192;

/// Registers the reader for the COFF flavour and the register class of COFF register symbols.
void _initialize_coffread();

} // namespace vesk
