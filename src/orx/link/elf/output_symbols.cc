/*
 * Builds the output's symbol table in memory, record by record, and hands it over at the end. The
 * constructor adds the null symbol and the section symbols, so later additions follow them. One
 * counter gives out the indices, and it advances even when no table is wanted.
 */
#include "orx/link/elf/output_symbols.h"

#include "libquarn/byte_writer.h"
#include "orx/core/error.h"
#include "orx/elf/write/writer.h"

elf_output_symbols::elf_output_symbols(orx_link_info &info)
    : info_(info), output_(*info.output_orx), tables_(*output_.memory.make<tables>()),
      is_wanted_(elf_tdata(output_).symtab_section != 0),
      has_extended_indices_(elf_tdata(output_).symtab_shndx_section != 0) {
  // The empty string goes in first, because a st_name of 0 means a symbol without a name.
  tables_.names.add("");
  add("", {}, *orx_und_section_ptr);
  add_section_symbols();
}

void elf_output_symbols::add_section_symbols() {
  for (uint32_t index = 1; index < elf_tdata(output_).num_elf_sections(); ++index) {
    asection *const section = orx_section_from_elf_index(output_, index);
    // Symbol and section indices can part here: if section 2 has no asection, sections 1 and 3 get
    // symbols 1 and 2.
    if (!section) continue;
    const elf_internal_sym symbol{.st_value = info_.relocatable ? 0 : section->vma,
                                  .st_shndx = index,
                                  .st_info = elf_st_info(STB_LOCAL, STT_SECTION)};
    section->target_index = static_cast<int>(add("", symbol, *section));
  }
}

uint32_t elf_output_symbols::add(std::string_view name, elf_internal_sym symbol, const asection &section) {
  if (!is_wanted_) return count_++;
  symbol.st_name = name.empty() || section.flags.any(SEC_EXCLUDE) ? 0 : tables_.names.add(name);
  byte_writer(tables_.symbols).bytes(elf_encoded(symbol, output_.order()));
  // This table runs parallel to the symbols, so each symbol needs its entry, even one that has no
  // use for it.
  if (has_extended_indices_) byte_writer(tables_.extended_indices, output_.order()).u32(symbol.extended_index());
  return count_++;
}

void elf_output_symbols::add_file_symbol(std::string_view name) {
  add(name, {.st_shndx = SHN_ABS, .st_info = elf_st_info(STB_LOCAL, STT_FILE)}, *orx_und_section_ptr);
}

// A value of 0x8 in an input at output_offset 0x20 becomes 0x28 in relocatable output. Otherwise,
// in an output section at 0x1000, it becomes 0x1028, or 0x28 again for a TLS symbol when tls_sec
// starts at 0x1000.
bool elf_output_symbols::locate(elf_internal_sym &symbol, const asection &section) const {
  if (!section.output_section) return orx_fail(orx_error_nonrepresentable_section);
  symbol.st_shndx = orx_elf_section_from_orx_section(output_, *section.output_section);
  if (symbol.st_shndx == SHN_BAD) return false;
  symbol.st_value += section.output_offset;
  if (info_.relocatable) return true;

  symbol.st_value += section.output_section->vma;
  if (const asection *const tls = elf_hash_table(info_).tls_sec; tls && symbol.type() == STT_TLS)
    symbol.st_value -= tls->vma;
  return true;
}

void elf_output_symbols::finish() {
  if (!is_wanted_) return;
  output_.symcount = count_;
  orx_elf_set_symbol_table(output_, {tables_.symbols, first_global_, tables_.extended_indices, tables_.names.bytes()});
}
