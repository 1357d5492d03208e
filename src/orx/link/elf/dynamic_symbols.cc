/*
 * Keeps track of who defines and who refers to each symbol of an ELF link, and of which symbols
 * get a dynamic index. Script assignments and exports go through
 * orx_elf_link_record_dynamic_symbol, which takes provisional indexes from the table's
 * dynsymcount; local symbols raise the same counter but wait in dynlocal. Once inputs are read,
 * orx_elf_adjust_dynamic_symbol settles an entry's flags with orx_elf_fix_symbol_flags before it
 * decides whether the back end must act. The two binding queries read those same flags, so they
 * depend on that work being done.
 */
#include "orx/link/elf/dynamic_symbols.h"

#include <algorithm>
#include <bit>

#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/elf/string_table.h"
#include "orx/link/elf/input.h"

namespace {

/// An indirect entry that led to a shared object's versioned symbol takes that symbol's place.
void reverse_indirection(elf_link_hash_table &table, elf_link_hash_entry &entry) {
  // The end of the chain must be fetched while `entry` is still indirect. Afterwards the link runs
  // the other way, and what the versioned symbol had gathered is merged into `entry`.
  elf_link_hash_entry &versioned = entry.real();
  entry.type = orx_link_hash_undefined;
  entry.aorx = nullptr;
  versioned.type = orx_link_hash_indirect;
  versioned.link = &entry;
  table.copy_indirect_symbol(entry, versioned);
}

/// Makes way for the value that a script is going to give `entry`.
void prepare_for_assignment(orx_link_info &info, elf_link_hash_entry &entry, bool provide) {
  elf_link_hash_table &table = elf_hash_table(info);
  if (entry.is_undefined()) {
    // The entry may still be on the list of undefined symbols, which has to be repaired once its
    // type no longer belongs there.
    entry.type = orx_link_hash_new;
    table.repair_undef_list(entry);
  } else if (entry.type == orx_link_hash_new) {
    // The dynamic list is matched only while the type is still new, so this is the moment to ask.
    // Clearing non_elf keeps orx_elf_fix_symbol_flags from treating the symbol as one from a
    // foreign format.
    orx_elf_link_mark_dynamic_symbol(info, entry, nullptr);
    entry.non_elf = false;
  } else if (entry.type == orx_link_hash_indirect) {
    reverse_indirection(table, entry);
  }

  // So far only a shared object defines the symbol. A provided symbol becomes undefined again so
  // that the script's value is taken; a plain assignment keeps the entry but drops the version
  // that belonged to the shared object.
  if (!entry.def_dynamic || entry.def_regular) return;
  if (provide)
    entry.type = orx_link_hash_undefined;
  else
    entry.clear_version();
}

bool is_owned_by_elf_file(const asection &section) {
  return section.owner && section.owner->flavour() == orx_target_elf_flavour;
}

/// An input of another format sets none of the ELF flags, so they follow from what became of the symbol.
void derive_foreign_flags(orx_link_info &info, elf_link_hash_entry &entry) {
  if (entry.is_defined() && !is_owned_by_elf_file(*entry.section))
    entry.def_regular = true;
  else
    entry.ref_regular = entry.ref_regular_nonweak = true;
  if (entry.def_dynamic || entry.ref_dynamic) orx_elf_link_record_dynamic_symbol(info, entry);
}

/// Whether a definition comes from a file of another format, or from the script.
bool is_defined_outside_elf(const elf_link_hash_entry &entry) {
  // Without an owner, an absolute section points to a script's assignment, unless a shared object
  // supplied the definition.
  if (entry.section->owner) return !is_owned_by_elf_file(*entry.section);
  return orx_is_abs_section(entry.section) && !entry.def_dynamic;
}

} // namespace

void orx_elf_link_record_dynamic_symbol(orx_link_info &info, elf_link_hash_entry &entry) {
  if (entry.is_dynamic()) return;
  elf_link_hash_table &table = elf_hash_table(info);
  // A hidden definition cannot be seen by other modules and normally stops here without an index.
  // In a relocatable executable it is numbered all the same, though forced local.
  if (entry.has_local_visibility() && !entry.is_undefined()) {
    entry.forced_local = true;
    if (!table.is_relocatable_executable) return;
  }
  entry.dynindx = static_cast<int32_t>(table.dynsymcount++);
  // The string omits the version part of the name, since ELF keeps versions in tables of their
  // own.
  entry.dynstr_index = table.dynstr().add(entry.base_name());
}

void orx_elf_link_mark_dynamic_symbol(orx_link_info &info, elf_link_hash_entry &entry, const elf_internal_sym *symbol) {
  if (entry.dynamic || info.relocatable) return;
  const bool is_data = entry.st_type == STT_OBJECT || (symbol && symbol->type() == STT_OBJECT);
  entry.dynamic = (info.dynamic_data && is_data) || (info.dynamic_list && entry.type == orx_link_hash_new &&
                                                     info.dynamic_list->match(nullptr, entry.name()));
}

