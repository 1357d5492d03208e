/*
 * Translates symbols in both directions. On reading, classify turns the type of an entry into a
 * section and flags and makes the value relative to that section; on writing, native_entry adds
 * the output address again and type_by_flags derives the type. Symbols that came from a.out keep
 * their original type, desc and other, which aout_symbol_from makes available to the writing and
 * printing code.
 */
#include "orx/aout/symbols.h"

#include "libquarn/output_stream.h"
#include "orx/aout/file_data.h"
#include "orx/aout/writer.h"
#include "orx/core/error.h"

namespace {

/// Gives a symbol its flags and section by its type, and makes its value relative to that section.
void classify(const aoutdata &data, aout_symbol_type &symbol) {
  const uint8_t type = symbol.type;
  symbol.section = &data.section_by_code(aout_section_code_of(type));
  symbol.flags = type & N_EXT ? BSF_GLOBAL : BSF_LOCAL;
  // A set element keeps its full address and leaves before the subtraction below; native_entry
  // makes up for this when it writes the symbol.
  if (aout_is_set_element(type)) {
    symbol.flags = BSF_CONSTRUCTOR;
    return;
  }
  // With text at 0x2000, a value of 0x2120 becomes 0x120.
  symbol.value -= symbol.section->vma;

  // Stabs must be tested first: the N_INDR test looks only at the N_TYPE bits, which a stab may
  // share.
  if (type & N_STAB || type == N_FN) {
    symbol.flags = BSF_DEBUGGING;
  } else if (type == (N_UNDF | N_EXT)) {
    // An undefined external with a nonzero value is a common symbol, and the value is its size:
    // 0x40 asks for 64 bytes, 0 is a plain reference.
    symbol.section = symbol.value != 0 ? orx_com_section_ptr : orx_und_section_ptr;
    symbol.flags = symbol.value != 0 ? BSF_GLOBAL : BSF_NO_FLAGS;
  } else if (type == N_WARNING) {
    symbol.flags = BSF_DEBUGGING | BSF_WARNING;
  } else if ((type & N_TYPE) == N_INDR) {
    symbol.section = orx_ind_section_ptr;
    // Adds to the flags, unlike the other branches, so that the global or local flag is kept.
    symbol.flags |= BSF_DEBUGGING | BSF_INDIRECT;
  } else if (type == N_WEAKU) {
    symbol.section = orx_und_section_ptr;
    symbol.flags = BSF_WEAK;
  } else if (aout_is_weak_definition(type)) {
    symbol.flags = BSF_WEAK;
  }
}

std::optional<uint8_t> type_of_section(const orx &output, const asection &section) {
  // Common and undefined symbols share a type; on reading, only a nonzero value tells them apart.
  if (orx_is_und_section(&section) || orx_is_com_section(&section)) return N_UNDF | N_EXT;
  if (orx_is_ind_section(&section)) return N_INDR;
  return aout_output_section_code(output, section);
}

/// `type` is that of the symbol's section, and `own` the type that it was read with, if it comes from an a.out file.
uint8_t type_by_flags(uint8_t type, symbol_flags flags, std::optional<uint8_t> own) {
  // The steps build on each other. A warning or indirect symbol read from a.out also has
  // BSF_DEBUGGING, and so gets back the exact type that it was read with.
  if (flags.any(BSF_WARNING)) type = N_WARNING;
  if (flags.any(BSF_DEBUGGING))
    type = own.value_or(type);
  else if (flags.any(BSF_GLOBAL))
    type |= N_EXT;
  else if (flags.any(BSF_LOCAL))
    type &= ~N_EXT;

  // A type that is already a set type has no row in the plain column and stays; N_TEXT | N_EXT
  // becomes N_SETT | N_EXT.
  if (flags.any(BSF_CONSTRUCTOR)) {
    type = own.value_or(type);
    if (const auto *row = aout_find_section_code(&aout_section_code::plain, type & ~N_EXT))
      type = row->set | (type & N_EXT);
  }
  // Weakness is applied last and replaces the type, including N_EXT: N_TEXT gives N_WEAKT, and a
  // type without a row, such as N_INDR, gives N_WEAKA.
  if (flags.none(BSF_WEAK)) return type;
  if ((type & N_TYPE) == N_UNDF) return N_WEAKU;
  const auto *row = aout_find_section_code(&aout_section_code::plain, type & N_TYPE);
  return row ? row->weak : N_WEAKA;
}

std::optional<stab_record> native_entry(const orx &output, const asymbol &symbol) {
  if (!symbol.section) {
    orx_error_handler("%s: can not represent section for symbol `%s' in a.out object file format", output.filename,
                      symbol.name.empty() ? "*unknown*" : symbol.name);
    return orx_fail(orx_error_nonrepresentable_section);
  }
  const asection &section = symbol.section->output_section ? *symbol.section->output_section : *symbol.section;
  const auto section_type = type_of_section(output, section);
  if (!section_type) return std::nullopt;

  // A value of 0x120 in an input section placed 0x40 into an output section at 0x2000 gives
  // 0x2160. The cast drops the sign extension that aout_symbol_value made.
  stab_record entry{.value = static_cast<uint32_t>(symbol.value + section.vma + symbol.section->output_offset)};
  std::optional<uint8_t> own_type;
  if (const aout_symbol_type *own = aout_symbol_from(symbol)) {
    entry.other = own->other;
    entry.desc = own->desc;
    // N_UNDF is also what a newly made symbol holds, so it does not count as a type that was read.
    if (own->type != N_UNDF) own_type = own->type;
    // A set element has kept the address that it was read with.
    if (aout_is_set_element(own->type)) entry.value -= symbol.section->vma;
  }
  entry.type = type_by_flags(*section_type, symbol.flags, own_type);
  return entry;
}

} // namespace

