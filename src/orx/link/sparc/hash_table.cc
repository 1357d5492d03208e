/*
 * Keeps the linker's per-symbol records for SPARC and answers the generic ELF linker's questions
 * about them. Counts gathered for an indirect symbol move to the symbol it stands for, and local
 * indirect functions get entries of their own so that later steps can treat them like global ones.
 * Requests for dynamic relocation sections are queued until the link proves to be dynamic;
 * create_dynamic_sections then serves the queue, and later requests are met at once.
 */
#include "orx/link/sparc/hash_table.h"

#include "formats/elf/sparc.h"
#include "orx/elf/file_data.h"
#include "orx/link/elf/dynamic_sections.h"
#include "orx/link/elf/dynamic_symbols.h"

void orx_sparc_elf_link_hash_table::add_symbol_hook(orx_link_info &info, orx &file, const elf_internal_sym &symbol) {
  // Symbols that come from shared libraries do not count, since they are not the output's own.
  if ((symbol.type() == STT_GNU_IFUNC || symbol.binding() == STB_GNU_UNIQUE) && file.flags.none(DYNAMIC))
    elf_tdata(*info.output_orx).has_gnu_symbols = true;
}

void orx_sparc_elf_link_hash_table::copy_indirect_symbol(elf_link_hash_entry &dir, elf_link_hash_entry &ind) {
  // With A in the target's list and B, C in the other, the result is B, C, A, and the source list
  // ends up empty, so no record is reachable from two entries.
  entry_type &to = *sparc_entry(&dir), &from = *sparc_entry(&ind);
  // The records are only ever summed, so two of one section may stand side by side.
  orx_sparc_elf_dyn_relocs **end = &from.dyn_relocs;
  while (*end) end = &(*end)->next;
  *end = std::exchange(to.dyn_relocs, nullptr);
  to.dyn_relocs = std::exchange(from.dyn_relocs, nullptr);

  // The kind moves only if the target has no GOT use of its own. This is settled before the base
  // method gets to work on the two entries.
  if (from.type == orx_link_hash_indirect && to.got <= 0)
    to.tls_type = std::exchange(from.tls_type, sparc_got_kind::unknown);
  elf_link_hash_table::copy_indirect_symbol(dir, ind);
}

bool orx_sparc_elf_link_hash_table::create_dynamic_sections(orx_link_info &info, orx &owner) {
  // The exchange empties the queue, so no section is handled twice.
  for (const asection *section : std::exchange(awaiting_reloc_section_, {}))
    if (!orx_elf_make_dynamic_reloc_section(*section, owner, elf_log_file_align, true)) return false;
  if (!orx_elf_create_dynamic_sections(owner, info)) return false;
  sdynbss = dynamic_section(".dynbss");
  srelbss = dynamic_section(".rela.bss");
  return true;
}

/// Code may address the GOT by its section symbol.
bool orx_sparc_elf_link_hash_table::omit_section_dynsym(orx_link_info &info, const asection &section) {
  return section.name != ".got" && orx_elf_link_omit_section_dynsym(info, section);
}

elf_reloc_type_class orx_sparc_elf_link_hash_table::reloc_type_class(const elf_internal_rela &reloc) const {
  switch (reloc.type()) {
  case R_SPARC_RELATIVE: return reloc_class_relative;
  case R_SPARC_JMP_SLOT: return reloc_class_plt;
  case R_SPARC_COPY: return reloc_class_copy;
  default: return reloc_class_normal;
  }
}

bool orx_sparc_elf_link_hash_table::has_null_got_slot(const orx_link_info &info, const entry_type &entry) {
  return info.shared && !entry.is_defined() &&
         (!entry.is_dynamic() || orx_elf_symbol_refs_local_p(&entry, info, false));
}

orx_sparc_elf_link_hash_entry &orx_sparc_elf_link_hash_table::local_ifunc(const elf_link_input &input, uint32_t index) {
  const local_symbol key{input.file.id, index};
  const auto make = [&] {
    const elf_internal_sym symbol = input.symbol(index);
    asection *const section = input.section(symbol.st_shndx);
    entry_type &entry = *memory.make<entry_type>();
    entry.string = input.display_name(symbol, section);
    // A symbol without a section is defined in the absolute one, so the entry always counts as
    // defined.
    entry.define(section ? *section : *orx_abs_section_ptr, symbol.st_value);
    entry.st_type = STT_GNU_IFUNC;
    entry.def_regular = entry.ref_regular = entry.forced_local = true;
    // The slot holds just a pointer to the entry, so references handed out earlier do not depend
    // on where the slot lies.
    return local_symbol{key.file_id, key.index, &entry};
  };
  return *loc_hash_table_.find_slot(key, make).entry;
}

/// A static link would otherwise make an empty section for nearly every function that calls another.
bool orx_sparc_elf_link_hash_table::want_dynamic_reloc_section(const asection &section) {
  if (dynamic_sections_created) return orx_elf_make_dynamic_reloc_section(section, *dynobj, elf_log_file_align, true);
  awaiting_reloc_section_.push_back(&section);
  return true;
}

asection *orx_sparc_elf_link_hash_table::sreloc(const asection &section) const {
  // Null in a static link, where a request may still be waiting in the queue; callers must test
  // for it.
  return dynamic_sections_created ? orx_elf_get_dynamic_reloc_section(section, *dynobj, true) : nullptr;
}
