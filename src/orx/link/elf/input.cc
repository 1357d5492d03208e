/*
 * Gives the linker one record per ELF input, through which symbols and relocations are decoded
 * straight from the file image. The constructor settles which symbol table counts, checks it and
 * sets `symcount` and `locsymcount`; when a check fails, both stay 0 and the file is treated as
 * having no symbols. The relocation readers test symbol indices against those counts. A relocation
 * list that was once handed out for editing takes the place of the one in the file. The append
 * functions go the other way and fill linker-created sections, with `reloc_count` as their cursor.
 */
#include "orx/link/elf/input.h"

#include "orx/core/error.h"
#include "orx/elf/read/tables.h"

namespace {

const elf_internal_shdr &symbol_table_header(const orx &file) {
  const elf_obj_tdata &data = elf_tdata(file);
  return file.flags.any(DYNAMIC) && data.dynsymtab_section != 0 ? data.dynsymtab_hdr : data.symtab_hdr;
}

/// False, after a report, when a symbol's section is to be found in a table of extended indices that does not have it.
bool has_all_section_indices(const orx &file, byte_view symbols, byte_view extended_indices) {
  const size_t count = symbols.size() / elf_internal_sym::file_size;
  // Symbols that the extended table covers need no look: with 8 entries and 10 symbols, only
  // symbols 8 and 9 are decoded. An empty table makes the loop start at symbol 0.
  for (size_t index = extended_indices.size() / elf_shndx_entry_size; index < count; ++index) {
    byte_reader in(symbols.subspan(index * elf_internal_sym::file_size, elf_internal_sym::file_size), file.order());
    if (elf_internal_sym::decode(in).st_shndx != SHN_XINDEX) continue;
    orx_error_handler("%B symbol number %lu references nonexistent SHT_SYMTAB_SHNDX section", file, index);
    return false;
  }
  return true;
}

/// The place of the next relocation of a linker-created section; empty, after a report, when there is none.
byte_span next_reloc_slot(asection &section, size_t size) {
  // With a `size` of 12 and a `reloc_count` of 3, the slot is bytes 36 to 47 and the count becomes
  // 4. When it does not fit, the count stays as it was.
  const bool fits = range_fits(size_t{section.reloc_count} * size, size, section.contents.size());
  orx_assert(fits);
  return fits ? section.contents.subspan(section.reloc_count++ * size, size) : byte_span();
}

} // namespace

elf_link_input::elf_link_input(orx &input) : file(input), order(input.order()), header_(symbol_table_header(input)) {
  const elf_obj_tdata &data = elf_tdata(file);
  // Having no symbols is not an error: `symbols_readable_` keeps its initial true and both counts
  // stay 0.
  if (header_.sh_size == 0) return;
  const auto bytes_of = [&](const elf_shdr &table) {
    return slice(file.image, table.sh_offset, table.sh_size).value_or(byte_view());
  };
  // Extended indices belong to `.symtab`, so they stay empty when `.dynsym` was chosen.
  if (&header_ == &data.symtab_hdr && data.symtab_shndx_section != 0)
    extended_indices_ = bytes_of(data.symtab_shndx_hdr);
  const byte_view records = bytes_of(header_);
  // A table that lies outside the file has become an empty view and fails here. `sh_info` must not
  // exceed the number of records, because it becomes `locsymcount`, the bound for walks over the
  // local symbols.
  symbols_readable_ = !records.empty() && header_.sh_info <= records.size() / elf_internal_sym::file_size &&
                      has_all_section_indices(file, records, extended_indices_);
  if (!symbols_readable_) return;

  symbols_ = records;
  symcount = symbols_.size() / elf_internal_sym::file_size;
  locsymcount = header_.sh_info;
  if (header_.sh_link < data.num_elf_sections() && data.elf_sect_ptr[header_.sh_link]->sh_type == SHT_STRTAB)
    strings_ = bytes_of(*data.elf_sect_ptr[header_.sh_link]);
  sections_.reserve(data.num_elf_sections());
  // One element per section header, null ones included, so that a symbol's section index can be
  // used as the subscript.
  for (const elf_internal_shdr *header : data.elf_sect_ptr) sections_.push_back(header->orx_section);
}

bool elf_link_input::check_symbols() const { return symbols_readable_ || orx_fail(orx_error_file_truncated); }

uint32_t elf_link_input::extended_index(size_t index) const {
  const auto word = slice(extended_indices_, index * elf_shndx_entry_size, elf_shndx_entry_size);
  return word ? load_unsigned(*word, order) : SHN_BAD;
}

