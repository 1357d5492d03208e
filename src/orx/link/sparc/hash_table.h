// The SPARC back end of the ELF linker: its link hash table, which holds what the relocation scan has counted, and the
// hooks that turn those counts into a GOT, a PLT and dynamic relocations.
#pragma once

#include <unordered_map>
#include <unordered_set>

#include "libquarn/htab.h"
#include "orx/link/elf/hash_table.h"
#include "orx/link/elf/input.h"

/// The PLT begins with four entries that the dynamic linker fills.
inline constexpr unsigned sparc_plt_entry_size = 12, sparc_plt_header_size = 4 * sparc_plt_entry_size;

/// GOT offsets are multiples of four, so the low bit is free to say that the slot has been filled.
inline constexpr int32_t sparc_got_filled = 1;

/// What a symbol's place in the GOT holds.
enum class sparc_got_kind : uint8_t {
  unknown,
  normal,          ///< Its address.
  general_dynamic, ///< Two words: its module, and its offset in that module's thread-local block.
  initial_exec,    ///< Its offset from the thread pointer.
};

/// The relocations of one input section against one symbol that may have to be left to the dynamic linker.
struct orx_sparc_elf_dyn_relocs {
  orx_sparc_elf_dyn_relocs *next;
  asection *sec;
  uint32_t count = 0;
  uint32_t pc_count = 0; ///< How many of them are relative to their place.

  /// False once none is left, or garbage collection has removed the section.
  bool is_live() const { return count != 0 && sec->flags.none(SEC_EXCLUDE); }
  bool is_read_only() const { return sec->output_section && sec->output_section->flags.any(SEC_READONLY); }
};

struct orx_sparc_elf_link_hash_entry : elf_link_hash_entry {
  orx_sparc_elf_dyn_relocs *dyn_relocs = nullptr;
  sparc_got_kind tls_type = sparc_got_kind::unknown;

  /// An indirect function of the output's own, which is always called through a PLT entry.
  bool is_own_ifunc() const { return st_type == STT_GNU_IFUNC && def_regular; }

  /// Whether one of its dynamic relocations would have to change a read-only section.
  bool has_readonly_dynrelocs() const {
    for (const orx_sparc_elf_dyn_relocs *record = dyn_relocs; record; record = record->next)
      if (record->is_live() && record->is_read_only()) return true;
    return false;
  }
};

inline orx_sparc_elf_link_hash_entry *sparc_entry(elf_link_hash_entry *entry) {
  return static_cast<orx_sparc_elf_link_hash_entry *>(entry);
}

/// What the scan has learnt about one input.
struct sparc_link_input {
  std::vector<sparc_got_kind> local_got_tls_type; ///< Goes with the input's `local_got`.
  bool has_tlsgd = false; ///< Its relocations of type 56 are R_SPARC_TLS_GD_HI22, not the old R_SPARC_REV32.
};

class orx_sparc_elf_link_hash_table final
    : public link_hash_table_of<orx_sparc_elf_link_hash_entry, elf_link_hash_table> {
public:
  using entry_type = orx_sparc_elf_link_hash_entry;
  using link_hash_table_of::link_hash_table_of;

  // In hash_table.cc.
  void add_symbol_hook(orx_link_info &info, orx &file, const elf_internal_sym &symbol) override;
  void copy_indirect_symbol(elf_link_hash_entry &dir, elf_link_hash_entry &ind) override;
  bool create_dynamic_sections(orx_link_info &info, orx &owner) override;
  bool omit_section_dynsym(orx_link_info &info, const asection &section) override;
  elf_reloc_type_class reloc_type_class(const elf_internal_rela &reloc) const override;

  // In relocation_scan.cc.
  bool check_relocs(orx_link_info &info, elf_link_input &input, asection &section,
                    std::span<const elf_internal_rela> relocs) override;
  asection *gc_mark_hook(orx_link_info &info, elf_link_input &input, const elf_internal_rela &reloc,
                         elf_link_hash_entry *entry, const elf_internal_sym *symbol) override;
  void gc_sweep_hook(orx_link_info &info, elf_link_input &input, asection &section,
                     std::span<const elf_internal_rela> relocs) override;

  // In dynamic_allocation.cc.
  bool adjust_dynamic_symbol(orx_link_info &info, elf_link_hash_entry &entry) override;
  bool size_dynamic_sections(orx_link_info &info) override;

  // In relocation_pass.cc.
  bool relocate_section(orx_link_info &info, elf_relocation_job &job) override;

  // In dynamic_finishing.cc.
  bool finish_dynamic_symbol(orx_link_info &info, elf_link_hash_entry &entry, elf_internal_sym &symbol) override;
  bool finish_dynamic_sections(orx_link_info &info) override;

  /// The PLT and its relocations; a static link has them only for indirect functions.
  asection *plt() const { return splt ? splt : iplt; }
  asection *plt_relocs() const { return splt ? srelplt : irelplt; }
  orx_vma plt_address(const entry_type &entry) const { return plt()->output_address() + entry.plt; }

  /// Whether `finish_dynamic_symbol` will be called for `entry`.
  bool is_finished_dynamically(const orx_link_info &info, const entry_type &entry) const {
    return dynamic_sections_created && (entry.forced_local ? info.shared : entry.is_dynamic());
  }

  /// Whether the GOT slot of `entry` holds 0 wherever the output is loaded, and so needs no dynamic relocation: a
  /// reference that nothing defines, such as a weak one, in a shared object that binds it to itself.
  static bool has_null_got_slot(const orx_link_info &info, const entry_type &entry);

  /// The entry that stands for the local indirect function `index` of `input`; made when first asked for.
  entry_type &local_ifunc(const elf_link_input &input, uint32_t index);

  /// Calls `visit` for each of those until it returns false, which is then the result.
  template <class Visit> bool traverse_local_ifuncs(Visit visit) {
    bool going = true;
    loc_hash_table_.traverse([&](const local_symbol &local) { return going = visit(*local.entry); });
    return going;
  }

  /// Sees to it that `section` will have a section for its dynamic relocations, if the link turns out to be dynamic.
  [[nodiscard]] bool want_dynamic_reloc_section(const asection &section);

  /// That section, or null.
  asection *sreloc(const asection &section) const;

  asection *sdynbss = nullptr;
  asection *srelbss = nullptr;
  int32_t tls_ldm_got = 0; ///< Like an entry's `got`, for the pair that names the output's own thread-local block.
  orx_sparc_elf_dyn_relocs *local_dynrel = nullptr; ///< Against local symbols, whichever they are.
  std::unordered_map<const elf_link_input *, sparc_link_input> inputs;
  std::unordered_set<const asection *> do_relax; ///< The sections whose tail calls may become branches.

private:
  struct local_symbol {
    unsigned file_id;
    uint32_t index;
    entry_type *entry = nullptr;

    bool operator==(const local_symbol &other) const { return file_id == other.file_id && index == other.index; }
  };
  /// The order of this table is that of the PLT entries.
  struct local_symbol_hash {
    hashval_t operator()(const local_symbol &local) const {
      return ((local.file_id & 0xff) << 24 | (local.file_id & 0xff00) << 8) ^ local.file_id >> 16 ^ local.index;
    }
  };
  static constexpr size_t initial_local_slots = 1024;

  htab<local_symbol, local_symbol_hash> loc_hash_table_{initial_local_slots};
  std::vector<const asection *> awaiting_reloc_section_;
};

inline orx_sparc_elf_link_hash_table &sparc_hash_table(const orx_link_info &info) {
  return static_cast<orx_sparc_elf_link_hash_table &>(*info.hash);
}
