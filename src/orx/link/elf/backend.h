// What the ELF linker asks of a processor's back end.
#pragma once

#include <span>
#include <vector>

#include "formats/elf/records.h"
#include "orx/link/elf/hash_entry.h"

class elf_link_input;
struct orx_link_info;

/// The kinds of dynamic relocation, in the order in which those that are not relative are sorted.
enum elf_reloc_type_class {
  reloc_class_normal,
  reloc_class_relative,
  reloc_class_plt,
  reloc_class_copy,
  reloc_class_ifunc,
};

/// One input section on its way through the back end's relocation pass.
struct elf_relocation_job {
  elf_link_input &input;
  asection &section;
  byte_span contents; ///< As the input has them, before any editing; to be relocated in place.

  /// Every symbol index is within the symbol table, and every global one has its entry. What the pass leaves here goes
  /// to the output when relocations are kept.
  std::vector<elf_internal_rela> &relocs;

  std::span<elf_internal_sym> local_syms; ///< Those in merged sections already have their merged values.
  std::span<asection *> local_sections;   ///< The section of each local symbol; null where it has none.

  /// The relocations that the output section is to have. The pass may erase from `relocs` while one is left of these.
  size_t output_reloc_count;
};

/// The hooks of a back end. A false result fails the link.
class elf_link_backend {
public:
  virtual ~elf_link_backend() = default;

  /// Sees each global symbol of `file` before it is entered.
  virtual void add_symbol_hook(orx_link_info &info, orx &file, const elf_internal_sym &symbol) = 0;

  /// Counts the GOT slots, PLT entries and dynamic relocations that a section's relocations need.
  [[nodiscard]] virtual bool check_relocs(orx_link_info &info, elf_link_input &input, asection &section,
                                          std::span<const elf_internal_rela> relocs) = 0;

  /// Hands what is known about `ind` to `dir`, which it now stands for; or, when `ind` is not indirect, its references.
  virtual void copy_indirect_symbol(elf_link_hash_entry &dir, elf_link_hash_entry &ind) = 0;

  /// The section that a relocation keeps alive, or null. Its symbol is either `entry` or the local `symbol`.
  virtual asection *gc_mark_hook(orx_link_info &info, elf_link_input &input, const elf_internal_rela &reloc,
                                 elf_link_hash_entry *entry, const elf_internal_sym *symbol) = 0;

  /// Takes back what `check_relocs` counted for a section that has been collected.
  virtual void gc_sweep_hook(orx_link_info &info, elf_link_input &input, asection &section,
                             std::span<const elf_internal_rela> relocs) = 0;

  /// Makes the PLT, the GOT and their companions in the dynamic object.
  [[nodiscard]] virtual bool create_dynamic_sections(orx_link_info &info, orx &dynobj) = 0;

  /// Whether an output section goes without a section symbol in `.dynsym`.
  virtual bool omit_section_dynsym(orx_link_info &info, const asection &section) = 0;

  /// Decides how regular objects reach a symbol of a shared object: by a PLT entry, by a copy, or directly.
  [[nodiscard]] virtual bool adjust_dynamic_symbol(orx_link_info &info, elf_link_hash_entry &entry) = 0;

  /// Lays out the GOT, the PLT and the dynamic relocations.
  [[nodiscard]] virtual bool size_dynamic_sections(orx_link_info &info) = 0;

  /// Applies a section's relocations.
  [[nodiscard]] virtual bool relocate_section(orx_link_info &info, elf_relocation_job &job) = 0;

  /// Fills a symbol's PLT entry and GOT slot; may amend the `symbol` that is about to be written.
  [[nodiscard]] virtual bool finish_dynamic_symbol(orx_link_info &info, elf_link_hash_entry &entry,
                                                   elf_internal_sym &symbol) = 0;

  /// Completes the back end's entries of `.dynamic` and the heads of the PLT and the GOT.
  [[nodiscard]] virtual bool finish_dynamic_sections(orx_link_info &info) = 0;

  /// The kind of a dynamic relocation.
  virtual elf_reloc_type_class reloc_type_class(const elf_internal_rela &reloc) const = 0;
};