const aout_symbol_type *aout_symbol_from(const asymbol &symbol) {
  // The downcast relies on the symbols of an a.out file being made as aout_symbol_type, as
  // aout_32_make_empty_symbol does. Synthetic ones are left out.
  const bool is_aout = symbol.the_orx && symbol.the_orx->flavour() == orx_target_aout_flavour;
  return is_aout && symbol.flags.none(BSF_SYNTHETIC) ? static_cast<const aout_symbol_type *>(&symbol) : nullptr;
}

aout_symbol_type *aout_32_make_empty_symbol(orx &file) {
  auto *const symbol = file.memory.make<aout_symbol_type>();
  symbol->the_orx = &file;
  return symbol;
}

orx_symbol_table aout_32_translate_symbol_table(orx &file, const aout_symbol_table &table) {
  orx_symbol_table symbols(table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const stab_record entry = table[i];
    aout_symbol_type &symbol = *aout_32_make_empty_symbol(file);
    symbol.name = table.name(entry);
    symbol.value = aout_symbol_value(entry);
    symbol.desc = static_cast<int16_t>(entry.desc);
    symbol.other = static_cast<int8_t>(entry.other);
    symbol.type = entry.type;
    classify(aout_data(file), symbol);
    symbol.flags.set(BSF_DYNAMIC, table.is_dynamic());
    symbols[i] = &symbol;
  }
  return symbols;
}

std::optional<orx_symbol_table> aout_32_canonicalize_symtab(orx &file) {
  auto &symbols = aout_data(file).symbols;
  // The translated symbols are kept in aoutdata, so later calls hand out the same ones. A failed
  // read stores nothing, and the next call tries again.
  if (!symbols)
    if (const auto table = aout_get_external_symbols(file)) symbols = aout_32_translate_symbol_table(file, *table);
  return symbols;
}

bool aout_32_write_syms(orx &file, aout_symbol_table_builder &table) {
  for (asymbol *symbol : file.outsymbols) {
    const auto entry = native_entry(file, *symbol);
    if (!entry) return false;
    // Relocations name symbols by this index, so they can be written only after this loop.
    symbol->output_index = table.add(symbol->name, *entry);
  }
  return true;
}

void aout_32_print_symbol(orx &file, output_stream &out, const asymbol &symbol, orx_print_symbol_type how) {
  if (how == orx_print_symbol_name) return out.write(symbol.name);
  const aout_symbol_type *const own = aout_symbol_from(symbol);
  // The unsigned types keep a negative desc or other from being printed with extended sign bits: a
  // desc of -1 prints as ffff.
  const uint16_t desc = own ? own->desc : 0;
  const uint8_t other = own ? own->other : 0, type = own ? own->type : 0;
  if (how == orx_print_symbol_more) return out.print("%4x %2x %2x", desc, other, type);
  orx_print_symbol_vandf(file, out, symbol);
  out.print(" %-5s %04x %02x %02x %s", symbol.section->name, desc, other, type, symbol.name);
}

symbol_info aout_32_get_symbol_info(const asymbol &symbol) {
  symbol_info info = orx_symbol_info(symbol);
  const aout_symbol_type *const own = aout_symbol_from(symbol);
  // The stab fields are filled in only when the general code found no letter for the symbol. A
  // type without a stab name is shown as its number in brackets.
  if (info.type != '?' || !own) return info;
  const auto name = orx_get_stab_name(own->type);
  info.type = '-';
  info.stab_type = own->type;
  info.stab_other = own->other;
  info.stab_desc = own->desc;
  info.stab_name = name ? std::string(*name) : format("(%d)", own->type);
  return info;
}