void orx_elf_record_link_assignment(orx_link_info &info, std::string_view name, bool provide, bool hidden) {
  if (!is_elf_hash_table(info)) return;
  elf_link_hash_table &table = elf_hash_table(info);
  // With `provide` nothing is created, so a name that no input has mentioned ends at the next
  // test.
  elf_link_hash_entry *const found = table.lookup(name, {.create = !provide, .copy = true});
  if (!found) return;
  elf_link_hash_entry &entry = found->type == orx_link_hash_warning ? elf_entry(*found->link) : *found;

  prepare_for_assignment(info, entry, provide);
  entry.def_regular = true;
  if (hidden) {
    entry.make_hidden();
    table.hide_symbol(entry, true);
  }
  if (!info.relocatable && entry.is_dynamic() && entry.has_local_visibility()) entry.forced_local = true;

  if (entry.is_dynamic()) return;
  if (entry.def_dynamic || entry.ref_dynamic || info.shared || (info.executable && table.is_relocatable_executable)) {
    orx_elf_link_record_dynamic_symbol(info, entry);
    // A weak alias and its strong definition share one address, so both must be dynamic if either
    // is to be moved by a copy relocation.
    if (entry.weakdef) orx_elf_link_record_dynamic_symbol(info, *entry.weakdef);
  }
}

void orx_elf_fix_symbol_flags(orx_link_info &info, elf_link_hash_entry &given) {
  elf_link_hash_table &table = elf_hash_table(info);
  // `given` keeps telling whether the symbol came in through a foreign format, while `entry` is
  // the real symbol behind any indirection.
  elf_link_hash_entry &entry = given.non_elf ? given.real() : given;
  if (given.non_elf)
    derive_foreign_flags(info, entry);
  else if (entry.is_defined() && is_defined_outside_elf(entry))
    entry.def_regular = true;

  // A common symbol that has been given its space.
  if (entry.is_common_definition() && entry.ref_regular &&
      !(entry.section->owner && entry.section->owner->flags.any(DYNAMIC | ORX_PLUGIN)))
    entry.def_regular = true;

  // A function that binds within a shared library needs no PLT entry there.
  const bool has_visibility = entry.visibility() != STV_DEFAULT;
  // The second argument forces the symbol local only for hidden or internal visibility; a
  // protected one loses its PLT need but stays exported.
  if (entry.needs_plt && info.shared && entry.def_regular && (elf_symbolic_bind(info, entry) || has_visibility))
    table.hide_symbol(entry, entry.has_local_visibility());
  // No other module may supply a symbol with restricted visibility, so a weak reference of this
  // kind needs no dynamic entry.
  if (entry.type == orx_link_hash_undefweak && has_visibility) table.hide_symbol(entry, true);

  if (!entry.weakdef) return;
  // If a regular object defines the strong symbol, the two no longer share the shared object's
  // storage and the alias is cut. Otherwise the references made through the alias are added to the
  // strong symbol.
  if (entry.weakdef->def_regular)
    entry.weakdef = nullptr;
  else
    table.copy_indirect_symbol(*entry.weakdef, entry.real());
}

bool orx_elf_adjust_dynamic_symbol(orx_link_info &info, elf_link_hash_entry &entry) {
  if (entry.type == orx_link_hash_indirect) return true;
  orx_elf_fix_symbol_flags(info, entry);

  // A weak alias also counts as used when its strong definition is dynamic, even if no regular
  // object names the alias.
  const bool is_used = entry.ref_regular || (entry.weakdef && entry.weakdef->is_dynamic());
  const bool is_imported = entry.def_dynamic && !entry.def_regular && is_used;
  if (!is_imported && !entry.needs_plt && entry.st_type != STT_GNU_IFUNC) {
    entry.plt = elf_no_index;
    return true;
  }
  if (entry.dynamic_adjusted) return true;
  // Set before the recursion and the back end call, so that an entry reached both by traversal and
  // through its alias is handled once.
  entry.dynamic_adjusted = true;

  // The back end gives a weak alias whatever it has given the strong definition.
  if (entry.weakdef) {
    // The recursive call would otherwise find the strong symbol unused and return before the back
    // end had given it a place.
    entry.weakdef->ref_regular = true;
    if (!orx_elf_adjust_dynamic_symbol(info, *entry.weakdef)) return false;
  }
  if (entry.size == 0 && entry.st_type == STT_NOTYPE && !entry.needs_plt)
    orx_error_handler("warning: type and size of dynamic symbol `%s' are not defined", entry.name());
  return elf_hash_table(info).adjust_dynamic_symbol(info, entry);
}

void orx_elf_export_symbol(orx_link_info &info, elf_link_hash_entry &entry) {
  if (entry.type == orx_link_hash_indirect || !(info.export_dynamic || entry.dynamic)) return;
  if (!entry.is_dynamic() && (entry.def_regular || entry.ref_regular) &&
      !orx_hide_sym_by_version(info.version_info, entry.name()))
    orx_elf_link_record_dynamic_symbol(info, entry);
}

