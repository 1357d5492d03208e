/*
 * Reduces the symbol chain to what the object should list, and builds the object's symbol table
 * from the rest. An early pass removes unused undefined symbols and shortens "@@@" in the names of
 * undefined ones. After the fix-ups are settled, the selection resolves each symbol, settles its
 * size and version, reports what ELF cannot express and removes what is not needed. The table is
 * made last, in chain order, and each symbol remembers its entry in `bsym`.
 */
#include "sorna/output/output_symbols.h"

#include "orx/core/operations.h"
#include "orx/elf/symbol.h"
#include "sorna/assembly.h"
#include "sorna/expr/resolution.h"

namespace sorna {
namespace {

std::optional<std::string_view> versioned_name(const symbol &entry) {
  return entry.extras ? entry.extras->versioned_name : std::nullopt;
}

std::string_view output_name(const symbol &entry) {
  return entry.extras ? entry.extras->output_name.value_or(entry.name) : entry.name;
}

/// What follows the symbol's own name in "name@@NODE".
std::string_view version_part(std::string_view name) { return name.substr(std::min(name.find('@'), name.size())); }

// The signs go from the first one on: "f@@@V1" becomes "f@@V1" with a count of 1, and "f@V1" with
// 2. The result is copied into the notes because the string built here is temporary.
std::string_view without_at_signs(assembly &as, std::string_view name, size_t count) {
  return as.notes.copy(std::string(name).erase(name.find('@'), count));
}

void settle_size(assembly &as, symbol &entry) {
  if (!entry.extras || !entry.extras->pending_size) return;
  // Taking the expression out means that it is evaluated, and complained about, only once.
  expression size = *std::exchange(entry.extras->pending_size, std::nullopt);
  if (resolve_expression(as, size) && size.is_constant()) {
    entry.st_size = static_cast<uint32_t>(size.X_add_number);
    return;
  }
  const auto kind = as.options.flag_size_check == size_check_error ? message_kind::error : message_kind::warning;
  as.messages.report(as, kind, {}, format(".size expression for %s does not evaluate to a constant", entry.name));
}

void make_version_alias(assembly &as, symbol &entry, std::string_view name) {
  symbol &alias = as.symbols.symbol_find_or_make(name);
  // The alias gets the same fragment and value as the symbol, so "f@@V1" and "f" name one place.
  // Its value is final already, hence the resolved mark below.
  alias.place(*entry.section, {entry.frag, static_cast<uint64_t>(S_GET_VALUE(as, entry))});
  alias.sy_resolved = true;
  as.symbols.copy_symbol_attributes(alias, entry);
  alias.st_other = entry.st_other;
  if (entry.is_weak()) as.symbols.set_weak(alias);
  if (entry.is_external()) as.symbols.set_external(alias);
}

/// False when the version is one that the symbol cannot have.
bool settle_version(assembly &as, symbol &entry) {
  const auto name = versioned_name(entry);
  if (!name) return true;
  const std::string_view version = version_part(*name);
  // A versioned name without any "@" has no version to give.
  if (version.empty()) return false;

  // An undefined symbol needs no alias and is simply listed under its versioned name. Its "@@@"
  // has been cut to "@" by the early pass, so a "@@" found here was written as such.
  if (!entry.is_defined()) {
    entry.extras->output_name = name;
    if (!version.starts_with("@@")) return true;
    as_bad(as, "invalid attempt to declare external version name as default in symbol `%s'", *name);
    return false;
  }
  // With three signs the symbol itself is listed as "f@@V1"; with one or two it keeps its own name
  // and the alias carries the version.
  if (version.starts_with("@@@"))
    entry.extras->output_name = without_at_signs(as, *name, 1);
  else
    make_version_alias(as, entry, *name);
  return true;
}

/// False when ELF has no use for the symbol.
bool elf_frob_symbol(assembly &as, symbol &entry) {
  settle_size(as, entry);
  const bool is_sound = settle_version(as, entry);
  if (entry.is_weak() && entry.is_common()) as_bad(as, "symbol `%s' can not be both weak and common", entry.name);
  return is_sound;
}

void check_dropped_equate(assembly &as, const symbol &entry) {
  if (entry.is_common() && entry.name != temporary_name && !entry.sy_weakrefr &&
      (!entry.is_external() || as.symbols.is_local(entry)))
    as_bad(as, "Local symbol `%s' can't be equated to common symbol `%s'", entry.name, entry.value.X_add_symbol->name);
  if (entry.section->is_register()) as_bad(as, "can't make global register symbol `%s'", entry.name);
}

// The order matters: the value must be resolved before the equate test and before sizes and
// versions are settled. Errors are reported even for symbols that are then dropped.
bool belongs_in_object(assembly &as, symbol &entry) {
  if (entry.sy_mri_common) {
    if (entry.is_external()) as_bad(as, "%s: global symbols not supported in common sections", entry.name);
    return false;
  }
  if (!entry.is_defined())
    if (const auto label = decode_local_label_name(entry.name)) as_bad(as, "local label `%s' is not defined", *label);

  resolve_symbol_value(as, entry);
  // Such a symbol only stands for another one, so it gets no entry of its own.
  if (entry.is_equated_reloc()) {
    check_dropped_equate(as, entry);
    return false;
  }
  const bool is_sound = elf_frob_symbol(as, entry);
  if (&entry == as.sections.absolute_section.sym) return false;
  // External symbols and those used by a relocation stay in any case. Any other goes if its
  // version is unsound, if it is local, or if it was only the target of a weak reference and never
  // used.
  if (!entry.is_external() && !entry.sy_used_in_reloc &&
      (!is_sound || as.symbols.is_local(entry) || (entry.sy_weakrefd && !entry.sy_used)))
    return false;

  if (!entry.section->orx_section) as_bad(as, "can't resolve value for symbol `%s'", entry.name);
  return true;
}

asymbol *make_object_symbol(assembly &as, symbol &entry) {
  // A section symbol is not made anew: the object's section already has one, and it is shared.
  if (entry.is_section_symbol()) return entry.section->orx_section->symbol;
  elf_symbol_type &made = *elf_symbol_from(*orx_make_empty_symbol(as.output.stdoutput()));
  made.name = output_name(entry);
  made.value = static_cast<symvalue>(S_GET_VALUE(as, entry));
  made.section = entry.section->orx_section;
  made.flags = entry.flags;
  made.internal_elf_sym.st_size = entry.st_size;
  made.internal_elf_sym.st_other = entry.st_other;
  // ELF keeps the alignment of a common symbol in `st_value`.
  if (entry.extras) made.internal_elf_sym.st_value = entry.extras->alignment;
  return &made;
}

} // namespace

void elf_frob_file_before_adjust(assembly &as) {
  for (symbol *entry = as.symbols.symbol_rootP(); entry; entry = entry->sy_next) {
    if (entry->is_defined()) continue;
    const auto name = versioned_name(*entry);
    if (name && version_part(*name).starts_with("@@@")) entry->extras->versioned_name = without_at_signs(as, *name, 2);
    // The loop goes on from the removed symbol, so `symbol_remove` must leave its `sy_next`
    // usable. The same holds in `select_symbols`.
    if ((name || entry->is_weak()) && !entry->sy_used && !entry->sy_used_in_reloc) as.symbols.symbol_remove(*entry);
  }
}

void select_symbols(assembly &as) {
  for (symbol *entry = as.symbols.symbol_rootP(); entry; entry = entry->sy_next)
    if (!belongs_in_object(as, *entry)) as.symbols.symbol_remove(*entry);
}

void set_symtab(assembly &as) {
  orx_symbol_table table;
  for (symbol *entry = as.symbols.symbol_rootP(); entry; entry = entry->sy_next) {
    // Every symbol still in the chain gets an entry, so nothing may be left here that the object
    // should not list.
    entry->bsym = make_object_symbol(as, *entry);
    entry->bsym->flags.set(BSF_KEEP);
    table.push_back(entry->bsym);
  }
  as_assert(as, orx_set_symtab(as.output.stdoutput(), std::move(table)));
}

} // namespace sorna
