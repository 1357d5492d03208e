/*
 * Lays out a COFF file and writes it. The layout is computed once, by the first write of section
 * contents or at the latest by `coff_write_object_contents`, and fixes the place of each section
 * that has contents. Relocations, line numbers and symbols then follow in that order, each
 * starting where the one before ends. The headers at the start of the file are written last,
 * because they record the positions and counts that the earlier steps produce.
 */
#include "orx/coff/writer.h"

#include <algorithm>
#include <limits>

#include "orx/coff/headers.h"
#include "orx/coff/output_symbols.h"
#include "orx/coff/relocations.h"
#include "orx/coff/section_types.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/core/howto_table.h"

namespace {

// A symbol stores its section number as a signed 16-bit value, so 32767 is the highest.
constexpr unsigned section_number_limit = 32768;
constexpr orx_vma page_size = 0x10000;
constexpr unsigned table_alignment = 8;
// Section headers count relocations and line numbers in 16 bits.
constexpr unsigned largest_count = std::numeric_limits<uint16_t>::max();
// Positions are stored in 32 bits.
constexpr ufile_ptr largest_position = std::numeric_limits<uint32_t>::max();

/// The addresses at which the allocated sections of `file` begin, in order.
std::vector<orx_vma> allocated_starts(const orx &file) {
  std::vector<orx_vma> starts;
  for (const asection &section : file.sections)
    if (section.flags.any(SEC_ALLOC)) starts.push_back(section.vma);
  std::ranges::sort(starts);
  return starts;
}

/// Grows `section` by `padding` bytes, but never so far that an allocated section covers the start of another in
/// memory: the padding would hide that section's contents behind zeros.
void pad_section(asection &section, orx_vma padding, std::span<const orx_vma> starts) {
  // For example, a section at 0x1000 with 6 bytes and 2 bytes of padding would grow to 8. If
  // another one starts at 0x1006, it stays at 6.
  orx_vma size = section.size + padding;
  if (section.flags.any(SEC_ALLOC)) {
    // The first section that begins after this one's contents (not this one itself when it is empty).
    const auto next = std::ranges::lower_bound(starts, std::max(section.vma + section.rawsize, section.vma + 1));
    // The outer `max` makes sure that this never shrinks a section that has already been padded.
    if (next != starts.end()) size = std::max<orx_vma>(section.size, std::min(size, *next - section.vma));
  }
  section.size = size;
}

/// Gives a section its place at `position` or behind it, and returns the position after it. Gaps become part of the
/// section before as far as that does not reach into another section's addresses.
ufile_ptr place_section(asection &section, asection *previous, ufile_ptr position, std::span<const orx_vma> starts) {
  const orx &file = *section.owner;
  const orx_vma alignment = orx_vma{1} << section.alignment_power;
  // `rawsize` keeps the size without padding. `pad_section` needs it to find the end of the real
  // contents, as it can run twice for one section: for its own end and for the gap behind it.
  section.rawsize = section.size;
  if (file.flags.any(EXEC_P)) {
    // The gap is measured from the old position, so this has to happen before `position` is
    // aligned.
    if (previous) pad_section(*previous, align_up(position, alignment) - position, starts);
    position = align_up(position, alignment);
  }
  // Makes the file position and the address equal modulo the page size, so that pages can be
  // mapped directly. Position 0x2f8 and address 0x10400 give a step of 0x108, to 0x400. The
  // unsigned difference also works when the address is below the position.
  if (file.flags.any(D_PAGED) && section.flags.any(SEC_ALLOC)) position += (section.vma - position) % page_size;
  section.filepos = position;
  // With alignment 8, a section of 0x13 bytes at 0x400 ends at 0x413 and is padded by 5 to a size
  // of 0x18.
  if (file.flags.any(EXEC_P))
    pad_section(section, align_up(position + section.size, alignment) - position - section.size, starts);
  else
    section.size = align_up(section.size, alignment);
  // `coff_set_section_contents` counts the libraries in `lma`, so the count must start from 0.
  if (section.name == coff_library_section) section.vma = section.lma = 0;
  return position + section.size;
}

bool coff_compute_section_file_positions(orx &file) {
  // A base other than 0 means that the layout is done. The headers alone make it larger than 0.
  if (coff_data(file).relocbase != 0) return true;
  // This must precede the header size, which includes the optional header for an executable, and
  // the placing, which tests the same flag.
  if (file.start_address != 0) file.flags |= EXEC_P;
  if (file.sections.size() + 1 >= section_number_limit) {
    orx_error_handler("%B: too many sections (%d)", file, file.sections.size() + 1);
    return orx_fail(orx_error_file_too_big);
  }

  ufile_ptr position = coff_sizeof_headers(file, file.flags.any(EXEC_P));
  asection *previous = nullptr;
  const std::vector<orx_vma> starts = allocated_starts(file);
  for (int number = 0; asection & section : file.sections) {
    // Sections without contents are numbered too, since symbols refer to them, but they take no
    // room in the file.
    section.target_index = ++number;
    if (section.flags.none(SEC_HAS_CONTENTS)) continue;
    position = place_section(section, std::exchange(previous, &section), position, starts);
    if (position > largest_position) return orx_fail(orx_error_file_too_big);
  }
  coff_data(file).relocbase = align_up(position, table_alignment);
  file.output_has_begun = true;
  // The last section's padding must be in the file even when nothing follows it.
  constexpr uint8_t zero[1] = {};
  // The byte written is the last one of the last section. Contents that arrive later overwrite it,
  // and an empty section has no such byte.
  return !previous || previous->size == 0 || orx_write_at(file, position - 1, zero);
}

/// Each record of the library list begins with its length in words.
unsigned count_libraries(byte_view records) {
  unsigned count = 0;
  // The length includes its own word: the words 3, a, b, 2, c are two records. A length of 0 is
  // taken as 1, so each step passes at least the word just read.
  for (byte_reader in(records); !in.at_end(); ++count) in.skip((std::max(in.u32(), 1U) - 1) * sizeof(uint32_t));
  return count;
}

std::span<const arelent> relocations_of(const asection &section) {
  // The table and the count in the section header both use this span, so they agree even when
  // `reloc_count` exceeds the relocations supplied.
  return section.orelocation.first(std::min<size_t>(section.reloc_count, section.orelocation.size()));
}

/// Writes the relocations of all sections from `position` on, and returns their end.
std::optional<ufile_ptr> write_relocations(orx &file, coff_output_symbols &symbols, ufile_ptr position) {
  byte_vector table;
  byte_writer out(table);
  for (asection &section : file.sections) {
    const auto relocations = relocations_of(section);
    // Too many relocations are an error, whereas too many line numbers bring a warning and a
    // capped count.
    if (relocations.size() > largest_count) {
      orx_error_handler("%s: %s: reloc overflow: 0x%lx > 0xffff", file.filename, section.name, relocations.size());
      return orx_fail(orx_error_file_truncated);
    }
    // Position 0 stands for no relocations; `write_headers` tests it to choose the file's flags.
    section.rel_filepos = relocations.empty() ? 0 : position + out.offset();
    for (const arelent &given : relocations) {
      auto entry = orx_translate_reloc(file, coff_sparc_howto_table(), given);
      // `attach` gives the index that the relocation's symbol has in the output table, which is
      // why the relocations are handled before the symbols are written.
      const auto index = entry ? symbols.attach(*entry) : std::nullopt;
      if (!index) return std::nullopt;
      // The stored address includes the section's own: offset 0x10 in a section at 0x4000 becomes
      // 0x4010.
      internal_reloc{.r_vaddr = static_cast<uint32_t>(entry->address + section.vma),
                     .r_symndx = *index,
                     .r_type = static_cast<uint16_t>(entry->howto->type),
                     .r_offset = static_cast<int32_t>(entry->addend)}
          .encode(out);
    }
  }
  // The table is collected in memory first, so a relocation that fails leaves no partial table in
  // the file.
  if (!table.empty() && !orx_write_at(file, position, table)) return std::nullopt;
  return position + table.size();
}

/// Places the line numbers of all sections from `position` on, and returns their end.
ufile_ptr place_line_numbers(const orx &file, ufile_ptr position) {
  for (asection &each : file.sections) {
    coff_section &section = coff_section_data(each);
    // Room is reserved here even for line numbers beyond the count that the section header can
    // hold.
    section.line_filepos = section.lineno_count == 0 ? 0 : position;
    position += section.lineno_count * internal_lineno::file_size;
  }
  return position;
}

internal_scnhdr section_header(const coff_section &section) {
  if (section.lineno_count > largest_count)
    orx_error_handler("%s: warning: %s: line number overflow: 0x%lx > 0xffff", section.owner->filename, section.name,
                      section.lineno_count);
  // A section such as `.bss` has no bytes in the file, so its header gets position 0.
  const bool is_stored = section.size != 0 && section.flags.any(SEC_LOAD | SEC_HAS_CONTENTS);
  return {.s_name = section.name,
          .s_paddr = static_cast<uint32_t>(section.lma),
          .s_vaddr = static_cast<uint32_t>(section.name == coff_library_section ? 0 : section.vma),
          .s_size = static_cast<uint32_t>(section.size),
          .s_scnptr = static_cast<uint32_t>(is_stored ? section.filepos : 0),
          .s_relptr = static_cast<uint32_t>(section.rel_filepos),
          .s_lnnoptr = static_cast<uint32_t>(section.line_filepos),
          .s_nreloc = static_cast<uint16_t>(relocations_of(section).size()),
          .s_nlnno = static_cast<uint16_t>(std::min(section.lineno_count, largest_count)),
          .s_flags = sec_to_styp_flags(section.name, section.flags)};
}

internal_aouthdr optional_header(const orx &file) {
  internal_aouthdr header{.entry = static_cast<uint32_t>(file.start_address)};
  // A section that is absent or empty leaves its fields at their defaults.
  if (const asection *text = orx_get_section_by_name(file, ".text"); text && text->size != 0) {
    header.tsize = text->size;
    header.text_start = text->vma;
  }
  if (const asection *data = orx_get_section_by_name(file, ".data"); data && data->size != 0) {
    header.dsize = data->size;
    header.data_start = data->vma;
  }
  if (const asection *bss = orx_get_section_by_name(file, ".bss"); bss && bss->size != 0) {
    header.bsize = bss->size;
    // The data start is the lower of the two: with `.data` at 0x20000 and `.bss` at 0x1f000 it
    // becomes 0x1f000.
    header.data_start = std::min<orx_vma>(header.data_start, bss->vma);
  }
  return header;
}

bool write_headers(orx &file, ufile_ptr symbols_position, uint32_t entry_count) {
  const bool is_executable = file.flags.any(EXEC_P);
  internal_filehdr header{.f_magic = file.arch() == orx_arch_sparc ? coff_sparc_magic : uint16_t{0},
                          .f_nscns = static_cast<uint16_t>(file.sections.size()),
                          .f_symptr = static_cast<uint32_t>(entry_count == 0 ? 0 : symbols_position),
                          .f_nsyms = entry_count,
                          .f_opthdr = static_cast<uint16_t>(is_executable ? internal_aouthdr::file_size : 0),
                          .f_flags = F_AR32W | F_RELFLG | F_LNNO};
  if (is_executable) header.f_flags |= F_EXEC;
  if (entry_count == 0) header.f_flags |= F_LSYMS;
  // F_RELFLG and F_LNNO state that something is absent. They start out set, and a single section
  // with relocations or line numbers clears them.
  for (asection &section : file.sections) {
    if (section.rel_filepos != 0) header.f_flags &= ~F_RELFLG;
    if (coff_section_data(section).lineno_count != 0) header.f_flags &= ~F_LNNO;
  }

  byte_vector bytes;
  byte_writer out(bytes);
  header.encode(out);
  if (is_executable) optional_header(file).encode(out);
  // File header, optional header and section headers must add up to `coff_sizeof_headers`, or they
  // would run into the first section's contents.
  for (asection &section : file.sections) section_header(coff_section_data(section)).encode(out);
  return orx_write_at(file, 0, bytes);
}

} // namespace

