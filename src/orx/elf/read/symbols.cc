// The canonical symbols of an ELF file.
#include "libquarn/prefetch.h"
#include "orx/core/error.h"
#include "orx/elf/backend.h"
#include "orx/elf/read/tables.h"

#include <new>
#include <type_traits>

namespace {

// An index that leads to no section gives the absolute section. Null comes back only if the COMMON
// section below could not be made.
asection *section_of(orx &file, const elf_internal_sym &record) {
  if (record.st_shndx == SHN_UNDEF) return orx_und_section_ptr;
  if (record.st_shndx != SHN_COMMON) {
    asection *section = orx_section_from_elf_index(file, record.st_shndx);
    return section ? section : orx_abs_section_ptr;
  }
  // In a plugin's file, common symbols lie in a section of that file, made for the first of them
  // and found by name for the rest.
  if (file.flags.none(ORX_PLUGIN)) return orx_com_section_ptr;
  constexpr std::string_view name = "COMMON";
  if (asection *common = orx_get_section_by_name(file, name)) return common;
  return orx_make_section_with_flags(file, name, SEC_ALLOC | SEC_IS_COMMON | SEC_KEEP | SEC_EXCLUDE);
}

symbol_flags binding_flags(const elf_internal_sym &record) {
  switch (record.binding()) {
  case STB_LOCAL: return BSF_LOCAL;
  // BSF_GLOBAL marks a definition. An undefined or common symbol is told apart by its section
  // instead.
  case STB_GLOBAL: return record.st_shndx == SHN_UNDEF || record.st_shndx == SHN_COMMON ? BSF_NO_FLAGS : BSF_GLOBAL;
  case STB_WEAK: return BSF_WEAK;
  case STB_GNU_UNIQUE: return BSF_UNIQUE;
  default: return BSF_NO_FLAGS;
  }
}

symbol_flags type_flags(const elf_internal_sym &record) {
  switch (record.type()) {
  case STT_SECTION: return BSF_SECTION_SYM | BSF_DEBUGGING;
  case STT_FILE: return BSF_FILE | BSF_DEBUGGING;
  case STT_FUNC: return BSF_FUNCTION;
  case STT_OBJECT:
  case STT_COMMON: return BSF_OBJECT;
  case STT_TLS: return BSF_THREAD_LOCAL;
  case STT_RELC: return BSF_RELC;
  case STT_SRELC: return BSF_SRELC;
  case STT_GNU_IFUNC: return BSF_IFUNC;
  default: return BSF_NO_FLAGS;
  }
}

// Fills in a fresh symbol. The section must be found before the value, which may be made relative
// to it.
bool describe_symbol(orx &file, const elf_shdr &table, const elf_internal_sym &record, elf_symbol_type &symbol) {
  symbol.internal_elf_sym = record;
  symbol.the_orx = &file;
  symbol.name = orx_elf_sym_name(file, table, record);
  symbol.flags = binding_flags(record) | type_flags(record);
  if (table.sh_type == SHT_DYNSYM) symbol.flags |= BSF_DYNAMIC;
  symbol.section = section_of(file, record);
  if (!symbol.section) return false;
  // The value of a common symbol's record is its alignment.
  symbol.value = record.st_shndx == SHN_COMMON ? record.st_size : record.st_value;
  // Linked files record addresses and objects record offsets; the result is an offset in both
  // cases. Address 0x401020 in a section at 0x401000 becomes 0x20.
  if (file.flags.any(EXEC_P | DYNAMIC)) symbol.value -= symbol.section->vma;
  return true;
}

/// Asks for the section that a symbol some places ahead lies in: first its header, then, once that has come, the
/// section made from it. With many sections these lie far apart, and reading the symbols would wait for each.
class section_prefetcher {
public:
  /// With few sections, their records stay at hand, and asking ahead would cost more than it saves.
  section_prefetcher(const orx &file, const elf_symbol_table &table)
      : headers_(elf_tdata(file).elf_sect_ptr), table_(table), is_worth_it_(headers_.size() >= many_sections) {}

  // At symbol 100 this asks for the header for symbol 116 and the section for symbol 108, whose
  // header was asked for eight calls earlier.
  void ahead_of(size_t index) const {
    if (!is_worth_it_) return;
    if (const elf_internal_shdr *header = header_at(index + headers_ahead)) prefetch(header, sizeof(*header));
    if (const elf_internal_shdr *header = header_at(index + sections_ahead))
      prefetch(header->orx_section, sizeof(asection));
  }

private:
  // The header distance must stay the larger one, because asking for a section reads orx_section
  // from its header.
  static constexpr size_t headers_ahead = 16, sections_ahead = 8;
  static constexpr size_t many_sections = 1024;

