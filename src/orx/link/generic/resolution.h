// Symbol resolution: what happens when a symbol of any format meets the entry of its name.
#pragma once

#include "orx/link/generic/link_info.h"

/// A global symbol on its way into the link.
struct link_symbol {
  std::string_view name;
  symbol_flags flags;
  asection *section;            ///< Never null: the standard sections stand for undefined, absolute and common symbols.
  orx_vma value = 0;            ///< The offset in `section`; for a common symbol its size.
  std::string_view string = {}; ///< The target of an indirect symbol, or the text of a warning.
  bool copy = false;            ///< The names do not outlive the call.
  bool collect = false;         ///< Report global constructors and destructors, which are known by their names.
};

/// Enters a symbol of `file`. `known` is the entry of its name when the caller has already looked it up. Returns that
/// entry, or the warning entry put in front of it; null when indirect symbols would form a loop.
[[nodiscard]] orx_link_hash_entry *orx_generic_link_add_one_symbol(orx_link_info &info, orx &file,
                                                                   const link_symbol &symbol,
                                                                   orx_link_hash_entry *known = nullptr);

/// Makes `entry` a common symbol of `size` bytes, aligned as that size suggests, which `file` is to hold in its
/// counterpart of the common section `section`.
void orx_link_make_common(orx_link_hash_entry &entry, orx &file, asection &section, orx_vma size);

/// Gives a common symbol its space at the end of its section, and so defines it.
void orx_generic_define_common_symbol(orx_link_hash_entry &entry);
