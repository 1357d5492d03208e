// The values of attributes: how they are read, with warnings, and how each form is shown.
#pragma once

#include "corvel/feyl/dwarf/dwarf_object.h"
#include "formats/dwarf/forms.h"

namespace corvel {

/// The sections that values point into; any may be null.
struct value_sources {
  const dwarf_section *str = nullptr;
  const dwarf_section *addr = nullptr;
  /// For indexed strings, in their split form when `dwo` is set.
  const dwarf_section *indexed_str = nullptr;
  const dwarf_section *str_offsets = nullptr;
  bool dwo = false;

  /// Those for the entries of `section`.
  static value_sources load(dwarf_object &dwarf, const dwarf_section &section);
};

/// What a unit's values count from.
struct value_bases {
  uint64_t cu_offset = 0;
  uint64_t str_offsets = 0;
  uint64_t addr = 0;
};

/// Nothing, after a warning, at the end of the section. The names of indirect forms go to `out`, unless that is null.
std::optional<dwarf_value> read_attribute_value(dwarf_cursor &in, uint64_t form, output_stream *out);

/// Prints a blank and the value.
void print_attribute_value(output_stream &out, const dwarf_value &value, dwarf_encoding encoding,
                           const value_sources &sources, const value_bases &bases);

/// Whether the attribute holds a location expression or refers to a list of them.
bool is_location_attribute(uint64_t attribute);

/// Whether a block in that attribute is an expression.
bool takes_expression(uint64_t attribute);

/// Whether the value is the offset of a list, in an attribute that can have one.
bool is_list_reference(const dwarf_value &value, dwarf_encoding encoding);

} // namespace corvel