  // Uses peek(), which reports nothing, since a bad record is reported when its turn comes. Past
  // the end of the table, or for an index beyond the headers, the answer is null and nothing is
  // fetched.
  const elf_internal_shdr *header_at(size_t index) const {
    if (index >= table_.size()) return nullptr;
    const auto record = table_.peek(index);
    return record && record->st_shndx < headers_.size() ? headers_[record->st_shndx] : nullptr;
  }

  // Both references are borrowed, so a prefetcher must not outlive the file's data or the table.
  const std::vector<elf_internal_shdr *> &headers_;
  const elf_symbol_table &table_;
  bool is_worth_it_;
};

/// All but the null symbol.
std::optional<std::span<elf_symbol_type>> read_symbols(orx &file, const elf_internal_shdr &header) {
  const auto table = elf_symbol_table::open(file, header);
  if (!table) return std::nullopt;
  // A table with nothing but the null symbol is a success with no symbols, not a failure.
  if (table->size() <= 1) return std::span<elf_symbol_type>{};
  // Each symbol is made where it is filled in, so that the table, which may be larger than the caches, is written once.
  static_assert(std::is_trivially_destructible_v<elf_symbol_type>);
  // Symbol i here is record i + 1 of the table, hence the shifted index in the loop and in the
  // version table. The memory belongs to the file and no destructor is run on it, which the
  // assertion above allows for.
  const size_t count = table->size() - 1;
  const std::span symbols(
      static_cast<elf_symbol_type *>(file.memory.allocate(count * sizeof(elf_symbol_type), alignof(elf_symbol_type))),
      count);
  const section_prefetcher ahead(file, *table);
  for (size_t index = 0; index < symbols.size(); ++index) {
    ahead.ahead_of(index + 1);
    const auto record = table->get(index + 1);
    if (!record || !describe_symbol(file, header, *record, *::new (&symbols[index]) elf_symbol_type{}))
      return std::nullopt;
  }
  return symbols;
}

bool read_symbol_versions(orx &file, std::span<elf_symbol_type> symbols) {
  const elf_obj_tdata &elf = elf_tdata(file);
  if (elf.dynversym_section == 0 || symbols.empty()) return true;
  const elf_shdr &header = *elf.elf_sect_ptr[elf.dynversym_section];
  // The version table has an entry for the null symbol too, so 9 symbols need 10 entries. On a
  // mismatch the symbols stay without versions and the read still succeeds.
  if (header.entry_count() != symbols.size() + 1) {
    orx_error_handler("%s: version count (%ld) does not match symbol count (%ld)", file.filename, header.entry_count(),
                      symbols.size() + 1);
    return true;
  }
  const auto bytes = orx_elf_section_bytes(file, header);
  if (!bytes) return false;
  byte_reader in(*bytes, file.order());
  // Passes over the null symbol's entry, to line the versions up with `symbols`.
  in.skip(elf_versym_size);
  for (elf_symbol_type &symbol : symbols) symbol.version = in.u16();
  return true;
}

orx_symbol_table table_of(std::span<elf_symbol_type> symbols) {
  orx_symbol_table table;
  table.reserve(symbols.size());
  // The table holds pointers into `symbols`, whose storage has to stay in place while the table is
  // used.
  for (elf_symbol_type &symbol : symbols) table.push_back(&symbol);
  return table;
}

} // namespace

std::optional<orx_symbol_table> elf_backend_data::canonicalize_symtab(orx &file) const {
  elf_obj_tdata &elf = elf_tdata(file);
  // The symbols are read once and kept, so repeated calls return pointers to the same objects. A
  // file without symbols goes through the read again, as an empty result looks like none.
  if (elf.symbols.empty()) {
    const auto symbols = read_symbols(file, elf.symtab_hdr);
    if (!symbols) return std::nullopt;
    elf.symbols = *symbols;
  }
  file.symcount = elf.symbols.size();
  return table_of(elf.symbols);
}

std::optional<orx_symbol_table> elf_backend_data::canonicalize_dynamic_symtab(orx &file) const {
  elf_obj_tdata &elf = elf_tdata(file);
  if (elf.dynsymtab_section == 0) return orx_fail(orx_error_invalid_operation);
  if (elf.dynamic_symbols.empty()) {
    // The version tables are required before the symbols are read; without them the call fails.
    if (!orx_elf_need_version_tables(file)) return std::nullopt;
    const auto symbols = read_symbols(file, elf.dynsymtab_hdr);
    if (!symbols || !read_symbol_versions(file, *symbols)) return std::nullopt;
    // Stored only after the versions are in, so a failed attempt leaves nothing half filled for
    // the next call.
    elf.dynamic_symbols = *symbols;
  }
  file.dynsymcount = elf.dynamic_symbols.size();
  return table_of(elf.dynamic_symbols);
}
