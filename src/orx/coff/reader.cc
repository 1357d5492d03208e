/*
 * Recognises a big-endian SPARC COFF file and builds its sections from the headers. The file
 * header is checked first, then the optional header and the section headers are cut out of the
 * image, and only then is the file's private data made, which `add_section` needs. Symbols are not
 * read here; their position and count are just noted for later.
 */
#include "orx/coff/reader.h"

#include "libquarn/bytes.h"
#include "orx/coff/file_data.h"
#include "orx/coff/headers.h"
#include "orx/coff/section_types.h"
#include "orx/core/compression.h"
#include "orx/core/error.h"

namespace {

// The bits for relocations, line numbers and local symbols say that something is absent, so they
// are inverted.
object_flags flags_of(const internal_filehdr &header) {
  object_flags flags;
  flags.set(HAS_RELOC, !(header.f_flags & F_RELFLG));
  flags.set(EXEC_P | D_PAGED, header.f_flags & F_EXEC);
  flags.set(HAS_LINENO, !(header.f_flags & F_LNNO));
  flags.set(HAS_LOCALS, !(header.f_flags & F_LSYMS));
  flags.set(HAS_SYMS, header.f_nsyms != 0);
  return flags;
}

bool add_section(orx &file, const internal_scnhdr &header) {
  section_flags flags = styp_to_sec_flags(header.s_name, header.s_flags);
  flags.set(SEC_RELOC, header.s_nreloc != 0);
  flags.set(SEC_HAS_CONTENTS, header.s_scnptr != 0);
  asection *const made = orx_make_section_anyway_with_flags(file, file.memory.copy(header.s_name), flags);
  if (!made) return false;
  coff_data(file).numbered_sections.push_back(made);

  coff_section &section = coff_section_data(*made);
  // Sections are numbered from 1 in COFF, so the one with index 0 becomes number 1.
  section.target_index = section.index + 1;
  section.vma = header.s_vaddr;
  section.lma = header.s_paddr;
  section.size = header.s_size;
  section.filepos = header.s_scnptr;
  section.rel_filepos = header.s_relptr;
  section.reloc_count = header.s_nreloc;
  section.line_filepos = header.s_lnnoptr;
  // In a section that lists shared libraries, the header's count is not taken as one of line
  // numbers.
  section.lineno_count = flags.any(SEC_COFF_SHARED_LIBRARY) ? 0 : header.s_nlnno;
  return orx_apply_section_compression(section);
}

} // namespace

bool coff_object_p(orx &file) {
  byte_reader in(file.image);
  const auto header = internal_filehdr::decode(in);
  const bool is_sparc = header.f_magic == coff_sparc_magic || header.f_magic == coff_other_sparc_magic;
  // A file shorter than the header shows up only in `in.ok()`, after decoding.
  if (!in.ok() || !is_sparc || header.f_opthdr > internal_aouthdr::file_size) return orx_fail(orx_error_wrong_format);
  // What a short optional header lacks reads as 0.
  byte_reader optional_header = in.sub_reader(header.f_opthdr);
  // The section headers follow the optional one: with 28 bytes of that, they begin at 20 + 28 =
  // 48, and three of them end at 168.
  byte_reader section_headers = in.sub_reader(header.f_nscns * internal_scnhdr::file_size);
  if (!in.ok()) return orx_fail(orx_error_wrong_format);

  coff_tdata &data = file.make_data<coff_tdata>();
  data.sym_filepos = header.f_symptr;
  data.raw_syment_count = header.f_nsyms;
  data.timestamp = header.f_timdat;
  file.flags |= flags_of(header);
  file.symcount = header.f_nsyms;
  file.start_address = internal_aouthdr::decode(optional_header).entry;
  if (!orx_default_set_arch_mach(file, orx_arch_sparc, 0)) return false;
  while (!section_headers.at_end()) {
    const internal_scnhdr section = internal_scnhdr::decode(section_headers);
    // Contents that the file lacks would be read as an error, except those of a section that is never loaded, which
    // nothing reads: a link would write zeros for them instead, as many as the header asks.
    if (section.s_scnptr != 0 && !range_fits(section.s_scnptr, section.s_size, file.image.size()))
      return orx_fail(orx_error_file_truncated);
    // Relocations too: a link sizes the section's output before it reads them.
    if (section.s_nreloc != 0 &&
        !range_fits(section.s_relptr, uint64_t{section.s_nreloc} * internal_reloc::file_size, file.image.size()))
      return orx_fail(orx_error_file_truncated);
    if (!add_section(file, section)) return orx_fail(orx_error_wrong_format);
  }
  return true;
}
