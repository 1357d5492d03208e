// The global symbols of an ELF link, and the state of its dynamic sections.
#pragma once

#include <memory>
#include <vector>

#include "orx/link/elf/backend.h"
#include "orx/link/generic/link_info.h"
#include "orx/link/generic/needed_list.h"

class eh_frame_hdr_info;
class elf_strtab_hash;
class elf_virtual_tables;
class sec_merge_info;
class stab_info;

/// A local symbol that has a place in `.dynsym`.
struct elf_link_local_dynamic_entry {
  orx *input_orx;
  size_t input_indx;
  int32_t dynindx;
  elf_internal_sym isym; ///< Its name is an index of the dynamic string table.
};

/// A back end completes this class with its hooks and, through `link_hash_table_of`, with its kind of entry.
class elf_link_hash_table : public orx_link_hash_table, public elf_link_backend {
public:
  ~elf_link_hash_table() override;

  elf_link_hash_entry *lookup(std::string_view name, link_lookup how = {}) {
    return static_cast<elf_link_hash_entry *>(orx_link_hash_table::lookup(name, how));
  }

  template <class Visit> bool traverse(Visit &&visit) {
    return orx_link_hash_table::traverse([&](orx_link_hash_entry &entry) { return visit(elf_entry(entry)); });
  }

  /// The part of the hook that every back end shares.
  void copy_indirect_symbol(elf_link_hash_entry &dir, elf_link_hash_entry &ind) override;

  /// Takes away a symbol's PLT entry and, with `force_local`, its place in `.dynsym`.
  void hide_symbol(elf_link_hash_entry &entry, bool force_local);

  /// The dynamic string table, which is made when first asked for.
  elf_strtab_hash &dynstr();

  /// The linker-created section of this name in the dynamic object; null when there is none.
  asection *dynamic_section(std::string_view name) const;

  orx *dynobj = nullptr; ///< The input that owns the sections made for dynamic linking.
  bool dynamic_sections_created = false;
  bool is_relocatable_executable = false; ///< Hidden symbols get dynamic indices too.

  /// What `got` and `plt` of a new entry start as: a count of 0, and from the sizing on `elf_no_index`.
  int32_t init_refcount = 0;

  byte_vector dynamic_entries;                        ///< The contents of `.dynamic`.
  size_t dynsymcount = 1;                             ///< With the null symbol.
  size_t bucketcount = 0;                             ///< Of `.hash`.
  std::vector<elf_link_local_dynamic_entry> dynlocal; ///< Oldest first; `.dynsym` has them newest first.

  std::vector<orx_link_needed_list> needed;  ///< The DT_NEEDED names of the shared inputs, in reading order.
  std::vector<orx_link_needed_list> runpath; ///< Their run paths.
  std::vector<orx *> loaded;                 ///< The shared objects that are needed, oldest first.

  asection *text_index_section = nullptr; ///< Output sections whose dynamic symbols stand in for omitted ones.
  asection *data_index_section = nullptr;
  asection *tls_sec = nullptr; ///< The first thread-local output section.
  orx_vma tls_size = 0;

  elf_link_hash_entry *hgot = nullptr;     ///< `_GLOBAL_OFFSET_TABLE_`
  elf_link_hash_entry *hplt = nullptr;     ///< `_PROCEDURE_LINKAGE_TABLE_`
  elf_link_hash_entry *hdynamic = nullptr; ///< `_DYNAMIC`
  asection *sgot = nullptr;
  asection *srelgot = nullptr;
  asection *splt = nullptr;
  asection *srelplt = nullptr;
  asection *iplt = nullptr;
  asection *irelplt = nullptr;

  // The editors of special sections and the records of virtual tables; none is ever null.
  const std::unique_ptr<sec_merge_info> merge_info;
  const std::unique_ptr<stab_info> stabs;
  const std::unique_ptr<eh_frame_hdr_info> eh_info;
  const std::unique_ptr<elf_virtual_tables> vtables;

protected:
  explicit elf_link_hash_table(const orx &output);

  void initialize(orx_link_hash_entry &entry) override;

private:
  std::unique_ptr<elf_strtab_hash> dynstr_;
};

/// Whether the link's table is an ELF one. ELF inputs can also be linked into other formats.
inline bool is_elf_hash_table(const orx_link_info &info) { return info.hash->type == orx_link_elf_hash_table; }

/// The table of an ELF link.
inline elf_link_hash_table &elf_hash_table(const orx_link_info &info) {
  return static_cast<elf_link_hash_table &>(*info.hash);
}
