/*
 * Loads the relocations of one input section and tells, offset by offset, whether the symbol
 * referred to has lost its definition. The symbols are checked before the relocations are read,
 * and a failure of either gives no cookie.
 */
#include "orx/link/elf/reloc_cookie.h"

#include "libquarn/program.h"
#include "orx/core/error.h"
#include "orx/link/generic/link_info.h"

namespace {

bool is_gone(const asection &section) { return section.kept_section || discarded_section(section); }

bool is_symbol_deleted(const elf_link_input &input, size_t index) {
  if (index == STN_UNDEF) return true;
  if (!input.is_global(index)) {
    const asection *const section = input.section(input.symbol(index).st_shndx);
    // A local symbol that belongs to no section counts as still there.
    return section && is_gone(*section);
  }
  // A definition in another file has won over this file's own.
  const elf_link_hash_entry *const entry = input.entry(index);
  return entry && entry->is_defined() && (entry->section->owner != &input.file || is_gone(*entry->section));
}

} // namespace

std::optional<elf_reloc_cookie> elf_reloc_cookie::for_section(orx_link_info &info, const asection &section) {
  elf_reloc_cookie cookie{elf_input(*section.owner)};
  if (!cookie.input.check_symbols()) {
    info.callbacks->einfo(link_outcome::fail, format("%s: can not read symbols: %s\n", program_name(), orx_errmsg()));
    return std::nullopt;
  }
  if (!cookie.input.read_relocs(section, cookie.rels)) return std::nullopt;
  return cookie;
}

bool elf_reloc_cookie::reloc_symbol_deleted_p(orx_vma offset) {
  while (rel < rels.size() && rels[rel].r_offset < offset) ++rel;
  // The cursor stays on a match, so the same offset can be asked for again. An offset without a
  // relocation gives false.
  return rel < rels.size() && rels[rel].r_offset == offset && is_symbol_deleted(input, rels[rel].symbol());
}
