// Which symbols of an ELF link are dynamic, and whether references to them bind locally.
#pragma once

#include "orx/link/elf/hash_table.h"

/// Gives `entry` a place in `.dynsym`, unless it has one or is defined with local visibility.
void orx_elf_link_record_dynamic_symbol(orx_link_info &info, elf_link_hash_entry &entry);

/// Sets `dynamic` when the dynamic list, or the export of all data, covers `entry`. `symbol` may be null.
void orx_elf_link_mark_dynamic_symbol(orx_link_info &info, elf_link_hash_entry &entry, const elf_internal_sym *symbol);

/// Notes that the script assigns to `name`; with `provide`, only if it is referred to. Nothing in other links than ELF.
void orx_elf_record_link_assignment(orx_link_info &info, std::string_view name, bool provide, bool hidden);

/// Settles the reference and definition flags of `entry` once all inputs have been read.
void orx_elf_fix_symbol_flags(orx_link_info &info, elf_link_hash_entry &entry);

/// Has the back end adjust `entry` if it is a shared object's symbol that regular objects use, or needs a PLT entry.
[[nodiscard]] bool orx_elf_adjust_dynamic_symbol(orx_link_info &info, elf_link_hash_entry &entry);

/// Makes `entry` dynamic if the link exports it and the version script does not hide it.
void orx_elf_export_symbol(orx_link_info &info, elf_link_hash_entry &entry);

/// In a position-independent executable, makes a weakly undefined symbol dynamic.
void orx_elf_link_hash_fixup_symbol(orx_link_info &info, elf_link_hash_entry &entry);

/// Moves a shared object's data symbol to new space in `dynbss`, for a copy relocation.
void orx_elf_adjust_dynamic_copy(elf_link_hash_entry &entry, asection &dynbss);

/// Whether -Bsymbolic, or a dynamic list that leaves it out, binds `entry` within the output.
inline bool elf_symbolic_bind(const orx_link_info &info, const elf_link_hash_entry &entry) {
  return !entry.unique_global && (info.symbolic || (info.dynamic && !entry.dynamic));
}

/// Whether references to `entry` may be resolved to another module at run time. Null stands for a local symbol.
bool orx_elf_dynamic_symbol_p(elf_link_hash_entry *entry, const orx_link_info &info, bool not_local_protected);

/// Whether references to `entry` resolve within the output. Null stands for a local symbol; `local_protected` is the
/// answer for a protected function.
bool orx_elf_symbol_refs_local_p(const elf_link_hash_entry *entry, const orx_link_info &info, bool local_protected);

enum class local_dynamic_outcome { failed, recorded, discarded };

/// Gives the local symbol `index` of `file` a place in `.dynsym`, unless its section is discarded.
[[nodiscard]] local_dynamic_outcome orx_elf_link_record_local_dynamic_symbol(orx_link_info &info, orx &file,
                                                                             size_t index);

/// The dynamic index of a recorded local symbol, or `elf_no_index`.
int32_t orx_elf_link_lookup_local_dynindx(const orx_link_info &info, const orx &file, size_t index);

/// Notes the first thread-local output section, and gives it the alignment of the whole run. Null when there is none.
asection *orx_elf_tls_setup(orx_link_info &info);
