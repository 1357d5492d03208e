#include "orx/link/elf/dynamic_output.h"

#include <algorithm>

#include "libquarn/program.h"
#include "orx/core/error.h"
#include "orx/core/section_contents.h"
#include "orx/elf/file_data.h"
#include "orx/link/edit/eh_frame.h"
#include "orx/link/edit/stabs.h"
#include "orx/link/elf/hash_table.h"

namespace {

/// A dynamic entry that gives the address or the size of an output section.
struct section_tag {
  uint32_t tag;
  std::string_view section;
  bool is_size = false;
};

constexpr section_tag section_tags[] = {
    {DT_PREINIT_ARRAYSZ, ".preinit_array", true},
    {DT_INIT_ARRAYSZ, ".init_array", true},
    {DT_FINI_ARRAYSZ, ".fini_array", true},
    {DT_PREINIT_ARRAY, ".preinit_array"},
    {DT_INIT_ARRAY, ".init_array"},
    {DT_FINI_ARRAY, ".fini_array"},
    {DT_HASH, ".hash"},
    {DT_GNU_HASH, ".gnu.hash"},
    {DT_STRTAB, ".dynstr"},
    {DT_SYMTAB, ".dynsym"},
    {DT_VERDEF, ".gnu.version_d"},
    {DT_VERNEED, ".gnu.version_r"},
    {DT_VERSYM, ".gnu.version"},
};

bool describe_section(const orx &output, const section_tag &wanted, elf_internal_dyn &entry) {
  const asection *const section = orx_get_section_by_name(output, wanted.section);
  if (!section) {
    orx_error_handler("%B: could not find output section %s", output, wanted.section);
    return false;
  }
  if (wanted.is_size && section->size == 0) orx_error_handler("warning: %s section has zero size", wanted.section);
  if (!wanted.is_size && elf_section_data(*section).this_hdr.sh_type == SHT_NOTE) {
    orx_error_handler("warning: section '%s' is being made into a note", wanted.section);
    return orx_fail(orx_error_nonrepresentable_section);
  }
  entry.d_un = wanted.is_size ? section->size : section->vma;
  return true;
}

void describe_function(const orx_link_info &info, std::string_view name, elf_internal_dyn &entry) {
  const orx_link_hash_entry *const function = info.hash->lookup(name, {.follow = true});
  if (function && function->is_defined()) entry.d_un = function->section->output_section ? function->address() : 0;
}

/// The lowest address, or the total size, of the loaded relocation sections of one type.
orx_vma measure_relocations(const orx &output, uint32_t type, bool is_size) {
  std::optional<orx_vma> lowest;
  orx_vma size = 0;
  for (const elf_internal_shdr *header : elf_tdata(output).elf_sect_ptr) {
    if (header->sh_type != type || !header->has_flag(SHF_ALLOC)) continue;
    lowest = std::min(lowest.value_or(header->sh_addr), header->sh_addr);
    size += header->sh_size;
  }
  return is_size ? size : lowest.value_or(0);
}

bool complete_entry(const orx_link_info &info, elf_internal_dyn &entry) {
  const orx &output = *info.output_orx;
  switch (entry.d_tag) {
  case DT_INIT: describe_function(info, info.init_function, entry); return true;
  case DT_FINI: describe_function(info, info.fini_function, entry); return true;
  case DT_REL:
  case DT_RELSZ: entry.d_un = measure_relocations(output, SHT_REL, entry.d_tag == DT_RELSZ); return true;
  case DT_RELA:
  case DT_RELASZ: entry.d_un = measure_relocations(output, SHT_RELA, entry.d_tag == DT_RELASZ); return true;
  default:
    const auto *const known = std::ranges::find(section_tags, entry.d_tag, &section_tag::tag);
    return known == std::end(section_tags) || describe_section(output, *known, entry);
  }
}

bool complete_dynamic_section(orx_link_info &info, const asection &dynamic) {
  sorted_dynamic_relocs sorted = info.combreloc ? elf_link_sort_relocs(info) : sorted_dynamic_relocs();
  const uint32_t sorted_type = sorted.section ? elf_section_data(*sorted.section).this_hdr.sh_type : SHT_NULL;
  const byte_order order = info.output_orx->order();

  for (byte_reader in(dynamic.contents, order); in.remaining() >= elf_internal_dyn::file_size;) {
    const byte_span slot = dynamic.contents.subspan(in.offset());
    auto entry = elf_internal_dyn::decode(in);
    // The count takes a spare entry; the last one must stay to end the table.
    const bool is_spare = entry.d_tag == DT_NULL && !in.at_end();
    if (is_spare && sorted.relative_count != 0 && (sorted_type == SHT_REL || sorted_type == SHT_RELA))
      entry = {sorted_type == SHT_REL ? DT_RELCOUNT : DT_RELACOUNT, std::exchange(sorted.relative_count, 0)};
    else if (!complete_entry(info, entry))
      return false;
    entry.encode(slot, order);
  }
  return true;
}

void report_text_relocations(orx_link_info &info, const asection &dynamic) {
  if (!info.error_textrel && !(info.warn_shared_textrel && info.shared)) return;
  for (byte_reader in(dynamic.contents, info.output_orx->order()); !in.at_end();) {
    if (elf_internal_dyn::decode(in).d_tag != DT_TEXTREL) continue;
    if (info.error_textrel)
      return info.callbacks->einfo(link_outcome::fail,
                                   format("%s: read-only segment has dynamic relocations.\n", program_name()));
    return info.callbacks->einfo(link_outcome::proceed,
                                 format("%s: warning: creating a DT_TEXTREL in a shared object.\n", program_name()));
  }
}

bool write_linker_sections(elf_link_hash_table &table) {
  for (const asection &section : table.dynobj->sections) {
    if (!section.flags.all(SEC_HAS_CONTENTS | SEC_LINKER_CREATED) || section.size == 0) continue;
    if (!section.output_section || orx_is_abs_section(section.output_section)) continue;
    if (&section == table.stabs->stabstr || &section == table.eh_info->hdr_sec) continue;
    const byte_view contents = section.name == ".dynstr" ? table.dynstr().contents() : section.contents;
    if (!orx_set_section_contents(*section.output_section, contents.first(std::min(contents.size(), section.size)),
                                  section.output_offset))
      return false;
  }
  return true;
}

} // namespace

bool elf_write_dynamic_object(orx_link_info &info) {
  elf_link_hash_table &table = elf_hash_table(info);
  if (!table.dynobj) return true;
  const asection *const dynamic = table.dynamic_section(".dynamic");
  if ((dynamic && !complete_dynamic_section(info, *dynamic)) || !table.finish_dynamic_sections(info)) return false;
  if (dynamic) report_text_relocations(info, *dynamic);
  return write_linker_sections(table);
}
