// The link operations of an object format, found by format: the formats themselves know nothing of the linker.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orx/link/generic/link_info.h"

/// A script's INPUT_SECTION_FLAGS filter.
struct flag_info {
  struct flag {
    std::string name;
    bool with; ///< The flag must be set; otherwise it must be clear.
  };
  std::vector<flag> flag_list;

  bool flags_initialized = false; ///< The names have been turned into the two masks.
  uint32_t only_with_flags = 0;
  uint32_t not_with_flags = 0;
};

/// The link operations. As they stand they are the generic linker, which serves the formats that have none of their
/// own. A false result means that the reason has been reported or is in the library's error code.
/// They are constants without state, and are never deleted.
class orx_link_operations {
public:
  // Asked of the output's format.

  /// Makes the table for `orx_link_info::hash`.
  virtual std::unique_ptr<orx_link_hash_table> link_hash_table_create(orx &output) const;

  /// The bytes that the output's headers take before its first section.
  virtual orx_vma sizeof_headers(orx_link_info &info) const;

  /// Gives `to` the symbol type and visibility of `from`, for a script's assignment of one symbol to another.
  virtual void copy_link_hash_symbol_type(orx_link_hash_entry &to, orx_link_hash_entry &from) const;

  /// Gives a common symbol its space, and so defines it.
  virtual void define_common_symbol(orx_link_hash_entry &entry) const;

  /// Excludes the input sections that nothing refers to.
  [[nodiscard]] virtual bool gc_sections(orx_link_info &info) const;

  /// Pools the constants and strings of mergeable sections.
  [[nodiscard]] virtual bool merge_sections(orx_link_info &info) const;

  /// Writes the output from the link orders.
  [[nodiscard]] virtual bool final_link(orx_link_info &info) const;

  // Asked of an input's format.

  /// Enters the symbols of an object, or of those members of an archive that the link needs.
  [[nodiscard]] virtual bool link_add_symbols(orx &file, orx_link_info &info) const;

  /// Keeps the addresses of a section's symbols and leaves its contents out.
  virtual void link_just_syms(asection &section) const;

  /// Discards a link-once section or a group of which the link already has a copy. True when it did.
  virtual bool section_already_linked(asection &section, orx_link_info &info) const;

  /// Whether `section` passes the filter.
  virtual bool lookup_section_flags(orx_link_info &info, flag_info &filter, const asection &section) const;

  /// Relaxes one section; sets `again` when another trip is wanted.
  [[nodiscard]] virtual bool relax_section(asection &section, orx_link_info &info, bool &again) const;

  /// Whether the format wants `section` split.
  virtual bool link_split_section(const asection &section) const;
};

/// The link operations of the format of `file`.
const orx_link_operations &orx_link_operations_of(const orx &file);
