// Filling the PLT, the GOT slots that are left to the dynamic linker, and their relocations.
#include "formats/elf/sparc.h"
#include "orx/core/error.h"
#include "orx/elf/section.h"
#include "orx/link/elf/dynamic_symbols.h"
#include "orx/link/sparc/hash_table.h"
#include "orx/link/sparc/instructions.h"

namespace {

using entry_type = orx_sparc_elf_link_hash_entry;

// An entry that is undefined, or whose section has no place in the output, yields 0 instead of a
// meaningless address.
int64_t address_as_addend(const entry_type &entry) {
  return entry.is_defined() && entry.section->output_section ? static_cast<int64_t>(entry.address()) : 0;
}

/// Until the dynamic linker has bound it, an entry passes its own offset to the head of the table.
void sparc32_plt_entry_build(const asection &plt, uint32_t offset) {
  using namespace sparc_instructions;
  // The branch is the entry's second instruction, so its distance is counted from offset + 4. For
  // the first entry behind the header, at offset 48, that is -(48 + 4) / 4 = -13 words. The cast
  // comes before the negation because the offset is unsigned.
  const int64_t back_to_head = -int64_t{offset + sparc_insn_size} / sparc_insn_size;
  elf_field_writer(plt.contents.subspan(offset), byte_order::big)
      .u32(sethi(offset, g1))
      .u32(ba_a | sparc_fields::disp22(back_to_head))
      .u32(nop);
}

void finish_plt_entry(const orx_link_info &info, const entry_type &entry) {
  const orx_sparc_elf_link_hash_table &table = sparc_hash_table(info);
  sparc32_plt_entry_build(*table.plt(), entry.plt);

  // The resolver has to be run when there is no dynamic symbol to look up, or when the output's
  // own indirect function cannot be replaced from outside. Its address then travels as the addend,
  // and the symbol index is null.
  const bool calls_resolver =
      !entry.is_dynamic() || (entry.is_own_ifunc() && (info.executable || entry.visibility() != STV_DEFAULT));
  elf_internal_rela reloc{table.plt_address(entry), elf32_r_info(entry.dynindx, R_SPARC_JMP_SLOT)};
  if (calls_resolver) reloc = {reloc.r_offset, elf32_r_info(STN_UNDEF, R_SPARC_JMP_IREL), address_as_addend(entry)};
  // The relocation is written at the index of its PLT entry, not appended, so both tables keep the
  // same order whatever order symbols are finished in. Offset 48 gives number 0 and offset 60
  // gives number 1.
  const size_t number = (entry.plt - sparc_plt_header_size) / sparc_plt_entry_size;
  reloc.encode(table.plt_relocs()->contents.subspan(number * elf_internal_rela::file_size), byte_order::big);
}

void finish_got_slot(const orx_link_info &info, const entry_type &entry) {
  const orx_sparc_elf_link_hash_table &table = sparc_hash_table(info);
  // The relocation pass may have set the low bit to mark the slot as filled; it is no part of the
  // offset.
  const size_t offset = entry.got & ~sparc_got_filled;
  const byte_span slot = table.sgot->contents.subspan(offset, elf_address_size);
  // Outside a shared object the function's address is that of its PLT entry, which is known now,
  // so the slot needs no relocation.
  if (!info.shared && entry.is_own_ifunc()) return store_unsigned(slot, table.plt_address(entry));

  if (orx_sparc_elf_link_hash_table::has_null_got_slot(info, entry)) return;

  elf_internal_rela reloc{table.sgot->output_address() + offset, elf32_r_info(entry.dynindx, R_SPARC_GLOB_DAT)};
  // A symbol bound within the shared object needs no lookup by name: its link-time address goes
  // into the addend and the symbol index becomes null.
  if (info.shared && (!entry.is_dynamic() || orx_elf_symbol_refs_local_p(&entry, info, false))) {
    reloc.r_info = elf32_r_info(STN_UNDEF, entry.st_type == STT_GNU_IFUNC ? R_SPARC_IRELATIVE : R_SPARC_RELATIVE);
    reloc.r_addend = address_as_addend(entry);
  }
  // The relocation carries its addend itself, so the slot is blanked even if the relocation pass
  // has stored a value there.
  store_unsigned(slot, 0);
  elf_append_rela(*table.srelgot, reloc);
}

/// False, after a report, when the script has discarded a table that is in use.
bool is_in_output(const asection &table) {
  if (table.output_section && !orx_is_abs_section(table.output_section)) return true;
  orx_error_handler("discarded output section: `%A'", table);
  return orx_fail(orx_error_bad_value);
}

// Each table is checked before it is used, because the relocations are built from its output
// address. Thread-local GOT slots are passed over here.
bool finish_slots(const orx_link_info &info, const entry_type &entry) {
  const orx_sparc_elf_link_hash_table &table = sparc_hash_table(info);
  if (entry.plt != elf_no_index) {
    if (!is_in_output(*table.plt())) return false;
    finish_plt_entry(info, entry);
  }
  if (entry.got != elf_no_index && entry.tls_type != sparc_got_kind::general_dynamic &&
      entry.tls_type != sparc_got_kind::initial_exec) {
    if (!is_in_output(*table.sgot)) return false;
    finish_got_slot(info, entry);
  }
  if (!entry.needs_copy) return true;
  if (!is_in_output(*entry.section)) return false;
  elf_append_rela(*table.srelbss, {entry.address(), elf32_r_info(entry.dynindx, R_SPARC_COPY)});
  return true;
}

void complete_plt_entries(const orx &output, byte_span dynamic) {
  const asection *const plt = orx_get_section_by_name(output, ".plt");
  const asection *const relocs = orx_get_section_by_name(output, ".rela.plt");
  for (byte_reader in(dynamic); !in.at_end();) {
    // The place is taken before decoding moves the reader on, so that the entry is written back
    // over itself. Tags other than these three go back as they were read.
    const byte_span slot = dynamic.subspan(in.offset());
    auto entry = elf_internal_dyn::decode(in);
    if (entry.d_tag == DT_PLTGOT) entry.d_un = plt ? plt->vma : 0;
    if (entry.d_tag == DT_PLTRELSZ) entry.d_un = relocs ? relocs->size : 0;
    if (entry.d_tag == DT_JMPREL) entry.d_un = relocs ? relocs->vma : 0;
    entry.encode(slot, in.order());
  }
}

void set_entry_size(const asection *table, unsigned size) {
  if (table && table->output_section && orx_is_elf_section(*table->output_section))
    elf_section_data(*table->output_section).this_hdr.sh_entsize = size;
}

} // namespace

