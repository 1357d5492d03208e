// The further names that one definition goes by: those without its version, and a weak name at the same address.
#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "orx/core/error.h"
#include "orx/link/elf/dynamic_symbols.h"
#include "orx/link/elf/symbol_entering.h"
#include "orx/link/generic/resolution.h"

namespace {

// Only the type and the link change. The flags and references that the alias has gathered stay in
// it until the caller passes them on with copy_indirect_symbol().
void make_indirect(elf_link_hash_entry &alias, elf_link_hash_entry &target) {
  alias.type = orx_link_hash_indirect;
  alias.link = &target;
}

} // namespace

/// "name@@version" also answers to "name" and to "name@version".
bool elf_symbol_entering::add_default_version_aliases(incoming &symbol, elf_link_hash_entry &entry) {
  // "foo@@V1" splits into the base "foo" and the version "@V1", which joined again give "foo@V1".
  // For "foo@V1" the version is "V1", so there is nothing to add. The name must contain the sign,
  // which record() checks before calling.
  const size_t at = symbol.name.find(ELF_VER_CHR);
  const std::string_view base = symbol.name.substr(0, at), version = symbol.name.substr(at + 1);
  if (!version.starts_with(ELF_VER_CHR)) return true;
  return add_plain_alias(symbol, entry, base) && add_versioned_alias(symbol, entry, std::string(base).append(version));
}

elf_link_hash_entry *elf_symbol_entering::add_indirect(const incoming &symbol, elf_link_hash_entry &alias) {
  const link_symbol indirect{alias.name(), BSF_INDIRECT, orx_ind_section_ptr, 0, symbol.name};
  if (!orx_generic_link_add_one_symbol(info_, file_, indirect, &alias)) return nullptr;
  // A warning may stand in front of the name, and then the entry behind it is the one that became
  // indirect.
  return alias.type == orx_link_hash_warning ? &elf_entry(*alias.link) : &alias;
}

bool elf_symbol_entering::add_plain_alias(incoming &symbol, elf_link_hash_entry &entry, std::string_view name) {
  const auto merged =
      orx_elf_merge_symbol(info_, {file_, name, orx_hash_hash(name), symbol.sym, symbol.section, symbol.value, true});
  // A skipped alias is no failure. Only a missing result is.
  if (!merged || merged->skip) return merged.has_value();

  if (!merged->overridden) {
    elf_link_hash_entry *const alias = add_indirect(symbol, *merged->entry);
    // The references go to whatever the alias now links to, which is read back from it and not
    // assumed to be `entry`.
    if (alias && alias->type == orx_link_hash_indirect) join_alias(symbol, *alias, elf_entry(*alias->link), true);
    return alias != nullptr;
  }

  // An earlier definition of the plain name wins, so the shared object's versioned name stands for that one.
  elf_link_hash_entry &winner = merged->entry->real();
  // Both names already lead to one entry, and linking it to itself would make an endless chain.
  if (&winner == &entry) return true;
  make_indirect(entry, winner);
  if (entry.def_dynamic) {
    // The library's definition has lost, so it counts as a mere reference to the winner. If
    // regular files use or define the winner, it must be in the dynamic symbol table for the
    // library to find.
    entry.def_dynamic = false;
    winner.ref_dynamic = true;
    if (winner.ref_regular || winner.def_regular) orx_elf_link_record_dynamic_symbol(info_, winner);
  }
  join_alias(symbol, entry, winner, true);
  return true;
}

bool elf_symbol_entering::add_versioned_alias(incoming &symbol, elf_link_hash_entry &entry, std::string_view name) {
  const auto merged =
      orx_elf_merge_symbol(info_, {file_, name, orx_hash_hash(name), symbol.sym, symbol.section, symbol.value, true});
  if (!merged || merged->skip) return merged.has_value();

  if (merged->overridden) {
    // An existing definition of "name@version" is left as it is. Only an entry that is something
    // other than a definition is worth a report.
    if (!merged->entry->is_defined())
      orx_error_handler("%B: unexpected redefinition of indirect versioned symbol `%s'", file_, name);
    return true;
  }
  elf_link_hash_entry *const alias = add_indirect(symbol, *merged->entry);
  if (alias && alias->type == orx_link_hash_indirect) join_alias(symbol, *alias, entry, false);
  return alias != nullptr;
}

