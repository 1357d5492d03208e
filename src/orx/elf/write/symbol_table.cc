#include "orx/elf/write/symbol_table.h"

#include "libquarn/prefetch.h"
#include "orx/core/error.h"
#include "orx/core/string_table.h"

#include <algorithm>
#include <bit>

namespace {

constexpr orx_vma max_common_alignment = 16;

/// Asks for what the passes over a large table read of the symbols ahead: the symbol records, then, once those have
/// come, the parts of their sections that say where they go. Each symbol and section lies somewhere else, and waiting
/// for each in turn is most of the time that a file of many sections takes.
class symbol_prefetcher {
public:
  /// With few sections, their records stay at hand, and asking ahead would cost more than it saves.
  symbol_prefetcher(const orx &output, const orx_symbol_table &symbols)
      : symbols_(symbols), is_worth_it_(output.sections.size() >= many_sections) {}

  void ahead_of(size_t position) const {
    if (!is_worth_it_) return;
    if (position + symbols_ahead < symbols_.size())
      prefetch(symbols_[position + symbols_ahead], sizeof(elf_symbol_type));
    // The symbol has come by now, but its section may not have: it is not looked into before the next step.
    if (position + sections_ahead < symbols_.size())
      prefetch(symbols_[position + sections_ahead]->section, sizeof(orx_elf_section_data));
    if (position + outputs_ahead < symbols_.size())
      if (const asection *section = symbols_[position + outputs_ahead]->section;
          section && section->output_section != section)
        prefetch(section->output_section, sizeof(orx_elf_section_data));
  }

private:
  static constexpr size_t symbols_ahead = 24, sections_ahead = 16, outputs_ahead = 8;
  static constexpr size_t many_sections = 1024;

  const orx_symbol_table &symbols_;
  bool is_worth_it_;
};

bool sym_is_global(const asymbol &symbol) {
  return symbol.flags.any(BSF_GLOBAL | BSF_WEAK | BSF_UNIQUE) || orx_is_und_section(symbol.section) ||
         orx_is_com_section(symbol.section);
}

/// The section of `output` that `section` is or goes into; null when there is none.
const asection *section_in(const orx &output, const asection *section) {
  if (section && section->owner != &output) section = section->output_section;
  return section && section->owner == &output ? section : nullptr;
}

/// Whether a section symbol has nothing to stand for in the output.
bool ignore_section_sym(const orx &output, const asymbol &symbol) {
  if (symbol.flags.none(BSF_SECTION_SYM)) return false;
  if (orx_is_abs_section(symbol.section)) {
    // It was read as the symbol of a table that never became a section.
    const elf_symbol_type *elf = elf_symbol_from(symbol);
    return elf && elf->internal_elf_sym.st_shndx != SHN_UNDEF;
  }
  return !section_in(output, symbol.section) ||
         (symbol.section->owner != &output && symbol.section->output_offset != 0);
}

/// Orders the symbols and returns the number of locals.
size_t map_symbols(orx &output) {
  orx_symbol_table &symbols = output.outsymbols;
  {
    const symbol_prefetcher ahead(output, symbols);
    size_t position = 0;
    std::erase_if(symbols, [&](const asymbol *symbol) {
      ahead.ahead_of(position++);
      return ignore_section_sym(output, *symbol);
    });
  }

  std::vector<asymbol *> &section_syms = elf_output(output).section_syms;
  const auto slot = [&](const asection &section) -> asymbol *& {
    section_syms.resize(std::max<size_t>(section_syms.size(), section.index + 1));
    return section_syms[section.index];
  };
  for (asymbol *symbol : symbols)
    if (symbol->flags.any(BSF_SECTION_SYM) && symbol->value == 0 && !orx_is_abs_section(symbol->section))
      slot(*section_in(output, symbol->section)) = symbol;
  for (asection &section : output.sections)
    if (!slot(section)) symbols.push_back(slot(section) = section.symbol);

  const auto globals = std::ranges::stable_partition(symbols, [](const asymbol *s) { return !sym_is_global(*s); });
  for (size_t position = 0; position < symbols.size(); ++position)
    if (symbols[position]->the_orx) symbols[position]->output_index = position + 1;
  output.symcount = symbols.size();
  return symbols.size() - globals.size();
}

uint8_t type_of(const asymbol &symbol) {
  if (symbol.flags.any(BSF_THREAD_LOCAL) || symbol.section->flags.any(SEC_THREAD_LOCAL)) return STT_TLS;
  if (symbol.flags.any(BSF_IFUNC)) return STT_GNU_IFUNC;
  if (symbol.flags.any(BSF_FUNCTION)) return STT_FUNC;
  if (symbol.flags.any(BSF_OBJECT)) return STT_OBJECT;
  if (symbol.flags.any(BSF_RELC)) return STT_RELC;
  return symbol.flags.any(BSF_SRELC) ? STT_SRELC : STT_NOTYPE;
}

uint8_t binding_of_definition(symbol_flags flags) {
  if (flags.any(BSF_LOCAL)) return STB_LOCAL;
  if (flags.any(BSF_UNIQUE)) return STB_GNU_UNIQUE;
  if (flags.any(BSF_WEAK)) return STB_WEAK;
  return flags.any(BSF_GLOBAL) ? STB_GLOBAL : STB_LOCAL;
}

uint8_t info_of(const asymbol &symbol) {
  const symbol_flags flags = symbol.flags;
  if (flags.any(BSF_SECTION_SYM)) return elf_st_info(flags.any(BSF_GLOBAL) ? STB_GLOBAL : STB_LOCAL, STT_SECTION);
  if (orx_is_com_section(symbol.section)) return elf_st_info(STB_GLOBAL, type_of(symbol));
  if (orx_is_und_section(symbol.section))
    return elf_st_info(flags.any(BSF_WEAK) ? STB_WEAK : STB_GLOBAL, type_of(symbol));
  if (flags.any(BSF_FILE)) return elf_st_info(STB_LOCAL, STT_FILE);
  return elf_st_info(binding_of_definition(flags), type_of(symbol));
}

/// The index for an absolute symbol whose record has `st_shndx`, which may mark one of the special tables.
uint32_t absolute_index(const orx &output, uint32_t st_shndx) {
  const elf_obj_tdata &elf = elf_tdata(output);
  const auto or_absolute = [](uint32_t index) { return index != 0 ? index : SHN_ABS; };
  switch (st_shndx) {
  case MARK_SYMTAB: return elf.symtab_section;
  case MARK_STRTAB: return elf.strtab_section;
  case MARK_SHSTRTAB: return elf.elf_header.e_shstrndx;
  case MARK_SYMTAB_SHNDX: return or_absolute(elf.symtab_shndx_section);
  case MARK_DYNSYMTAB: {
    const asection *table = orx_get_section_by_name(output, ".dynsym");
    return or_absolute(table ? elf_section_data(*table).this_idx : 0);
  }
  default: return SHN_ABS;
  }
}

std::optional<uint32_t> section_index(const orx &output, const asymbol &symbol, const asection &section) {
  uint32_t index = orx_elf_section_from_orx_section(output, section);
  // A copy may have left a symbol in the input's section.
  if (const asection *namesake = index == SHN_BAD ? orx_get_section_by_name(output, section.name) : nullptr)
    index = orx_elf_section_from_orx_section(output, *namesake);
  if (index != SHN_BAD) return index;
  orx_error_handler("Unable to find equivalent output section for symbol '%s' from section '%s'",
                    symbol.name.empty() ? "<Local sym>" : symbol.name, section.name);
  return orx_fail(orx_error_invalid_operation);
}

/// All of a symbol's record but its name.
std::optional<elf_internal_sym> record_of(const orx &output, const asymbol &symbol) {
  const elf_symbol_type *elf = elf_symbol_from(symbol);
  elf_internal_sym record = elf ? elf->internal_elf_sym : elf_internal_sym{};
  record.st_info = info_of(symbol);

  const asection *section = symbol.section;
  if (symbol.flags.none(BSF_SECTION_SYM) && orx_is_com_section(section)) {
    record.st_size = symbol.value;
    if (record.st_value == 0) record.st_value = std::bit_ceil(std::min(symbol.value, max_common_alignment));
  } else {
    record.st_value = symbol.value;
    if (section->output_section) {
      record.st_value += section->output_offset;
      section = section->output_section;
    }
    if (output.flags.any(EXEC_P | DYNAMIC)) record.st_value += section->vma;
  }

  const auto index =
      orx_is_abs_section(section) ? absolute_index(output, record.st_shndx) : section_index(output, symbol, *section);
  if (!index) return std::nullopt;
  record.st_shndx = *index;
  return record;
}

} // namespace

