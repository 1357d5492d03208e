// The pieces of text that several DWARF displays have in common.
#pragma once

#include "corvel/feyl/dwarf/dwarf_section.h"
#include "libquarn/output_stream.h"

namespace corvel {

/// The low `size` bytes of `value`, one to eight, in hexadecimal with leading zeros.
std::string dwarf_vmatoa(uint64_t value, unsigned size);
/// Prints the same, and a blank.
void print_dwarf_vma(output_stream &out, uint64_t value, unsigned size);

/// Prints `length` and the bytes.
void display_block(output_stream &out, uint64_t length, byte_view bytes);

/// Prints each byte after a blank.
void print_hex_bytes(output_stream &out, byte_view bytes);

/// A code's name, or a text with its number.
std::string get_TAG_name(uint64_t tag);
std::string get_AT_name(uint64_t attribute);
std::string get_FORM_name(uint64_t form);

/// SPARC registers go by their numbers.
std::string regname(uint64_t number);

/// The string at `offset` of `strings`, which may be null, or else a text that says why there is none.
std::string_view fetch_indirect_string(const dwarf_section *strings, uint64_t offset);

/// The attribute byte of a symbol in the debugger's index and in the name tables that feed it.
struct index_symbol_attributes {
  uint8_t bits;

  bool is_static() const { return bits >> 7; }
  std::string_view kind_name() const;
};

void warn_of_unit_length(const dwarf_section &section, uint64_t length);

/// False, after that warning, when the length is so large that the end has no offset.
bool check_extent(const dwarf_section &section, const dwarf_extent &extent);

} // namespace corvel
