// The tables of stabs that ELF and COFF files keep in sections: the entries of one `.stab` section (ELF), of several
// read one after another (COFF), or of any named pair, with their string section, go to the first pass.
#include "formats/stab.h"
#include "orx/core/file_io.h"
#include "orx/core/handle.h"
#include "orx/core/section_contents.h"
#include "vesk/readers/stabs/psymtab_scan.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/objfile.h"

#include <limits>

namespace vesk {
namespace {

/// The string section's contents, with a zero after them, on the record's arena.
void read_string_section(objfile &record, dbx_symfile_info &info, file_ptr offset, unsigned size) {
  orx &file = *record.oorx;
  if (uint64_t(size) > orx_get_size(file)) error("ridiculous string table size: %d bytes", size);
  const std::optional<byte_view> bytes = orx_read_at(file, ufile_ptr(offset), size);
  if (!bytes) unreadable_stabs(record);
  record.stats.sz_strtab += int(size) + 1;
  info.stringtab_size = size;
  // The strings are read in place when the last of them ends the section, as every text must end inside it.
  if (size > 0 && bytes->back() == 0) {
    info.stringtab = reinterpret_cast<const char *>(bytes->data());
    return;
  }
  info.stringtab = terminated_strings(record, *bytes);
}

/// What the three section builders share, once the entries are in INFO: the strings that READ_STRINGS gives it, then
/// the first pass. Every object's strings follow one another in the one string section.
template <class read_strings> void read_section_table(objfile &record, dbx_symfile_info &info, read_strings &&strings) {
  info.symbol_size = int(stab_record::file_size);
  info.symcount = int(info.entries.size() / stab_record::file_size);
  strings();
  stabsread_new_init();
  info.header_files.clear();
  info.header_files.reserve(10);
  stabs().this_object_header_files.assign(1, 0);
  stabs().processing_acc_compilation = true;
  stab_scan::read_entries(record, info);
}

/// The size of `section`, once the file is seen to hold that many of its bytes: a damaged header sizes nothing. A
/// section that the file holds nothing of would read as zeros of whatever size its header says; it holds no stabs.
size_t held_section_size(objfile &record, asection &section) {
  if (section.flags.none(SEC_HAS_CONTENTS)) return 0;
  if (!orx_get_section_buffer_size(section)) unreadable_stabs(record);
  return size_t(section.size);
}

/// A section's contents with its relocations applied, or as they are in the file.
void read_stab_section(objfile &record, asection &section, std::vector<uint8_t> &out) {
  if (section.flags.none(SEC_HAS_CONTENTS)) return;
  std::vector<uint8_t> relocated = symfile_relocate_debug_section(record, section);
  if (!relocated.empty()) {
    out.insert(out.end(), relocated.begin(), relocated.end());
    return;
  }
  const size_t at = out.size(), size = held_section_size(record, section);
  out.resize(at + size);
  if (!orx_get_section_contents(section, byte_span(out.data() + at, size))) unreadable_stabs(record);
}

} // namespace

void elfstab_build_psymtabs(objfile &record, asection &stabsect, file_ptr stabstroffset, unsigned stabstrsize) {
  orx &file = *record.oorx;
  dbx_symfile_info &info = dbx_symfile_info_make(record);
  CORE_ADDR low = std::numeric_limits<CORE_ADDR>::max(), high = 0;
  for (asection &section : file.sections)
    if (section.flags.any(SEC_CODE)) {
      low = std::min<CORE_ADDR>(low, section.vma);
      high = std::max<CORE_ADDR>(high, section.vma + section.size);
    }
  if (high == 0) error("Can't find any code sections in symbol file");
  info.text_addr = low;
  info.text_size = int(high - low);
  info.symtab_offset = stabsect.filepos;
  info.order = file.header_order();
  info.stab_sections = {&stabsect};
  info.entries_storage = symfile_relocate_debug_section(record, stabsect);
  if (!info.entries_storage.empty()) {
    info.entries = info.entries_storage;
  } else if (stabsect.flags.none(SEC_HAS_CONTENTS)) {
    info.entries = {};
  } else {
    // Without relocations to apply, the entries are read in place.
    const std::optional<byte_view> entries = orx_read_at(file, ufile_ptr(stabsect.filepos), stabsect.size);
    if (!entries) unreadable_stabs(record);
    info.entries = *entries;
  }
  read_section_table(record, info, [&] { read_string_section(record, info, stabstroffset, stabstrsize); });
}

void coffstab_build_psymtabs(objfile &record, CORE_ADDR textaddr, unsigned textsize,
                             std::span<asection *const> stabsects, file_ptr stabstroffset, unsigned stabstrsize) {
  orx &file = *record.oorx;
  dbx_symfile_info &info = dbx_symfile_info_make(record);
  info.text_addr = textaddr;
  info.text_size = int(textsize);
  info.order = file.header_order();
  info.stab_sections.assign(stabsects.begin(), stabsects.end());
  info.symtab_offset = stabsects.empty() ? 0 : stabsects.front()->filepos;
  info.entries_storage.clear();
  for (asection *section : stabsects) read_stab_section(record, *section, info.entries_storage);
  info.entries = info.entries_storage;
  read_section_table(record, info, [&] { read_string_section(record, info, stabstroffset, stabstrsize); });
}

void stabsect_build_psymtabs(objfile &record, std::string_view stab_name, std::string_view stabstr_name,
                             std::string_view text_name) {
  orx &file = *record.oorx;
  const auto find = [&](std::string_view name) -> asection * {
    for (asection &section : file.sections)
      if (section.name == name) return &section;
    return nullptr;
  };
  asection *stabsect = find(stab_name), *stabstrsect = find(stabstr_name);
  if (!stabsect) return;
  if (!stabstrsect)
    error("stabsect_build_psymtabs:  Found stabs (%s), but not string section (%s)", stab_name, stabstr_name);
  record.registry_data.set(dbx_objfile_data_key(), dbx_symfile_info{});
  dbx_symfile_info &info = *dbx_symfile_info_of(record);
  asection *text = find(text_name);
  if (!text) error("Can't find %s section in symbol file", text_name);
  info.text_addr = text->vma;
  info.text_size = int(text->size);
  info.order = file.header_order();
  info.stab_sections = {stabsect};
  info.entries_storage.clear();
  read_stab_section(record, *stabsect, info.entries_storage);
  info.entries = info.entries_storage;
  read_section_table(record, info, [&] {
    std::vector<uint8_t> strings(held_section_size(record, *stabstrsect));
    if (!orx_get_section_contents(*stabstrsect, strings)) unreadable_stabs(record);
    info.stringtab = terminated_strings(record, strings);
    info.stringtab_size = strings.size();
    record.stats.sz_strtab += int(strings.size()) + 1;
  });
}

} // namespace vesk
