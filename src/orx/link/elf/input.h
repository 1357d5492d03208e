// An ELF input as the linker sees it. Symbols and relocations are read where they lie in the file.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/elf/records.h"
#include "orx/link/elf/hash_entry.h"

struct elf_internal_shdr;

/// How a shared object came into the link.
using dynamic_lib_link_class = flag_set<struct dynamic_lib_link_class_tag>;
inline constexpr dynamic_lib_link_class DYN_NORMAL{};
inline constexpr dynamic_lib_link_class DYN_AS_NEEDED{1};     ///< It is dropped unless it satisfies a reference.
inline constexpr dynamic_lib_link_class DYN_DT_NEEDED{2};     ///< Another shared object named it.
inline constexpr dynamic_lib_link_class DYN_NO_ADD_NEEDED{4}; ///< The libraries that it names may not become needed.
inline constexpr dynamic_lib_link_class DYN_NO_NEEDED{8};     ///< It may not become needed itself.

/// The symbol table is `.dynsym` for a shared object that has one, else `.symtab`.
class elf_link_input {
public:
  explicit elf_link_input(orx &input);

  /// False, with the error set, when the symbol table does not lie within the file; it then counts as empty.
  [[nodiscard]] bool check_symbols() const;

  /// The symbol at `index`; a null one beyond the table.
  elf_internal_sym symbol(size_t index) const {
    if (index >= symcount) return {};
    byte_reader in(symbols_.subspan(index * elf_internal_sym::file_size, elf_internal_sym::file_size), order);
    elf_internal_sym symbol = elf_internal_sym::decode(in);
    if (symbol.st_shndx == SHN_XINDEX) symbol.st_shndx = extended_index(index);
    return symbol;
  }

  /// A symbol's name; nothing, after a report, when it lies outside the string table.
  std::optional<std::string_view> name(const elf_internal_sym &symbol) const;

  /// What messages call a local symbol: its name or, when it has none, that of `section`.
  std::string_view display_name(const elf_internal_sym &symbol, const asection *section) const;

  /// The section of this index; null for reserved and unknown indices.
  asection *section(uint32_t index) const { return index < sections_.size() ? sections_[index] : nullptr; }

  /// Whether the symbol at `index` belongs to the link hash table.
  bool is_global(size_t index) const { return index >= locsymcount && index != STN_UNDEF; }

  /// The real entry of the global symbol at `index`; null when it was not entered.
  elf_link_hash_entry *entry(size_t index) const {
    const size_t slot = index - locsymcount;
    return slot < sym_hashes.size() && sym_hashes[slot] ? &sym_hashes[slot]->real() : nullptr;
  }

  /// Replaces `relocs` by those of `section`, REL before RELA, each with a symbol index that is 0 or below
  /// `symcount`. False, with the error set, when they are damaged.
  [[nodiscard]] bool read_relocs(const asection &section, std::vector<elf_internal_rela> &relocs) const;

  /// False, after a report, when one of the relocations of `section` names a global symbol that was not entered.
  [[nodiscard]] bool check_global_symbols(const asection &section, std::span<const elf_internal_rela> relocs) const;

  /// The relocations of `section` for editing: every later reader gets them as edited. Null when they are damaged.
  std::vector<elf_internal_rela> *edit_relocs(const asection &section);

  orx &file;
  const byte_order order;
  size_t symcount = 0;
  size_t locsymcount = 0; ///< The local symbols, which come first.

  std::vector<elf_link_hash_entry *> sym_hashes; ///< The entries of the global symbols.
  std::vector<int32_t> local_got;       ///< Like an entry's `got`, for each local symbol; empty when none uses the GOT.
  asection *eh_frame_section = nullptr; ///< The `.eh_frame` whose entries garbage collection marks one by one.

  // Of a shared object.
  dynamic_lib_link_class dyn_lib_class;
  std::string dt_name; ///< The name by which DT_NEEDED refers to it.
  std::string_view dt_audit;

  /// The symbols as (section index, symbol index), sorted; made when duplicate sections are first compared.
  std::vector<std::pair<uint32_t, uint32_t>> symbuf;

private:
  uint32_t extended_index(size_t index) const;
  [[nodiscard]] bool append_relocs(const asection &section, const elf_shdr &header,
                                   std::vector<elf_internal_rela> &relocs) const;

  const elf_internal_shdr &header_;
  std::vector<asection *> sections_;
  byte_view symbols_;
  byte_view extended_indices_;
  byte_view strings_;
  bool symbols_readable_ = true;
  std::unordered_map<const asection *, std::vector<elf_internal_rela>> edited_relocs_;
};

/// The link's record of the ELF object `file`, which is made when first asked for and dies with the file.
elf_link_input &elf_input(orx &file);

/// Appends a relocation to the contents of a linker-created section, at entry `reloc_count`, and counts it.
void elf_append_rela(asection &section, const elf_internal_rela &reloc);

/// The same in the form without an addend.
void elf_append_rel(asection &section, const elf_internal_rela &reloc);
