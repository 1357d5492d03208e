// Writing the entries of the link hash table to the symbol tables of an ELF output.
#pragma once

#include <optional>
#include <unordered_map>

#include "orx/link/elf/output_symbols.h"

/// Checks each global symbol, and writes it to `.symtab` and, if it is dynamic, to `.dynsym`, `.hash` and
/// `.gnu.version`.
class elf_global_symbol_writer {
public:
  elf_global_symbol_writer(orx_link_info &info, elf_output_symbols &symbols);

  /// The symbols that have been made local.
  [[nodiscard]] bool write_forced_locals();

  /// The others, after those.
  [[nodiscard]] bool write_globals();

  /// The section symbols and the local symbols of `.dynsym`.
  [[nodiscard]] bool write_dynamic_locals();

private:
  /// One definition in a shared object that has versions.
  struct versioned_definition {
    const orx *file;
    uint16_t version;
  };

  [[nodiscard]] bool write_all(std::span<elf_link_hash_entry *const> entries);
  [[nodiscard]] bool write(elf_link_hash_entry &entry);
  [[nodiscard]] bool check_shared_references(elf_link_hash_entry &entry);
  std::optional<bool> has_usable_hidden_version(elf_link_hash_entry &entry);
  void index_versioned_definitions();
  bool is_stripped(const elf_link_hash_entry &entry) const;
  std::optional<elf_internal_sym> make_symbol(const elf_link_hash_entry &entry) const;
  bool needs_finishing(const elf_link_hash_entry &entry) const;
  [[nodiscard]] bool write_dynamic(const elf_link_hash_entry &entry, elf_internal_sym symbol);
  [[nodiscard]] bool store_dynsym(size_t index, const elf_internal_sym &symbol);
  void chain_into_hash(const elf_link_hash_entry &entry);
  uint16_t version_word(const elf_link_hash_entry &entry) const;

  orx_link_info &info_;
  orx &output_;
  elf_link_hash_table &table_;
  elf_output_symbols &symbols_;
  std::vector<elf_link_hash_entry *> globals_;
  asection *dynsym_ = nullptr;
  asection *hash_ = nullptr;
  asection *symver_ = nullptr;
  std::optional<std::unordered_multimap<std::string_view, versioned_definition>> versioned_definitions_;
};
