/*
 * Gives an output's sections their file offsets and fills in its program headers.
 * `segment_layout::run` walks the segment map, in which `map_[n]` and `elf_.phdr[n]` describe the
 * same segment. A running `offset_` starts behind the headers, moves on through the loaded
 * segments and then through the sections that no segment has placed. Headers that merely point at
 * bytes placed elsewhere are completed last, since they read the offsets and addresses settled
 * before. Several decisions depend on whether `link_` is null, which means that the file is not
 * the output of a link.
 */
#include "orx/elf/write/program_headers.h"

#include "libquarn/output_stream.h"
#include "orx/core/error.h"
#include "orx/elf/backend.h"
#include "orx/elf/write/segments.h"
#include "orx/elf/write/writer.h"

#include <algorithm>

namespace {

constexpr uint64_t file_header_size = elf_internal_ehdr::file_size;

elf_internal_shdr &header_of(asection *section) { return elf_section_data(*section).this_hdr; }
bool has_file_bytes(asection *section) { return header_of(section).sh_type != SHT_NOBITS; }

/// How far `offset` must move on to agree with `address` modulo `alignment`.
uint64_t bias(orx_vma address, uint64_t offset, uint64_t alignment) {
  // Address 0x10100, offset 0x94 and alignment 0x10000 give 0x6c, which takes the offset to 0x100.
  // The subtraction wraps when the offset is the larger, but the remainder is still right for an
  // alignment that is a power of two.
  return alignment == 0 ? 0 : (address - offset) % alignment;
}

/// Whether two neighbours lie at the same address, so that the segment cannot hold the addresses of both.
bool has_overlays(const elf_segment_map &segment, const elf_internal_phdr &header) {
  const auto overlaid = [&](asection *a, asection *b) {
    return a->vma == b->vma && header.size_of(header_of(a)) != 0 && header.size_of(header_of(b)) != 0;
  };
  return std::ranges::adjacent_find(segment.sections, overlaid) != segment.sections.end();
}

void print_load_segment(const elf_segment_map &segment) {
  std::string line = format("%s:", get_segment_type(PT_LOAD));
  for (const asection *section : segment.sections) line += format(" %s", section->name);
  // What the program has printed so far comes first, and the map shows at once, beside its report.
  standard_output().flush();
  standard_error().print("%s\n", line);
  standard_error().flush();
}

class segment_layout {
public:
  // The initialisers depend on the order in which the members are declared: `map_` needs `elf_`,
  // and `page_size_` needs `is_paged_`. The page size of 1 in an unpaged output leaves the
  // alignment to the sections.
  segment_layout(orx &output, const elf_link_layout *link)
      : file_(output), elf_(elf_tdata(output)), map_(elf_.o->seg_map), link_(link),
        is_paged_(output.flags.any(D_PAGED)), page_size_(is_paged_ ? orx_elf_maxpagesize(output) : 1) {}

  bool run();

private:
  uint64_t table_size() const { return map_.size() * elf_internal_phdr::file_size; }
  bool is_core_notes(const elf_segment_map &segment) const {
    return segment.p_type == PT_NOTE && file_.format == orx_core;
  }

  void reserve_headers();
  bool lay_out(elf_segment_map &segment, elf_internal_phdr &header);
  void start_header(const elf_segment_map &segment, elf_internal_phdr &header);
  uint64_t align_load(const elf_segment_map &segment, const elf_internal_phdr &header);
  bool include_headers(const elf_segment_map &segment, elf_internal_phdr &header) const;
  void add_section(const elf_segment_map &segment, elf_internal_phdr &header, asection &section);
  void add_gap_before(asection &section, elf_internal_phdr &header);
  void add_core_notes(const elf_segment_map &segment, elf_internal_phdr &header);
  void adopt_attributes(const elf_segment_map &segment, elf_internal_phdr &header, asection &section) const;
  bool holds_its_sections(size_t number) const;

  void place_unloaded_sections();
  void complete_other_headers();
  void complete_relro(const elf_segment_map &segment, elf_internal_phdr &header) const;
  void settle_file_type() const;