orx_size_type coff_sizeof_headers(const orx &file, bool executable) {
  // The size depends on the number of sections, so all of them must exist before the layout is
  // computed.
  return internal_filehdr::file_size + (executable ? internal_aouthdr::file_size : 0) +
         file.sections.size() * internal_scnhdr::file_size;
}

bool coff_set_section_contents(asection &section, byte_view data, ufile_ptr offset) {
  orx &file = *section.owner;
  // The first write fixes the layout; sizes and alignments have to be final by then.
  if (!file.output_has_begun && !coff_compute_section_file_positions(file)) return false;
  // The load address of the library list is the number of its records.
  if (section.name == coff_library_section) section.lma += count_libraries(data);
  // Position 0 belongs to the headers and marks a section without a place in the file; its data is
  // ignored and the call succeeds.
  return section.filepos == 0 || data.empty() || orx_write_at(file, section.filepos + offset, data);
}

bool coff_write_object_contents(orx &file) {
  // A file opened for update keeps its tables; only its contents can have changed.
  if (file.direction == both_direction) return true;
  // Does the layout for a file whose sections received no contents; otherwise it returns at once.
  if (!coff_compute_section_file_positions(file)) return false;
  coff_output_symbols symbols(file);
  const auto relocations_end = write_relocations(file, symbols, coff_data(file).relocbase);
  if (!relocations_end) return false;
  const ufile_ptr symbols_position = place_line_numbers(file, *relocations_end);
  if (symbols_position > largest_position) return orx_fail(orx_error_file_too_big);
  // The left side runs first, so the headers are skipped when the symbols cannot be written.
  return symbols.write(symbols_position) && write_headers(file, symbols_position, symbols.entry_count());
}
