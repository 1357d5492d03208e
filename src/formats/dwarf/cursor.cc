/*
 * Supplies the reads that need more than a fixed width, and the extent and header that open a
 * unit. The extent is read first because `initial_length` sets `encoding.offset_size`, by which
 * `section_offset` then reads. Version and address size join the same encoding, which the cursor
 * keeps for the unit's entries.
 */
#include "formats/dwarf/cursor.h"

namespace {

/// Ten groups of seven bits hold any 64-bit number.
constexpr size_t longest_leb128 = 10;

} // namespace

uint64_t dwarf_cursor::initial_length(dwarf_zero_length zero) {
  const uint32_t length = u32();
  const bool is_upper_half = length == 0 && zero == dwarf_zero_length::is_upper_half;
  // With `is_upper_half`, the words 0 and 0x30 give the length 0x30 and eight-byte offsets.
  encoding.offset_size = length == dwarf64_escape || is_upper_half ? 8 : 4;
  if (length == dwarf64_escape) return u64();
  return is_upper_half ? u32() : length;
}

uint64_t dwarf_cursor::cut_number() {
  // An address size above 8 can leave eight bytes or more here; the result is then 0.
  const uint64_t value = keeps_cut_numbers && remaining() < sizeof value ? load_unsigned(rest(), order()) : 0;
  // Asking for one byte more than is left makes the cursor fail.
  skip(remaining() + 1);
  return value;
}

uint64_t dwarf_cursor::long_uleb128() {
  const size_t start = offset();
  const uint64_t value = byte_reader::uleb128();
  overflows.in_unsigned |= offset() - start > longest_leb128;
  return value;
}

int64_t dwarf_cursor::sleb128() {
  const size_t start = offset();
  const int64_t value = byte_reader::sleb128();
  overflows.in_signed |= offset() - start > longest_leb128;
  return value;
}

dwarf_extent read_dwarf_extent(dwarf_cursor &in, dwarf_zero_length zero) {
  const uint64_t offset = in.offset();
  const uint64_t length = in.initial_length(zero);
  return {.offset = offset, .contents = in.offset(), .length = length};
}

dwarf_unit_header read_dwarf_unit_header(dwarf_cursor &in, const dwarf_extent &extent, dwarf_unit_kind kind) {
  dwarf_unit_header header;
  static_cast<dwarf_extent &>(header) = extent;
  in.encoding.version = in.u16();
  header.abbrev_offset = in.section_offset();
  in.encoding.address_size = in.u8();
  header.encoding = in.encoding;
  if (kind == dwarf_unit_kind::type) {
    header.signature = in.u64();
    header.type_offset = in.section_offset();
  }
  header.first_entry = in.offset();
  return header;
}
