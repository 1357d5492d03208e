// The second step of the sizing: the dynamic symbols get their indices, and the dynamic strings their offsets.
#include <algorithm>

#include "orx/elf/file_data.h"
#include "orx/link/elf/dynamic_hash.h"
#include "orx/link/elf/dynamic_sections.h"
#include "orx/link/elf/dynamic_sizing.h"
#include "orx/link/elf/symbol_versions.h"

namespace {

constexpr uint32_t string_tags[] = {DT_NEEDED, DT_SONAME,    DT_RPATH, DT_RUNPATH,
                                    DT_FILTER, DT_AUXILIARY, DT_AUDIT, DT_DEPAUDIT};

bool is_allocated(const asection &section) { return (section.flags & (SEC_ALLOC | SEC_EXCLUDE)) == SEC_ALLOC; }

/// The first output section that could have a dynamic symbol and whose flags within `mask` are `wanted`.
asection *first_index_section(orx_link_info &info, section_flags mask, section_flags wanted) {
  for (asection &section : info.output_orx->sections)
    if (is_allocated(section) && (section.flags & mask) == wanted && !orx_elf_link_omit_section_dynsym(info, section))
      return &section;
  return nullptr;
}

void allocate(orx_link_info &info, asection &section, size_t size) {
  section.size = size;
  section.contents = info.output_orx->memory.make_array<uint8_t>(size);
}

void finalize_dynstr(orx_link_info &info) {
  elf_link_hash_table &table = elf_hash_table(info);
  elf_strtab_hash &strings = table.dynstr();
  strings.finalize();
  table.dynamic_section(".dynstr")->size = strings.size();

  for (byte_reader in(table.dynamic_entries, info.output_orx->order()); !in.at_end();) {
    const byte_span slot = byte_span(table.dynamic_entries).subspan(in.offset());
    auto entry = elf_internal_dyn::decode(in);
    if (entry.d_tag == DT_STRSZ) entry.d_un = strings.size();
    if (std::ranges::count(string_tags, entry.d_tag) != 0) entry.d_un = strings.offset(entry.d_un);
    entry.encode(slot, in.order());
  }
  for (elf_link_local_dynamic_entry &local : table.dynlocal) local.isym.st_name = strings.offset(local.isym.st_name);
  table.traverse([&](elf_link_hash_entry &entry) {
    if (entry.is_dynamic()) entry.dynstr_index = strings.offset(entry.dynstr_index);
  });
  elf_finalize_version_strings(info);
}

} // namespace

void orx_elf_init_1_index_section(orx_link_info &info) {
  elf_hash_table(info).text_index_section = first_index_section(info, {}, {});
}

void orx_elf_init_2_index_sections(orx_link_info &info) {
  elf_link_hash_table &table = elf_hash_table(info);
  table.data_index_section = first_index_section(info, SEC_READONLY, {});
  asection *const text = first_index_section(info, SEC_READONLY, SEC_READONLY);
  table.text_index_section = text ? text : table.data_index_section;
}

size_t orx_elf_link_renumber_dynsyms(orx_link_info &info) {
  elf_link_hash_table &table = elf_hash_table(info);
  int32_t last = 0;
  if (info.shared || table.is_relocatable_executable)
    for (asection &section : info.output_orx->sections)
      elf_section_data(section).dynindx =
          is_allocated(section) && !table.omit_section_dynsym(info, section) ? ++last : 0;

  std::vector<elf_link_hash_entry *> globals;
  table.traverse([&](elf_link_hash_entry &entry) {
    if (!entry.is_dynamic()) return;
    if (entry.forced_local)
      entry.dynindx = ++last;
    else
      globals.push_back(&entry);
  });
  for (auto local = table.dynlocal.rbegin(); local != table.dynlocal.rend(); ++local) local->dynindx = ++last;
  for (elf_link_hash_entry *entry : globals) entry->dynindx = ++last;
  return table.dynsymcount = last == 0 ? 0 : last + 1;
}

bool orx_elf_size_dynsym_hash_dynstr(orx_link_info &info) {
  if (!is_elf_hash_table(info)) return true;
  elf_link_hash_table &table = elf_hash_table(info);
  orx_elf_init_1_index_section(info);
  if (!table.dynamic_sections_created) return true;

  const size_t count = orx_elf_link_renumber_dynsyms(info);
  if (asection &versions = *table.dynamic_section(".gnu.version"); count != 0 && versions.flags.none(SEC_EXCLUDE)) {
    allocate(info, versions, count * elf_versym_size);
    orx_elf_add_dynamic_entry(info, DT_VERSYM, 0);
  }
  allocate(info, *table.dynamic_section(".dynsym"), count * elf_internal_sym::file_size);
  if (info.emit_hash) elf_size_sysv_hash(info);
  if (info.emit_gnu_hash) elf_build_gnu_hash(info);
  finalize_dynstr(info);
  for (unsigned spare = 0; spare <= info.spare_dynamic_tags; ++spare) orx_elf_add_dynamic_entry(info, DT_NULL, 0);
  return true;
}
