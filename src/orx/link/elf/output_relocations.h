// The relocations that an ELF output keeps, and the other places that name its symbols by their indices.
#pragma once

#include <unordered_map>
#include <vector>

#include "orx/elf/section.h"
#include "orx/link/elf/hash_table.h"

/// Global symbols get their indices last, so whatever names one is completed at the end of the link.
class elf_output_relocations {
public:
  /// The relocations of one output section in one form.
  class list {
  public:
    /// With an `entry`, which is then sure to be written, the symbol of `reloc` becomes that one.
    void add(const elf_internal_rela &reloc, elf_link_hash_entry *entry);

  private:
    friend class elf_output_relocations;

    std::vector<elf_internal_rela> relocs_;
    std::vector<std::pair<size_t, const elf_link_hash_entry *>> hashes_; ///< By position among `relocs_`.
  };

  explicit elf_output_relocations(orx_link_info &info) : info_(info) {}

  /// Before the layout: counts the relocations that `section` is to have, so that it gets its headers.
  void count(asection &section) const;

  /// The REL or RELA list of an output section; null when it has no header of that form.
  list *find(asection &section, bool with_addends);

  /// Makes the relocation that a relocation link order asks for.
  [[nodiscard]] bool add_link_order(asection &section, const orx_link_order &order);

  /// Makes `signature` the symbol of the output group `group`.
  void set_group_signature(asection &group, elf_link_hash_entry &signature);

  /// Once all symbols have been written: hands the relocation sections to the output.
  [[nodiscard]] bool finish();

private:
  [[nodiscard]] bool encode(orx_elf_section_reloc_data &data, list &relocs);

  orx_link_info &info_;
  std::unordered_map<const orx_elf_section_reloc_data *, list> lists_;
  std::vector<std::pair<asection *, const elf_link_hash_entry *>> group_signatures_;
};