void orx_elf_link_hash_fixup_symbol(orx_link_info &info, elf_link_hash_entry &entry) {
  if (info.pie && entry.type == orx_link_hash_undefweak) orx_elf_link_record_dynamic_symbol(info, entry);
}

void orx_elf_adjust_dynamic_copy(elf_link_hash_entry &entry, asection &dynbss) {
  // The symbol's own alignment is not recorded: it is at most that of its section, and that of its offset there.
  const unsigned power = std::min<unsigned>(entry.section->alignment_power, std::countr_zero(entry.value));
  // With section alignment 2^5 and value 0x48, which has three trailing zero bits, power is 3. A
  // dynbss size of 0x14 then places the symbol at 0x18, and 8 bytes of data raise the size to
  // 0x20. A value of 0 leaves the section's alignment as the limit. The power has to be computed
  // before section and value are overwritten.
  dynbss.alignment_power = std::max<unsigned>(dynbss.alignment_power, power);
  entry.section = &dynbss;
  entry.value = align_up(dynbss.size, orx_vma{1} << power);
  dynbss.size = entry.value + entry.size;
}

bool orx_elf_dynamic_symbol_p(elf_link_hash_entry *given, const orx_link_info &info, bool not_local_protected) {
  if (!given) return false;
  const elf_link_hash_entry &entry = given->real();
  if (!entry.is_dynamic() || entry.forced_local || entry.has_local_visibility()) return false;
  // Without a definition in the output, the symbol must come from elsewhere, whatever the binding
  // options say.
  if (!entry.def_regular && !entry.is_common_definition()) return true;
  if (info.executable || elf_symbolic_bind(info, entry)) return false;
  // Protected data stays local. A protected function may still count as dynamic at the caller's
  // wish, because its address can be that of a PLT entry in the executable.
  return entry.visibility() != STV_PROTECTED || (not_local_protected && entry.is_function());
}

bool orx_elf_symbol_refs_local_p(const elf_link_hash_entry *entry, const orx_link_info &info, bool local_protected) {
  if (!entry || entry->has_local_visibility()) return true;
  // This test comes before forced_local: a symbol not defined here cannot resolve here, even if it
  // lacks a dynamic index.
  if (!entry->def_regular && !entry->is_common_definition()) return false;
  if (entry->forced_local || !entry->is_dynamic() || info.executable || elf_symbolic_bind(info, *entry)) return true;
  return entry->visibility() == STV_PROTECTED && (!entry->is_function() || local_protected);
}

namespace {

const elf_link_local_dynamic_entry *find_local_dynamic(const orx_link_info &info, const orx &file, size_t index) {
  for (const elf_link_local_dynamic_entry &local : elf_hash_table(info).dynlocal)
    if (local.input_orx == &file && local.input_indx == index) return &local;
  return nullptr;
}

} // namespace

local_dynamic_outcome orx_elf_link_record_local_dynamic_symbol(orx_link_info &info, orx &file, size_t index) {
  if (!is_elf_hash_table(info)) return local_dynamic_outcome::failed;
  // A repeated request succeeds without raising dynsymcount again.
  if (find_local_dynamic(info, file, index)) return local_dynamic_outcome::recorded;
  const elf_link_input &input = elf_input(file);
  if (index >= input.symcount) return local_dynamic_outcome::failed;

  elf_internal_sym symbol = input.symbol(index);
  // Reserved indexes such as SHN_ABS name no input section, so only ordinary ones are checked for
  // a discarded section.
  if (symbol.st_shndx != SHN_UNDEF && symbol.st_shndx < SHN_LORESERVE) {
    const asection *const section = input.section(symbol.st_shndx);
    if (!section || orx_is_abs_section(section->output_section)) return local_dynamic_outcome::discarded;
  }
  const auto name = input.name(symbol);
  if (!name) return local_dynamic_outcome::failed;

  elf_link_hash_table &table = elf_hash_table(info);
  symbol.st_name = table.dynstr().add(*name);
  symbol.st_info = elf_st_info(STB_LOCAL, symbol.type());
  // The failing paths all lie above, before the string table, list and counter change. The index
  // stays elf_no_index until the dynamic symbols are numbered.
  table.dynlocal.push_back({&file, index, elf_no_index, symbol});
  ++table.dynsymcount;
  return local_dynamic_outcome::recorded;
}

int32_t orx_elf_link_lookup_local_dynindx(const orx_link_info &info, const orx &file, size_t index) {
  const elf_link_local_dynamic_entry *const local = find_local_dynamic(info, file, index);
  return local ? local->dynindx : elf_no_index;
}

asection *orx_elf_tls_setup(orx_link_info &info) {
  asection *first = nullptr;
  for (asection &section : info.output_orx->sections) {
    if (section.flags.none(SEC_THREAD_LOCAL)) {
      // The thread-local sections are taken as one unbroken run, so the first other section after
      // it ends the search. Alignment powers 3 and 5 in the run give its first section 5.
      if (first) break;
      continue;
    }
    if (!first) first = &section;
    first->alignment_power = std::max(first->alignment_power, section.alignment_power);
  }
  return elf_hash_table(info).tls_sec = first;
}
