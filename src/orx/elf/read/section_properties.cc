/*
 * Translates an ELF section header into the fields and flags of the generic section, and works out
 * load addresses from the program headers. orx_elf_describe_section sets the load address equal to
 * the virtual one; elf_load_addresses::of then supplies the real one for allocated sections, so
 * the two have to run in that order. The flags come from the header alone, except those for
 * debugging and link-once sections, which also depend on the name.
 */
#include "orx/elf/read/section_properties.h"

#include "orx/core/numbers.h"

#include <algorithm>

namespace {

bool is_debugging_name(std::string_view name) {
  constexpr std::string_view prefixes[] = {".debug", ".gnu.linkonce.wi.", ".line", ".stab", ".zdebug"};
  return name == ".vesk_index" ||
         std::ranges::any_of(prefixes, [&](std::string_view prefix) { return name.starts_with(prefix); });
}

// The order matters, as later flags are computed from earlier ones: SEC_LOAD needs SEC_ALLOC and
// SEC_HAS_CONTENTS, and SEC_DATA needs SEC_LOAD and SEC_CODE. A writable SHT_NOBITS section with
// SHF_ALLOC ends up with SEC_ALLOC alone, neither loaded nor data.
section_flags flags_of(const elf_shdr &header) {
  section_flags flags;
  flags.set(SEC_HAS_CONTENTS, header.sh_type != SHT_NOBITS);
  flags.set(SEC_GROUP, header.sh_type == SHT_GROUP);
  flags.set(SEC_EXCLUDE, header.sh_type == SHT_GROUP || header.has_flag(SHF_EXCLUDE));
  flags.set(SEC_ALLOC, header.has_flag(SHF_ALLOC));
  flags.set(SEC_LOAD, flags.all(SEC_ALLOC | SEC_HAS_CONTENTS));
  flags.set(SEC_READONLY, !header.has_flag(SHF_WRITE));
  flags.set(SEC_CODE, header.has_flag(SHF_EXECINSTR));
  flags.set(SEC_DATA, flags.any(SEC_LOAD) && flags.none(SEC_CODE));
  flags.set(SEC_MERGE, header.has_flag(SHF_MERGE));
  flags.set(SEC_STRINGS, header.has_flag(SHF_MERGE) && header.has_flag(SHF_STRINGS));
  flags.set(SEC_THREAD_LOCAL, header.has_flag(SHF_TLS));
  return flags;
}

} // namespace

void orx_elf_describe_section(orx_elf_section_data &section) {
  const elf_shdr &header = section.this_hdr;
  section.filepos = static_cast<file_ptr>(header.sh_offset);
  section.vma = section.lma = header.sh_addr;
  section.user_set_vma = true;
  section.size = header.sh_size;
  section.alignment_power = orx_log2(header.sh_addralign);
  section.flags = flags_of(header);
  if (section.flags.any(SEC_MERGE)) section.entsize = header.sh_entsize;
  // A debugging name counts only for a section that takes no memory at run time.
  if (section.flags.none(SEC_ALLOC) && is_debugging_name(section.name)) section.flags |= SEC_DEBUGGING;
  // The older way to ask for a single copy; in a group, the group decides.
  if (section.name.starts_with(".gnu.linkonce") && !section.next_in_group) section.flags |= SEC_LINK_ONCE;
}

elf_load_addresses::elf_load_addresses(std::span<const elf_internal_phdr> program_headers) {
  // Several segments that are all loaded at 0 only show that the linker did not fill the field in.
  const auto takes_memory = [](const elf_internal_phdr &p) { return p.p_type == PT_LOAD && p.p_memsz != 0; };
  // With segments_ left empty, of() answers with the section's own address. A single segment at 0
  // is believed.
  if (std::ranges::none_of(program_headers, &elf_internal_phdr::p_paddr) &&
      std::ranges::count_if(program_headers, takes_memory) > 1)
    return;
  std::ranges::copy_if(program_headers, std::back_inserter(segments_),
                       [](const elf_internal_phdr &p) { return p.p_type == PT_LOAD || p.p_type == PT_TLS; });
}

orx_vma elf_load_addresses::of(const elf_shdr &section) const {
  const uint32_t wanted = section.has_flag(SHF_TLS) ? PT_TLS : PT_LOAD;
  for (const elf_internal_phdr &segment : segments_) {
    // With p_offset 0x1000 and p_paddr 0x2000, a section at file offset 0x1200 loads at 0x2200.
    // One without file bytes is placed by its distance from p_vaddr instead. The first segment
    // that holds the section wins.
    if (segment.p_type != wanted || !segment.holds(section)) continue;
    // Overlays share their addresses, so the file position is what tells where loaded bytes go.
    return segment.p_paddr +
           (section.sh_type == SHT_NOBITS ? section.sh_addr - segment.p_vaddr : section.sh_offset - segment.p_offset);
  }
  return section.sh_addr;
}
