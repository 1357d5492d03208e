// Section addresses, offsets and segments: what every reader shares to place a file where it was loaded.
#include "orx/core/handle.h"
#include "orx/core/relocated_contents.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/support/orx_handles.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/section_map.h"

#include <algorithm>

namespace vesk {
namespace {

bool loadable(const asection &section) { return section.flags.any(SEC_ALLOC | SEC_LOAD); }

/// ".dynbss" and ".sdynbss" pair with ".bss" and ".sbss".
std::string_view mapped_name(std::string_view name) {
  if (name == ".dynbss") return ".bss";
  if (name == ".sdynbss") return ".sbss";
  return name;
}

// Sorts by mapped name, then by section index. addr_info_make_relative orders both its lists with
// this so that one pass can pair them. `.dynbss` at index 24 comes before `.bss` at 25, because
// both compare as `.bss` and the index decides.
bool addr_order(const section_addr_info::other_section *a, const section_addr_info::other_section *b) {
  const int by_name = mapped_name(a->name).compare(mapped_name(b->name));
  if (by_name != 0) return by_name < 0;
  return a->sectindex < b->sectindex;
}

/// The lowest loadable section: of several at one address, the last that is not smaller than the one chosen.
const asection *lowest_loadable(const orx &file) {
  const asection *lowest = nullptr;
  for (const asection &s : file.sections) {
    if (!loadable(s)) continue;
    // `>=` lets a later section replace an empty one at the same address: after an empty section
    // at 0x1000, a `.text` of 0x200 bytes there is chosen.
    if (!lowest || s.vma < lowest->vma || (s.vma == lowest->vma && s.size >= lowest->size)) lowest = &s;
  }
  return lowest;
}

/// Whether the unpaired entry needs no warning: sections that only some files have.
bool quietly_unpaired(const section_addr_info &addrs, size_t i, const std::vector<int> &pair) {
  const std::string &name = addrs.other_sections[i].name;
  if (name == ".gnu.liblist" || name == ".gnu.conflict") return true;
  // The entry before must have its pair: when a `.dynbss` entry took the file's only `.bss`, the
  // `.bss` entry after it is left over as expected. `pair` must be complete before this is called.
  if (i == 0 || pair[i - 1] < 0) return false;
  const std::string &before = addrs.other_sections[i - 1].name;
  return (name == ".bss" && before == ".dynbss") || (name == ".sbss" && before == ".sdynbss");
}

/// Places the allocatable sections of a relocatable file whose sections all sit at 0, one after the other.
void place_relocatable_sections(objfile &record) {
  orx &file = *record.oorx;
  CORE_ADDR lowest = 0;
  // Finds a placed section that [start, start + size) would run into. Offset 0 counts as not
  // placed, so a section put at 0 is not seen here; `lowest` keeps later ones clear of it.
  auto overlaps = [&](CORE_ADDR start, const asection &section) -> const asection * {
    for (const asection &other : file.sections) {
      const CORE_ADDR offset = record.section_offsets[size_t(other.index)];
      if (!other.flags.any(SEC_ALLOC) || offset == 0 || &other == &section) continue;
      if (start + section.size > offset && start < offset + other.size) return &other;
    }
    return nullptr;
  };
  for (asection &section : file.sections) {
    if (!section.flags.any(SEC_ALLOC) || record.section_offsets[size_t(section.index)] != 0) continue;
    const CORE_ADDR align = CORE_ADDR(1) << std::min(section.alignment_power, 63u);
    // Rounds up to the alignment: after 0x34 bytes placed at 0, a section aligned to 8 starts at
    // (0x34 + 7) & ~7 = 0x38.
    CORE_ADDR start = (lowest + align - 1) & ~(align - 1);
    // Each overlap moves the start to or past the end of the section in the way, so it grows every
    // round.
    while (const asection *other = overlaps(start, section)) {
      const CORE_ADDR end = record.section_offsets[size_t(other->index)] + other->size;
      start = (end + align - 1) & ~(align - 1);
    }
    record.section_offsets[size_t(section.index)] = start;
    lowest = start + section.size;
  }
  // Moves the addresses out of the offsets and into the sections themselves. Zeroing comes last
  // because `offset` is a reference that the lines before still read; left nonzero, it would be
  // added again to an address that already includes it.
  for (asection &section : file.sections) {
    if (!section.flags.any(SEC_ALLOC)) continue;
    CORE_ADDR &offset = record.section_offsets[size_t(section.index)];
    section.vma = section.lma = offset;
    section.user_set_vma = true;
    exec_set_section_address(file.filename, section.index, offset);
    offset = 0;
  }
}

void set_section_indexes(objfile &record) {
  const orx &file = *record.oorx;
  for (const asection &section : file.sections) {
    if (section.name == ".text") record.sect_index_text = section.index;
    if (section.name == ".data") record.sect_index_data = section.index;
    if (section.name == ".bss") record.sect_index_bss = section.index;
    if (section.name == ".rodata") record.sect_index_rodata = section.index;
  }
}

// Fills only the indexes that section names left at -1: the first section of segment 1 stands for
// text and rodata, the first of segment 2 for data and bss. Files with more than two segments are
// left alone.
void set_indexes_from_segments(objfile &record) {
  std::unique_ptr<symfile_segment_data> data = record.sf ? record.sf->sym_segments(*record.oorx) : nullptr;
  if (!data || data->segment_bases.empty() || data->segment_bases.size() > 2) return;
  for (const asection &section : record.oorx->sections) {
    const int segment = data->segment_info[size_t(section.index)];
    if (segment == 1) {
      if (record.sect_index_text == -1) record.sect_index_text = section.index;
      if (record.sect_index_rodata == -1) record.sect_index_rodata = section.index;
    } else if (segment == 2) {
      if (record.sect_index_data == -1) record.sect_index_data = section.index;
      if (record.sect_index_bss == -1) record.sect_index_bss = section.index;
    }
  }
}

} // namespace

section_addr_info build_section_addr_info_from_orx(const orx &file) {
  section_addr_info info;
  for (const asection &section : file.sections)
    if (loadable(section))
      info.other_sections.push_back(
          {.addr = section.vma, .name = std::string(section.name), .sectindex = section.index});
  return info;
}

section_addr_info build_section_addr_info_from_objfile(const objfile &record) {
  section_addr_info info = build_section_addr_info_from_orx(*record.oorx);
  for (auto &entry : info.other_sections) entry.addr += record.section_offset(entry.sectindex);
  return info;
}

// The entries must already hold offsets, as addr_info_make_relative leaves them. An index of -1
// marks an entry without a section and is passed over; a section without an entry gets 0.
void relative_addr_info_to_section_offsets(std::vector<CORE_ADDR> &offsets, size_t count,
                                           const section_addr_info &addrs) {
  offsets.assign(count, 0);
  for (const auto &entry : addrs.other_sections)
    if (entry.sectindex >= 0 && size_t(entry.sectindex) < count) offsets[size_t(entry.sectindex)] = entry.addr;
}

// Turns the addresses in `addrs` into offsets from the file's own and fills in the section
// indexes. With `.text` at 0x1000 and `.data` at 0x3000 in the file, a given `.text` of 0x401000
// becomes 0x400000, and a following `.data` given as 0, meaning no address, takes the same
// 0x400000.
void addr_info_make_relative(section_addr_info &addrs, orx &file) {
  CORE_ADDR lower_offset = 0;
  if (const asection *lowest = lowest_loadable(file))
    lower_offset = lowest->vma;
  else
    warning("no loadable sections found in added symbol-file %s", file.filename);

  section_addr_info own = build_section_addr_info_from_orx(file);
  std::vector<const section_addr_info::other_section *> given, present;
  for (const auto &entry : addrs.other_sections) given.push_back(&entry);
  for (const auto &entry : own.other_sections) present.push_back(&entry);
  // Only pointers are sorted. The vectors they point into must not grow or be reordered from here
  // on, since the pairing gets its indexes by subtracting the vector's start from a pointer.
  std::ranges::sort(given, addr_order);
  std::ranges::sort(present, addr_order);

  // The pairs in the order of `addrs`: the index into `own` of each entry's section, or -1.
  std::vector<int> pair(addrs.other_sections.size(), -1);
  size_t next = 0;
  for (const auto *entry : given) {
    while (next < present.size() && mapped_name(present[next]->name) < mapped_name(entry->name)) ++next;
    if (next < present.size() && mapped_name(present[next]->name) == mapped_name(entry->name)) {
      const size_t i = size_t(entry - addrs.other_sections.data());
      vesk_assert(pair[i] == -1);
      pair[i] = int(present[next] - own.other_sections.data());
      // A section is used up by its pair, so of two entries with one name the second gets the next
      // section of that name or stays unpaired.
      ++next;
    }
  }
  for (size_t i = 0; i < addrs.other_sections.size(); ++i) {
    auto &entry = addrs.other_sections[i];
    if (pair[i] >= 0) {
      const auto &section = own.other_sections[size_t(pair[i])];
      entry.sectindex = section.sectindex;
      if (entry.addr != 0) {
        entry.addr -= section.addr;
        lower_offset = entry.addr;
      } else {
        entry.addr = lower_offset;
      }
    } else {
      if (!quietly_unpaired(addrs, i, pair)) warning("section %s not found in %s", entry.name, file.filename);
      entry.addr = 0;
      entry.sectindex = -1;
    }
  }
}

void default_symfile_offsets(objfile &record, section_addr_info &addrs) {
  orx &file = *record.oorx;
  // The offsets come first: place_relocatable_sections reads them to tell which sections already
  // have an address, and then rewrites them.
  relative_addr_info_to_section_offsets(record.section_offsets, size_t(vesk_orx_count_sections(file)), addrs);
  const bool relocatable = !file.flags.any(EXEC_P | DYNAMIC);
  if (relocatable && std::ranges::all_of(file.sections, [](const asection &s) { return s.vma == 0; }))
    place_relocatable_sections(record);
  set_section_indexes(record);
  set_indexes_from_segments(record);
  // With every offset 0, any section gives the same displacement, so an index still missing may
  // name section 0.
  if (std::ranges::all_of(record.section_offsets, [](CORE_ADDR offset) { return offset == 0; })) {
    for (int *index :
         {&record.sect_index_text, &record.sect_index_data, &record.sect_index_bss, &record.sect_index_rodata})
      if (*index == -1) *index = 0;
  }
}

// Describes the file as one segment that moves as a unit. `.text` at 0x1000 with 0x500 bytes and
// `.data` at 0x3000 with 0x100 give base 0x1000 and size 0x2100. In `segment_info`, 0 means in no
// segment.
std::unique_ptr<symfile_segment_data> default_symfile_segments(orx &file) {
  if (!file.flags.any(EXEC_P | DYNAMIC)) return nullptr;
  CORE_ADDR low = 0, high = 0;
  bool any = false;
  for (const asection &section : file.sections) {
    if (!section.flags.any(SEC_ALLOC)) continue;
    if (!any || section.vma < low) low = section.vma;
    if (!any || section.vma + section.size > high) high = section.vma + section.size;
    any = true;
  }
  if (!any) return nullptr;
  auto data = std::make_unique<symfile_segment_data>();
  data->segment_bases = {low};
  data->segment_sizes = {high - low};
  data->segment_info.assign(file.sections.size(), 0);
  for (const asection &section : file.sections)
    if (section.flags.any(SEC_ALLOC)) data->segment_info[size_t(section.index)] = 1;
  return data;
}

std::unique_ptr<symfile_segment_data> get_symfile_segment_data(orx &file) {
  const sym_fns *fns = find_sym_fns(file);
  return fns ? fns->sym_segments(file) : nullptr;
}

bool symfile_map_offsets_to_segments(orx &file, const symfile_segment_data &data, std::vector<CORE_ADDR> &offsets,
                                     const std::vector<CORE_ADDR> &bases) {
  vesk_assert(!bases.empty());
  vesk_assert(!data.segment_bases.empty());
  for (const asection &section : file.sections) {
    size_t which = size_t(data.segment_info[size_t(section.index)]);
    vesk_assert(which <= data.segment_bases.size());
    if (which == 0) continue;
    // Segments beyond the given bases move with the last one that has a base: with bases
    // {0x400000} and segments at 0x1000 and 0x3000, a section of segment 2 also gets 0x400000 -
    // 0x1000 = 0x3ff000.
    which = std::min(which, bases.size());
    offsets[size_t(section.index)] = bases[which - 1] - data.segment_bases[which - 1];
  }
  return true;
}

void sym_fns::sym_offsets(objfile &record, section_addr_info &addrs) const { default_symfile_offsets(record, addrs); }

std::unique_ptr<symfile_segment_data> sym_fns::sym_segments(orx &file) const { return default_symfile_segments(file); }

// An empty result means either that the section needs no relocation or that relocating it failed;
// the caller cannot tell the two apart by it.
std::vector<uint8_t> sym_fns::sym_relocate(objfile &, asection &section) const {
  if (!orx_section_needs_relocation(section)) return {};
  std::optional<byte_vector> contents = orx_simple_get_relocated_section_contents(section);
  if (!contents) return {};
  return std::vector<uint8_t>(contents->begin(), contents->end());
}

} // namespace vesk
