// The DWARF reader's settings, its start-up, and what other readers and the call-frame code ask of it for a file.
#pragma once

#include <cstdint>

struct asection;

namespace vesk {

class objfile;

/// `maintenance set dwarf2 max-cache-age`: how many expansions a loaded unit survives unused.
unsigned &dwarf2_max_cache_age();
/// `maintenance set dwarf2 always-disassemble`.
bool &dwarf2_always_disassemble();
/// `set debug dwarf2-read` and `set debug dwarf2-die`.
unsigned &dwarf2_read_debug();
unsigned &dwarf2_die_debug();
/// `set debug check-physname`.
bool &check_physname();
/// `set use-deprecated-index-sections`.
bool &use_deprecated_index_sections();

/// Which call-frame section `dwarf2_get_section_info` serves.
enum dwarf2_section_enum { DWARF2_DEBUG_FRAME = 0, DWARF2_EH_FRAME = 1 };
/// The section, its contents and their size; all null when the record has no DWARF.
void dwarf2_get_section_info(objfile &record, dwarf2_section_enum which, asection **section, const uint8_t **buffer,
                             uint64_t *size);

/// Frees the cached units of the record and its index's file names; its symbol readers' finish.
void dwarf2_free_objfile(objfile &record);

/// Registers the reader's per-file key, its settings and commands.
void _initialize_dwarf2_read();

} // namespace vesk
