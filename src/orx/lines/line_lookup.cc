/*
 * Chooses by object format which debugging information to ask, and in which order. ELF tries DWARF
 * 2, DWARF 1, stabs and then the symbol table; COFF tries stabs, DWARF 2 and then its native
 * lines. The readers are kept per file in `line_sources`, so what one query has read serves the
 * next.
 */
#include "orx/lines/line_lookup.h"

#include "orx/lines/aout_lines.h"
#include "orx/lines/coff_lines.h"
#include "orx/lines/line_sources.h"

namespace {

std::optional<orx_source_line> orx_elf_find_nearest_line(asection &section, std::span<asymbol *const> symbols,
                                                         orx_vma offset) {
  line_sources &sources = line_sources::of(*section.owner);
  auto place = sources.dwarf2.find_nearest_line(symbols, section, offset);
  if (!place) place = sources.dwarf1.find_nearest_line(symbols, section, offset);
  if (place) {
    if (place->function) return place;
    // DWARF found the place but no function, so the symbol table supplies it. Its file name is
    // used only where DWARF gave none, and the line stays as it was.
    if (const auto symbol = sources.functions.elf_find_function(symbols, section, offset)) {
      place->function = symbol->function;
      if (!place->filename) place->filename = symbol->filename;
    }
    return place;
  }

  // False means that reading failed, not that there are no stabs; the symbol table is then not
  // asked either.
  if (!sources.stabs.load(symbols)) return std::nullopt;
  place = sources.stabs.find_nearest_line(section, offset);
  // An answer with neither function nor line is dropped, because the symbol table may at least
  // name the function.
  if (place && (place->function || place->line != 0)) return place;
  return sources.functions.elf_find_function(symbols, section, offset);
}

std::optional<orx_source_line> coff_find_nearest_line(asection &section, std::span<asymbol *const> symbols,
                                                      orx_vma offset) {
  line_sources &sources = line_sources::of(*section.owner);
  if (!sources.stabs.load(symbols)) return std::nullopt;
  if (const auto place = sources.stabs.find_nearest_line(section, offset)) return place;
  if (const auto place = sources.dwarf2.find_nearest_line(symbols, section, offset)) return place;
  return coff_find_native_line(section, offset);
}

} // namespace

std::optional<orx_source_line> orx_find_nearest_line(asection &section, std::span<asymbol *const> symbols,
                                                     orx_vma offset) {
  if (!section.owner) return std::nullopt;
  switch (section.owner->flavour()) {
  case orx_target_elf_flavour: return orx_elf_find_nearest_line(section, symbols, offset);
  case orx_target_coff_flavour: return coff_find_nearest_line(section, symbols, offset);
  case orx_target_aout_flavour:
    if (section.owner->format != orx_object) return std::nullopt;
    return aout_32_find_nearest_line(section, symbols, offset);
  default: return std::nullopt;
  }
}

std::optional<orx_source_line> orx_find_line(orx &file, std::span<asymbol *const> symbols, const asymbol &symbol) {
  if (file.flavour() != orx_target_elf_flavour) return std::nullopt;
  return line_sources::of(file).dwarf2.find_line(symbols, symbol);
}

std::optional<orx_source_line> orx_find_inliner_info(orx &file) {
  return line_sources::of(file).dwarf2.find_inliner_info();
}
