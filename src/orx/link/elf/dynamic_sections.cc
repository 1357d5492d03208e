#include "orx/link/elf/dynamic_sections.h"

#include "libquarn/byte_writer.h"
#include "orx/core/error.h"
#include "orx/elf/section.h"
#include "orx/link/generic/resolution.h"

namespace {

constexpr section_flags read_only = dynamic_sec_flags | SEC_READONLY;

/// The GOT starts with the address of `.dynamic`.
constexpr unsigned got_header_size = elf_address_size;

struct section_plan {
  std::string_view name;
  unsigned alignment_power;
};

constexpr section_plan symbol_sections[] = {
    {".gnu.version_d", elf_log_file_align}, {".gnu.version", 1}, {".gnu.version_r", elf_log_file_align},
    {".dynsym", elf_log_file_align},        {".dynstr", 0},
};

bool make_hash_section(orx &dynobj, std::string_view name) {
  asection *const section = orx_elf_make_linker_section(dynobj, name, read_only, elf_log_file_align);
  if (section) elf_section_data(*section).this_hdr.sh_entsize = elf_hash_entry_size;
  return section != nullptr;
}

std::string reloc_section_name(const asection &section, bool is_rela) {
  return std::string(is_rela ? ".rela" : ".rel").append(section.name);
}

} // namespace

asection *orx_elf_make_linker_section(orx &dynobj, std::string_view name, section_flags flags,
                                      unsigned alignment_power) {
  asection *const section = orx_make_section_anyway_with_flags(dynobj, name, flags);
  if (section) section->alignment_power = alignment_power;
  return section;
}

bool orx_elf_link_create_dynamic_sections(orx &file, orx_link_info &info) {
  if (!is_elf_hash_table(info)) return false;
  elf_link_hash_table &table = elf_hash_table(info);
  if (table.dynamic_sections_created) return true;
  if (!table.dynobj) table.dynobj = &file;
  orx &dynobj = *table.dynobj;

  if (info.executable && !orx_elf_make_linker_section(dynobj, ".interp", read_only, 0)) return false;
  for (const auto &[name, alignment_power] : symbol_sections)
    if (!orx_elf_make_linker_section(dynobj, name, read_only, alignment_power)) return false;
  asection *const dynamic = orx_elf_make_linker_section(dynobj, ".dynamic", dynamic_sec_flags, elf_log_file_align);
  if (!dynamic) return false;
  table.hdynamic = &orx_elf_define_linkage_sym(info, *dynamic, "_DYNAMIC");

  if (info.emit_hash && !make_hash_section(dynobj, ".hash")) return false;
  if (info.emit_gnu_hash && !make_hash_section(dynobj, ".gnu.hash")) return false;
  return table.dynamic_sections_created = table.create_dynamic_sections(info, dynobj);
}

bool orx_elf_create_dynamic_sections(orx &dynobj, orx_link_info &info) {
  elf_link_hash_table &table = elf_hash_table(info);
  table.splt = orx_elf_make_linker_section(dynobj, ".plt", dynamic_sec_flags | SEC_CODE, elf_log_file_align);
  if (!table.splt) return false;
  table.hplt = &orx_elf_define_linkage_sym(info, *table.splt, "_PROCEDURE_LINKAGE_TABLE_");
  table.srelplt = orx_elf_make_linker_section(dynobj, ".rela.plt", read_only, elf_log_file_align);
  if (!table.srelplt || !orx_elf_create_got_section(dynobj, info)) return false;

  // A program holds copies of the shared data that it addresses directly; a shared object never does.
  return orx_elf_make_linker_section(dynobj, ".dynbss", SEC_ALLOC | SEC_LINKER_CREATED, 0) &&
         (info.shared || orx_elf_make_linker_section(dynobj, ".rela.bss", read_only, elf_log_file_align));
}

bool orx_elf_create_got_section(orx &dynobj, orx_link_info &info) {
  elf_link_hash_table &table = elf_hash_table(info);
  if (table.sgot) return true;
  table.srelgot = orx_elf_make_linker_section(dynobj, ".rela.got", read_only, elf_log_file_align);
  table.sgot = orx_elf_make_linker_section(dynobj, ".got", dynamic_sec_flags, elf_log_file_align);
  if (!table.srelgot || !table.sgot) return false;
  table.sgot->size = got_header_size;
  table.hgot = &orx_elf_define_linkage_sym(info, *table.sgot, "_GLOBAL_OFFSET_TABLE_");
  return true;
}

elf_link_hash_entry &orx_elf_define_linkage_sym(orx_link_info &info, asection &section, std::string_view name) {
  elf_link_hash_table &table = elf_hash_table(info);
  elf_link_hash_entry &named = *table.lookup(name, {.create = true, .copy = true});
  elf_link_hash_entry &entry = named.type == orx_link_hash_warning ? elf_entry(*named.link) : named;
  entry.type = orx_link_hash_new;
  orx_assert(orx_generic_link_add_one_symbol(info, *section.owner, {name, BSF_GLOBAL, &section}, &entry) == &entry);

  entry.def_regular = true;
  entry.non_elf = false;
  entry.st_type = STT_OBJECT;
  entry.make_hidden();
  table.hide_symbol(entry, true);
  return entry;
}

void orx_elf_add_dynamic_entry(orx_link_info &info, uint32_t tag, orx_vma value) {
  elf_link_hash_table &table = elf_hash_table(info);
  asection *const dynamic = table.dynamic_section(".dynamic");
  orx_assert(dynamic != nullptr);
  if (!dynamic) return;
  byte_writer(table.dynamic_entries).bytes(elf_encoded(elf_internal_dyn{tag, value}, info.output_orx->order()));
  dynamic->contents = table.dynamic_entries;
  dynamic->size = table.dynamic_entries.size();
}

asection *orx_elf_get_dynamic_reloc_section(const asection &section, const orx &dynobj, bool is_rela) {
  return orx_get_linker_section(dynobj, reloc_section_name(section, is_rela));
}

asection *orx_elf_make_dynamic_reloc_section(const asection &section, orx &dynobj, unsigned alignment_power,
                                             bool is_rela) {
  if (asection *const known = orx_elf_get_dynamic_reloc_section(section, dynobj, is_rela)) return known;
  const section_flags flags = section.flags.any(SEC_ALLOC) ? read_only : read_only.without(SEC_ALLOC | SEC_LOAD);
  asection *const made = orx_elf_make_linker_section(dynobj, dynobj.memory.copy(reloc_section_name(section, is_rela)),
                                                     flags, alignment_power);
  // The name alone would make ".rel" and "auto" a RELA section.
  if (made) elf_section_data(*made).this_hdr.sh_type = is_rela ? SHT_RELA : SHT_REL;
  return made;
}

bool orx_elf_link_omit_section_dynsym(const orx_link_info &info, const asection &section) {
  const elf_link_hash_table &table = elf_hash_table(info);
  // A section whose type is still open may become either of the two that relocations can refer to.
  const uint32_t type = elf_section_data(section).this_hdr.sh_type;
  if (type != SHT_NULL && type != SHT_PROGBITS && type != SHT_NOBITS) return true;
  if (&section == table.tls_sec) return false;
  if (table.text_index_section) return &section != table.text_index_section && &section != table.data_index_section;

  if (section.name != ".got" && section.name != ".got.plt" && section.name != ".plt") return false;
  const asection *const own = table.dynamic_section(section.name);
  return own && own->output_section == &section;
}
