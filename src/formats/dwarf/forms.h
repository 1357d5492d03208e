// The values of attributes, in all the forms of DWARF 2 to 4 and of the split and shared extensions.
#pragma once

#include "formats/dwarf/constants.h"
#include "formats/dwarf/cursor.h"

/// What a form's value stands for.
enum class dwarf_value_kind : uint8_t {
  unknown, ///< The form is not known, and nothing was read.
  address,
  address_index, ///< Into the table of addresses.
  constant,
  signed_constant,
  flag,
  block,
  expression,
  string,
  string_offset,     ///< Into the section of strings.
  string_index,      ///< Into the table of string offsets.
  alt_string_offset, ///< Into the strings of the supplementary file.
  section_offset,
  unit_reference, ///< An entry, counted from the start of its unit.
  info_reference, ///< An entry, counted from the start of its section.
  alt_reference,  ///< An entry of the supplementary file.
  type_signature,
};

struct dwarf_value {
  uint64_t form = 0; ///< Never `DW_FORM_indirect`: this is the form that it named.
  dwarf_value_kind kind = dwarf_value_kind::unknown;
  uint64_t number = 0; ///< A signed constant as its two's complement; for a block, the length that it claims.
  byte_view bytes;     ///< A block, or a string without its NUL; cut short where the cursor ends.

  bool is_block() const { return kind == dwarf_value_kind::block || kind == dwarf_value_kind::expression; }
};

/// Reads a value by the cursor's encoding. One that is cut short leaves the cursor failed.
dwarf_value read_dwarf_value(dwarf_cursor &in, uint64_t form);
