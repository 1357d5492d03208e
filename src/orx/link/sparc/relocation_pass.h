// Applying the relocations of one input section.
#pragma once

#include <optional>

#include "orx/core/relocation.h"
#include "orx/link/sparc/hash_table.h"

/// For each relocation: finds the symbol's value; lets the type's group turn that into a GOT offset, a PLT address or
/// a dynamic relocation, or rewrite the instruction; and stores what is left.
class sparc_relocation_pass {
public:
  sparc_relocation_pass(orx_link_info &info, elf_relocation_job &job)
      : info_(info), table_(sparc_hash_table(info)), job_(job), section_(job.section) {}

  [[nodiscard]] bool run();

private:
  /// What is left to do for a relocation.
  enum class step { apply, done, failed };

  /// The relocation at hand.
  struct site {
    elf_internal_rela &reloc;
    uint32_t type; ///< What it has become.
    orx_sparc_elf_link_hash_entry *entry = nullptr;
    asection *section = nullptr; ///< Where the symbol is defined.
    orx_vma value = 0;
    bool unresolved = false; ///< The symbol is a shared object's, and nothing stands in for it so far.
    bool is_plt = false;     ///< The value is the address of its PLT entry.
  };

  step relocate(elf_internal_rela &reloc);
  void resolve_local(site &at);
  void resolve_global(site &at, elf_link_hash_entry &entry);
  void drop(site &at);
  step prepare(site &at);
  step prepare_ifunc(site &at);
  step prepare_got_data_op(site &at);
  step prepare_got(site &at);
  step prepare_plt(site &at);
  step prepare_data(site &at);
  bool is_left_to_run_time(const site &at) const;
  std::optional<uint32_t> dynamic_section_symbol(const site &at) const;
  step apply(site &at);
  orx_reloc_status_type store(const site &at, const reloc_howto_type &howto);
  void report_overflow(const site &at, const reloc_howto_type &howto);

  // In thread_local_relocations.cc.
  step prepare_tls(site &at);
  step prepare_tls_slot(site &at);
  step prepare_tls_got(site &at, int32_t *slot);
  step prepare_local_exec(site &at);
  step prepare_tls_call(site &at);
  step load_offset_in_place_of_call(const site &at);
  step rewrite_tls_instruction(const site &at);
  sparc_got_kind got_kind(const site &at) const;
  bool is_local_exec(const site &at) const { return !info_.shared && !(at.entry && at.entry->is_dynamic()); }
  orx_vma dtpoff_base() const { return table_.tls_sec ? table_.tls_sec->vma : 0; }
  orx_vma tpoff(orx_vma address) const { return table_.tls_sec ? address - dtpoff_base() - table_.tls_size : 0; }

  /// The place where the offset of the symbol's GOT slot is kept; null when it has none.
  int32_t *got_slot(const site &at) const;
  /// `slot` if it holds the offset of a slot in a GOT that code can reach; else null.
  int32_t *if_allocated(int32_t *slot) const;
  orx_vma got_relative(int32_t slot) const;
  void store_in_got(int32_t slot, orx_vma value) const;
  step append_dynamic(const site &at, const elf_internal_rela &reloc);

  /// The instruction at `offset`; nothing when it lies outside the section.
  std::optional<uint32_t> instruction(orx_vma offset) const;
  void set_instruction(orx_vma offset, uint32_t word) const;
  /// The values that an immediate field holds as they are written.
  struct value_range {
    int64_t low, high;
    bool holds(int64_t value) const { return value >= low && value <= high; }
  };
  /// What the immediate field that a relocation of `type` fills in `word` holds, where the relocation table's check
  /// would let other values through; nothing where that check is the field's own.
  static std::optional<value_range> immediate_range(uint32_t type, uint32_t word);
  link_place place(const site &at) const { return {&job_.input.file, &section_, at.reloc.r_offset}; }

  /// Reports a relocation that cannot be applied.
  step refuse(const site &at, std::string_view why) const;
  step out_of_range(const site &at) const { return refuse(at, "is out of range"); }

  orx_link_info &info_;
  orx_sparc_elf_link_hash_table &table_;
  elf_relocation_job &job_;
  asection &section_;
  size_t position_ = 0;
  size_t dropped_ = 0;
  bool has_unresolved_ = false;
  asection *sreloc_ = nullptr; ///< Found when first needed.
};
