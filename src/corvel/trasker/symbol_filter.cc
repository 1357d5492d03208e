#include "corvel/trasker/symbol_filter.h"

#include "corvel/common/messages.h"
#include "corvel/trasker/section_selection.h"
#include "orx/core/error.h"
#include "orx/core/operations.h"
#include "orx/elf/symbol.h"

namespace corvel {
namespace {

bool defines_for_others(const asymbol &symbol) {
  return symbol.flags.any(BSF_GLOBAL | BSF_WEAK | BSF_UNIQUE) || orx_is_com_section(symbol.section);
}

bool is_external(const asymbol &symbol) { return defines_for_others(symbol) || orx_is_und_section(symbol.section); }

bool is_hidden_symbol(const asymbol &symbol) {
  const elf_symbol_type *const elf = elf_symbol_from(symbol);
  return elf &&
         (elf->internal_elf_sym.visibility() == STV_HIDDEN || elf->internal_elf_sym.visibility() == STV_INTERNAL);
}

} // namespace

std::optional<std::span<arelent>> read_relocations(asection &section, const orx_symbol_table &symbols) {
  const auto relocations = orx_canonicalize_reloc(section, symbols);
  if (!relocations && orx_get_error() == orx_error_invalid_operation) return std::span<arelent>{};
  return relocations;
}

std::optional<orx_symbol_table> symbol_filter::filter_symbols(const orx_symbol_table &symbols) {
  if (!has_work()) return symbols;
  if (settings_.strip_symbols != STRIP_ALL) mark_symbols_used_in_relocations(symbols);

  orx_symbol_table kept;
  for (asymbol *symbol : symbols) {
    rename(*symbol);
    const bool is_wanted = survives_stripping(*symbol) || is_listed(*symbol, settings_.keep_specific) ||
                           (settings_.keep_file_symbols && symbol->flags.any(BSF_FILE));
    if (!is_wanted || loses_its_section(*symbol)) continue;
    rebind(*symbol);
    kept.push_back(symbol);
  }
  if (failed_) return std::nullopt;
  return kept;
}

bool symbol_filter::has_work() const {
  const copy_settings &s = settings_;
  for (const symbol_list *list : {&s.strip_specific, &s.strip_unneeded, &s.keep_specific, &s.localize_specific,
                                  &s.globalize_specific, &s.keepglobal_specific, &s.weaken_specific})
    if (!list->empty()) return true;
  return s.strip_symbols != STRIP_UNDEF || s.discard_locals != LOCALS_UNDEF || s.localize_hidden || s.weaken ||
         s.prefix_symbols_string || s.selects_sections() || s.convert_debugging || s.change_leading_char ||
         s.remove_leading_char || !s.redefine_sym_list.empty();
}

void symbol_filter::mark_symbols_used_in_relocations(const orx_symbol_table &symbols) const {
  for (asection &section : input_.sections) {
    if (!section.output_section) continue;
    const auto relocations = read_relocations(section, symbols);
    if (!relocations) orx_fatal(input_.filename);
    // The symbols of the standard sections belong to no file.
    for (const arelent &relocation : *relocations)
      if (relocation.symbol && relocation.symbol->the_orx) relocation.symbol->flags.set(BSF_KEEP);
  }
}

void symbol_filter::rename(asymbol &symbol) const {
  if (!settings_.redefine_sym_list.empty()) symbol.name = settings_.redefine_sym_list.lookup(symbol.name);

  const char old_lead = input_.xvec->symbol_leading_char;
  const char new_lead = output_.xvec->symbol_leading_char;
  const bool has_old_lead = old_lead != 0 && symbol.name.starts_with(old_lead);
  if (has_old_lead && (settings_.change_leading_char || (settings_.remove_leading_char && is_external(symbol))))
    symbol.name.remove_prefix(1);

  const bool adds_lead = settings_.change_leading_char && new_lead != 0 && (old_lead == 0 || has_old_lead);
  if (!adds_lead && !settings_.prefix_symbols_string) return;
  std::string name(adds_lead, new_lead);
  name.append(settings_.prefix_symbols_string.value_or("")).append(symbol.name);
  symbol.name = input_.memory.copy(std::string_view(name));
}

bool symbol_filter::survives_stripping(const asymbol &symbol) {
  if (settings_.strip_symbols == STRIP_ALL) return false;
  const bool is_marked = symbol.flags.any(BSF_KEEP);
  if (!is_marked && !(symbol.flags.any(BSF_SECTION_SYM) && symbol.section->symbol->flags.any(BSF_KEEP)))
    return is_kept_by_kind(symbol) && !is_listed(symbol, settings_.strip_specific) &&
           !is_listed(symbol, settings_.strip_unneeded);

  if (is_listed(symbol, settings_.strip_specific)) {
    non_fatal("not stripping symbol `%s' because it is named in a relocation", symbol.name);
    failed_ = true;
  }
  return is_marked || !is_listed(symbol, settings_.strip_unneeded);
}

bool symbol_filter::is_kept_by_kind(const asymbol &symbol) const {
  const bool is_relocatable = input_.flags.none(EXEC_P | DYNAMIC);
  if ((is_relocatable && defines_for_others(symbol)) || orx_is_ind_section(symbol.section)) return true;
  if (settings_.strip_symbols == STRIP_UNNEEDED) return false;
  if (is_external(symbol)) return true;
  if (symbol.flags.any(BSF_DEBUGGING)) return settings_.strip_symbols != STRIP_DEBUG && !settings_.convert_debugging;
  if (settings_.discard_locals == LOCALS_START_L) return !orx_is_local_label(input_, symbol);
  return settings_.discard_locals != LOCALS_ALL;
}

bool symbol_filter::loses_its_section(const asymbol &symbol) const {
  if (symbol.section->owner) return !symbol.section->output_section;
  // Choosing sections by name also drops the symbols that lie in none, but a copied relocation needs its own.
  const bool is_needed = symbol.flags.any(BSF_KEEP) && settings_.strip_symbols != STRIP_NONDWO;
  return !is_needed && is_strip_section(settings_, *symbol.section, {});
}

void symbol_filter::rebind(asymbol &symbol) const {
  const symbol_flags flags = symbol.flags;
  const auto bind = [&](symbol_flags binding) {
    symbol.flags = symbol.flags.without(BSF_LOCAL | BSF_GLOBAL | BSF_WEAK) | binding;
  };
  if (flags.any(BSF_GLOBAL) && (settings_.weaken || is_listed(symbol, settings_.weaken_specific))) bind(BSF_WEAK);
  if (orx_is_und_section(symbol.section)) return;

  const auto is_to_be_local = [&] {
    return is_listed(symbol, settings_.localize_specific) || (settings_.localize_hidden && is_hidden_symbol(symbol)) ||
           (!settings_.keepglobal_specific.empty() && !is_listed(symbol, settings_.keepglobal_specific));
  };
  if (flags.any(BSF_GLOBAL | BSF_WEAK) && is_to_be_local()) bind(BSF_LOCAL);
  if (flags.any(BSF_LOCAL) && is_listed(symbol, settings_.globalize_specific)) bind(BSF_GLOBAL);
}

} // namespace corvel
