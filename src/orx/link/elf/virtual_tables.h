// Which entries of C++ virtual tables are used, so that the others do not keep their functions alive.
#pragma once

#include <map>
#include <set>
#include <unordered_map>

#include "orx/link/elf/input.h"

/// The back end's relocation scan fills it, and garbage collection acts on it.
class elf_virtual_tables {
public:
  /// Notes that the table defined at `offset` of `section` derives from `parent`, or with null from nothing. False,
  /// after a report, when no global symbol is defined there.
  [[nodiscard]] bool record_vtinherit(elf_link_input &input, asection &section, elf_link_hash_entry *parent,
                                      orx_vma offset);

  /// Notes that the entry at byte `addend` of `table` is called through.
  void record_vtentry(elf_link_hash_entry &table, orx_vma addend);

  /// Turns the relocations of unused entries into null ones. False when relocations cannot be read.
  [[nodiscard]] bool smash_unused_relocs();

private:
  struct elf_link_virtual_table_entry {
    std::set<orx_vma> used; ///< Entry numbers.
    elf_link_hash_entry *parent = nullptr;
    bool inherits = false; ///< A record of inheritance has named it, if only as a root.
    bool done = false;     ///< It has, or is about to have, the used entries of its ancestors.
  };

  void propagate_entries_used(elf_link_virtual_table_entry &table);
  elf_link_hash_entry *symbol_at(const elf_link_input &input, const asection &section, orx_vma offset);

  std::unordered_map<elf_link_hash_entry *, elf_link_virtual_table_entry> tables_;
  const elf_link_input *indexed_input_ = nullptr; ///< The input whose definitions `definitions_` holds.
  std::map<std::pair<const asection *, orx_vma>, elf_link_hash_entry *> definitions_;
};
