/*
 * Passes the mergeable, stabs and exception-frame sections of ELF inputs to the editors that the
 * link's hash table holds, and then translates symbols and offsets through what those editors did.
 * The pools must be merged before any place in them is asked for, so orx_elf_merge_sections
 * precedes the symbol functions. A section's sec_info_type decides which editor answers for it,
 * and a section of no such type keeps its offsets unless it is copied in reverse.
 */
#include "orx/link/elf/section_editing.h"

#include "orx/elf/section.h"
#include "orx/link/edit/eh_frame.h"
#include "orx/link/edit/merge.h"
#include "orx/link/edit/stabs.h"
#include "orx/link/elf/hash_table.h"

namespace {

/// The ELF inputs, that are not empty, of the output section of this name.
std::vector<asection *> inputs_of(orx_link_info &info, std::string_view name) {
  // An output section that does not exist gives an empty list, so the callers' loops simply do
  // nothing.
  std::vector<asection *> inputs;
  if (const asection *const output = orx_get_section_by_name(*info.output_orx, name))
    for (asection *input : info.mapped_inputs(*output))
      if (input->size != 0 && orx_is_elf_section(*input)) inputs.push_back(input);
  return inputs;
}

bool is_merged(const asection &section) { return section.sec_info_type == SEC_INFO_TYPE_MERGE; }

} // namespace

bool orx_elf_merge_sections(orx_link_info &info) {
  // Another format's final link copies sections whole.
  if (!is_elf_hash_table(info)) return true;
  sec_merge_info &pools = *elf_hash_table(info).merge_info;
  for (const orx *input : info.input_orxs) {
    if (input->flags.any(DYNAMIC) || !orx_is_elf(*input)) continue;
    for (asection &section : input->sections)
      if (section.flags.any(SEC_MERGE) && !orx_is_abs_section(section.output_section) &&
          !pools.add_merge_section(section))
        return false;
  }
  // Merging waits until the last section of the last input has been added, so that contents can be
  // shared across files.
  pools.merge_sections();
  return true;
}

void orx_elf_link_sec_merge_syms(orx_link_info &info) {
  elf_link_hash_table &table = elf_hash_table(info);
  table.traverse([&](elf_link_hash_entry &entry) {
    if (!entry.is_defined() || !is_merged(*entry.section)) return;
    // The value is still an offset into the input section here. A second pass over the same entry
    // would map an offset that has been mapped already.
    const merged_place place = table.merge_info->merged_section_offset(*entry.section, entry.value);
    entry.section = place.section;
    entry.value = place.offset;
  });
}

std::optional<bool> orx_elf_discard_info(orx_link_info &info) {
  if (info.traditional_format || !is_elf_hash_table(info)) return false;
  const elf_link_hash_table &table = elf_hash_table(info);
  bool changed = false;

  for (asection *section : inputs_of(info, ".stab")) {
    // Stabs are dropped when the symbol they are relocated against is deleted, so a section
    // without relocations has nothing to drop.
    if (section->reloc_count == 0 || section->sec_info_type != SEC_INFO_TYPE_STABS) continue;
    auto cookie = elf_reloc_cookie::for_section(info, *section);
    if (!cookie) return std::nullopt;
    const auto dropped = table.stabs->discard_section_stabs(
        *section, [&](orx_vma offset) { return cookie->reloc_symbol_deleted_p(offset); });
    if (!dropped) return std::nullopt;
    changed |= *dropped;
  }

  for (asection *section : inputs_of(info, ".eh_frame")) {
    auto cookie = elf_reloc_cookie::for_section(info, *section);
    if (!cookie) return std::nullopt;
    // Parsing must come first, as the discarding works on the frames that it records.
    table.eh_info->parse_eh_frame(info, *section, *cookie);
    changed |= table.eh_info->discard_section_eh_frame(info, *section, *cookie);
  }

  // The header is sized last, once it is settled which frames remain.
  if (info.eh_frame_hdr && !info.relocatable) changed |= table.eh_info->discard_section_eh_frame_hdr(info);
  return changed;
}

edited_offset orx_elf_section_offset(const orx_link_info &info, const asection &section, orx_vma offset) {
  const elf_link_hash_table &table = elf_hash_table(info);
  if (section.sec_info_type == SEC_INFO_TYPE_STABS) return table.stabs->stab_section_offset(section, offset);
  if (section.sec_info_type == SEC_INFO_TYPE_EH_FRAME) return table.eh_info->eh_frame_section_offset(section, offset);
  // In a section copied in reverse, whole addresses swap places. With a size of 12 and 4-byte
  // addresses, offset 0 goes to 8, 4 stays at 4 and 8 goes to 0.
  return {section.flags.any(SEC_ELF_REVERSE_COPY) ? section.size - offset - elf_address_size : offset};
}

orx_vma orx_elf_rela_local_sym(const orx_link_info &info, const elf_internal_sym &symbol, asection *&section,
                               elf_internal_rela &reloc) {
  // A section that the script never saw, such as a group, has no place in the output.
  if (!section || !section->output_section) return symbol.st_value;
  const orx_vma address = section->output_address() + symbol.st_value;
  // A section symbol with an addend picks out one piece of the contents, which may have moved by
  // itself. For other symbols the addend is left alone.
  if (!is_merged(*section) || symbol.type() != STT_SECTION) return address;

  // The call below may redirect `section`, so the input section is held on to first.
  asection &original = *section;
  const orx_vma offset = orx_elf_rel_local_sym(info, symbol, section, reloc.r_addend);
  // Relocations that are kept must name a section that is in the output.
  if (section != &original && original.flags.any(SEC_EXCLUDE)) original.kept_section = section;
  // The caller adds the returned address to the addend. If the section was at 0x1000 and the piece
  // is now at offset 8 of one at 0x3000, the addend becomes 0x2008 and the sum 0x3008.
  reloc.r_addend = static_cast<int64_t>(section->output_address() + offset - address);
  return address;
}

orx_vma orx_elf_rel_local_sym(const orx_link_info &info, const elf_internal_sym &symbol, asection *&section,
                              orx_vma addend) {
  if (!section || !is_merged(*section)) return symbol.st_value + addend;
  // Symbol and addend are looked up as one sum, since the addend may lead to another piece than
  // the one the symbol is at.
  const merged_place place = elf_hash_table(info).merge_info->merged_section_offset(*section, symbol.st_value + addend);
  section = place.section;
  return place.offset;
}
