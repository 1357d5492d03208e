// The export table of a PE image: an image without symbols still names its exported functions and data there, and
// each export becomes a minimal symbol under its bare name and under the image's name, '!' and the bare name.
#pragma once

#include "vesk/support/core_addr.h"

class orx;

namespace vesk {

class objfile;
class minimal_symbol_reader;

/// Records the exports of the record's handle as minimal symbols; nothing for a handle that is no PE image.
void read_pe_exported_syms(minimal_symbol_reader &reader, objfile &record);
/// The relative address of the image's ".text" section; 0x1000 when there is none or the handle is no PE image.
CORE_ADDR pe_text_section_offset(orx *file);

/// The level of "set debug coff-pe-read".
unsigned &debug_coff_pe_read();

/// Registers "set debug coff-pe-read".
void _initialize_coff_pe_read();

} // namespace vesk