/// The references that the alias has gathered become the target's, and may make that dynamic.
void elf_symbol_entering::join_alias(incoming &symbol, elf_link_hash_entry &alias, elf_link_hash_entry &target,
                                     bool is_plain) {
  // Most facts flow from alias to target, but dynamic_def goes the other way, so that the alias
  // also knows of a definition in a shared object.
  table_->copy_indirect_symbol(target, alias);
  target.ref_dynamic_nonweak |= alias.ref_dynamic_nonweak;
  alias.dynamic_def |= target.dynamic_def;
  // For a shared object, a regular file's use of the alias is what makes the target dynamic. For a
  // regular file, every output but an executable does so; in an executable it takes a library that
  // mentions the alias or, for the plain name, defines it.
  symbol.dynsym |=
      shared_ ? alias.ref_regular : !info_.executable || alias.ref_dynamic || (is_plain && alias.def_dynamic);
}

// Runs after all symbols of the file are entered, because both steps compare final sections and
// values and go through the complete sym_hashes.
void elf_symbol_entering::connect_aliases() {
  if (!hidden_versions_.empty()) connect_versioned_definitions();
  if (!weak_definitions_.empty()) connect_weak_definitions();
}

/// Where "name" and "name@version" are one definition, references to the former bind to the version.
void elf_symbol_entering::connect_versioned_definitions() {
  std::unordered_map<const elf_link_hash_entry *, elf_link_hash_entry *> replaced;
  for (elf_link_hash_entry *versioned : hidden_versions_) {
    elf_link_hash_entry *const plain = versioned->is_defined() ? table_->lookup(versioned->base_name()) : nullptr;
    // The two names are joined only if kind, section and value all agree. "foo" at offset 0x10 and
    // "foo@V1" at 0x20 of one section remain separate symbols.
    if (!plain || plain == versioned || plain->type != versioned->type || plain->section != versioned->section ||
        plain->value != versioned->value)
      continue;
    // The plain name is taken out of the dynamic symbols while it is still a definition of its
    // own, and only then made indirect.
    table_->hide_symbol(*plain, true);
    make_indirect(*plain, *versioned);
    table_->copy_indirect_symbol(*versioned, *plain);
    replaced[plain] = versioned;
  }
  // Relocations find their symbols through these slots, so each slot that held a plain name must
  // now hold the versioned one. Collecting the pairs first lets one pass do for all of them.
  for (elf_link_hash_entry *&entry : input_.sym_hashes)
    if (const auto found = replaced.find(entry); found != replaced.end()) entry = found->second;
}

/// If a shared object's data is copied into the program, its weak and its strong name must both move with it.
void elf_symbol_entering::connect_weak_definitions() {
  // Values are offsets within a section, so the section's id is needed to tell apart equal offsets
  // in different ones.
  const auto address = [](const elf_link_hash_entry *entry) { return std::pair(entry->value, entry->section->id); };
  std::vector<elf_link_hash_entry *> strong;
  for (elf_link_hash_entry *entry : input_.sym_hashes)
    if (entry && entry->type == orx_link_hash_defined && !entry->is_function()) strong.push_back(entry);
  // Sorting by address and then by size keeps equal addresses together for the search below, with
  // the largest symbol last.
  std::ranges::stable_sort(strong, {}, [&](const auto *entry) { return std::pair(address(entry), entry->size); });

  for (auto next = weak_definitions_.rbegin(); next != weak_definitions_.rend(); ++next) {
    elf_link_hash_entry &weak = **next;
    if (!weak.is_defined()) continue;
    const auto same = std::ranges::equal_range(strong, address(&weak), {}, address);
    // Going backwards finds the largest twin first. Of strong symbols with sizes 4 and 8 at the
    // address, the one of 8 is taken, so that a copy covers the whole object.
    for (auto twin = same.end(); twin != same.begin() && !weak.weakdef;)
      if (*--twin != &weak) weak.weakdef = *twin;

    // If either name is dynamic, both must be, or the library would go on using its own data under
    // the other one.
    if (!weak.weakdef || (!weak.is_dynamic() && !weak.weakdef->is_dynamic())) continue;
    orx_elf_link_record_dynamic_symbol(info_, *weak.weakdef);
    orx_elf_link_record_dynamic_symbol(info_, weak);
  }
}
