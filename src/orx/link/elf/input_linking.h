// The final link's work on one ELF input: its local symbols, then each of its sections with its relocations.
#pragma once

#include <optional>
#include <vector>

#include "orx/link/elf/input.h"
#include "orx/link/elf/output_relocations.h"
#include "orx/link/elf/output_symbols.h"

/// One of these serves all the inputs of a link in turn, so that its buffers are made once.
class elf_input_linker {
public:
  elf_input_linker(orx_link_info &info, elf_output_symbols &symbols, elf_output_relocations &relocations)
      : info_(info), table_(elf_hash_table(info)), symbols_(symbols), relocations_(relocations) {}

  /// Links the sections of `file` that have `linker_mark`.
  [[nodiscard]] bool link(orx &file);

private:
  void read_local_symbols();
  [[nodiscard]] bool write_local_symbols();
  bool is_discarded_label(std::string_view name, const asection &section) const;
  [[nodiscard]] bool write_local_symbol(size_t index, std::string_view name);
  std::optional<uint32_t> needed_local_index(size_t index);

  [[nodiscard]] bool set_group_signature(asection &group);
  [[nodiscard]] bool link_section(asection &section);
  [[nodiscard]] bool relocate(asection &section);
  [[nodiscard]] bool note_reversed_constructors(asection &section) const;
  [[nodiscard]] bool prepare_symbols(const elf_relocation_job &job);
  [[nodiscard]] bool evaluate_complex_symbol(const elf_relocation_job &job, const elf_internal_rela &reloc,
                                             bool is_signed);
  void handle_discarded_target(const asection &section, size_t index, asection *&target);
  std::string_view symbol_name(size_t index) const;
  [[nodiscard]] bool write_contents(asection &section);

  [[nodiscard]] bool keep_relocs(asection &section);
  [[nodiscard]] bool renumber_local_reloc(elf_internal_rela &reloc);
  uint32_t output_section_symbol(const asection &target, int64_t &addend) const;

  orx_link_info &info_;
  elf_link_hash_table &table_;
  elf_output_symbols &symbols_;
  elf_output_relocations &relocations_;

  elf_link_input *input_ = nullptr;
  std::vector<elf_internal_sym> locals_;
  std::vector<asection *> sections_; ///< Of each local symbol; null where it has none.
  std::vector<uint32_t> indices_;    ///< Of each local symbol in the output; 0 while it is not there.
  std::vector<elf_internal_rela> relocs_;
  byte_vector contents_;
};
