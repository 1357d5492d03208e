// A global symbol of a link.
#pragma once

#include <cstdint>
#include <string_view>

#include "orx/core/hash_table.h"
#include "orx/core/section.h"
#include "orx/core/symbol.h"

/// How far a symbol has been resolved.
enum orx_link_hash_type : uint8_t {
  orx_link_hash_new,       ///< Only its name is known.
  orx_link_hash_undefined, ///< Referred to.
  orx_link_hash_undefweak, ///< Referred to, but only weakly.
  orx_link_hash_defined,
  orx_link_hash_defweak,
  orx_link_hash_common,   ///< To be given space unless a definition turns up.
  orx_link_hash_indirect, ///< Another name for `link`.
  orx_link_hash_warning,  ///< Stands in front of `link`, so that the first reference gives a warning.
};

/// An entry of the link hash table. Formats extend it; entries live in the table's arena and are never destroyed.
struct orx_link_hash_entry : orx_hash_entry {
  asection *section = nullptr;         ///< Defined: where it lies. Common: where it will be given space.
  orx_vma value = 0;                   ///< Defined: its offset in `section`. Common: its size.
  orx *aorx = nullptr;                 ///< Undefined: the first file to refer to it; null for the command line.
  orx_link_hash_entry *link = nullptr; ///< Indirect and warning: the entry it stands for.

  orx_link_hash_type type = orx_link_hash_new;
  uint8_t alignment_power = 0; ///< Common: the alignment it needs.
  bool referenced = false;     ///< It is on the list of undefined symbols, or was referred to after its definition.
  bool non_ir_ref = false;     ///< An ordinary object refers to it, not only a plug-in's.
  bool warning_given = false;  ///< Warning: a reference has already drawn it.

  std::string_view name() const { return string; }

  /// Defined, strongly or weakly.
  bool is_defined() const { return type == orx_link_hash_defined || type == orx_link_hash_defweak; }

  /// Undefined, strongly or weakly.
  bool is_undefined() const { return type == orx_link_hash_undefined || type == orx_link_hash_undefweak; }

  /// Indirect or a warning.
  bool is_link() const { return type == orx_link_hash_indirect || type == orx_link_hash_warning; }

  /// The entry at the end of the indirect and warning links, which never form a loop.
  orx_link_hash_entry &real() {
    orx_link_hash_entry *entry = this;
    while (entry->is_link()) entry = entry->link;
    return *entry;
  }

  /// The file that refers to an undefined symbol, or owns the section of a defined or common one; may be null.
  orx *owner() const {
    if (is_undefined()) return aorx;
    return is_defined() || type == orx_link_hash_common ? section->owner : nullptr;
  }

  /// Where a defined symbol lies in the output. Its section must have an output section.
  orx_vma address() const { return section->output_address() + value; }

  /// Makes this a strong definition.
  void define(asection &in, orx_vma offset) {
    type = orx_link_hash_defined;
    section = &in;
    value = offset;
  }
};
