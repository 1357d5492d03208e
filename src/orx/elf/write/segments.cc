#include "orx/elf/write/segments.h"

#include "orx/core/error.h"
#include "orx/elf/backend.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr orx_vma address_mask = UINT32_MAX;
constexpr orx_vma stack_alignment = 16;

asection *loaded_section(const orx &file, std::string_view name) {
  asection *section = orx_get_section_by_name(file, name);
  return section && section->flags.any(SEC_LOAD) ? section : nullptr;
}

bool is_thread_local(const asection &section) { return section.flags.any(SEC_THREAD_LOCAL); }
bool is_tbss(const asection &section) { return is_thread_local(section) && section.flags.none(SEC_LOAD); }
/// Plain zero fill, which can only end a segment.
bool is_trailing(const asection &section) { return section.flags.none(SEC_LOAD | SEC_THREAD_LOCAL); }
bool is_loaded_note(const asection &section) {
  return section.flags.any(SEC_LOAD) && section.name.starts_with(".note");
}

/// Whether `section` can share the segment of the note before it. Readers step through a segment by words, so both must
/// be aligned that way.
bool can_follow_note(const asection &section) {
  const auto is_word_aligned_note = [](const asection *candidate) {
    return candidate && candidate->alignment_power == elf_log_file_align && is_loaded_note(*candidate);
  };
  return is_word_aligned_note(&section) && is_word_aligned_note(section.prev);
}

uint64_t estimate_program_header_size(const orx &file, const elf_link_layout *link) {
  constexpr size_t text_and_data = 2, interpreter_and_headers = 2;
  const elf_output_data &output = elf_output(file);
  size_t segments = text_and_data;
  if (loaded_section(file, ".interp")) segments += interpreter_and_headers;
  if (orx_get_section_by_name(file, ".dynamic")) ++segments;
  if (link && link->relro) ++segments;
  if (output.eh_frame_hdr) ++segments;
  if (output.stack_flags != 0) ++segments;
  if (std::any_of(file.sections.begin(), file.sections.end(), is_thread_local)) ++segments;
  for (const asection &section : file.sections)
    if (is_loaded_note(section) && !can_follow_note(section)) ++segments;
  return segments * elf_internal_phdr::file_size;
}

/// Builds the map of an output that was given none.
class default_segments {
public:
  default_segments(orx &output, const elf_link_layout *link)
      : file_(output), output_(elf_output(output)), link_(link), page_size_(orx_elf_maxpagesize(output)) {}

  std::optional<std::vector<elf_segment_map>> build();

private:
  orx_vma page_of(orx_vma address) const { return address & ~(page_size_ - 1); }
  bool headers_fit_before(const asection &first) const;
  bool needs_new_segment(const asection &last, const asection &section, bool writable) const;
  void add_loads();
  void add_notes();
  bool add_thread_local();
  void add_stack();
  void add_relro(elf_link_layout::relro_range range);

  orx &file_;
  const elf_output_data &output_;
  const elf_link_layout *link_;
  orx_vma page_size_;
  std::vector<elf_segment_map> map_;
};

std::optional<std::vector<elf_segment_map>> default_segments::build() {
  if (asection *interpreter = loaded_section(file_, ".interp")) {
    map_.push_back({.p_type = PT_PHDR, .p_flags = PF_R | PF_X, .includes_phdrs = true});
    map_.push_back({.p_type = PT_INTERP, .sections = {interpreter}});
  }
  add_loads();
  if (asection *dynamic = loaded_section(file_, ".dynamic"))
    map_.push_back({.p_type = PT_DYNAMIC, .sections = {dynamic}});
  add_notes();
  if (!add_thread_local()) return std::nullopt;
  asection *frame_index = output_.eh_frame_hdr ? output_.eh_frame_hdr->output_section : nullptr;
  if (frame_index && frame_index->flags.any(SEC_LOAD))
    map_.push_back({.p_type = PT_GNU_EH_FRAME, .sections = {frame_index}});
  if (output_.stack_flags != 0) add_stack();
  if (link_ && link_->relro) add_relro(*link_->relro);
  return std::move(map_);
}

bool default_segments::headers_fit_before(const asection &first) const {
  // A section that runs past the end of the address space also takes up its beginning.
  orx_vma wrapped_end = 0;
  for (const asection &section : file_.sections) {
    const orx_vma end = (section.lma + section.size) & address_mask;
    if (section.flags.any(SEC_ALLOC) && end < (section.lma & address_mask)) wrapped_end = end;
  }
  const orx_vma size =
      elf_internal_ehdr::file_size +
      (output_.program_header_size ? *output_.program_header_size : estimate_program_header_size(file_, link_));
  const orx_vma address = first.lma & address_mask;
  return file_.flags.any(D_PAGED) && address >= size && address % page_size_ >= size % page_size_ &&
         page_of(address) >= wrapped_end;
}

bool default_segments::needs_new_segment(const asection &last, const asection &section, bool writable) const {
  const orx_vma end = last.lma + (is_tbss(last) ? 0 : last.size);
  if (last.lma - last.vma != section.lma - section.vma) return true;
  if (section.lma < end || end < last.lma) return true;
  const orx_vma after_spare_page = orx_elf_round_up(end, page_size_) + page_size_;
  if (last.lma < after_spare_page && after_spare_page <= section.lma) return true;
  if (is_trailing(last) && !is_trailing(section)) return true;
  // A page has one protection, so writable data stays with read-only data only where they share one.
  return file_.flags.any(D_PAGED) && !writable && section.flags.none(SEC_READONLY) &&
         page_of(end - 1) != page_of(section.lma);
}

