// The state of a link whose output is a.out: its global symbols, its inputs and its dynamic sections.
#pragma once

#include "orx/aout/file_data.h"
#include "orx/aout/relocations.h"
#include "orx/aout/symbol_table.h"
#include "orx/link/generic/link_info.h"
#include "orx/link/generic/needed_list.h"

struct sunos_link_hash_entry : orx_link_hash_entry {
  bool written = false;         ///< It is in the output's symbol table, or has been stripped.
  std::optional<uint32_t> indx; ///< Its index there.

  bool ref_regular = false; ///< An ordinary object refers to it.
  bool def_regular = false;
  bool def_dynamic = false;    ///< A shared library defines it.
  bool is_constructor = false; ///< It names a set to which an ordinary object adds.

  std::optional<uint32_t> dynindx; ///< Its index among the dynamic symbols, and the offset of its name there.
  uint32_t dynstr_index = 0;
  uint32_t got_offset = 0; ///< 0 when it has no slot, and likewise in the PLT.
  uint32_t plt_offset = 0;

  bool is_only_dynamic() const { return def_dynamic && !def_regular; }
};

inline sunos_link_hash_entry &sunos_entry(orx_link_hash_entry &entry) {
  return static_cast<sunos_link_hash_entry &>(entry);
}

/// The entry that a warning stands in front of, or `entry` itself.
inline orx_link_hash_entry &without_warning(orx_link_hash_entry &entry) {
  return entry.type == orx_link_hash_warning ? *entry.link : entry;
}

/// An a.out object of the link.
struct aout_link_input {
  aout_symbol_table symbols;
  std::vector<orx_link_hash_entry *> sym_hashes; ///< For each symbol; null for those that were not entered.
  std::vector<uint32_t> local_got_offsets;       ///< For each symbol, once a local one has a slot.

  /// The global symbol that a relocation names in the end; null when that is a section or a local symbol.
  sunos_link_hash_entry *global_target(const reloc_ext_external &record) const {
    orx_link_hash_entry *const entry = record.r_extern ? sym_hashes[record.r_index] : nullptr;
    return entry ? &sunos_entry(entry->real()) : nullptr;
  }
};

/// The sections that the link makes, in the first a.out input.
struct sunos_dynamic_sections {
  asection *dynamic = nullptr;
  asection *got = nullptr;
  asection *plt = nullptr;
  asection *dynrel = nullptr;
  asection *hash = nullptr;
  asection *dynsym = nullptr;
  asection *dynstr = nullptr;
  asection *need = nullptr; ///< These two come with the first shared library, and are the linker's to fill.
  asection *rules = nullptr;
};

struct sunos_link_hash_table final : link_hash_table_of<sunos_link_hash_entry> {
  using link_hash_table_of::link_hash_table_of;

  std::unordered_map<const orx *, aout_link_input> inputs;

  orx *dynobj = nullptr; ///< The owner of `sections`.
  sunos_dynamic_sections sections;
  bool dynamic_sections_needed = false;
  bool is_sized = false; ///< The sections have their sizes and their buffers.
  uint32_t bucketcount = 0;
  uint32_t got_base = 0; ///< The offset of `__GLOBAL_OFFSET_TABLE_` in the table.
  std::vector<orx_link_needed_list> needed;
};

/// Null when the output has another format.
inline sunos_link_hash_table *sunos_hash_table(const orx_link_info &info) {
  return orx_is_aout(*info.output_orx) ? static_cast<sunos_link_hash_table *>(info.hash.get()) : nullptr;
}
