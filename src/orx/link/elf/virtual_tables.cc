#include "orx/link/elf/virtual_tables.h"

#include "orx/core/error.h"
#include "orx/core/handle.h"

elf_link_hash_entry *elf_virtual_tables::symbol_at(const elf_link_input &input, const asection &section,
                                                   orx_vma offset) {
  if (indexed_input_ != &input) {
    indexed_input_ = &input;
    definitions_.clear();
    for (elf_link_hash_entry *entry : input.sym_hashes)
      if (entry && entry->is_defined()) definitions_.try_emplace({entry->section, entry->value}, entry);
  }
  const auto found = definitions_.find({&section, offset});
  return found == definitions_.end() ? nullptr : found->second;
}

bool elf_virtual_tables::record_vtinherit(elf_link_input &input, asection &section, elf_link_hash_entry *parent,
                                          orx_vma offset) {
  elf_link_hash_entry *const child = symbol_at(input, section, offset);
  if (!child) {
    orx_error_handler("%B: %A+%lu: No symbol found for INHERIT", input.file, section, offset);
    orx_set_error(orx_error_invalid_operation);
    return false;
  }
  elf_link_virtual_table_entry &table = tables_[child];
  table.inherits = true;
  table.parent = parent;
  return true;
}

void elf_virtual_tables::record_vtentry(elf_link_hash_entry &table, orx_vma addend) {
  tables_[&table].used.insert(addend >> elf_log_file_align);
}

/// A call through a base class may reach any derived table.
void elf_virtual_tables::propagate_entries_used(elf_link_virtual_table_entry &table) {
  std::vector<elf_link_virtual_table_entry *> line{&table};
  while (!std::exchange(line.back()->done, true)) {
    const auto parent = tables_.find(line.back()->parent);
    if (parent == tables_.end()) break;
    line.push_back(&parent->second);
  }

  // Damaged input can make tables their own ancestors; a second round brings all of those to the same entries.
  for (int round = 0; round < 2; ++round)
    for (size_t i = line.size() - 1; i-- > 0;)
      if (line[i] != line[i + 1]) line[i]->used.insert(line[i + 1]->used.begin(), line[i + 1]->used.end());
}

bool elf_virtual_tables::smash_unused_relocs() {
  for (auto &[entry, table] : tables_) propagate_entries_used(table);

  std::map<asection *, std::vector<elf_link_hash_entry *>> by_section;
  for (const auto &[entry, table] : tables_) {
    if (!table.inherits || !entry->is_defined() || entry->section->reloc_count == 0) continue;
    if (entry->section->owner->flavour() == orx_target_elf_flavour) by_section[entry->section].push_back(entry);
  }

  for (const auto &[section, entries] : by_section) {
    std::vector<elf_internal_rela> *const relocs = elf_input(*section->owner).edit_relocs(*section);
    if (!relocs) return false;
    std::multimap<orx_vma, elf_internal_rela *> by_offset;
    for (elf_internal_rela &reloc : *relocs) by_offset.emplace(reloc.r_offset, &reloc);

    for (elf_link_hash_entry *entry : entries) {
      const std::set<orx_vma> &used = tables_.at(entry).used;
      const auto end = by_offset.lower_bound(entry->value + entry->size);
      for (auto reloc = by_offset.lower_bound(entry->value); reloc != end; ++reloc)
        if (!used.contains((reloc->first - entry->value) >> elf_log_file_align)) *reloc->second = {};
    }
  }
  return true;
}
