/*
 * Finds the source line of a symbol: an undefined one by a relocation that refers to it, any other
 * through the debugging information for its place. Both ways share the symbol table that the
 * constructor reads, and the index of relocations is built at the first undefined symbol.
 */
#include "corvel/nm/symbol_places.h"

#include "corvel/common/messages.h"
#include "orx/core/operations.h"

namespace corvel {

symbol_places::symbol_places(orx &file) : file_(file) {
  auto symbols = orx_canonicalize_symtab(file);
  if (!symbols) orx_fatal(file.filename);
  symbols_ = std::move(*symbols);
}

std::optional<orx_source_line> symbol_places::find(const asymbol &symbol) {
  if (orx_is_und_section(symbol.section)) return find_use(symbol);
  // Symbols in sections that belong to no single file, such as absolute ones, have no line here.
  return symbol.section->owner == &file_ ? find_definition(symbol) : std::nullopt;
}

std::optional<orx_source_line> symbol_places::find_definition(const asymbol &symbol) {
  auto place = orx_find_line(file_, symbols_, symbol);
  if (!place) place = orx_find_nearest_line(*symbol.section, symbols_, symbol.value);
  return place && place->filename && place->line != 0 ? place : std::nullopt;
}

std::optional<orx_source_line> symbol_places::find_use(const asymbol &symbol) {
  if (!uses_) index_uses();
  for (const auto &[section, offset, value] : (*uses_)[symbol.name]) {
    // Undefined symbols can share a name, so the value must agree too.
    if (value != symbol.value) continue;
    if (auto place = orx_find_nearest_line(*section, symbols_, offset); place && place->filename) return place;
  }
  return std::nullopt;
}

// The keys are views of the symbols' names, not copies.
void symbol_places::index_uses() {
  auto &uses = uses_.emplace();
  for (asection &section : file_.sections) {
    if (section.flags.none(SEC_RELOC)) continue;
    const auto relocations = orx_canonicalize_reloc(section, symbols_);
    if (!relocations) orx_fatal(file_.filename);
    for (const arelent &relocation : *relocations)
      if (relocation.symbol && orx_is_und_section(relocation.symbol->section))
        uses[relocation.symbol->name].push_back({&section, relocation.address, relocation.symbol->value});
  }
}

} // namespace corvel
