/*
 * Collects the relocations of each output section during the link and encodes them when the symbol
 * indices are known. Counting comes first and decides how large the relocation sections are; then
 * the lists are filled, and finishing completes and writes them. In between, a global symbol
 * carries elf_index_needed as a request for an index, and each list remembers which of its
 * relocations wait for which symbol.
 */
#include "orx/link/elf/output_relocations.h"

#include <algorithm>

#include "orx/core/error.h"
#include "orx/core/operations.h"

void elf_output_relocations::list::add(const elf_internal_rela &reloc, elf_link_hash_entry *entry) {
  if (entry) {
    entry->indx = elf_index_needed;
    // The size before the push below is the position that `reloc` is about to take.
    hashes_.emplace_back(relocs_.size(), entry);
  }
  relocs_.push_back(reloc);
}

// Relocations from link orders count toward the form that the section prefers, those of inputs
// toward the form they came in. With use_rela_p set, two link order relocations and an input with
// three REL entries give a RELA count of 2 and a REL count of 3.
void elf_output_relocations::count(asection &section) const {
  orx_elf_section_data &data = elf_section_data(section);
  const std::vector<orx_link_order> &orders = info_.link_orders(section);
  orx_elf_section_reloc_data &preferred = section.use_rela_p ? data.rela : data.rel;
  data.rel.count = data.rela.count = 0;
  preferred.count = orx_count_link_order_relocs(orders);

  // The linker's own relocation sections use `reloc_count` for their entries.
  if ((info_.relocatable || info_.emitrelocations) && !data.this_hdr.is_relocations())
    for (const orx_link_order &order : orders) {
      const asection *const input = order.input();
      if (!input || input->reloc_count == 0 || !orx_is_elf_section(*input)) continue;
      const orx_elf_section_data &own = elf_section_data(*input);
      if (own.rel.hdr) data.rel.count += own.rel.hdr->entry_count();
      if (own.rela.hdr) data.rela.count += own.rela.hdr->entry_count();
    }
  section.reloc_count = 0;
  section.flags.set(SEC_RELOC, data.rel.count + data.rela.count > 0);
}

elf_output_relocations::list *elf_output_relocations::find(asection &section, bool with_addends) {
  const orx_elf_section_reloc_data &data =
      with_addends ? elf_section_data(section).rela : elf_section_data(section).rel;
  if (!data.hdr) return nullptr;
  // The key is the address of the section's own data for this form, the same that finishing looks
  // up. Elements of an unordered_map stay in place when it grows, so the pointer returned outlasts
  // the making of other lists.
  list &relocs = lists_[&data];
  relocs.relocs_.reserve(data.count);
  return &relocs;
}

bool elf_output_relocations::add_link_order(asection &section, const orx_link_order &order) {
  const orx_link_order_reloc &wanted = *order.reloc();
  const reloc_howto_type *const howto = orx_reloc_type_lookup(*info_.output_orx, wanted.reloc);
  list *const relocs = find(section, section.use_rela_p);
  if (!howto || !relocs) return orx_fail(orx_error_bad_value);

  uint32_t symbol = STN_UNDEF;
  orx_vma addend = wanted.addend;
  elf_link_hash_entry *named = nullptr;
  if (wanted.section) {
    symbol = wanted.section->target_index;
  } else if (auto *const entry = orx_wrapped_link_hash_lookup(*info_.output_orx, info_, wanted.name, {.follow = true});
             !entry) {
    // After the report the relocation is still added, with STN_UNDEF as its symbol, so it takes up
    // the entry counted for it.
    info_.callbacks->unattached_reloc(wanted.name, {});
  } else if (entry->is_defined() && entry->section->output_section) {
    // The symbol's own value is in the addend already.
    symbol = entry->section->output_section->target_index;
    addend += entry->section->output_address();
  } else {
    // A symbol without a place in the output is kept by name; its index is filled in when the list
    // is encoded.
    named = &elf_entry(*entry);
  }

  if (howto->partial_inplace && addend != 0 && !orx_write_inplace_addend(info_, section, order, *howto, addend))
    return false;
  // Offsets count from the section's start in relocatable output and are addresses otherwise: 0x20
  // in a section at 0x1000 stays 0x20 or becomes 0x1020.
  const orx_vma offset = order.offset + (info_.relocatable ? 0 : section.vma);
  relocs->add({offset, elf32_r_info(symbol, howto->type), static_cast<int64_t>(addend)}, named);
  return true;
}

void elf_output_relocations::set_group_signature(asection &group, elf_link_hash_entry &signature) {
  signature.indx = elf_index_needed;
  group_signatures_.emplace_back(&group, &signature);
}

// The indices are read here, so the global symbols must have been written before. A section with a
// header but no list gets an empty one, and its counted entries are still written.
bool elf_output_relocations::finish() {
  for (const auto &[group, signature] : group_signatures_) elf_section_data(*group).this_hdr.sh_info = signature->indx;
  for (asection &section : info_.output_orx->sections)
    for (orx_elf_section_reloc_data *data : {&elf_section_data(section).rel, &elf_section_data(section).rela})
      if (data->hdr && !encode(*data, lists_[data])) return false;
  return true;
}

bool elf_output_relocations::encode(orx_elf_section_reloc_data &data, list &relocs) {
  orx &output = *info_.output_orx;
  for (const auto &[position, entry] : relocs.hashes_) {
    // The cast turns a negative indx into a huge number, so it fails here just as an index too
    // large for the symbol field of r_info does.
    if (static_cast<uint32_t>(entry->indx) > elf32_r_sym_max) return orx_fail(orx_error_file_too_big);
    elf_internal_rela &reloc = relocs.relocs_[position];
    reloc.r_info = elf32_r_info(entry->indx, reloc.type());
  }

  // What was counted and never came stays as null relocations.
  const size_t size = data.hdr->sh_entsize;
  // Room is made for the larger of the two numbers. Five counted and three added, at 12 bytes
  // each, take 60 bytes, of which the last 24 are not written to.
  const byte_span bytes = output.memory.make_array<uint8_t>(std::max<size_t>(data.count, relocs.relocs_.size()) * size);
  for (size_t i = 0; i < relocs.relocs_.size(); ++i)
    if (data.hdr->sh_type == SHT_RELA)
      relocs.relocs_[i].encode(bytes.subspan(i * size), output.order());
    else
      relocs.relocs_[i].encode_rel(bytes.subspan(i * size), output.order());
  data.hdr->contents = bytes;
  data.hdr->sh_size = bytes.size();
  return true;
}