std::optional<std::string_view> elf_link_input::name(const elf_internal_sym &symbol) const {
  // The short way for names inside the string table. Offset 0, an offset past the end and a table
  // that was not loaded go to the general lookup, which decides whether there is a name.
  if (symbol.st_name != 0 && symbol.st_name < strings_.size()) return string_at(strings_, symbol.st_name);
  const auto name = orx_elf_string_from_elf_section(file, header_.sh_link, symbol.st_name);
  if (!name) orx_set_error(orx_error_bad_value);
  return name;
}

std::string_view elf_link_input::display_name(const elf_internal_sym &symbol, const asection *section) const {
  return orx_elf_sym_name(file, header_, symbol, section);
}

bool elf_link_input::read_relocs(const asection &section, std::vector<elf_internal_rela> &relocs) const {
  if (!edited_relocs_.empty())
    if (const auto edited = edited_relocs_.find(&section); edited != edited_relocs_.end()) {
      // The caller gets a copy, so changes to it do not reach the edited list.
      relocs = edited->second;
      return true;
    }

  relocs.clear();
  if (section.reloc_count == 0) return true;
  const orx_elf_section_data &data = elf_section_data(section);
  for (const elf_internal_shdr *header : {data.rel.hdr, data.rela.hdr})
    if (header && !append_relocs(section, *header, relocs)) return false;
  return true;
}

bool elf_link_input::append_relocs(const asection &section, const elf_shdr &header,
                                   std::vector<elf_internal_rela> &relocs) const {
  const auto bytes = slice(file.image, header.sh_offset, header.sh_size);
  if (!bytes) return orx_fail(orx_error_file_truncated);
  // The entry size alone tells the two forms apart. As it must equal one of two known sizes, the
  // loop below advances by a whole entry each time; a shorter remainder at the end is ignored.
  const bool has_addends = header.sh_entsize == elf_internal_rela::file_size;
  if (!has_addends && header.sh_entsize != elf_internal_rela::rel_file_size) return orx_fail(orx_error_wrong_format);

  for (byte_reader in(*bytes, order); in.remaining() >= header.sh_entsize;) {
    const elf_internal_rela &reloc =
        relocs.emplace_back(has_addends ? elf_internal_rela::decode(in) : elf_internal_rela::decode_rel(in));
    // Index 0 names no symbol and is accepted even when the file has no symbol table.
    if (reloc.symbol() < symcount || reloc.symbol() == STN_UNDEF) continue;
    if (symcount > 0)
      orx_error_handler("%B: bad reloc symbol index (0x%lx >= 0x%lx) for offset 0x%lx in section `%A'", file,
                        reloc.symbol(), symcount, reloc.r_offset, section);
    else
      orx_error_handler("%B: non-zero symbol index (0x%lx) for offset 0x%lx in section `%A' when the object file has "
                        "no symbol table",
                        file, reloc.symbol(), reloc.r_offset, section);
    return orx_fail(orx_error_bad_value);
  }
  return true;
}

bool elf_link_input::check_global_symbols(const asection &section, std::span<const elf_internal_rela> relocs) const {
  for (const elf_internal_rela &reloc : relocs) {
    // For a local symbol this wraps around, which does no harm: `is_global` is tested before
    // `slot` is used.
    const size_t slot = reloc.symbol() - locsymcount;
    if (!is_global(reloc.symbol()) || (slot < sym_hashes.size() && sym_hashes[slot])) continue;
    orx_error_handler(
        "error: %B contains a reloc (0x%016lx) for section %A that references a non-existent global symbol", file,
        reloc.r_info, section);
    return orx_fail(orx_error_bad_value);
  }
  return true;
}

std::vector<elf_internal_rela> *elf_link_input::edit_relocs(const asection &section) {
  std::vector<elf_internal_rela> relocs;
  // A second call starts from the earlier edits, not from the file. The map keeps the vector's
  // address stable, but each call replaces its elements, so pointers to single relocations must
  // not be kept across calls.
  return read_relocs(section, relocs) ? &(edited_relocs_[&section] = std::move(relocs)) : nullptr;
}

elf_link_input &elf_input(orx &file) {
  if (!file.link_data) file.link_data = file.memory.make<elf_link_input>(file);
  return *file.link_data.get<elf_link_input>();
}

void elf_append_rela(asection &section, const elf_internal_rela &reloc) {
  if (const byte_span slot = next_reloc_slot(section, elf_internal_rela::file_size); !slot.empty())
    reloc.encode(slot, section.owner->order());
}

void elf_append_rel(asection &section, const elf_internal_rela &reloc) {
  if (const byte_span slot = next_reloc_slot(section, elf_internal_rela::rel_file_size); !slot.empty())
    reloc.encode_rel(slot, section.owner->order());
}
