/*
 * Turns DWARF codes, addresses, bytes and string offsets into the text that the displays show.
 * Some functions return a string and others write to the stream, but addresses take one path
 * through `append_vma`, which can append to either. Codes without a name and strings that can't be
 * found give a substitute text, so callers can print the result without a test.
 */
#include "corvel/feyl/dwarf/wording.h"

#include "corvel/feyl/dwarf/messages.h"
#include "formats/dwarf/constants.h"
#include "formats/dwarf/names.h"

namespace corvel {
namespace {

std::string name_or_number(std::optional<std::string_view> name, std::string_view family, uint64_t code) {
  return name ? std::string(*name) : format("Unknown %s value: %lx", family, code);
}

// The mask comes first because the width only pads: 0x12345 with size 2 becomes 0x2345 and fills
// exactly four digits.
void append_vma(std::string &text, uint64_t value, unsigned size) {
  const uint64_t mask = dwarf_encoding{.address_size = static_cast<uint8_t>(size)}.largest_address();
  append_hex(text, value & mask, static_cast<int>(2 * size));
}

} // namespace

std::string dwarf_vmatoa(uint64_t value, unsigned size) {
  std::string text;
  append_vma(text, value, size);
  return text;
}

void print_dwarf_vma(output_stream &out, uint64_t value, unsigned size) {
  append_vma(out.buffer(), value, size);
  out.put(' ');
}

void display_block(output_stream &out, uint64_t length, byte_view bytes) {
  out.print(" %lu byte block: ", length);
  for (const uint8_t byte : bytes) {
    append_hex(out.buffer(), byte);
    out.put(' ');
  }
}

void print_hex_bytes(output_stream &out, byte_view bytes) {
  for (const uint8_t byte : bytes) out.print(" %02x", byte);
}

std::string get_TAG_name(uint64_t tag) { return name_or_number(get_DW_TAG_name(tag), "TAG", tag); }

std::string get_AT_name(uint64_t attribute) {
  if (attribute == 0) return "DW_AT value: 0";
  // Two vendors use the same code, so both names are given.
  if (attribute == DW_AT_MIPS_fde) return "DW_AT_MIPS_fde or DW_AT_HP_unmodifiable";
  return name_or_number(get_DW_AT_name(attribute), "AT", attribute);
}

std::string get_FORM_name(uint64_t form) {
  return form == 0 ? "DW_FORM value: 0" : name_or_number(get_DW_FORM_name(form), "FORM", form);
}

// The cast makes large numbers negative: 0xffffffff gives "r-1".
std::string regname(uint64_t number) { return format("r%d", static_cast<int32_t>(number)); }

// Only a bad offset warns; a missing section is told by the returned text alone.
std::string_view fetch_indirect_string(const dwarf_section *strings, uint64_t offset) {
  if (!strings) return "<no .debug_str section>";
  if (const auto text = string_at(strings->bytes, offset)) return *text;
  warn("DW_FORM_strp offset too big: %x\n", offset);
  return "<offset is too big>";
}

std::string_view index_symbol_attributes::kind_name() const {
  constexpr std::string_view names[] = {"no info", "type",    "variable", "function",
                                        "other",   "unused5", "unused6",  "unused7"};
  // The kind is in bits 4 to 6, and the remainder drops the static bit above them: 0xb0 gives 11,
  // then 3, "function".
  return names[(bits >> 4) % std::size(names)];
}

void warn_of_unit_length(const dwarf_section &section, uint64_t length) {
  warn("Corrupt unit length (0x%x) found in section %s\n", length, section.name);
}

bool check_extent(const dwarf_section &section, const dwarf_extent &extent) {
  // Tests the length against the extent's own end only, not against the size of the section.
  const bool wraps = extent.end() - extent.contents != extent.length;
  if (wraps) warn_of_unit_length(section, extent.length);
  return !wraps;
}

} // namespace corvel
