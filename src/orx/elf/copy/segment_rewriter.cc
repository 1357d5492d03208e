#include "orx/elf/copy/segment_rewriter.h"

#include "orx/core/error.h"
#include "orx/elf/backend.h"
#include "orx/elf/copy/segment_model.h"

#include <algorithm>

namespace {

uint64_t extent(const elf_internal_phdr &header) { return std::max(header.p_memsz, header.p_filesz); }

orx_size_type size_within(const elf_internal_phdr &header, const asection &section) {
  const bool is_tbss = section.flags.any(SEC_THREAD_LOCAL) && section.flags.none(SEC_HAS_CONTENTS);
  return is_tbss && header.p_type != PT_TLS ? 0 : section.size;
}

/// Whether `section`, at `address`, lies in the segment if that begins at `base`.
bool lies_within(const elf_internal_phdr &header, orx_vma base, const asection &section, orx_vma address) {
  return address >= base && range_fits(address - base, size_within(header, section), extent(header));
}

bool file_bytes_lie_within(const elf_internal_phdr &header, const asection &section) {
  const auto position = static_cast<uint64_t>(section.filepos);
  return position >= header.p_offset && range_fits(position - header.p_offset, section.size, header.p_filesz);
}

bool is_note_of(const elf_internal_phdr &header, const asection &section) {
  return header.p_type == PT_NOTE && elf_section_data(section).this_hdr.sh_type == SHT_NOTE &&
         file_bytes_lie_within(header, section);
}

/// Whether an input section is part of an input segment.
bool belongs_to(const elf_internal_phdr &header, const asection &section) {
  const orx_vma base = header.p_paddr != 0 ? header.p_paddr : header.p_vaddr;
  const orx_vma address = header.p_paddr != 0 ? section.lma : section.vma;
  const bool is_inside = section.flags.any(SEC_ALLOC) && lies_within(header, base, section, address);
  if (header.p_type == PT_GNU_STACK || !(is_inside || is_note_of(header, section))) return false;
  if (header.p_type != PT_LOAD && (header.p_type == PT_TLS) != section.flags.any(SEC_THREAD_LOCAL)) return false;
  // An empty section where the dynamic section begins is only its neighbour.
  return header.p_type != PT_DYNAMIC || size_within(header, section) != 0 || address != base ||
         section.name == ".dynamic";
}

bool overlap(const elf_internal_phdr &a, const elf_internal_phdr &b) {
  const auto ranges_overlap = [&](uint64_t start_a, uint64_t start_b) {
    return start_a < start_b + extent(b) && start_b < start_a + extent(a);
  };
  return ranges_overlap(a.p_vaddr, b.p_vaddr) && ranges_overlap(a.p_paddr, b.p_paddr);
}

void absorb(elf_internal_phdr &lower, elf_internal_phdr &upper) {
  const uint64_t lower_end = lower.p_vaddr + extent(lower), upper_end = upper.p_vaddr + extent(upper);
  if (upper_end > lower_end) {
    lower.p_memsz += upper_end - lower_end;
    lower.p_filesz += upper_end - lower_end;
  }
  upper.p_type = PT_NULL;
}

/// Loaded segments that overlap both where they run and where they are loaded become one.
void merge_overlapping_loads(std::vector<elf_internal_phdr> &headers) {
  for (size_t later = 1; later < headers.size(); ++later) {
    size_t survivor = later;
    for (size_t earlier = 0; earlier <= later && headers[survivor].p_type == PT_LOAD;) {
      elf_internal_phdr &other = headers[earlier];
      if (earlier == survivor || other.p_type != PT_LOAD || !overlap(other, headers[survivor])) {
        ++earlier;
        continue;
      }
      if (other.p_vaddr < headers[survivor].p_vaddr)
        absorb(other, headers[std::exchange(survivor, earlier)]);
      else
        absorb(headers[survivor], other);
      // Having grown, it may now reach one that it has already been compared with.
      earlier = 0;
    }
  }
}

class segment_rewriter {
public:
  segment_rewriter(orx &input, orx &output)
      : input_(input), map_(elf_output(output).seg_map), model_(elf_tdata(input)),
        page_size_(orx_elf_maxpagesize(output)) {}

