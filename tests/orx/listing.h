// An object as text, whatever its format, and a walk through all that can be asked of one.
#pragma once

#include "libquarn/output_stream.h"
#include "orx/fixture.h"
#include "orx/lines/line_lookup.h"

/// "name address+size@position" for each section.
inline std::string section_listing(const orx &file) {
  std::string text;
  for (const asection &section : file.sections)
    text += format("%s %x+%x@%x|", section.name, section.vma, section.size, section.filepos);
  return text;
}

/// "name class value" for each symbol, or the error.
inline std::string symbol_listing(orx &file, const std::optional<orx_symbol_table> &symbols) {
  if (!symbols) return orx_errmsg();
  std::string text;
  for (const asymbol *symbol : *symbols) {
    const symbol_info info = orx_get_symbol_info(file, *symbol);
    text += format("%s %c %x|", info.name, info.type, static_cast<uint32_t>(info.value));
  }
  return text;
}

inline std::string symbol_listing(orx &file) { return symbol_listing(file, orx_canonicalize_symtab(file)); }

/// "address type symbol+addend" for each relocation.
inline std::string relocation_listing(std::span<const arelent> relocations) {
  std::string text;
  for (const arelent &entry : relocations)
    text += format("%x %s %s%+d|", entry.address, entry.howto ? entry.howto->name : "?", entry.symbol->name,
                   static_cast<int32_t>(entry.addend));
  return text;
}

inline std::string relocation_listing(orx &file, std::string_view section) {
  const auto relocations =
      orx_canonicalize_reloc(*orx_get_section_by_name(file, section), *orx_canonicalize_symtab(file));
  return relocations ? relocation_listing(*relocations) : orx_errmsg();
}

/// "file:function:line" for an offset of the first section.
inline std::string line_at(orx &file, orx_vma offset) {
  const auto place = orx_find_nearest_line(*file.sections.first(), *orx_canonicalize_symtab(file), offset);
  return place ? format("%s:%s:%u", place->filename.value_or("?"), place->function.value_or("?"), place->line) : "none";
}

/// Reads and prints all of `file`. False when some part is refused.
inline bool read_everything(orx &file) {
  const auto symbols = orx_canonicalize_symtab(file);
  if (!symbols) return false;
  output_stream out;
  for (const asymbol *symbol : *symbols) orx_print_symbol(file, out, *symbol, orx_print_symbol_all);
  bool sound = true;
  for (asection &section : file.sections) {
    sound &= section.flags.none(SEC_HAS_CONTENTS) || orx_get_full_section_contents(section);
    sound &= orx_canonicalize_reloc(section, *symbols).has_value();
    orx_find_nearest_line(section, *symbols, 4);
  }
  return sound;
}

/// Calls `visit` with copies of `image`: every truncation of it, and each of its bytes changed in three ways.
template <class Visit> void for_each_damaged_copy(const std::string &image, Visit visit) {
  for (size_t i = 0; i < image.size(); ++i) {
    visit(image.substr(0, i));
    for (const int change : {0x01, 0x08, 0xff}) {
      std::string damaged = image;
      damaged[i] = static_cast<char>(damaged[i] ^ change);
      visit(damaged);
    }
  }
}
