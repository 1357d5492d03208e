// The sections of DWARF in one object file: found by name when the reader first meets the file, and their contents
// read once, on first need. A section of a package file may be a range of another ("virtual").
#pragma once

#include "libquarn/bytes.h"

#include <cstdint>
#include <string_view>

class orx;
struct asection;

namespace vesk {

class objfile;

/// A section matches when its name is either of the pair.
struct dwarf2_section_names {
  std::string_view normal, compressed;

  bool matches(std::string_view name) const { return name == normal || (!compressed.empty() && name == compressed); }
};

struct dwarf2_debug_sections {
  dwarf2_section_names info, abbrev, line, loc, macinfo, macro, str, ranges, types, addr, frame, eh_frame, vesk_index;
  int sentinel;
};

/// The names of ELF files.
extern const dwarf2_debug_sections dwarf2_elf_names;

struct dwarf2_section_info {
  /// The object-file section; for a virtual section, the section it lies in is `containing_section`'s.
  asection *the_asection = nullptr;
  dwarf2_section_info *containing_section = nullptr;
  /// The contents once read; null before and for an empty section.
  const uint8_t *buffer = nullptr;
  uint64_t size = 0;
  /// Of a virtual section inside its containing section.
  uint64_t virtual_offset = 0;
  bool readin = false;
  bool is_virtual = false;

  /// The contents read so far: empty until `dwarf2_read_section`.
  byte_view contents() const { return buffer ? byte_view(buffer, size) : byte_view(); }
};

/// Reads the section's contents once; a section already read is left alone.
void dwarf2_read_section(objfile &record, dwarf2_section_info &info);
/// The section is absent or has no bytes.
bool dwarf2_section_empty_p(const dwarf2_section_info &info);
/// The handle and the section that hold it, looking through a virtual section.
orx *get_section_orx_owner(const dwarf2_section_info &info);
asection *get_section_orx_section(const dwarf2_section_info &info);
/// The section's name; an internal error for an absent section.
std::string_view get_section_name(const dwarf2_section_info &info);
/// The name of the file that holds the section.
std::string_view get_section_file_name(const dwarf2_section_info &info);
/// "debug info runs off end of %s section [in module %s]".
void dwarf2_section_buffer_overflow_complaint(const dwarf2_section_info &info);

} // namespace vesk
