// Entering the global symbols of one ELF object or shared object into the link.
#pragma once

#include <optional>
#include <vector>

#include "orx/link/elf/shared_object.h"
#include "orx/link/elf/symbol_merging.h"

/// Merges each symbol with what the table holds, and keeps up the flags that later decide what becomes dynamic.
class elf_symbol_entering {
public:
  /// `shared` is null for a regular object.
  elf_symbol_entering(elf_link_input &input, orx_link_info &info, elf_shared_object *shared);

  /// Enters all the global symbols, and fills the input's `sym_hashes`.
  [[nodiscard]] bool enter_all();

  /// Once the symbols are there to stay: ties together those that are names of one thing.
  void connect_aliases();

private:
  /// One symbol on its way in.
  struct incoming {
    elf_internal_sym sym;
    std::string_view name;
    uint64_t hash = 0; ///< Of `name`.
    symbol_flags flags;
    asection *section = nullptr;
    orx_vma value = 0;
    elf_internal_verdef *verdef = nullptr;
    bool definition = false;
    bool dynsym = false; ///< It is to be a dynamic symbol.
    elf_merge_result merged;

    bool is_common() const { return sym.st_shndx == SHN_COMMON; }
  };

  [[nodiscard]] bool enter(size_t index, std::string_view name, uint64_t hash);
  void place(incoming &symbol);
  asection &own_section(std::string_view name, section_flags flags);
  [[nodiscard]] bool merge(incoming &symbol, size_t index);
  [[nodiscard]] bool record(incoming &symbol, elf_link_hash_entry &named, elf_link_hash_entry &entry);
  void set_reference_flags(incoming &symbol, elf_link_hash_entry &named, elf_link_hash_entry &entry) const;
  void check_common_alignment(const incoming &symbol, const elf_link_hash_entry &entry) const;
  void update_size(const incoming &symbol, elf_link_hash_entry &entry) const;
  void update_type(const incoming &symbol, elf_link_hash_entry &entry) const;
  void make_dynamic(incoming &symbol, elf_link_hash_entry &entry);

  // In symbol_aliases.cc.
  [[nodiscard]] bool add_default_version_aliases(incoming &symbol, elf_link_hash_entry &entry);
  [[nodiscard]] bool add_plain_alias(incoming &symbol, elf_link_hash_entry &entry, std::string_view name);
  [[nodiscard]] bool add_versioned_alias(incoming &symbol, elf_link_hash_entry &entry, std::string_view name);
  elf_link_hash_entry *add_indirect(const incoming &symbol, elf_link_hash_entry &alias);
  void join_alias(incoming &symbol, elf_link_hash_entry &alias, elf_link_hash_entry &target, bool is_plain);
  void connect_versioned_definitions();
  void connect_weak_definitions();

  elf_link_input &input_;
  orx &file_;
  orx_link_info &info_;
  elf_link_hash_table *const table_; ///< Null when the output is of another format.
  elf_shared_object *const shared_;
  const bool no_export_;
  std::vector<elf_link_hash_entry *> hidden_versions_; ///< A regular object's definitions named "name@version".
  std::vector<elf_link_hash_entry *> weak_definitions_;
};
