/*
 * Reads raw section bytes, strings and symbol records on behalf of the other readers. String
 * tables are loaded at the first lookup and kept in their header, while symbol tables are opened
 * as views that decode a record on request. Both rely on elf_sect_ptr and the header homes set up
 * when the sections were made. Failures come back as an empty optional, except for symbol names,
 * where a placeholder stands in.
 */
#include "orx/elf/read/tables.h"

#include "orx/core/error.h"
#include "orx/core/file_io.h"

namespace {

constexpr std::string_view unreadable_name = "(null)";

/// The name of a string table, for a message about that table. It must not fail in the same way again.
std::string_view string_table_name(orx &file, uint32_t section_index, uint32_t offset) {
  const elf_obj_tdata &elf = elf_tdata(file);
  const uint32_t name = elf.elf_sect_ptr[section_index]->sh_name;
  // Ends a recursion. If the name table's own name lies at a bad offset, say 500, looking it up
  // for the message would fail and ask for the same name again. Any other bad offset costs at most
  // one further lookup, which stops here.
  if (section_index == elf.elf_header.e_shstrndx && offset == name) return ".shstrtab";
  return orx_elf_string_from_elf_section(file, elf.elf_header.e_shstrndx, name).value_or(unreadable_name);
}

} // namespace

std::optional<byte_view> orx_elf_section_bytes(orx &file, const elf_shdr &header) {
  // An empty section is a success without touching the file, so its offset does not matter.
  if (header.sh_size == 0) return byte_view{};
  return orx_read_at(file, header.sh_offset, header.sh_size);
}

std::optional<std::string_view> orx_elf_string_from_elf_section(orx &file, uint32_t section_index, uint32_t offset) {
  // Offset 0 is the empty name by convention, answered before the section number is even checked.
  if (offset == 0) return "";
  const elf_obj_tdata &elf = elf_tdata(file);
  if (section_index >= elf.num_elf_sections()) return std::nullopt;
  elf_internal_shdr &table = *elf.elf_sect_ptr[section_index];
  // Kept in the header, so later lookups need no read. A table that cannot be read and one that is
  // empty both end in the failure below.
  if (table.contents.empty()) table.contents = orx_elf_section_bytes(file, table).value_or(byte_view{});
  if (table.contents.empty()) return std::nullopt;

  const auto text = string_at(table.contents, offset);
  if (!text)
    orx_error_handler("%B: invalid string offset %u >= %lu for section `%s'", file, offset, table.sh_size,
                      string_table_name(file, section_index, offset));
  return text;
}

std::optional<elf_symbol_table> elf_symbol_table::open(orx &file, const elf_internal_shdr &header) {
  const elf_obj_tdata &elf = elf_tdata(file);
  const auto records = orx_elf_section_bytes(file, header);
  // The static table is recognized by the address of its header, not by its contents. A copy of
  // that header, such as the one in a section, would get no extended indices, and symbols that
  // need them would fail.
  const auto indices = &header == &elf.symtab_hdr ? orx_elf_section_bytes(file, elf.symtab_shndx_hdr) : byte_view{};
  if (!records || !indices) return std::nullopt;
  return elf_symbol_table(file, *records, *indices);
}

std::optional<elf_internal_sym> elf_symbol_table::no_such_symbol() { return orx_fail(orx_error_bad_value); }

std::optional<elf_internal_sym> elf_symbol_table::with_extended_index(elf_internal_sym symbol, size_t index) const {
  // Entry n of the index table belongs to symbol n. The slice comes back empty if the table is
  // absent or too short for it.
  const auto entry = slice(extended_indices_, index * elf_shndx_entry_size, elf_shndx_entry_size);
  if (!entry) {
    orx_error_handler("%B symbol number %lu references nonexistent SHT_SYMTAB_SHNDX section", *file_, index);
    return orx_fail(orx_error_bad_value);
  }
  symbol.st_shndx = load_unsigned(*entry, order_);
  return symbol;
}

// Decodes a record without reporting anything, for callers that only look ahead.
std::optional<elf_internal_sym> elf_symbol_table::peek(size_t index) const {
  if (index >= size()) return std::nullopt;
  byte_reader in(records_.subspan(index * elf_internal_sym::file_size, elf_internal_sym::file_size), order_);
  auto symbol = elf_internal_sym::decode(in);
  // SHN_XINDEX says that the real section number did not fit in the record and stands in the
  // parallel table.
  if (symbol.st_shndx != SHN_XINDEX) return symbol;
  const auto entry = slice(extended_indices_, index * elf_shndx_entry_size, elf_shndx_entry_size);
  if (!entry) return std::nullopt;
  symbol.st_shndx = load_unsigned(*entry, order_);
  return symbol;
}

std::optional<std::vector<elf_internal_sym>> orx_elf_get_elf_syms(orx &file, const elf_internal_shdr &header,
                                                                  size_t count, size_t first) {
  std::vector<elf_internal_sym> symbols;
  if (count == 0) return symbols;
  const auto table = elf_symbol_table::open(file, header);
  if (!table) return std::nullopt;
  // Checked before memory is reserved, so a count larger than the table cannot cause a huge
  // allocation.
  if (!range_fits(first, count, table->size())) return orx_fail(orx_error_bad_value);
  symbols.reserve(count);
  for (size_t index = first; index < first + count; ++index) {
    const auto symbol = table->get(index);
    // One bad record discards the whole result; no partial list is returned.
    if (!symbol) return std::nullopt;
    symbols.push_back(*symbol);
  }
  return symbols;
}

std::optional<elf_internal_sym> orx_sym_from_r_symndx(orx &file, uint32_t index) {
  // The index counts the null symbol, unlike a position in the canonical table. The table is
  // opened anew on each call.
  const auto table = elf_symbol_table::open(file, elf_tdata(file).symtab_hdr);
  return table ? table->get(index) : std::nullopt;
}

std::string_view orx_elf_sym_name(orx &file, const elf_shdr &header, const elf_internal_sym &symbol,
                                  const asection *section) {
  const elf_obj_tdata &elf = elf_tdata(file);
  // Section symbols usually have no name of their own and take that of their section, found
  // through the section's header. The range check keeps special section numbers from being used as
  // an index.
  const bool named_by_section =
      symbol.st_name == 0 && symbol.type() == STT_SECTION && symbol.st_shndx < elf.num_elf_sections();
  const auto name = named_by_section ? orx_elf_string_from_elf_section(file, elf.elf_header.e_shstrndx,
                                                                       elf.elf_sect_ptr[symbol.st_shndx]->sh_name)
                                     : orx_elf_string_from_elf_section(file, header.sh_link, symbol.st_name);
  if (!name) return unreadable_name;
  // The section passed in helps only when the name was read and is empty; an unreadable name keeps
  // its placeholder.
  return name->empty() && section ? section->name : *name;
}