std::optional<elf_symbol_table_contents> orx_elf_build_symbol_table(orx &output) {
  const size_t locals = map_symbols(output);
  const size_t count = output.outsymbols.size() + 1;
  const bool is_extended = elf_tdata(output).symtab_shndx_section != 0;
  const byte_span records = output.memory.make_array<uint8_t>(count * elf_internal_sym::file_size);
  const byte_span indices = output.memory.make_array<uint8_t>(is_extended ? count * elf_shndx_entry_size : 0);
  orx_strtab_hash &names = *output.memory.make<orx_strtab_hash>();
  names.add("");

  const symbol_prefetcher ahead(output, output.outsymbols);
  for (size_t index = 1; index < count; ++index) {
    ahead.ahead_of(index - 1);
    const asymbol &symbol = *output.outsymbols[index - 1];
    auto record = record_of(output, symbol);
    if (!record) return std::nullopt;
    const bool is_nameless = symbol.flags.any(BSF_SECTION_SYM) && symbol.flags.none(BSF_GLOBAL);
    record->st_name = is_nameless ? 0 : names.add(symbol.name);
    record->encode(records.subspan(index * elf_internal_sym::file_size), output.order());
    if (is_extended)
      store_unsigned(indices.subspan(index * elf_shndx_entry_size, elf_shndx_entry_size), record->extended_index(),
                     output.order());
  }
  return elf_symbol_table_contents{records, static_cast<uint32_t>(locals + 1), indices, names.bytes()};
}

uint32_t orx_elf_symbol_from_orx_symbol(const orx &output, const asymbol &symbol) {
  const orx_symbol_table &table = output.outsymbols;
  const uint32_t index = symbol.output_index;
  if (index != 0 && index <= table.size() && table[index - 1] == &symbol) return index;

  const asection *section = symbol.flags.any(BSF_SECTION_SYM) ? section_in(output, symbol.section) : nullptr;
  const std::vector<asymbol *> &section_syms = elf_output(output).section_syms;
  if (!section || static_cast<size_t>(section->index) >= section_syms.size()) return 0;
  const asymbol *written = section_syms[section->index];
  return written ? written->output_index : 0;
}
