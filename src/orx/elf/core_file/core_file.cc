// Recognising an ELF core file. Its sections are made up from its segments and its notes.
#include "libquarn/file_name.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/core/library.h"
#include "orx/core/numbers.h"
#include "orx/elf/core_file/core_notes.h"
#include "orx/elf/read/headers.h"

#include <algorithm>

namespace {

/// A header table with more entries than this is not taken for one.
constexpr uint32_t max_segments = 67'108'863;

bool has_specific_vector(const orx_library &library, uint16_t machine) {
  return std::ranges::any_of(library.targets(), [&](const orx_target *vector) {
    return vector->flavour == orx_target_elf_flavour &&
           static_cast<const elf_backend_data *>(vector)->names_machine(machine);
  });
}

bool resolve_segment_count(orx &file) {
  elf_internal_ehdr &header = elf_elfheader(file);
  if (header.e_shoff == 0 || header.e_phnum != PN_XNUM) return true;
  const auto first = orx_elf_read_first_section_header(file);
  if (!first) return false;
  if (first->sh_info != 0) header.e_phnum = first->sh_info;
  if (header.e_phnum > max_segments) return orx_fail(orx_error_wrong_format);
  return true;
}

std::string_view segment_kind(uint32_t type) {
  switch (type) {
  case PT_NULL: return "null";
  case PT_LOAD: return "load";
  case PT_DYNAMIC: return "dynamic";
  case PT_INTERP: return "interp";
  case PT_NOTE: return "note";
  case PT_SHLIB: return "shlib";
  case PT_PHDR: return "phdr";
  case PT_GNU_EH_FRAME: return "eh_frame_hdr";
  case PT_GNU_STACK: return "stack";
  case PT_GNU_RELRO: return "relro";
  default: return "proc";
  }
}

/// A section for the part of a segment from `offset` on, as yet without size or contents.
asection &make_part(orx &file, const elf_internal_phdr &segment, size_t number, std::string_view suffix,
                    uint64_t offset) {
  const std::string name = format("%s%d%s", segment_kind(segment.p_type), number, suffix);
  asection &part = *orx_make_section_anyway(file, file.memory.copy(name));
  part.vma = segment.p_vaddr + offset;
  part.lma = segment.p_paddr + offset;
  part.filepos = static_cast<file_ptr>(segment.p_offset + offset);
  part.flags.set(SEC_ALLOC, segment.p_type == PT_LOAD);
  part.flags.set(SEC_CODE, segment.p_type == PT_LOAD && (segment.p_flags & PF_X));
  part.flags.set(SEC_READONLY, !(segment.p_flags & PF_W));
  return part;
}

/// The header that a section of the part would have, by which a copy finds the part inside its segment again.
void describe_part(asection &part, const elf_internal_phdr &segment, bool is_in_file) {
  elf_shdr &header = elf_section_data(part).this_hdr;
  header.sh_type = !is_in_file ? SHT_NOBITS : segment.p_type == PT_NOTE ? SHT_NOTE : SHT_PROGBITS;
  header.sh_flags = (segment.p_type == PT_LOAD ? SHF_ALLOC : 0) | (segment.p_flags & PF_W ? SHF_WRITE : 0) |
                    (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) ? SHF_EXECINSTR : 0);
  header.sh_addr = part.vma;
  header.sh_offset = static_cast<uint64_t>(part.filepos);
  header.sh_size = part.size;
}

/// One section for the bytes of a segment that are in the file, and one for those that are not.
void make_sections_from_segment(orx &file, const elf_internal_phdr &segment, size_t number) {
  const bool has_bytes = segment.p_filesz != 0, has_rest = segment.p_memsz > segment.p_filesz;
  if (has_bytes) {
    asection &bytes = make_part(file, segment, number, has_rest ? "a" : "", 0);
    bytes.size = segment.p_filesz;
    bytes.alignment_power = orx_log2(segment.p_align);
    bytes.flags |= segment.p_type == PT_LOAD ? SEC_HAS_CONTENTS | SEC_LOAD : SEC_HAS_CONTENTS;
    describe_part(bytes, segment, true);
  }
  if (has_rest) {
    asection &rest = make_part(file, segment, number, has_bytes ? "b" : "", segment.p_filesz);
    // Memory that was not dumped is unchanged, so a debugger is to find it in the executable and not take it for zeros.
    rest.size = segment.p_type == PT_LOAD ? 0 : segment.p_memsz - segment.p_filesz;
    const orx_vma natural_alignment = rest.vma & -rest.vma;
    rest.alignment_power = orx_log2(rest.vma == 0 ? segment.p_align : std::min(natural_alignment, segment.p_align));
    describe_part(rest, segment, false);
  }
}

bool make_sections(orx &file) {
  const std::vector<elf_internal_phdr> &segments = elf_tdata(file).phdr;
  elf_core_note_reader notes(file);
  // The notes of a sound file do not overlap. That bounds the number of sections a damaged one can ask for.
  uint64_t room = orx_get_size(file);
  for (size_t number = 0; number < segments.size(); ++number) {
    const elf_internal_phdr &segment = segments[number];
    make_sections_from_segment(file, segment, number);
    if (segment.p_type != PT_NOTE) continue;
    if (segment.p_filesz > room) return orx_fail(orx_error_file_truncated);
    room -= segment.p_filesz;
    if (!notes.read(segment)) return false;
  }
  return true;
}

void warn_if_truncated(const orx &file) {
  uint64_t expected = 0;
  for (const elf_internal_phdr &segment : elf_tdata(file).phdr)
    if (segment.p_filesz != 0) expected = std::max(expected, segment.p_offset + segment.p_filesz);
  if (orx_get_size(file) < expected)
    orx_error_handler("Warning: %B is truncated: expected core file size >= %lu, found: %lu.", file, expected,
                      orx_get_size(file));
}

} // namespace

bool elf_backend_data::core_file_p(orx &file) const {
  const auto header = orx_elf_read_file_header(file, *this);
  if (!header) return false;
  if (header->e_type != ET_CORE || header->e_phoff == 0 || header->e_phentsize != elf_internal_phdr::file_size ||
      (is_generic() && has_specific_vector(file.library, header->e_machine)))
    return orx_fail(orx_error_wrong_format);

  mkcorefile(file);
  elf_elfheader(file) = *header;
  file.start_address = header->e_entry;
  if (!resolve_segment_count(file) || !orx_elf_read_program_headers(file)) return false;
  if (!elf_backend_object_p(file)) return orx_fail(orx_error_wrong_format);
  if (!make_sections(file)) return false;
  warn_if_truncated(file);
  return true;
}

std::optional<std::string_view> elf_backend_data::core_file_failing_command(orx &core) const {
  return elf_tdata(core).core.command;
}

bool elf_backend_data::core_file_matches_executable_p(orx &core, orx &executable) const {
  if (core.xvec != executable.xvec) return orx_fail(orx_error_system_call);
  const std::optional<std::string_view> program = elf_tdata(core).core.program;
  return !program || *program == lbasename(executable.filename);
}
