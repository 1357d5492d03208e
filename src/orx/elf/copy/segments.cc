/*
 * Chooses between two ways to give a copy its segments. They are rebuilt one for one from the
 * input's program headers only if both files have the same vector, the output has no section of
 * its own, and each section inside a segment is unchanged. Otherwise the segment rewriter lays
 * them out again. The check comes first because the one-for-one path relies on what it has
 * established.
 */
#include "orx/elf/copy/segments.h"

#include "orx/elf/copy/segment_model.h"
#include "orx/elf/copy/segment_rewriter.h"

#include <algorithm>

namespace {

bool is_unchanged(const asection &section) {
  const asection *copy = section.output_section;
  return copy && copy->flags == section.flags && copy->lma == section.lma && copy->vma == section.vma &&
         copy->size == section.size && copy->rawsize == section.rawsize &&
         copy->alignment_power == section.alignment_power;
}

// Uses `segment_mark` as scratch space: cleared on the output's sections, then set on those an
// input section maps to. What stays unmarked was added. The owner test keeps marks off sections of
// other files.
bool has_added_sections(const orx &input, const orx &output) {
  for (asection &section : output.sections) section.segment_mark = false;
  for (const asection &section : input.sections)
    if (section.output_section && section.output_section->owner == &output) section.output_section->segment_mark = true;
  return std::any_of(output.sections.begin(), output.sections.end(), [](const asection &s) { return !s.segment_mark; });
}

bool can_keep_segments(const orx &input, const orx &output) {
  const std::vector<elf_internal_phdr> &headers = elf_tdata(input).phdr;
  // Some linkers leave the addresses of these two out.
  const auto lacks_addresses = [](const elf_internal_phdr &p) {
    return (p.p_type == PT_INTERP || p.p_type == PT_DYNAMIC) && p.p_paddr == 0 && p.p_memsz == 0;
  };
  if (std::ranges::any_of(headers, lacks_addresses) || has_added_sections(input, output)) return false;
  for (const asection &section : input.sections) {
    const auto holds_it = [&](const elf_internal_phdr &p) { return p.holds(elf_section_data(section).this_hdr); };
    // A changed section matters only inside a segment: dropping one that no header holds leaves
    // the segments as they are.
    if (!is_unchanged(section) && std::ranges::any_of(headers, holds_it)) return false;
  }
  return true;
}

/// Whether the segment's load address and the section's place in it give the section's load address.
bool agrees_on_load_address(const elf_internal_phdr &header, const asection &section) {
  const elf_shdr &member = elf_section_data(section).this_hdr;
  // With `p_offset` 0x1000 and `p_paddr` 0x8000, a loaded section at file offset 0x1200 must have
  // the load address 0x8200. A section that is not loaded is placed by its address instead, as it
  // has no bytes in the file.
  const uint64_t offset =
      section.flags.any(SEC_LOAD) ? member.sh_offset - header.p_offset : member.sh_addr - header.p_vaddr;
  return section.lma - header.p_paddr == offset;
}

elf_segment_map keep_segment(const orx &input, const elf_internal_phdr &header, elf_segment_model &model) {
  elf_segment_map segment = model.start(header);
  segment.p_align = header.p_align;
  if (model.has_load_addresses()) segment.p_paddr = header.p_paddr;
  // A core file holds only a part of some memory, so its sections do not measure it.
  const bool is_core_memory = input.format == orx_core && header.p_type == PT_LOAD;
  if (header.p_type == PT_GNU_RELRO || header.p_type == PT_GNU_STACK || is_core_memory) segment.p_size = header.p_memsz;

  const asection *lowest = nullptr;
  for (const asection &section : input.sections) {
    if (!header.holds(elf_section_data(section).this_hdr)) continue;
    // Not null here: a held section without an output section counts as changed, and
    // `can_keep_segments` has then refused.
    segment.sections.push_back(section.output_section);
    if (section.flags.none(SEC_ALLOC)) continue;
    if (!lowest || section.lma < lowest->lma) lowest = &section;
    // One allocated section that disagrees takes the load address from the whole segment, and the
    // offset below is then not set either.
    if (!agrees_on_load_address(header, section)) segment.p_paddr.reset();
  }

  // The lowest section is found by load address but measured by virtual address: with `p_vaddr`
  // 0x400000 and a first section at 0x400238, the headers take 0x238 bytes.
  if (segment.includes_filehdr && lowest) segment.header_size = lowest->vma - header.p_vaddr;
  if (!segment.includes_filehdr && !segment.includes_phdrs && segment.p_paddr)
    segment.p_vaddr_offset = (lowest ? lowest->lma : 0) - header.p_paddr;
  return segment;
}

/// The rebuilt segments are to be aligned as the input's were.
void adopt_page_size(const orx &input, orx &output) {
  orx_vma largest = 0;
  for (const elf_internal_phdr &header : elf_tdata(input).phdr)
    if (header.p_type == PT_LOAD) largest = std::max(largest, header.p_align);
  elf_output(output).maxpagesize = largest;
}

} // namespace

bool orx_elf_copy_segments(orx &input, orx &output) {
  if (input.xvec != output.xvec) return orx_elf_rewrite_segments(input, output);
  if (!can_keep_segments(input, output)) {
    // Has to be set before the rewriter runs. Between different vectors the input's page size is
    // not carried over.
    adopt_page_size(input, output);
    return orx_elf_rewrite_segments(input, output);
  }
  elf_segment_model model(elf_tdata(input));
  for (const elf_internal_phdr &header : elf_tdata(input).phdr)
    elf_output(output).seg_map.push_back(keep_segment(input, header, model));
  return true;
}
