#include "orx/link/edit/eh_frame.h"

#include <algorithm>

#include "libquarn/program.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/section_contents.h"
#include "orx/link/elf/dynamic_symbols.h"
#include "orx/link/generic/link_info.h"

namespace {

constexpr edited_offset deleted{.what = edited_offset::fate::deleted};
constexpr edited_offset not_relocated{.what = edited_offset::fate::not_relocated};

void sort_relocs(elf_reloc_cookie &cookie) {
  if (!std::ranges::is_sorted(cookie.rels, {}, &elf_internal_rela::r_offset))
    std::ranges::stable_sort(cookie.rels, {}, &elf_internal_rela::r_offset);
}

/// The end marker that the last start file supplies.
bool is_bare_terminator(byte_view contents, const elf_reloc_cookie &cookie) {
  return contents.size() >= eh_word_size && load_unsigned(contents.first(eh_word_size)) == 0 && cookie.rels.empty();
}

bool describes_live_code(const eh_fde &fde, elf_reloc_cookie &cookie) {
  if (!fde.cie) return false;
  cookie.rel = fde.location_reloc;
  return !cookie.reloc_symbol_deleted_p(fde.offset + eh_body_offset);
}

/// Whether the section of a local symbol, or the copy that stands in for it, goes to the output.
bool is_in_output(const elf_link_input &input, uint32_t symbol) {
  const asection *section = input.section(input.symbol(symbol).st_shndx);
  if (section && section->kept_section) section = section->kept_section;
  return section && section->output_section;
}

/// Packs the kept entries in their old order, and returns the size that they take.
uint32_t lay_out(eh_frame_sec_info &frames) {
  uint32_t size = 0;
  const auto place = [&size](auto &entry) {
    if (entry.removed) return;
    entry.new_offset = size;
    size += size_of_output_cie_fde(entry);
  };
  auto cie = frames.cies.begin();
  for (eh_fde &fde : frames.fdes) {
    for (; cie != frames.cies.end() && cie->offset < fde.offset; ++cie) place(*cie);
    place(fde);
  }
  frames.is_laid_out = true;
  return frames.terminator && !frames.terminator->removed ? size + eh_word_size : size;
}

/// The kept entry that holds the byte at `offset`, or null.
template <class Entry> const Entry *kept_entry_at(const std::vector<Entry> &entries, orx_vma offset) {
  const auto next = std::ranges::upper_bound(entries, offset, {}, &eh_entry::offset);
  if (next == entries.begin()) return nullptr;
  const Entry &entry = *std::prev(next);
  return !entry.removed && offset - entry.offset < entry.size ? &entry : nullptr;
}

edited_offset offset_in(const eh_cie &cie, uint32_t field) {
  if (cie.make_per_encoding_relative && field == cie.personality_offset) return not_relocated;
  return {cie.new_offset + field + (field < cie.augmentation_data_offset ? 0 : 2 * cie.added_letters())};
}

edited_offset offset_in(const eh_fde &fde, uint32_t field) {
  const bool is_code_address = field == eh_body_offset || std::ranges::binary_search(fde.set_loc, field);
  const bool is_lsda = fde.lsda_offset != 0 && field == fde.lsda_offset;
  if ((is_code_address && fde.cie->make_relative) || (is_lsda && fde.cie->make_lsda_relative)) return not_relocated;
  return {fde.new_offset + fde.moved(field)};
}

} // namespace

void eh_frame_hdr_info::parse_eh_frame(orx_link_info &info, asection &section, elf_reloc_cookie &cookie) {
  if (section.size == 0 || section.sec_info_type != SEC_INFO_TYPE_NONE || orx_is_abs_section(section.output_section))
    return;
  const auto contents = orx_get_full_section_contents(section);
  if (contents && is_bare_terminator(*contents, cookie)) return;
  sort_relocs(cookie);
  auto parsed = contents ? parse_frame_table(info, section, *contents, cookie) : std::nullopt;
  if (!parsed) {
    info.callbacks->einfo(link_outcome::proceed,
                          format("%s: error in %B(%A); no .eh_frame_hdr table will be created.\n", program_name(),
                                 section.owner, section));
    table_ = false;
    return;
  }

  eh_frame_sec_info &frames = sections_[&section] = std::move(*parsed);
  section.sec_info_type = SEC_INFO_TYPE_EH_FRAME;
  if (!info.gc_sections) return;
  frames.relocs = cookie.rels;
  for (const eh_fde &fde : frames.fdes)
    if (fde.code) fdes_of_code_.insert({fde.code, {&frames, &fde}});
}