bool orx_sparc_elf_link_hash_table::finish_dynamic_symbol(orx_link_info &info, elf_link_hash_entry &entry,
                                                          elf_internal_sym &symbol) {
  // Without a dynamic object no dynamic tables were set up, so there is nothing to fill.
  if (!dynobj) return true;
  if (!finish_slots(info, *sparc_entry(&entry))) return false;
  if (entry.plt != elf_no_index && !entry.def_regular) {
    // The PLT entry's address stays as the value, unless it would make a weak reference look satisfied.
    symbol.st_shndx = SHN_UNDEF;
    if (!entry.ref_regular_nonweak) symbol.st_value = 0;
  }
  if (&entry == hdynamic || &entry == hgot || &entry == hplt) symbol.st_shndx = SHN_ABS;
  return true;
}

bool orx_sparc_elf_link_hash_table::finish_dynamic_sections(orx_link_info &info) {
  if (dynamic_sections_created) {
    complete_plt_entries(*info.output_orx, dynamic_entries);
    // The size is tested first because an empty PLT has no last word to write.
    if (splt->size != 0) store_unsigned(splt->contents.last(sparc_insn_size), sparc_instructions::nop);
    set_entry_size(splt, 0);
  }
  if (sgot && !sgot->contents.empty()) {
    // The first GOT word holds the address of the dynamic section, or 0 in a link that has none.
    const asection *const dynamic = dynamic_section(".dynamic");
    store_unsigned(sgot->contents.first(elf_address_size),
                   dynamic && dynamic->output_section ? dynamic->output_address() : 0);
  }
  set_entry_size(sgot, elf_address_size);
  // Local indirect functions live in a table of their own and have no symbol that would bring them
  // to finish_dynamic_symbol, so their slots are filled here. The first failure ends the walk and
  // becomes the result.
  return traverse_local_ifuncs([&](const entry_type &entry) { return finish_slots(info, entry); });
}
