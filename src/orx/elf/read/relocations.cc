// The canonical relocations of an ELF file, and the symbols that are made up from those of its PLT.
#include "orx/core/error.h"
#include "orx/elf/backend.h"
#include "orx/elf/read/tables.h"

namespace {

/// Decodes the relocation tables that go with one symbol table.
class relocation_reader {
public:
  /// Messages name `section`. Addresses are given relative to `base`.
  relocation_reader(asection &section, std::span<asymbol *const> symbols, orx_vma base)
      : section_(section), file_(*section.owner), symbols_(symbols), base_(base) {}

  [[nodiscard]] bool append(const elf_shdr &table, std::vector<arelent> &out) const {
    const auto bytes = orx_elf_section_bytes(file_, table);
    if (!bytes) return false;
    const elf_backend_data &backend = get_elf_backend_data(file_);
    byte_reader in(*bytes, file_.order());
    for (uint64_t number = 0; number < table.entry_count(); ++number) {
      const auto record = table.sh_type == SHT_RELA ? elf_internal_rela::decode(in) : elf_internal_rela::decode_rel(in);
      out.push_back({.symbol = symbol(record.symbol(), number),
                     .address = record.r_offset - base_,
                     .addend = static_cast<orx_vma>(record.r_addend),
                     .howto = backend.elf_info_to_howto(record.type())});
    }
    return true;
  }

private:
  asymbol *symbol(uint32_t index, uint64_t number) const {
    if (index > symbols_.size())
      orx_error_handler("%s(%s): relocation %d has invalid symbol index %ld", file_.filename, section_.name, number,
                        index);
    else if (index != STN_UNDEF)
      return symbols_[index - 1];
    return orx_abs_section_ptr->symbol;
  }

  asection &section_;
  orx &file_;
  std::span<asymbol *const> symbols_;
  orx_vma base_;
};

bool holds_dynamic_relocations(const asection &section) {
  const elf_shdr &header = elf_section_data(section).this_hdr;
  return header.is_relocations() && header.sh_link == elf_tdata(*section.owner).dynsymtab_section;
}

bool append_dynamic_relocations(asection &section, std::span<asymbol *const> symbols, std::vector<arelent> &out) {
  return relocation_reader(section, symbols, 0).append(elf_section_data(section).this_hdr, out);
}

asymbol *make_plt_symbol(asection &plt, const arelent &relocation, orx_vma address) {
  std::string name(relocation.symbol->name);
  if (relocation.addend != 0) name += format("+0x%x", static_cast<uint32_t>(relocation.addend));
  name += "@plt";

  orx &file = *plt.owner;
  auto *symbol = file.memory.make<elf_symbol_type>();
  symbol->the_orx = &file;
  symbol->name = file.memory.copy(name);
  symbol->section = &plt;
  symbol->value = address - plt.vma;
  symbol->flags = relocation.symbol->flags | BSF_SYNTHETIC;
  if (symbol->flags.none(BSF_LOCAL)) symbol->flags |= BSF_GLOBAL;
  return symbol;
}

} // namespace

std::optional<std::span<arelent>> elf_backend_data::canonicalize_reloc(asection &section,
                                                                       std::span<asymbol *const> symbols) const {
  if (!section.relocation.empty() || section.flags.none(SEC_RELOC) || section.reloc_count == 0)
    return section.relocation;
  orx &file = *section.owner;
  const relocation_reader reader(section, symbols, file.flags.any(EXEC_P | DYNAMIC) ? section.vma : 0);
  std::vector<arelent> relocations;
  relocations.reserve(std::min<size_t>(section.reloc_count, file.image.size() / elf_internal_rela::rel_file_size));
  for (const elf_shdr *table : {elf_section_data(section).rel.hdr, elf_section_data(section).rela.hdr})
    if (table && !reader.append(*table, relocations)) return std::nullopt;
  section.relocation = file.memory.copy_array(std::span(relocations));
  return section.relocation;
}

std::optional<std::vector<arelent>>
elf_backend_data::canonicalize_dynamic_reloc(orx &file, std::span<asymbol *const> symbols) const {
  if (elf_tdata(file).dynsymtab_section == 0) return orx_fail(orx_error_invalid_operation);
  std::vector<arelent> relocations;
  for (asection &section : file.sections)
    if (holds_dynamic_relocations(section) && !append_dynamic_relocations(section, symbols, relocations))
      return std::nullopt;
  return relocations;
}

std::optional<orx_symbol_table>
elf_backend_data::get_synthetic_symtab(orx &file, std::span<asymbol *const>,
                                       std::span<asymbol *const> dynamic_symbols) const {
  orx_symbol_table made;
  if (file.flags.none(EXEC_P | DYNAMIC) || dynamic_symbols.empty()) return made;
  asection *table = orx_get_section_by_name(file, ".rela.plt");
  asection *plt = orx_get_section_by_name(file, ".plt");
  if (!table || !plt || !holds_dynamic_relocations(*table)) return made;

  std::vector<arelent> relocations;
  if (!append_dynamic_relocations(*table, dynamic_symbols, relocations)) return std::nullopt;
  for (const arelent &relocation : relocations)
    if (const auto address = plt_sym_val(relocation)) made.push_back(make_plt_symbol(*plt, relocation, *address));
  return made;
}