  bool run();

private:
  /// One input segment on its way into the map.
  struct piece {
    const elf_internal_phdr &header;
    elf_segment_map segment;
    orx_vma base = 0;                ///< The load address that the sections are measured against.
    bool keeps_base = false;         ///< It becomes the segment's; otherwise the layout works one out.
    std::vector<asection *> waiting; ///< Input sections, each of which has an output section.

    bool fits(const asection &section) const {
      return lies_within(header, base, *section.output_section, section.output_section->lma);
    }
  };

  std::vector<elf_internal_phdr> tidied_headers() const;
  uint64_t included_headers_size(const elf_segment_map &segment) const;
  piece gather(const elf_internal_phdr &header);
  void guess_base(piece &work) const;
  bool rewrite(piece work);
  void make_room_for_headers(piece &work);
  bool split(piece &work);
  bool can_follow(const elf_internal_phdr &header, const asection &previous, const asection &section) const;
  void append(piece &work);

  orx &input_;
  std::vector<elf_segment_map> &map_;
  elf_segment_model model_;
  orx_vma page_size_;
};

bool segment_rewriter::run() {
  for (asection &section : input_.sections) section.segment_mark = false;
  for (const elf_internal_phdr &header : tidied_headers())
    if (header.p_type != PT_NULL && !rewrite(gather(header))) return false;
  return true;
}

std::vector<elf_internal_phdr> segment_rewriter::tidied_headers() const {
  std::vector<elf_internal_phdr> headers = elf_tdata(input_).phdr;
  for (elf_internal_phdr &header : headers) {
    // What it covered may have changed, and only a link can tell what is safe to protect.
    if (header.p_type == PT_GNU_RELRO) header.p_type = PT_NULL;
    if (header.p_type != PT_INTERP || header.p_vaddr != 0 || header.p_paddr != 0 || header.p_memsz != 0) continue;
    const auto name = std::find_if(input_.sections.begin(), input_.sections.end(), [&](const asection &section) {
      return section.flags.any(SEC_HAS_CONTENTS) && section.size != 0 && file_bytes_lie_within(header, section);
    });
    if (name != input_.sections.end()) header.p_vaddr = name->vma;
  }
  merge_overlapping_loads(headers);
  return headers;
}

uint64_t segment_rewriter::included_headers_size(const elf_segment_map &segment) const {
  return (segment.includes_filehdr ? model_.file_header_size() : 0) +
         (segment.includes_phdrs ? model_.program_headers_size() : 0);
}

segment_rewriter::piece segment_rewriter::gather(const elf_internal_phdr &header) {
  piece work{.header = header, .segment = model_.start(header)};
  const asection *first = nullptr;
  for (asection &section : input_.sections) {
    // A section that a split has placed belongs to no second loaded segment, but still to its notes, its
    // thread-local data and the like.
    if ((section.segment_mark && header.p_type == PT_LOAD) || !belongs_to(header, section)) continue;
    if (!first) first = &section;
    if (section.output_section) work.waiting.push_back(&section);
  }
  // Without its first section the segment no longer begins where it did.
  if (!first || first->output_section) {
    work.base = header.p_paddr;
    work.keeps_base = model_.has_load_addresses();
  }
  return work;
}

/// In a file without load addresses, a section that lies right behind the headers shows the segment's to be its
/// address.
void segment_rewriter::guess_base(piece &work) const {
  if (model_.has_load_addresses() || work.header.p_vaddr == 0) return;
  for (const asection *section : work.waiting) {
    const asection &copy = *section->output_section;
    if (copy.lma != 0 && copy.vma == work.header.p_vaddr + included_headers_size(work.segment))
      work.base = work.header.p_vaddr;
    if (work.fits(*section)) return;
  }
}

bool segment_rewriter::rewrite(piece work) {
  if (work.waiting.empty()) {
    if (work.header.p_type == PT_LOAD)
      orx_error_handler("%B: warning: Empty loadable segment detected, is this intentional ?", input_);
    append(work);
    return true;
  }

  guess_base(work);
  std::optional<orx_vma> lowest_fitting;
  bool all_fit = true;
  for (const asection *section : work.waiting) {
    const orx_vma address = section->output_section->lma;
    if (work.fits(*section))
      lowest_fitting = std::min(lowest_fitting.value_or(address), address);
    else
      all_fit = false;
  }

  if (all_fit) {
    for (const asection *section : work.waiting) work.segment.sections.push_back(section->output_section);
    if (model_.has_load_addresses() && included_headers_size(work.segment) == 0)
      work.segment.p_vaddr_offset = work.keeps_base ? *lowest_fitting - work.base : 0;
    append(work);
    return true;
  }
  work.base = lowest_fitting.value_or(work.waiting.front()->output_section->lma);
  make_room_for_headers(work);
  return split(work);
}

/// Moves the base down over the headers, or does without those for which there is no room.
void segment_rewriter::make_room_for_headers(piece &work) {
  elf_segment_map &segment = work.segment;
  if (segment.includes_filehdr && work.base < model_.file_header_size())
    segment.includes_filehdr = segment.includes_phdrs = false;
  if (work.base < included_headers_size(segment)) segment.includes_phdrs = false;
  work.base -= included_headers_size(segment);
}

/// Whether two output sections of a segment neither overlap nor have a page between them.
bool segment_rewriter::can_follow(const elf_internal_phdr &header, const asection &previous,
                                  const asection &section) const {
  const orx_vma end = previous.lma + size_within(header, previous);
  return end <= section.lma && orx_elf_round_up(end, page_size_) >= orx_elf_round_up(section.lma, page_size_);
}

/// Makes as many segments as the sections need.
bool segment_rewriter::split(piece &work) {
  while (!work.waiting.empty()) {
    std::vector<asection *> &taken = work.segment.sections;
    std::vector<asection *> left;
    const orx_vma start = work.base + included_headers_size(work.segment);
    for (asection *section : work.waiting) {
      asection &copy = *section->output_section;
      if (work.fits(*section) && (taken.empty() ? copy.lma == start : can_follow(work.header, *taken.back(), copy))) {
        taken.push_back(&copy);
        section->segment_mark = true;
      } else {
        left.push_back(section);
      }
    }
    // A section that has outgrown its old segment fits nowhere, and begins one of its own.
    if (taken.empty()) {
      const auto first = std::ranges::find(left, start, [](const asection *s) { return s->output_section->lma; });
      if (first == left.end()) return orx_fail(orx_error_bad_value);
      taken.push_back((*first)->output_section);
      (*first)->segment_mark = true;
      left.erase(first);
    }
    append(work);

    work.waiting = std::move(left);
    work.segment = {.p_type = work.header.p_type, .p_flags = work.header.p_flags};
    work.keeps_base = model_.has_load_addresses();
    if (!work.waiting.empty()) work.base = work.waiting.front()->output_section->lma;
  }
  return true;
}

void segment_rewriter::append(piece &work) {
  // How far headers reach below the first section is only known in the layout. A load address that is fixed before
  // that, from the input's headers as one could, would push the sections off theirs whenever the copy has headers of
  // another size; left open, it is the first section's load address less the headers that the output really has.
  const bool headers_lead = included_headers_size(work.segment) != 0 && !work.segment.sections.empty();
  if (work.keeps_base && !headers_lead) work.segment.p_paddr = work.base;
  map_.push_back(std::move(work.segment));
}

} // namespace

bool orx_elf_rewrite_segments(orx &input, orx &output) { return segment_rewriter(input, output).run(); }
