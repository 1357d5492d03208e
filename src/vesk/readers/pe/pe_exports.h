// The export table of a PE image: an image without symbols still names its exported functions and data there, and
// each export becomes a minimal symbol under its bare name and under the image's name, '!' and the bare name.
#pragma once

#include "libquarn/bytes.h"
#include "vesk/support/core_addr.h"
#include "vesk/symbols/minimal_symbols.h"

#include <optional>
#include <span>
#include <string_view>

class orx;

namespace vesk {

class objfile;
class minimal_symbol_reader;

/// A section of the object file, which an image section of the same name maps to.
struct pe_object_section {
  std::string_view name;
  CORE_ADDR vma = 0;
  int index = -1;
};

/// Where the exports go, and where the targets of forwarded exports are found.
class pe_export_sink {
public:
  struct target {
    CORE_ADDR address;
    minimal_symbol_type type;
    int section;
  };
  virtual ~pe_export_sink() = default;
  virtual void record(std::string_view name, CORE_ADDR address, minimal_symbol_type type, int section) = 0;
  /// A minimal symbol of any object file, by its qualified name "IMAGE!FUNCTION".
  virtual std::optional<target> lookup(std::string_view qualified_name) = 0;
};

/// Reads the export table of the image's bytes: every table and name the directory points to must lie in the
/// export data, and an entry that points elsewhere is passed over. `text_offset` is the record's text offset.
void read_pe_exports(byte_view image, bool pe32plus, std::string_view file_name,
                     std::span<const pe_object_section> objects, CORE_ADDR text_offset, pe_export_sink &sink);

/// Records the exports of the record's handle as minimal symbols; nothing for a handle that is no PE image.
void read_pe_exported_syms(minimal_symbol_reader &reader, objfile &record);
/// The relative address of the image's ".text" section; 0x1000 when there is none or the handle is no PE image.
CORE_ADDR pe_text_section_offset(orx *file);

/// The level of "set debug coff-pe-read".
unsigned &debug_coff_pe_read();

/// Registers "set debug coff-pe-read".
void _initialize_coff_pe_read();

} // namespace vesk
