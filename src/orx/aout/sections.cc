/*
 * Recognises a SPARC a.out file by its header and gives it its text, data and bss sections.
 * sparc_aout_sunos_be_object_p decodes and checks the header, stores it in the file's aoutdata,
 * makes the sections and only then describes them. The link between these steps is
 * aout_32_new_section_hook, which enters a new section in its aoutdata slot; describe_sections
 * reads through those slots, so they must be filled by then.
 */
#include "orx/aout/sections.h"

#include "orx/aout/file_data.h"
#include "orx/aout/relocations.h"
#include "orx/core/error.h"

namespace {

// Ties a section name to its slot in aoutdata and to the N_ code that the hook stores as
// target_index.
struct standard_section {
  std::string_view name;
  asection *aoutdata::*slot;
  uint8_t code;
};

constexpr standard_section standard_sections[] = {
    {".text", &aoutdata::textsec, N_TEXT}, {".data", &aoutdata::datasec, N_DATA}, {".bss", &aoutdata::bsssec, N_BSS}};

// The result must be tested for presence, not for being nonzero, because 0 is the valid answer for
// M_SPARC.
std::optional<unsigned long> machine_of(const internal_exec &header) {
  switch (header.machine) {
  case M_SPARC: return 0;
  case M_SPARCLET: return orx_mach_sparc_sparclet;
  case M_SPARCLITE_LE: return orx_mach_sparc_sparclite_le;
  default: return std::nullopt;
  }
}

// A paged file is refused when its a_text is smaller than the header itself; an unpaged one needs
// one of the two other magics.
bool has_known_magic(const internal_exec &header) {
  return header.is_paged() ? header.a_text >= internal_exec::file_size
                           : header.magic == OMAGIC || header.magic == NMAGIC;
}

object_flags flags_of(const internal_exec &header) {
  const bool has_relocations = header.a_trsize != 0 || header.a_drsize != 0;
  // An entry point of 0 is ambiguous. With text at address 0, a nonzero size and no relocations
  // the file still counts as a program; with a_trsize of 12 it is an object, and gets HAS_RELOC
  // instead of EXEC_P.
  const bool starts_at_zero = header.text_address() == 0 && header.text_size() != 0 && !has_relocations;
  object_flags flags;
  flags.set(HAS_RELOC, has_relocations);
  flags.set(HAS_LINENO | HAS_DEBUG | HAS_SYMS | HAS_LOCALS, header.a_syms != 0);
  flags.set(DYNAMIC, header.flags & internal_exec::dynamic);
  flags.set(WP_TEXT, header.magic != OMAGIC);
  flags.set(D_PAGED, header.is_paged());
  flags.set(EXEC_P, header.a_entry != 0 || starts_at_zero);
  return flags;
}

// Assigns the flags outright, so it must run before locate, which adds to them.
void describe(asection &section, section_flags flags, orx_vma address, orx_size_type size) {
  section.flags = SEC_ALLOC | flags;
  section.vma = section.lma = address;
  section.size = size;
}

void locate(asection &section, ufile_ptr contents, ufile_ptr relocations, uint32_t relocations_size) {
  section.flags |= SEC_LOAD | SEC_HAS_CONTENTS;
  section.flags.set(SEC_RELOC, relocations_size != 0);
  section.filepos = contents;
  section.rel_filepos = relocations;
  // 36 bytes of relocations give 3 entries; 40 bytes give 3 as well, as a partial entry is not
  // counted.
  section.reloc_count = relocations_size / reloc_ext_external::file_size;
}

// The bss is described but not located, since it has no contents or relocations in the file.
void describe_sections(const orx &file) {
  const aoutdata &data = aout_data(file);
  const internal_exec &header = data.header;
  describe(*data.textsec, SEC_CODE, header.text_address(), header.text_size());
  describe(*data.datasec, SEC_DATA, header.data_address(), header.a_data);
  describe(*data.bsssec, SEC_NO_FLAGS, header.bss_address(), header.a_bss);
  locate(*data.textsec, header.text_position(), header.text_relocations_position(), header.a_trsize);
  locate(*data.datasec, header.data_position(), header.data_relocations_position(), header.a_drsize);

  // Only the sizes can tell that the sections want the processor's full alignment.
  const unsigned power = file.arch_info->section_align_power;
  // A low bit set in any of the sizes survives the OR, so one test covers all three. With a power
  // of 3, sizes 0x2000, 0x18 and 0x10 pass, but 0x14 in place of 0x18 leaves a remainder of 4 and
  // the alignments stay as they were.
  if ((header.text_size() | header.a_data | header.a_bss) % (1U << power) != 0) return;
  for (asection &section : file.sections) section.alignment_power = power;
}

} // namespace

// Filled slots are skipped, so a repeated call adds nothing. After a failure the sections made so
// far remain.
bool aout_32_make_sections(orx &file) {
  for (const standard_section &row : standard_sections)
    if (!(aout_data(file).*row.slot) && !orx_make_section(file, row.name)) return false;
  return true;
}

void aout_32_new_section_hook(asection &section) {
  const orx &file = *section.owner;
  section.alignment_power = file.arch_info->section_align_power;
  // A core file carries other data than aoutdata, so slots are touched for objects only. The
  // format must therefore be set before the sections are made.
  if (file.format != orx_object) return;
  for (const standard_section &row : standard_sections) {
    asection *&slot = aout_data(file).*row.slot;
    // A later section of the same name finds the slot taken and gets no code here.
    if (slot || section.name != row.name) continue;
    slot = &section;
    section.target_index = row.code;
  }
}

bool sparc_aout_sunos_be_object_p(orx &file) {
  byte_reader in(file.image);
  const auto header = internal_exec::decode(in);
  const auto machine = machine_of(header);
  // Decoding runs to the end even on a short file; in.ok() is what rejects it, before anything is
  // stored in the file.
  if (!in.ok() || !machine || !has_known_magic(header)) return orx_fail(orx_error_wrong_format);

  aoutdata &data = file.make_data<aoutdata>();
  data.header = header;
  data.is_q_magic_format = header.magic == QMAGIC;
  file.flags = (file.flags & ORX_FLAGS_SAVED) | flags_of(header);
  file.start_address = header.a_entry;
  file.symcount = header.a_syms / stab_record::file_size;
  // The hook runs before the architecture is set here, whereas describe_sections runs after it and
  // so sees the alignment of the SPARC machine.
  if (!aout_32_make_sections(file) || !orx_default_set_arch_mach(file, orx_arch_sparc, *machine)) return false;
  describe_sections(file);
  return true;
}
