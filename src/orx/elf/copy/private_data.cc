#include "orx/elf/copy/private_data.h"

#include "orx/core/error.h"
#include "orx/elf/copy/segments.h"

namespace {

bool both_elf(const orx &input, const orx &output) { return orx_is_elf(input) && orx_is_elf(output); }

bool both_elf(const asection &input, const asection &output) {
  return orx_is_elf_section(input) && orx_is_elf_section(output);
}

void leave_group(asection &section) {
  if (!orx_is_elf_section(section)) return;
  elf_section_data(section).this_hdr.sh_flags &= ~uint64_t{SHF_GROUP};
  elf_section_data(section).group_name.reset();
}

void fit_group(asection &group, const asection *discarded) {
  const bool group_is_kept = group.output_section != discarded;
  orx_size_type lost = 0;
  for_each_group_member(group, [&](const asection &member) {
    const bool member_is_kept = member.output_section != discarded;
    if (group_is_kept && !member_is_kept) lost += GRP_ENTRY_SIZE;
    if (!group_is_kept && member_is_kept && member.output_section) leave_group(*member.output_section);
  });
  if (lost == 0) return;
  if (discarded) {
    // A link may ask more than once.
    if (group.rawsize == 0) group.rawsize = group.size;
    group.size = group.rawsize - std::min(lost, group.rawsize);
  } else {
    group.output_section->size -= std::min(lost, group.output_section->size);
  }
}

uint32_t table_mark(const elf_obj_tdata &elf, uint32_t index) {
  if (index == elf.symtab_section) return MARK_SYMTAB;
  if (index == elf.dynsymtab_section) return MARK_DYNSYMTAB;
  if (index == elf.strtab_section) return MARK_STRTAB;
  if (index == elf.elf_header.e_shstrndx) return MARK_SHSTRTAB;
  return index == elf.symtab_shndx_section ? MARK_SYMTAB_SHNDX : index;
}

} // namespace

void orx_elf_init_private_section_data(const asection &input, asection &output, bool final_link) {
  if (!both_elf(input, output)) return;
  const orx_elf_section_data &from = elf_section_data(input);
  orx_elf_section_data &to = elf_section_data(output);

  // Other flags mean that the user has made it a different kind of section.
  const section_flags irrelevant = final_link ? SEC_LINK_ONCE | SEC_LINK_DUPLICATES | SEC_RELOC : SEC_NO_FLAGS;
  if (to.this_hdr.sh_type == SHT_NULL && !(from.flags ^ to.flags).without(irrelevant))
    to.this_hdr.sh_type = from.this_hdr.sh_type;
  to.this_hdr.sh_flags |= from.this_hdr.sh_flags & (SHF_MASKOS | SHF_MASKPROC | SHF_LINK_ORDER);
  if (from.this_hdr.has_flag(SHF_LINK_ORDER)) to.linked_to = from.linked_to;
  to.use_rela_p = from.use_rela_p;

  if (final_link || (from.sec_group && from.sec_group->flags.any(SEC_LINKER_CREATED))) return;
  to.this_hdr.sh_flags |= from.this_hdr.sh_flags & SHF_GROUP;
  to.next_in_group = from.next_in_group;
  to.group_name = from.group_name;
  to.group_id = from.group_id;
}

void orx_elf_copy_private_section_data(const asection &input, asection &output) {
  if (!both_elf(input, output)) return;
  const elf_shdr &from = elf_section_data(input).this_hdr;
  elf_shdr &to = elf_section_data(output).this_hdr;
  to.sh_entsize = from.sh_entsize;
  if (from.is_symbol_table() || from.sh_type == SHT_GNU_verneed || from.sh_type == SHT_GNU_verdef)
    to.sh_info = from.sh_info;
  orx_elf_init_private_section_data(input, output, false);
}

void orx_elf_fixup_group_sections(orx &input, const asection *discarded) {
  if (!orx_is_elf(input)) return;
  for (asection &section : input.sections)
    if (elf_section_data(section).this_hdr.sh_type == SHT_GROUP) fit_group(section, discarded);
}

bool orx_elf_copy_private_header_data(orx &input, orx &output) {
  if (!both_elf(input, output)) return true;
  if (elf_output(output).seg_map.empty() && !elf_tdata(input).phdr.empty() && !orx_elf_copy_segments(input, output))
    return false;
  orx_elf_fixup_group_sections(input, nullptr);
  return true;
}

void orx_elf_copy_private_orx_data(const orx &input, orx &output) {
  if (!both_elf(input, output)) return;
  const elf_obj_tdata &from = elf_tdata(input);
  elf_obj_tdata &to = elf_tdata(output);
  if (!std::exchange(to.o->flags_init, true)) to.elf_header.e_flags = from.elf_header.e_flags;
  to.elf_header.e_ident[EI_OSABI] = from.elf_header.e_ident[EI_OSABI];
  to.attributes.copy_from(from.attributes);
  output.gp = input.gp;
}

void orx_elf_copy_private_symbol_data(const orx &input, const asymbol &from, const orx &output, asymbol &to) {
  const elf_symbol_type *original = elf_symbol_from(from);
  elf_symbol_type *copy = elf_symbol_from(to);
  if (!both_elf(input, output) || !original || !copy || !orx_is_abs_section(from.section)) return;
  const uint32_t index = original->internal_elf_sym.st_shndx;
  if (index != SHN_UNDEF) copy->internal_elf_sym.st_shndx = table_mark(elf_tdata(input), index);
}

bool orx_elf_merge_object_attributes(const orx &input, const orx &output) {
  const obj_attribute wanted = elf_tdata(input).attributes.get(Tag_compatibility);
  const obj_attribute given = elf_tdata(output).attributes.get(Tag_compatibility);
  if (wanted.i != 0 && wanted.s != elf_object_attributes::vendor) {
    orx_error_handler("error: %B: Object has vendor-specific contents that must be processed by the '%s' toolchain",
                      input, wanted.s);
    return false;
  }
  if (wanted.i != given.i || (wanted.i != 0 && wanted.s != given.s)) {
    orx_error_handler("error: %B: Object tag '%d, %s' is incompatible with tag '%d, %s'", input, wanted.i, wanted.s,
                      given.i, given.s);
    return false;
  }
  return true;
}
