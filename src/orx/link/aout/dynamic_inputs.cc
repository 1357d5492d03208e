#include "orx/link/aout/dynamic_inputs.h"

#include "orx/aout/dynamic.h"
#include "orx/core/error.h"
#include "orx/link/aout/dynamic_tables.h"

namespace {

constexpr section_flags loaded_from_memory = SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS | SEC_IN_MEMORY;
constexpr unsigned word_alignment_power = 2;

asection *make_section(orx &owner, std::string_view name, section_flags flags) {
  asection *const section = orx_make_section_anyway_with_flags(owner, name, loaded_from_memory | flags);
  if (section) section->alignment_power = word_alignment_power;
  return section;
}

bool sunos_create_dynamic_sections(sunos_link_hash_table &table, orx &file, bool needed) {
  sunos_dynamic_sections &sections = table.sections;
  if (!table.dynobj) {
    table.dynobj = &file;
    constexpr section_flags writable = SEC_LINKER_CREATED, read_only = writable | SEC_READONLY;
    sections = {make_section(file, ".dynamic", writable),        make_section(file, ".got", writable),
                make_section(file, ".plt", writable | SEC_CODE), make_section(file, ".dynrel", read_only),
                make_section(file, ".hash", read_only),          make_section(file, ".dynsym", read_only),
                make_section(file, ".dynstr", read_only)};
  }
  if (!sections.dynstr) return false;
  if (needed) {
    table.dynamic_sections_needed = true;
    sunos_begin_got(table);
  }
  return true;
}

bool note_needed_libraries(sunos_link_hash_table &table, orx &file) {
  const auto names = sunos_read_needed_libraries(file);
  if (!names) return false;
  for (const std::string &name : *names) table.needed.push_back({&file, file.memory.copy(name)});
  return true;
}

bool comes_from_library(const orx_link_hash_entry &entry) {
  const bool has_home = entry.type == orx_link_hash_defined || entry.type == orx_link_hash_common;
  return has_home && entry.owner() && entry.owner()->flags.any(DYNAMIC);
}

/// A definition meets one that is there already. Whichever of the two comes from a library becomes a reference.
void settle_precedence(orx_link_hash_entry &entry, link_symbol &symbol, bool is_dynamic) {
  if (entry.type == orx_link_hash_new || entry.type == orx_link_hash_undefined || entry.type == orx_link_hash_defweak)
    return;
  if (is_dynamic) {
    symbol.section = orx_und_section_ptr;
  } else if (comes_from_library(entry)) {
    entry.aorx = entry.owner();
    entry.type = orx_link_hash_undefined;
  }
}

void note_use(sunos_link_hash_entry &entry, const link_symbol &symbol, bool is_dynamic) {
  if (!orx_is_und_section(symbol.section))
    (is_dynamic ? entry.def_dynamic : entry.def_regular) = true;
  else if (!is_dynamic)
    entry.ref_regular = true;
  if (!is_dynamic && symbol.flags.any(BSF_CONSTRUCTOR)) entry.is_constructor = true;
}

} // namespace

std::optional<aout_symbol_table> sunos_add_dynamic_symbols(orx &file, orx_link_info &info) {
  sunos_link_hash_table *const table = sunos_hash_table(info);
  const bool is_dynamic = file.flags.any(DYNAMIC);
  if (table && !sunos_create_dynamic_sections(*table, file, info.shared || (is_dynamic && !info.relocatable)))
    return std::nullopt;
  if (!is_dynamic) return aout_get_external_symbols(file);

  for (asection &section : file.sections)
    if (section.flags.none(SEC_LINKER_CREATED)) file.sections.remove(section);
  if (info.relocatable) return aout_symbol_table();
  if (!table) return orx_fail(orx_error_invalid_operation);
  if (!table->sections.need) {
    table->sections.need = make_section(*table->dynobj, ".need", SEC_READONLY);
    table->sections.rules = make_section(*table->dynobj, ".rules", SEC_READONLY);
  }
  const auto symbols = sunos_read_dynamic_symbols(file);
  return symbols && note_needed_libraries(*table, file) ? symbols : std::nullopt;
}

orx_link_hash_entry *sunos_add_one_symbol(orx_link_info &info, orx &file, link_symbol symbol) {
  // Only an a.out output can have shared libraries of this format.
  if (!sunos_hash_table(info)) return orx_generic_link_add_one_symbol(info, file, symbol);
  const bool is_dynamic = file.flags.any(DYNAMIC);
  const bool is_definition = !orx_is_und_section(symbol.section);
  orx_link_hash_entry *const found = is_definition || symbol.flags.any(BSF_WARNING)
                                         ? info.hash->lookup(symbol.name, {.create = true})
                                         : orx_wrapped_link_hash_lookup(file, info, symbol.name, {.create = true});
  sunos_link_hash_entry &entry = sunos_entry(without_warning(*found));

  // A library has made room for its common symbols itself.
  if (is_dynamic && orx_is_com_section(symbol.section)) symbol.section = aout_data(file).bsssec;
  if (is_definition) settle_precedence(entry, symbol, is_dynamic);
  if (is_dynamic && entry.is_constructor) symbol.section = orx_und_section_ptr;

  orx_link_hash_entry *const added = orx_generic_link_add_one_symbol(info, file, symbol, found);
  note_use(entry, symbol, is_dynamic);
  return added;
}

void orx_sunos_record_link_assignment(orx_link_info &info, std::string_view name) {
  if (!sunos_hash_table(info) || (info.shared && name == sunos_dynamic_symbol)) return;
  if (orx_link_hash_entry *const entry = info.hash->lookup(name))
    sunos_entry(without_warning(*entry)).def_regular = true;
}

std::span<const orx_link_needed_list> orx_sunos_get_needed_list(const orx_link_info &info) {
  const sunos_link_hash_table *const table = sunos_hash_table(info);
  if (!table) return {};
  return table->needed;
}
