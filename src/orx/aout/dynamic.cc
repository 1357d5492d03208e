/*
 * Reads the SunOS dynamic-linking records of an a.out file and turns them into symbols,
 * relocations and library names. Each reader first calls `sunos_read_dynamic_info`, which finds
 * the link record through the start of the data, checks it and corrects its file positions. The
 * readers then take their tables from those positions, and the translated symbols are kept in the
 * file's `aoutdata` for later calls.
 */
#include "orx/aout/dynamic.h"

#include "orx/aout/file_data.h"
#include "orx/aout/relocations.h"
#include "orx/aout/symbols.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"

#include <utility>

namespace {

/// A reader for the stored bytes of `section` from `address` on; an empty one when that lies outside.
byte_reader reader_at(const asection &section, orx_vma address) {
  byte_reader in(slice(section.owner->image, section.filepos, section.size).value_or(byte_view{}));
  // An address below the section wraps round to a huge offset, so it too falls outside.
  in.seek(address - section.vma);
  return in;
}

std::string library_name(const sunos_needed_library &library, std::string_view stem) {
  std::string name = format("%s%s", library.flags & sunos_needed_library::is_searched ? "-l" : "", stem);
  if (library.major_version == 0) return name;
  name += format(".%d", library.major_version);
  return library.minor_version == 0 ? name : format("%s.%d", name, library.minor_version);
}

} // namespace

std::optional<internal_sun4_dynamic_link> sunos_read_dynamic_info(orx &file) {
  if (!orx_is_aout(file) || file.flags.none(DYNAMIC)) return orx_fail(orx_error_invalid_operation);
  const aoutdata &data = aout_data(file);
  byte_reader start = reader_at(*data.datasec, data.datasec->vma);
  const auto record = external_sun4_dynamic::decode(start);
  // The link record may lie in the text or in the data. The data has the higher addresses, so its
  // start decides between them.
  byte_reader in = reader_at(record.ld < data.datasec->vma ? *data.textsec : *data.datasec, record.ld);
  auto link = internal_sun4_dynamic_link::decode(in);
  if (!start.ok() || !in.ok() || (record.ld_version != 2 && record.ld_version != 3))
    return orx_fail(orx_error_no_symbols);

  // Where the header is no part of the text, positions are counted from behind it. A list that is not there stays so.
  if (data.header.magic == NMAGIC) {
    // A stored position of 0x100 thus means 0x120 in the file. This must happen once per decoded
    // record, before any caller uses the positions.
    for (uint32_t *position : {&link.ld_rel, &link.ld_hash, &link.ld_stab, &link.ld_symbols})
      *position += internal_exec::file_size;
    for (uint32_t *position : {&link.ld_need, &link.ld_rules})
      if (*position != 0) *position += internal_exec::file_size;
  }
  // Callers subtract these positions to get table sizes. Without this check a reversed pair would
  // wrap round to an enormous unsigned size.
  if (link.ld_symbols < link.ld_stab || link.ld_hash < link.ld_rel) return orx_fail(orx_error_no_symbols);
  // A table that is no whole number of entries is read as far as its last whole one, and said to be so.
  if (!std::exchange(aout_data(file).dynamic_sizes_checked, true)) {
    orx_assert((link.ld_symbols - link.ld_stab) % stab_record::file_size == 0);
    orx_assert((link.ld_hash - link.ld_rel) % reloc_ext_external::file_size == 0);
  }
  return link;
}

std::optional<aout_symbol_table> sunos_read_dynamic_symbols(orx &file) {
  const auto link = sunos_read_dynamic_info(file);
  if (!link) return std::nullopt;
  const auto entries = orx_read_at(file, link->ld_stab, link->ld_symbols - link->ld_stab);
  const auto strings = orx_read_at(file, link->ld_symbols, link->ld_symb_size);
  if (!entries || !strings) return std::nullopt;
  const aout_symbol_table table(*entries, *strings, true);
  if (!table.has_valid_names()) return orx_fail(orx_error_bad_value);
  return table;
}

std::optional<orx_symbol_table> sunos_canonicalize_dynamic_symtab(orx &file) {
  // The file's kind is tested first because `aout_data` may be asked only of an a.out file. For
  // others, the call below reports the error.
  if (orx_is_aout(file) && aout_data(file).dynamic_symbols) return aout_data(file).dynamic_symbols;
  const auto table = sunos_read_dynamic_symbols(file);
  if (!table) return std::nullopt;
  file.dynsymcount = table->size();
  return aout_data(file).dynamic_symbols = aout_32_translate_symbol_table(file, *table);
}

std::optional<std::vector<arelent>> sunos_canonicalize_dynamic_reloc(orx &file, std::span<asymbol *const> symbols) {
  const auto link = sunos_read_dynamic_info(file);
  if (!link) return std::nullopt;
  const auto records =
      aout_read_relocations(file, link->ld_rel, (link->ld_hash - link->ld_rel) / reloc_ext_external::file_size);
  if (!records) return std::nullopt;
  std::vector<arelent> entries;
  // The base is 0, so a pc-relative entry does not get a section's address added, as it does in
  // `aout_32_canonicalize_reloc`. `symbols` has to be in the order of the dynamic table, since
  // records refer to it by index.
  for (const reloc_ext_external &record : *records)
    entries.push_back(aout_32_swap_ext_reloc_in(file, record, 0, symbols));
  return entries;
}

std::optional<std::vector<std::string>> sunos_read_needed_libraries(orx &file) {
  const auto link = sunos_read_dynamic_info(file);
  if (!link) return std::nullopt;
  std::vector<std::string> names;
  // A list whose entries and names come to more than the whole file runs in a circle.
  size_t room = file.image.size();
  for (uint32_t position = link->ld_need; position != 0;) {
    byte_reader in(file.image);
    in.seek(position);
    const auto library = sunos_needed_library::decode(in);
    in.seek(library.name);
    const std::string_view stem = in.c_string();
    if (!in.ok()) return orx_fail(orx_error_file_truncated);
    // Testing before subtracting keeps `room` from wrapping. An entry named "c" uses 16 + 1 = 17
    // bytes, so a circle of such entries in a file of 8192 bytes is given up after 481 names.
    if (room < sunos_needed_library::file_size + stem.size()) return orx_fail(orx_error_bad_value);
    room -= sunos_needed_library::file_size + stem.size();
    names.push_back(library_name(library, stem));
    position = library.next;
  }
  return names;
}
