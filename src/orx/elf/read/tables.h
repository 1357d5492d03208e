// Reading the raw tables of an ELF input in place: bytes, strings and symbols.
#pragma once

#include "orx/elf/file_data.h"

/// The bytes that a header describes; nothing, with `orx_error_file_truncated`, when the file does not hold them.
std::optional<byte_view> orx_elf_section_bytes(orx &file, const elf_shdr &header);

/// The string at `offset` of the string table with that section index. Offset 0 is always the empty string. Nothing
/// when there is no such table, or, with a report, no such offset.
std::optional<std::string_view> orx_elf_string_from_elf_section(orx &file, uint32_t section_index, uint32_t offset);

/// A symbol table of an input, decoded as its symbols are asked for.
class elf_symbol_table {
public:
  /// `header` is the `symtab_hdr` or the `dynsymtab_hdr` of `file`. Nothing when the file does not hold the table.
  static std::optional<elf_symbol_table> open(orx &file, const elf_internal_shdr &header);

  /// The null symbol at index 0 counts.
  size_t size() const { return records_.size() / elf_internal_sym::file_size; }

  /// Nothing for an index beyond the table, or, with a report, when the symbol's extended section index is missing.
  std::optional<elf_internal_sym> get(size_t index) const {
    if (index >= size()) return no_such_symbol();
    byte_reader in(records_.subspan(index * elf_internal_sym::file_size, elf_internal_sym::file_size), order_);
    const auto symbol = elf_internal_sym::decode(in);
    return symbol.st_shndx == SHN_XINDEX ? with_extended_index(symbol, index) : symbol;
  }

  /// The same without a report, for a look ahead: nothing where `get` would fail.
  std::optional<elf_internal_sym> peek(size_t index) const;

private:
  elf_symbol_table(orx &file, byte_view records, byte_view extended_indices)
      : file_(&file), records_(records), extended_indices_(extended_indices), order_(file.order()) {}

  static std::optional<elf_internal_sym> no_such_symbol();
  std::optional<elf_internal_sym> with_extended_index(elf_internal_sym symbol, size_t index) const;

  orx *file_;
  byte_view records_;
  byte_view extended_indices_;
  byte_order order_;
};

/// `count` symbols of a table, from index `first` on.
std::optional<std::vector<elf_internal_sym>> orx_elf_get_elf_syms(orx &file, const elf_internal_shdr &header,
                                                                  size_t count, size_t first = 0);

/// One symbol of the main table.
std::optional<elf_internal_sym> orx_sym_from_r_symndx(orx &file, uint32_t index);

/// The name of a symbol of the table `header`; "(null)" when it cannot be read. A section symbol without a name has
/// that of its section, and any other symbol without one has that of `section`, when one is given.
std::string_view orx_elf_sym_name(orx &file, const elf_shdr &header, const elf_internal_sym &symbol,
                                  const asection *section = nullptr);
