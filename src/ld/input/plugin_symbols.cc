#include "ld/input/plugin_symbols.h"

#include "ld/linker.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"
#include "orx/elf/symbol.h"
#include "orx/link/elf/hash_table.h"

namespace ld {
namespace {

constexpr section_flags dummy_text_flags =
    SEC_CODE | SEC_HAS_CONTENTS | SEC_READONLY | SEC_ALLOC | SEC_LOAD | SEC_KEEP | SEC_EXCLUDE;

/// Definitions with a comdat key go into a link-once section, so that duplicates are dropped.
asection *definition_section(orx &dummy, const ld_plugin_symbol &symbol) {
  if (!symbol.comdat_key) return orx_get_section_by_name(dummy, ".text");
  const std::string name = format(".gnu.linkonce.t.%s", symbol.comdat_key);
  if (asection *known = orx_get_section_by_name(dummy, name)) return known;
  return orx_make_section_anyway_with_flags(dummy, dummy.memory.copy(name), dummy_text_flags | SEC_LINK_ONCE);
}

void set_elf_fields(linker &link, elf_internal_sym &record, const ld_plugin_symbol &symbol) {
  constexpr uint8_t visibilities[] = {STV_DEFAULT, STV_PROTECTED, STV_INTERNAL, STV_HIDDEN};
  if (symbol.visibility < LDPV_DEFAULT || symbol.visibility > LDPV_HIDDEN)
    link.report.fatal("%P%F: unknown ELF symbol visibility: %d!\n", symbol.visibility);
  record.st_other = visibilities[symbol.visibility];
  if (symbol.def == LDPK_COMMON) {
    record.st_shndx = SHN_COMMON;
    record.st_value = 1;
  }
}

/// Null when the symbol is of no known kind.
asymbol *make_symbol(linker &link, orx &dummy, const ld_plugin_symbol &symbol) {
  asymbol &made = *orx_make_empty_symbol(dummy);
  made.name = dummy.memory.copy(symbol.version ? format("%s@%s", symbol.name, symbol.version) : symbol.name);
  switch (symbol.def) {
  case LDPK_WEAKDEF: made.flags = BSF_WEAK; [[fallthrough]];
  case LDPK_DEF:
    made.flags |= BSF_GLOBAL;
    made.section = definition_section(dummy, symbol);
    break;
  case LDPK_WEAKUNDEF: made.flags = BSF_WEAK; [[fallthrough]];
  case LDPK_UNDEF: made.section = orx_und_section_ptr; break;
  case LDPK_COMMON:
    made.flags = BSF_GLOBAL;
    made.section = orx_com_section_ptr;
    made.value = symbol.size;
    break;
  default: return nullptr;
  }
  if (elf_symbol_type *elf = elf_symbol_from(made)) set_elf_fields(link, elf->internal_elf_sym, symbol);
  return made.section ? &made : nullptr;
}

bool is_visible_from_outside(linker &link, const ld_plugin_symbol &symbol, orx_link_hash_entry &entry) {
  orx_link_info &info = link.link_info;
  if (info.relocatable) return true;
  if (info.executable && !info.export_dynamic)
    return link.options.entry_symbol == entry.name() ||
           std::ranges::count(link.options.undefined_symbols, entry.name()) != 0;
  if (orx_hide_sym_by_version(info.version_info, entry.name())) return false;
  if (is_elf_hash_table(info)) return !elf_entry(entry).has_local_visibility();
  return symbol.visibility == LDPV_DEFAULT || symbol.visibility == LDPV_PROTECTED;
}

ld_plugin_symbol_resolution resolution_of(linker &link, const orx &dummy, const ld_plugin_symbol &symbol,
                                          orx_link_hash_entry &entry, ld_plugin_symbol_resolution exported) {
  const orx *owner = entry.owner();
  if (owner == &dummy) {
    if (entry.non_ir_ref) return LDPR_PREVAILING_DEF;
    return is_visible_from_outside(link, symbol, entry) ? exported : LDPR_PREVAILING_DEF_IRONLY;
  }
  if (symbol.def == LDPK_DEF || symbol.def == LDPK_WEAKDEF)
    return is_ir_dummy(owner) ? LDPR_PREEMPTED_IR : LDPR_PREEMPTED_REG;
  if (is_ir_dummy(owner)) return LDPR_RESOLVED_IR;
  return owner && owner->flags.any(DYNAMIC) ? LDPR_RESOLVED_DYN : LDPR_RESOLVED_EXEC;
}

} // namespace

std::unique_ptr<orx> plugin_get_ir_dummy_orx(linker &link, orx &model) {
  // Real files keep the ids that they would have without a plug-in.
  link.library.use_reserved_ids(1);
  std::unique_ptr<orx> dummy = orx_create(model.filename + " (symbol from plugin)", model);
  if (dummy) {
    dummy->flags |= ORX_LINKER_CREATED | ORX_PLUGIN;
    dummy->arch_info = model.arch_info;
    dummy->gp_size = model.gp_size;
  }
  if (!dummy || !orx_make_writable(*dummy) || !orx_copy_private_orx_data(model, *dummy) ||
      !orx_make_section_anyway_with_flags(*dummy, ".text", dummy_text_flags))
    link.report.fatal("could not create dummy IR orx: %F%E\n");
  return dummy;
}

ld_plugin_status add_plugin_symbols(linker &link, orx &dummy, std::span<const ld_plugin_symbol> symbols) {
  orx_symbol_table table;
  for (const ld_plugin_symbol &symbol : symbols)
    if (!table.emplace_back(make_symbol(link, dummy, symbol))) return LDPS_ERR;
  return orx_set_symtab(dummy, std::move(table)) ? LDPS_OK : LDPS_ERR;
}

void resolve_plugin_symbols(linker &link, std::string_view plugin_name, const orx &dummy,
                            std::span<ld_plugin_symbol> symbols, ld_plugin_symbol_resolution exported) {
  orx_link_info &info = link.link_info;
  for (ld_plugin_symbol &symbol : symbols) {
    orx_link_hash_entry *entry =
        symbol.def == LDPK_UNDEF ? orx_wrapped_link_hash_lookup(link.output_orx(), info, symbol.name, {.follow = true})
                                 : info.hash->lookup(symbol.name, {.follow = true});
    if (!entry)
      symbol.resolution = LDPR_UNKNOWN;
    else if (entry->is_undefined())
      symbol.resolution = LDPR_UNDEF;
    else if (entry->is_defined() || entry->type == orx_link_hash_common)
      symbol.resolution = resolution_of(link, dummy, symbol, *entry, exported);
    else
      link.report.fatal("%P%F: %s: plugin symbol table corrupt (sym type %d)\n", plugin_name, int{entry->type});

    if (link.options.report_plugin_symbols)
      link.report.einfo("%P: %B: symbol `%s' definition: %d, visibility: %d, resolution: %d\n", dummy, symbol.name,
                        symbol.def, symbol.visibility, symbol.resolution);
  }
}

} // namespace ld
