// The small operations of the ELF vectors. Reading, writing, copying and core files have their folders.
#include "orx/elf/backend.h"

#include "orx/core/error.h"
#include "orx/core/library.h"
#include "orx/elf/copy/private_data.h"
#include "orx/elf/special_sections.h"
#include "orx/elf/write/writer.h"

#include <algorithm>

namespace {

/// One howto for each type that a record can hold. They do nothing, but a copy keeps their numbers.
constexpr auto unknown_howtos = [] {
  std::array<reloc_howto_type, elf32_r_type(UINT32_MAX) + 1> howtos;
  for (unsigned type = 0; type < howtos.size(); ++type) howtos[type] = {.type = type, .name = "UNKNOWN"};
  return howtos;
}();

} // namespace

orx_vma orx_elf_maxpagesize(const orx &file) {
  const orx_vma of_vector = file.library.page_sizes(*file.xvec).maxpagesize;
  const elf_output_data *output = elf_tdata(file).o.get();
  return std::max<orx_vma>(output ? output->maxpagesize.value_or(of_vector) : of_vector, 1);
}

orx_reloc_status_type orx_elf_generic_reloc(relocation_site &site) {
  arelent &entry = site.entry;
  const bool addend_in_section = entry.howto->partial_inplace && entry.addend != 0;
  if (!site.output || entry.symbol->flags.any(BSF_SECTION_SYM) || addend_in_section) return orx_reloc_continue;
  entry.address += site.section.output_offset;
  return orx_reloc_ok;
}

const reloc_howto_type *elf_backend_data::elf_info_to_howto(uint32_t r_type) const {
  return &unknown_howtos[elf32_r_type(r_type)];
}

const reloc_howto_type *elf_backend_data::reloc_type_lookup(const orx &file, orx_reloc_code_real_type code) const {
  return orx_default_reloc_type_lookup(file, code);
}

bool elf_backend_data::mkobject(orx &file) const {
  elf_obj_tdata &elf = file.make_data<elf_obj_tdata>();
  if (file.direction != read_direction) elf.o = std::make_unique<elf_output_data>();
  return true;
}

bool elf_backend_data::set_arch_mach(orx &file, orx_architecture architecture, unsigned long machine) const {
  if (!is_generic() && architecture != arch && architecture != orx_arch_unknown) return false;
  return orx_default_set_arch_mach(file, architecture, machine);
}

bool elf_backend_data::alt_mach_code(orx &file, int alternative) const {
  if (alternative != 0 && (alternative != 1 || elf_machine_alt1 == EM_NONE)) return false;
  elf_elfheader(file).e_machine = alternative == 0 ? elf_machine_code : elf_machine_alt1;
  return true;
}

bool elf_backend_data::record_phdr(orx &file, const orx_phdr_request &request) const {
  if (!elf_tdata(file).o) return orx_fail(orx_error_invalid_operation);
  elf_output(file).seg_map.push_back({.p_type = request.type,
                                      .p_flags = request.flags,
                                      .p_paddr = request.at,
                                      .includes_filehdr = request.includes_filehdr,
                                      .includes_phdrs = request.includes_phdrs,
                                      .sections = {request.sections.begin(), request.sections.end()}});
  return true;
}

asection *elf_backend_data::make_empty_section(orx &file) const { return file.memory.make<orx_elf_section_data>(); }

bool elf_backend_data::new_section_hook(asection &section) const {
  if (!section.owner) return true;
  section.use_rela_p = true;
  const bool made_by_linker = section.flags.any(SEC_LINKER_CREATED);
  // A section that is being read has a header to go by.
  if (section.owner->direction == read_direction && !made_by_linker) return true;
  const orx_elf_special_section *special = orx_elf_get_special_section(section.name);
  if (!special) return true;
  // Flags that were given win over the name, but only the name can tell the constructor tables from plain data.
  if (!section.flags || made_by_linker || special->type == SHT_INIT_ARRAY || special->type == SHT_FINI_ARRAY) {
    elf_section_data(section).this_hdr.sh_type = special->type;
    elf_section_data(section).this_hdr.sh_flags = special->attr;
  }
  return true;
}

bool elf_backend_data::is_group_section(const asection &section) const {
  return orx_is_elf_section(section) && elf_section_data(section).next_in_group;
}

std::optional<std::string_view> elf_backend_data::group_name(const asection &section) const {
  if (!is_group_section(section) || section.flags.any(SEC_GROUP)) return std::nullopt;
  return elf_section_data(section).group_name;
}

asymbol *elf_backend_data::make_empty_symbol(orx &file) const {
  auto *symbol = file.memory.make<elf_symbol_type>();
  symbol->the_orx = &file;
  return symbol;
}

bool elf_backend_data::is_local_label_name(std::string_view label) const {
  return label.starts_with(".L") || label.starts_with("..") || label.starts_with("_.L_");
}

bool elf_backend_data::set_section_contents(asection &section, byte_view data, ufile_ptr offset) const {
  return orx_elf_set_section_contents(section, data, offset);
}

bool elf_backend_data::write_object_contents(orx &file) const { return orx_elf_write_object_contents(file); }

bool elf_backend_data::copy_private_header_data(orx &input, orx &output) const {
  return orx_elf_copy_private_header_data(input, output);
}

bool elf_backend_data::copy_private_orx_data(orx &input, orx &output) const {
  orx_elf_copy_private_orx_data(input, output);
  return true;
}

bool elf_backend_data::copy_private_section_data(asection &input, asection &output) const {
  orx_elf_copy_private_section_data(input, output);
  return true;
}

bool elf_backend_data::copy_private_symbol_data(orx &input, asymbol &from, orx &output, asymbol &to) const {
  orx_elf_copy_private_symbol_data(input, from, output, to);
  return true;
}