void eh_frame_hdr_info::gc_mark_fdes(const asection &code, const std::function<void(const elf_internal_rela &)> &mark) {
  const auto mark_entry = [&](const eh_frame_sec_info &frames, const eh_entry &entry) {
    for (const elf_internal_rela &reloc : std::span(frames.relocs).subspan(entry.reloc_index)) {
      if (reloc.r_offset >= entry.offset + entry.size) break;
      mark(reloc);
    }
  };
  for (auto [next, end] = fdes_of_code_.equal_range(&code); next != end; ++next) {
    const auto [frames, fde] = next->second;
    mark_entry(*frames, *fde);
    if (fde->cie && !std::exchange(fde->cie->gc_mark, true)) mark_entry(*frames, *fde->cie);
  }
}

bool eh_frame_hdr_info::discard_section_eh_frame(orx_link_info &info, asection &section, elf_reloc_cookie &cookie) {
  if (section.sec_info_type != SEC_INFO_TYPE_EH_FRAME) return false;
  eh_frame_sec_info &frames = sections_.at(&section);
  if (frames.is_laid_out) return false;

  sort_relocs(cookie);
  for (eh_fde &fde : frames.fdes)
    if (describes_live_code(fde, cookie)) keep_fde(info, section, fde, cookie);
  // Anywhere but at the very end, a terminator would hide the frames behind it.
  if (frames.terminator) frames.terminator->removed = info.mapped_inputs(*section.output_section).back() != &section;

  section.rawsize = std::exchange(section.size, lay_out(frames));
  return section.size != section.rawsize;
}

void eh_frame_hdr_info::keep_fde(orx_link_info &info, const asection &section, eh_fde &fde,
                                 const elf_reloc_cookie &cookie) {
  const eh_pointer_encoding encoding = fde.cie->fde_encoding;
  if (info.shared && ((encoding.is_absolute() && !fde.cie->make_relative) || encoding.is_aligned())) {
    // The address is only known at run time, so the table could not be sorted.
    info.callbacks->einfo(link_outcome::proceed,
                          format("%s: FDE encoding in %B(%A) prevents .eh_frame_hdr table being created.\n",
                                 program_name(), section.owner, section));
    table_ = false;
  }
  fde.removed = false;
  fde.cie = &keep_cie(info, *fde.cie, cookie);
  ++fde_count_;
}

/// The CIE that serves the FDEs of `cie`: an equal one that is kept already, or else itself.
eh_cie &eh_frame_hdr_info::keep_cie(const orx_link_info &info, eh_cie &cie, const elf_reloc_cookie &cookie) {
  if (cie.merged_with) return *cie.merged_with;
  if (!std::exchange(cie.removed, false) || info.relocatable) return cie;

  cie_identity identity{.bytes = cie.bytes, .output_section_id = cie.section->output_section->id};
  if (!cie.per_encoding.is_omitted()) {
    const elf_internal_rela &reloc = cookie.rels[cie.personality_reloc];
    const bool is_global = cookie.input.is_global(reloc.symbol());
    const elf_link_hash_entry *const entry = is_global ? cookie.input.entry(reloc.symbol()) : nullptr;
    if (is_global ? !entry : !is_in_output(cookie.input, reloc.symbol())) return cie;
    if (entry)
      identity.global_personality = entry->name();
    else
      identity.local_personality = {cookie.input.file.id, reloc.symbol()};
    identity.personality_addend = reloc.r_addend;
    cie.make_per_encoding_relative =
        info.shared && cie.per_encoding.is_absolute() && orx_elf_symbol_refs_local_p(entry, info, false);
  }
  if (!cie.can_merge) return cie;

  eh_cie &kept = *cies_.try_emplace(identity, &cie).first->second;
  if (&kept != &cie) {
    cie.removed = true;
    cie.merged_with = &kept;
    kept.make_lsda_relative |= cie.make_lsda_relative;
  }
  return kept;
}

edited_offset eh_frame_hdr_info::eh_frame_section_offset(const asection &section, orx_vma offset) const {
  const eh_frame_sec_info &frames = sections_.at(&section);
  if (!frames.is_laid_out) return {offset};
  const bool in_terminator = frames.terminator && !frames.terminator->removed && offset >= frames.terminator->offset;
  if (offset >= section.rawsize || in_terminator) return {offset - section.rawsize + section.size};
  if (const eh_fde *const fde = kept_entry_at(frames.fdes, offset)) return offset_in(*fde, offset - fde->offset);
  if (const eh_cie *const cie = kept_entry_at(frames.cies, offset)) return offset_in(*cie, offset - cie->offset);
  return deleted;
}

bool eh_frame_hdr_info::write_section_eh_frame(orx_link_info &info, const asection &section, byte_span contents) {
  if (section.size == 0 || section.flags.any(SEC_EXCLUDE)) return true;
  const auto write = [&](byte_view bytes) {
    return orx_set_section_contents(*section.output_section, bytes, section.output_offset);
  };
  // Frames that a script puts in an output section of another name are parsed for garbage collection alone.
  const eh_frame_sec_info &frames = sections_.at(&section);
  if (!frames.is_laid_out) return write(contents);
  return write(rewrite_frame_table(info, section, frames, contents, table_ ? &array_ : nullptr));
}