  orx &file_;
  elf_obj_tdata &elf_;
  std::vector<elf_segment_map> &map_;
  const elf_link_layout *link_;
  bool is_paged_;
  orx_vma page_size_; ///< A copied segment's alignment replaces it for those that follow, too.
  uint64_t offset_ = 0;
  uint64_t header_pad_ = 0; ///< Room behind the program headers that a copy keeps.
};

bool segment_layout::run() {
  reserve_headers();
  bool all_fit = true;
  for (size_t number = 0; number < map_.size(); ++number) {
    // A failed layout stops the run at once, whereas a segment that does not hold its sections
    // only clears `all_fit`, so that the misfits of later segments are reported too. For that
    // reason the check stands to the left of `&&`.
    if (!lay_out(map_[number], elf_.phdr[number])) return false;
    all_fit = holds_its_sections(number) && all_fit;
  }
  if (!all_fit) return orx_fail(orx_error_bad_value);

  // This waits for the whole loop, because a section that a later segment places would otherwise
  // be taken for one without a segment. `next_file_pos` then lies behind both kinds.
  place_unloaded_sections();
  elf_.o->next_file_pos = offset_;
  complete_other_headers();
  if (link_ && link_->position_independent_executable) settle_file_type();
  return true;
}

void segment_layout::reserve_headers() {
  elf_internal_ehdr &file_header = elf_.elf_header;
  file_header.e_phnum = map_.size();
  file_header.e_phoff = map_.empty() ? 0 : file_header_size;
  file_header.e_phentsize = map_.empty() ? 0 : elf_internal_phdr::file_size;
  elf_.phdr.assign(map_.size(), {});
  elf_.o->program_header_size = std::max(elf_.o->program_header_size.value_or(0), table_size());

  // Three segments in ELF32 need 52 + 3 * 32 = 148 bytes of headers. If a segment records a
  // `header_size` of 180, `offset_` starts at 180 and the pad is 32. The maximum keeps the pad
  // from wrapping below zero, and of several recorded sizes the last one counts.
  uint64_t kept = 0;
  for (const elf_segment_map &segment : map_)
    if (segment.header_size != 0) kept = segment.header_size;
  offset_ = std::max(kept, file_header_size + table_size());
  header_pad_ = offset_ - file_header_size - table_size();
}

bool segment_layout::lay_out(elf_segment_map &segment, elf_internal_phdr &header) {
  std::vector<asection *> &sections = segment.sections;
  // The notes of a core file keep their order, because `add_core_notes` takes the first section
  // for the one that holds everything.
  if (!is_core_notes(segment)) std::ranges::stable_sort(sections, elf_sort_sections);
  if (segment.p_type == PT_DYNAMIC && sections.size() > 1 && sections.front()->name != ".dynamic") {
    orx_error_handler("%B: The first section in the PT_DYNAMIC segment is not the .dynamic section", file_);
    return orx_fail(orx_error_bad_value);
  }
  const bool is_load = segment.p_type == PT_LOAD;
  // The types have to be settled first: `has_file_bytes`, and with it `only_zero_fill` and the
  // sizes below, goes by `sh_type`.
  for (asection *section : sections) {
    if (segment.p_type == PT_NOTE) header_of(section).sh_type = SHT_NOTE;
    if (is_load && section->flags.none(SEC_LOAD | SEC_HAS_CONTENTS)) header_of(section).sh_type = SHT_NOBITS;
  }

  start_header(segment, header);
  const uint64_t padding = is_load && !sections.empty() ? align_load(segment, header) : 0;
  const bool only_zero_fill = is_load && !sections.empty() && std::ranges::none_of(sections, has_file_bytes);
  // A copy may have moved the load address so low that the headers no longer fit below it.
  if (!link_ && is_load && !sections.empty() && !segment.p_paddr && header.p_paddr < offset_ &&
      header.p_vaddr >= offset_)
    segment.includes_filehdr = segment.includes_phdrs = false;
  if (!include_headers(segment, header)) return false;
  if (is_load || is_core_notes(segment)) {
    if (segment.includes_filehdr || segment.includes_phdrs) {
      // The padding between the headers and the first section belongs to the segment. With three
      // segments in ELF32 and a first section at 0x10100, the headers end at 0x94 and `offset_` is
      // 0x100, so the gap is 0x6c. Left out, it would turn up in `add_gap_before` as missing
      // memory and move `offset_` on a second time.
      const uint64_t gap = offset_ - (header.p_offset + header.p_filesz);
      header.p_memsz += gap;
      if (!only_zero_fill) header.p_filesz += gap;
    } else {
      header.p_offset = offset_;
    }
  }

  if (is_core_notes(segment))
    add_core_notes(segment, header);
  else
    for (asection *section : sections) add_section(segment, header, *section);
  if (is_load && segment.p_size) header.p_memsz = std::max(header.p_memsz, *segment.p_size);
  // Such a segment needs an offset that agrees with its address, but no room in the file.
  if (only_zero_fill) offset_ -= padding;
  return true;
}

void segment_layout::start_header(const elf_segment_map &segment, elf_internal_phdr &header) {
  const asection *first = segment.sections.empty() ? nullptr : segment.sections.front();
  header.p_type = segment.p_type;
  header.p_flags = segment.p_flags.value_or(segment.includes_filehdr || segment.includes_phdrs ? PF_R : 0);
  header.p_vaddr = first ? first->vma - segment.p_vaddr_offset : 0;
  header.p_paddr = segment.p_paddr.value_or(first ? first->lma - segment.p_vaddr_offset : 0);
  if (segment.p_type == PT_LOAD && is_paged_)
    header.p_align = page_size_ = segment.p_align.value_or(page_size_);
  else
    header.p_align = segment.p_align.value_or(first ? 0 : elf_file_align);
}

/// Moves on to an offset that agrees with the segment's address, and returns by how much.
uint64_t segment_layout::align_load(const elf_segment_map &segment, const elf_internal_phdr &header) {
  uint64_t alignment = page_size_;
  for (asection *section : segment.sections) alignment = std::max<uint64_t>(alignment, header_of(section).sh_addralign);
  // An alignment laid down for the segment overrides both the page size and the sections' own; if
  // it is 0, there is no padding.
  const uint64_t padding = bias(header.p_vaddr, offset_, segment.p_align.value_or(alignment));
  offset_ += padding;
  return padding;
}

/// Extends the segment downwards over the headers that it includes.
bool segment_layout::include_headers(const elf_segment_map &segment, elf_internal_phdr &header) const {
  if (!segment.includes_filehdr && !segment.includes_phdrs) return true;
  const bool has_sections = !segment.sections.empty();
  // The file header goes `offset_` bytes below the first section, so a lower address than that
  // would wrap below zero.
  if (segment.includes_filehdr && has_sections && header.p_vaddr < offset_) {
    orx_error_handler("%B: Not enough room for program headers, try linking with -N", file_);
    return orx_fail(orx_error_bad_value);
  }
  header.p_offset = segment.includes_filehdr ? 0 : file_header_size;
  if (segment.includes_filehdr) header.p_filesz += file_header_size;
  if (segment.includes_phdrs) header.p_filesz += table_size() + (has_sections ? header_pad_ : 0);
  header.p_memsz = header.p_filesz;
  if (has_sections) {
    header.p_vaddr -= offset_ - header.p_offset;
    if (!segment.p_paddr) header.p_paddr -= offset_ - header.p_offset;
  }
  return true;
}

void segment_layout::add_section(const elf_segment_map &segment, elf_internal_phdr &header, asection &section) {
  elf_internal_shdr &placed = header_of(&section);
  const bool in_file = placed.sh_type != SHT_NOBITS;
  // A `.tbss` takes up memory in PT_TLS only; in a PT_LOAD the section behind it may begin at the
  // same address.
  const bool in_memory = placed.has_flag(SHF_ALLOC) && (!placed.is_tbss() || header.p_type == PT_TLS);
  if ((header.p_type == PT_LOAD || header.p_type == PT_TLS) && (in_file || in_memory)) add_gap_before(section, header);

  if (header.p_type == PT_LOAD) {
    offset_ = orx_elf_assign_file_position_for_section(placed, offset_, false);
  } else if (placed.is_tbss() && placed.sh_offset == 0) {
    // No PT_LOAD has given it an offset, and PT_TLS may need one.
    orx_elf_assign_file_position_for_section(placed, offset_ + bias(placed.sh_addr, offset_, placed.sh_addralign),
                                             false);
  }
  if (in_file) header.p_filesz += placed.sh_size;
  if (in_memory) header.p_memsz += placed.sh_size;
  adopt_attributes(segment, header, section);
}

void segment_layout::add_gap_before(asection &section, elf_internal_phdr &header) {
  const orx_vma end = header.p_paddr + header.p_memsz;
  // A load address behind `end` is an ordinary gap, while one before it would overlap and is
  // raised to `end`, in the section itself. The last test catches an `end` that has wrapped round.
  if (section.lma != end && (section.lma < end || end < header.p_paddr)) {
    orx_error_handler("%B: section %A lma %#lx adjusted to %#lx", file_, section, section.lma, end);
    section.lma = end;
  }
  uint64_t gap = section.lma - end;
  header.p_memsz += gap;
  if (!has_file_bytes(&section)) return;
  // Zero fill that comes before bytes has to be in the file as well. What is never written there reads as zeros.
  if (header.p_filesz + gap < header.p_memsz) gap = header.p_memsz - header.p_filesz;
  // For example, 0x20 bytes of data and 0x10 of zero fill make `p_filesz` 0x20 and `p_memsz` 0x30.
  // A section with bytes directly behind them has a gap of 0, which becomes 0x10, so both sizes
  // are 0x30 before its own is added.
  offset_ += gap;
  header.p_filesz += gap;
}

/// The first section holds all the notes; the others only stand for parts of it.
void segment_layout::add_core_notes(const elf_segment_map &segment, elf_internal_phdr &header) {
  if (segment.sections.empty()) return;
  asection &notes = *segment.sections.front();
  offset_ = orx_elf_assign_file_position_for_section(header_of(&notes), offset_, false);
  header.p_filesz = notes.size;
  header.p_memsz = 0;
  header.p_align = 1;
  adopt_attributes(segment, header, notes);
  for (asection *part : std::span(segment.sections).subspan(1)) {
    part->filepos = 0;
    part->size = 0;
    part->flags = SEC_NO_FLAGS;
  }
}

/// Gives the segment the alignment and the rights that `section` needs, unless they have been laid down.
void segment_layout::adopt_attributes(const elf_segment_map &segment, elf_internal_phdr &header,
                                      asection &section) const {
  const elf_shdr &member = header_of(&section);
  if (!segment.p_align && !(header.p_type == PT_LOAD && is_paged_))
    header.p_align = std::max<uint64_t>(header.p_align, member.sh_addralign);
  // Rights only accumulate: a single writable section makes the whole segment writable.
  if (!segment.p_flags)
    header.p_flags |= PF_R | (member.has_flag(SHF_EXECINSTR) ? PF_X : 0) | (member.has_flag(SHF_WRITE) ? PF_W : 0);
}

bool segment_layout::holds_its_sections(size_t number) const {
  const elf_segment_map &segment = map_[number];
  const elf_internal_phdr &header = elf_.phdr[number];
  if (segment.p_type != PT_LOAD || file_.format == orx_core) return true;
  const bool check_addresses = !has_overlays(segment, header);
  bool all_fit = true;
  for (asection *section : segment.sections) {
    const elf_shdr &member = header_of(section);
    // `add_section` counts no memory for a `.tbss` in a PT_LOAD, so its addresses may run past the
    // segment's end.
    if (member.is_tbss()) continue;
    if (header.holds_file_bytes_of(member) && (!check_addresses || header.holds_addresses_of(member))) continue;
    orx_error_handler("%B: section `%A' can't be allocated in segment %d", file_, section, number);
    print_load_segment(segment);
    all_fit = false;
  }
  return all_fit;
}

void segment_layout::place_unloaded_sections() {
  for (elf_internal_shdr *header : elf_.elf_sect_ptr) {
    const asection *section = header->orx_section;
    // A position of 0 means that no segment has placed the section; `offset_` starts behind the
    // file header, so 0 is never handed out.
    if (!section || section->filepos != 0 || header->sh_type == SHT_NOBITS) continue;
    const bool is_allocated = header->has_flag(SHF_ALLOC);
    if (is_allocated) {
      // An empty section needs only its own alignment, but one with bytes in a paged file has to
      // agree with its address modulo the page size.
      const bool is_empty = header->sh_size == 0;
      if (!is_empty) orx_error_handler("%B: warning: allocated section `%s' not in segment", file_, section->name);
      offset_ +=
          bias(header->sh_addr, offset_, is_paged_ && !is_empty ? orx_elf_maxpagesize(file_) : header->sh_addralign);
    }
    offset_ = orx_elf_assign_file_position_for_section(*header, offset_, !is_allocated);
  }
}

/// The segments that are not loaded only point at what the others have placed.
void segment_layout::complete_other_headers() {
  struct addresses {
    orx_vma virtual_address = 0, physical_address = 0;
  };
  // These values hold when no PT_LOAD includes the headers. The loads get a pass of their own
  // because a segment that points at the headers may come before the load that includes them.
  addresses file_header, program_headers{orx_elf_maxpagesize(file_) + file_header_size, 0};
  for (size_t number = 0; number < map_.size(); ++number) {
    const elf_internal_phdr &load = elf_.phdr[number];
    if (load.p_type != PT_LOAD) continue;
    const uint64_t before = map_[number].includes_filehdr ? file_header_size : 0;
    if (map_[number].includes_filehdr) file_header = {load.p_vaddr, load.p_paddr};
    if (map_[number].includes_phdrs) program_headers = {load.p_vaddr + before, load.p_paddr + before};
  }

  for (size_t number = 0; number < map_.size(); ++number) {
    const elf_segment_map &segment = map_[number];
    elf_internal_phdr &header = elf_.phdr[number];
    if (header.p_type == PT_GNU_RELRO) {
      complete_relro(segment, header);
    } else if (header.p_type == PT_GNU_STACK) {
      header.p_memsz = segment.p_size.value_or(header.p_memsz);
    } else if (!segment.sections.empty()) {
      if (header.p_type == PT_LOAD || is_core_notes(segment)) continue;
      // The span in the file replaces the sum that `add_section` made, so gaps count: a first
      // section at 0x200 and a last one of 8 bytes at 0x220 give 0x28. Zero fill at the end is
      // left out, and a segment of nothing else gets 0.
      const auto last = std::find_if(segment.sections.rbegin(), segment.sections.rend(), has_file_bytes);
      header.p_offset = segment.sections.front()->filepos;
      header.p_filesz =
          last == segment.sections.rend() ? 0 : (*last)->filepos + header_of(*last).sh_size - header.p_offset;
    } else if (segment.includes_filehdr || segment.includes_phdrs) {
      const addresses &place = segment.includes_filehdr ? file_header : program_headers;
      header.p_vaddr = place.virtual_address;
      header.p_paddr = segment.p_paddr.value_or(place.physical_address);
    }
  }
}

void segment_layout::complete_relro(const elf_segment_map &segment, elf_internal_phdr &header) const {
  const auto range = link_ ? link_->relro.value_or(elf_link_layout::relro_range{}) : elf_link_layout::relro_range{};
  for (size_t number = 0; number < map_.size(); ++number) {
    const elf_internal_phdr &load = elf_.phdr[number];
    const std::vector<asection *> &sections = map_[number].sections;
    // In a link this picks the first PT_LOAD that starts before the range ends and whose first
    // section does not lie before the range. In a copy it is the one with the same physical
    // address. A missing range counts as 0 to 0, which no load can match.
    const bool begins_here = link_ ? load.p_vaddr < range.end && !sections.empty() && sections[0]->vma >= range.start
                                   : load.p_paddr == header.p_paddr;
    if (load.p_type != PT_LOAD || !begins_here) continue;
    // A link measures from the start of the load, not from `range.start`: a load at 0x20f00 and an
    // end of 0x21000 give 0x100.
    const uint64_t size = link_ ? range.end - load.p_vaddr : segment.p_size.value_or(0);
    header = {.p_type = PT_GNU_RELRO,
              .p_offset = load.p_offset,
              .p_vaddr = load.p_vaddr,
              .p_paddr = load.p_paddr,
              .p_filesz = size,
              .p_memsz = size,
              .p_flags = segment.p_flags.value_or(load.p_flags & ~PF_W),
              .p_align = segment.p_align.value_or(1)};
    return;
  }
  // With no matching load the entry becomes type 0, PT_NULL, which loaders ignore. It cannot be
  // dropped, since `e_phnum` and the offsets already count it.
  header = {};
}

/// A position-independent executable that was linked for some other address than 0 wants to be loaded there.
void segment_layout::settle_file_type() const {
  const auto starts_at_zero = [](const elf_internal_phdr &p) { return p.p_type == PT_LOAD && p.p_vaddr == 0; };
  if (std::ranges::none_of(elf_.phdr, starts_at_zero)) elf_.elf_header.e_type = ET_EXEC;
}

} // namespace

bool orx_elf_lay_out_segments(orx &output, const elf_link_layout *link) {
  // A link has to bring its segment map along. Otherwise the map is made first, and a failure
  // there keeps the layout from running.
  return (link || orx_elf_map_sections_to_segments(output, nullptr)) && segment_layout(output, link).run();
}
