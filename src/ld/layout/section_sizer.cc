/*
 * Lays out the output sections, repeating the sizing pass when its result calls for another start
 * of the data segment or when relaxation changes sizes. The phase in expld.dataseg tells each pass
 * what to do with that segment, and a first pass that leaves it at end_seen makes an adjustment
 * possible. Before a pass is repeated, lang_reset_memory_regions has to put regions, marks and
 * sizes back. The remaining methods drop empty output sections, find out whether there is anything
 * to protect as relro, and decide where a new segment must begin.
 */
#include "ld/layout/section_sizer.h"

#include "ld/layout/assignments.h"
#include "ld/layout/sizing_pass.h"
#include "ld/linker.h"

namespace ld {

bool section_sizer::lang_size_sections(sizing_mode mode) {
  data_segment &segment = link_.expld.dataseg;
  link_.expld.phase = lang_phase_type::allocating;
  segment.phase = dataseg_phase::none;
  const bool again = one_lang_size_sections_pass(link_, mode, relro_);

  // Aligning the relro end comes before saving a page, and only one of the two is done. The result
  // is true if any of the passes asked for another round.
  if (segment.phase == dataseg_phase::end_seen && link_.link_info.relro && segment.relro_end != 0)
    return align_relro_end(mode) || again;
  if (segment.phase == dataseg_phase::end_seen && can_save_page()) {
    segment.phase = dataseg_phase::adjust;
    return size_again(mode) || again;
  }
  segment.phase = dataseg_phase::done;
  return again;
}

bool section_sizer::size_again(sizing_mode mode) {
  lang_reset_memory_regions();
  return one_lang_size_sections_pass(link_, mode, relro_);
}

/// Moves the data segment so that its read-only part ends with a page.
bool section_sizer::align_relro_end(sizing_mode mode) {
  data_segment &segment = link_.expld.dataseg;
  segment.phase = dataseg_phase::relro_adjust;
  segment.min_base = align_to(segment.min_base, segment.maxpagesize);
  // The negated address gives the distance to the next page: with pages of 0x1000 and an end at
  // 0x12e10, the base moves up by 0x1f0 and the end should come to 0x13000.
  segment.base += page_offset(-segment.relro_end, segment.pagesize);
  orx_vma expected_end = align_to(segment.relro_end, segment.pagesize);
  // The move may have left a whole page of the largest size unused above min_base. Base and
  // expected end then go down together, which keeps the end on its page boundary.
  if (segment.min_base + segment.maxpagesize < segment.base) {
    segment.base -= segment.maxpagesize;
    expected_end -= segment.maxpagesize;
  }
  bool again = size_again(mode);

  // At the new start, alignment may have made the part longer. Then it starts a little earlier.
  if (segment.relro_end > expected_end) {
    unsigned power = 0;
    for (const asection &section : link_.output_orx().sections)
      if (section.vma >= segment.base && section.vma < segment.relro_end)
        power = std::max(power, section.alignment_power);
    // Rounding the base down to the largest alignment in the part takes up the padding: with a
    // power of 5, 0x11ef8 becomes 0x11ee0. An alignment of a page or more is left alone.
    if (const orx_vma alignment = orx_vma{1} << power; alignment < segment.pagesize) {
      segment.base -= page_offset(segment.base, alignment);
      again |= size_again(mode);
    }
  }
  // Taken after the last pass, so these are the addresses really reached.
  link_.link_info.relro_start = segment.base;
  link_.link_info.relro_end = segment.relro_end;
  return again;
}

/// Whether the parts of the data segment in its first and in its last page would fit into one.
bool section_sizer::can_save_page() const {
  const data_segment &segment = link_.expld.dataseg;
  // With pages of 0x1000, a base of 0x1e00 uses 0x200 bytes of its first page and an end of 0x3300
  // uses 0x300 of its last. Together they fit into one page. Nothing is gained if either is 0 or
  // both lie in the same page.
  const orx_vma first = page_offset(-segment.base, segment.pagesize);
  const orx_vma last = page_offset(segment.end, segment.pagesize);
  return first != 0 && last != 0 && segment.base - page_offset(segment.base, segment.pagesize) != segment.end - last &&
         first + last <= segment.pagesize;
}

void section_sizer::lang_relax_sections(bool need_layout) {
  orx_link_info &info = link_.link_info;
  const auto lay_out = [this](sizing_mode mode) {
    // Assignments are evaluated first, while the section sizes of the previous round are still
    // there; the reset clears them.
    lang_do_assignments(link_, lang_phase_type::assigning);
    lang_reset_memory_regions();
    return lang_size_sections(mode);
  };
  const bool relax = relaxation_enabled(info);
  if (relax) {
    // On entry relax_pass holds the number of passes; from here on it counts them. Each pass
    // repeats the layout until nothing changes, with relax_trip counting the rounds.
    const int passes = std::exchange(info.relax_pass, 0);
    for (; info.relax_pass < passes; ++info.relax_pass)
      for (info.relax_trip = 0; lay_out({.relax = true});) ++info.relax_trip;
  }
  // Only this last layout asks for the region checks, as sizes may still change before it.
  if (relax || need_layout) lay_out({.check_regions = true});
}

void section_sizer::lang_reset_memory_regions() {
  for (lang_memory_region_type &region : link_.regions.list) {
    region.current = region.origin;
    region.last_os = nullptr;
  }
  for (lang_output_section_statement_type &os : link_.tree.output_sections) os.processed_vma = os.processed_lma = false;
  // The old size survives in rawsize for one reset only; a second one without sizing in between
  // would overwrite it with 0.
  for (asection &section : link_.output_orx().sections) section.rawsize = std::exchange(section.size, 0);
}

void section_sizer::strip_excluded_output_sections() {
  link_.expld.phase = lang_phase_type::mark;
  link_.expld.dataseg.phase = dataseg_phase::none;
  one_lang_size_sections_pass(link_, {}, relro_);
  lang_reset_memory_regions();

  orx_link_info &info = link_.link_info;
  section_list &output = link_.output_orx().sections;
  // The linker's own sections may not have been sized yet, and relocations that are kept may name an empty one.
  const auto may_be_needed = [&info](const asection *input) {
    return input->flags.none(SEC_EXCLUDE) && (input->flags.any(SEC_LINKER_CREATED) || info.emitrelocations);
  };
  for (lang_output_section_statement_type &os : link_.tree.output_sections) {
    asection *section = os.orx_section;
    // The reset has just moved the sizes to rawsize, so 0 there means that the section came out
    // empty.
    if (os.dropped || !section || orx_is_abs_section(section) || section->rawsize != 0 ||
        section->flags.any(SEC_KEEP) || !output.contains(*section) ||
        std::ranges::any_of(info.mapped_inputs(*section), may_be_needed))
      continue;
    // A statement that moves the location counter still counts in the layout, though its section
    // is removed.
    os.ignored = !os.update_dot;
    section->flags |= SEC_EXCLUDE;
    output.remove(*section);
  }
}

void section_sizer::lang_find_relro_sections() {
  const auto needs_protection = [this](const wild_match &match) {
    const asection *output = match.section->output_section;
    return output && output->owner == &link_.output_orx() && output->flags.none(SEC_EXCLUDE) &&
           is_loadable(*match.section) && match.section->size != 0;
  };
  // Turns true at the assignment that starts the relro part and false at the one that ends it.
  // Without a start nothing is found, and relro is switched off.
  bool inside = false;
  bool found = false;
  link_.tree.lang_for_each_statement([&](statement &each) {
    if (const auto *assignment = each.as<assignment_statement>())
      inside = (inside || assignment == relro_.start) && assignment != relro_.end;
    else if (const auto *wild = each.as<wild_statement>(); wild && inside)
      found = found || std::ranges::any_of(wild->matches, needs_protection);
  });
  link_.link_info.relro = found;
}

bool section_sizer::ldlang_override_segment_assignment(const asection &section, const asection &previous,
                                                       bool new_segment) const {
  // A break that was already decided stays; this can only add more, between code and other
  // sections or between different memory regions.
  if (new_segment || (link_.options.config.separate_code && (section.flags ^ previous.flags).any(SEC_CODE)))
    return true;
  const auto *os = link_.tree.lang_output_section_find(section.name);
  const auto *previous_os = link_.tree.lang_output_section_find(previous.name);
  return os && previous_os && os->region != previous_os->region;
}

} // namespace ld
