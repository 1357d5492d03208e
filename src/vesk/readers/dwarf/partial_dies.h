// Partial entries: the light copy of a unit's entries that partial symbol tables are made from. Only what naming,
// scopes, addresses and references need is kept, in a tree pruned while it is read.
#pragma once

#include "vesk/readers/dwarf/units.h"

namespace vesk {

struct partial_die_info {
  sect_offset offset = 0;
  uint32_t tag = 0;
  bool has_children = false;
  bool is_external = false;
  bool is_declaration = false;
  bool has_type = false;
  /// `DW_AT_specification`, `DW_AT_abstract_origin` or `DW_AT_extension`.
  bool has_specification = false;
  bool has_pc_info = false;
  bool may_be_inlined = false;
  bool scope_set = false;
  bool has_byte_size = false;
  bool has_template_arguments = false;
  bool fixup_called = false;
  bool is_dwz = false;
  bool spec_is_dwz = false;
  /// A scoped enumeration (`DW_AT_enum_class`), whose enumerators are named in its scope.
  bool is_enum_class = false;
  const char *name = nullptr;
  const char *linkage_name = nullptr;
  /// The qualified name of the enclosing scope, once computed, and how many scopes it names.
  const char *scope = nullptr;
  unsigned scope_depth = 0;
  /// The `DW_AT_location` block, or of an imported unit the `DW_AT_import` target.
  dwarf_block *locdesc = nullptr;
  sect_offset import_offset = 0;
  CORE_ADDR lowpc = 0, highpc = 0;
  /// Where the next sibling starts, from `DW_AT_sibling`; 0 when not known.
  sect_offset sibling = 0;
  sect_offset spec_offset = 0;
  partial_die_info *die_parent = nullptr, *die_child = nullptr, *die_sibling = nullptr;
};

/// Reads the pruned tree of a unit from its first child on; the first top-level entry, or null. With
/// `building_psymtab`, the simple top-level types and enumerators are entered as partial symbols as they are read.
partial_die_info *load_partial_dies(const die_reader_specs &reader, const uint8_t *info_ptr, bool building_psymtab);
/// Completes an entry's name, once.
void fixup_partial_die(partial_die_info &pdi, dwarf2_cu &cu);
/// The partial entry at an offset, loading the unit that holds it when it is another; `found_cu` becomes its unit.
partial_die_info *find_partial_die(sect_offset offset, bool offset_in_dwz, dwarf2_cu &cu, dwarf2_cu **found_cu);

} // namespace vesk
