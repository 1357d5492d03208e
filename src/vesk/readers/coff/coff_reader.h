// The reader of COFF files (the RTEMS configuration's object format): the symbol table is read in one pass straight
// into full symbol tables, one for each source file, and minimal symbols; COFF type words become types and the line
// number table becomes line tables. The `.stab` sections that a converted program keeps go to the stabs reader, and
// DWARF to the DWARF reader.
#pragma once

#include "orx/core/types.h"
#include "vesk/support/core_addr.h"

#include <span>

struct asection;

namespace vesk {

class objfile;

/// The stabs reader's entry for the `.stab` sections of a COFF file: the stab sections in order, the text range, and
/// the string section's place in the file. The stabs reader installs it when it registers; until then a COFF file's
/// stabs are left unread.
struct coff_stabs_entry {
  void (*build_psymtabs)(objfile &record, CORE_ADDR textaddr, unsigned textsize, std::span<asection *const> stabsects,
                         file_ptr stabstroffset, unsigned stabstrsize) = nullptr;
  /// Forgets the stabs symbol references of the last file read.
  void (*clear_cache)() = nullptr;
};
void set_coff_stabs_entry(const coff_stabs_entry &entry);

/// The longest file name that a `.file` entry may hold; a longer one is complained of and cut.
inline constexpr size_t coff_file_name_limit = 8192;

/// Registers the reader for the COFF flavour and the register class of COFF register symbols.
void _initialize_coffread();

} // namespace vesk