void default_segments::add_loads() {
  std::vector<asection *> sections;
  for (asection &section : file_.sections)
    if (section.flags.any(SEC_ALLOC)) sections.push_back(&section);
  if (sections.empty()) return;
  std::ranges::stable_sort(sections, elf_sort_sections);

  const bool with_headers = headers_fit_before(*sections.front());
  map_.push_back({.p_type = PT_LOAD, .includes_filehdr = with_headers, .includes_phdrs = with_headers});
  bool writable = false;
  asection *last = nullptr;
  for (asection *section : sections) {
    bool starts_segment = last && needs_new_segment(*last, *section, writable);
    if (last && link_ && link_->override_segment_assignment)
      starts_segment = link_->override_segment_assignment(*section, *last, starts_segment);
    if (starts_segment) map_.push_back({.p_type = PT_LOAD});
    map_.back().sections.push_back(section);
    writable = (writable && !starts_segment) || section->flags.none(SEC_READONLY);
    last = section;
  }
  if (map_.back().sections.size() == 1 && is_tbss(*last)) map_.pop_back();
}

void default_segments::add_notes() {
  for (asection &section : file_.sections) {
    if (!is_loaded_note(section)) continue;
    const bool adjoins =
        can_follow_note(section) && section.lma == align_up(section.prev->lma + section.prev->size, elf_file_align);
    if (!adjoins) map_.push_back({.p_type = PT_NOTE});
    map_.back().sections.push_back(&section);
  }
}

bool default_segments::add_thread_local() {
  std::vector<asection *> run;
  auto left = std::count_if(file_.sections.begin(), file_.sections.end(), is_thread_local);
  for (auto at = std::find_if(file_.sections.begin(), file_.sections.end(), is_thread_local); left > 0; ++at) {
    run.push_back(&*at);
    if (is_thread_local(*at)) --left;
  }
  if (run.empty()) return true;

  if (std::ranges::all_of(run, [](const asection *section) { return is_thread_local(*section); })) {
    map_.push_back({.p_type = PT_TLS, .p_flags = PF_R, .sections = std::move(run)});
    return true;
  }
  orx_error_handler("%B: TLS sections are not adjacent:", file_);
  for (const asection *section : run)
    orx_error_handler("\t%s: %A", is_thread_local(*section) ? "    TLS" : "non-TLS", section);
  return orx_fail(orx_error_bad_value);
}

void default_segments::add_stack() {
  map_.push_back({.p_type = PT_GNU_STACK, .p_flags = output_.stack_flags, .p_align = stack_alignment});
  if (link_ && link_->stacksize > 0) map_.back().p_size = link_->stacksize;
}

void default_segments::add_relro(elf_link_layout::relro_range range) {
  const auto has_bytes = [](const asection *section) { return section->flags.all(SEC_LOAD | SEC_HAS_CONTENTS); };
  const auto is_protected = [&](const elf_segment_map &segment) {
    return segment.p_type == PT_LOAD && segment.sections.front()->vma >= range.start &&
           segment.sections.front()->vma < range.end && std::ranges::any_of(segment.sections, has_bytes);
  };
  if (std::ranges::any_of(map_, is_protected)) map_.push_back({.p_type = PT_GNU_RELRO, .p_flags = PF_R});
}

void drop_absent_sections(elf_segment_map &segment) {
  std::erase_if(segment.sections, [&](const asection *section) {
    return section->flags.any(SEC_EXCLUDE) || (segment.p_type == PT_LOAD && section->flags.none(SEC_ALLOC));
  });
}

} // namespace

bool elf_sort_sections(const asection *a, const asection *b) {
  // Among sections at one address, those that load nothing go first, except for plain zero fill.
  const auto key = [](const asection &s) {
    return std::tuple(s.lma, s.vma, is_trailing(s), s.flags.any(SEC_LOAD) ? s.size : 0, s.target_index);
  };
  return key(*a) < key(*b);
}

bool orx_elf_map_sections_to_segments(orx &output, const elf_link_layout *link) {
  std::vector<elf_segment_map> &map = elf_output(output).seg_map;
  const bool was_given = !map.empty();
  if (!was_given && !output.sections.empty()) {
    auto built = default_segments(output, link).build();
    if (!built) return false;
    map = std::move(*built);
  }
  std::ranges::for_each(map, drop_absent_sections);
  if (!was_given)
    std::erase_if(map, [](const elf_segment_map &s) { return s.p_type == PT_LOAD && s.sections.empty(); });
  elf_output(output).program_header_size = map.size() * elf_internal_phdr::file_size;
  return true;
}

orx_size_type orx_elf_sizeof_headers(orx &output, const elf_link_layout &link) {
  if (link.relocatable) return elf_internal_ehdr::file_size;
  elf_output_data &data = elf_output(output);
  if (!data.program_header_size)
    data.program_header_size = data.seg_map.empty() ? estimate_program_header_size(output, &link)
                                                    : data.seg_map.size() * elf_internal_phdr::file_size;
  return elf_internal_ehdr::file_size + *data.program_header_size;
}

elf_internal_phdr *orx_elf_find_segment_containing_section(const orx &output, const asection &section) {
  elf_obj_tdata &elf = elf_tdata(output);
  const std::vector<elf_segment_map> &map = elf.o->seg_map;
  for (size_t index = 0; index < std::min(elf.phdr.size(), map.size()); ++index) {
    const std::vector<asection *> &sections = map[index].sections;
    if (std::ranges::find(sections, &section) != sections.end()) return &elf.phdr[index];
  }
  return nullptr;
}
