// Reading the numbers that DWARF is made of, and the headers of its units. Like all the decoders here, these print
// nothing: they say what they found, and each client words its own messages.
#pragma once

#include "libquarn/byte_reader.h"

/// What the widths of a unit's fields depend on.
struct dwarf_encoding {
  uint16_t version = 2;
  uint8_t address_size = 4;
  uint8_t offset_size = 4; ///< 8 in the 64-bit form of DWARF.

  /// The address whose bits are all ones.
  constexpr uint64_t largest_address() const {
    return address_size >= sizeof(uint64_t) ? ~uint64_t{0} : (uint64_t{1} << 8 * address_size) - 1;
  }
};

constexpr bool dwarf_version_is_supported(unsigned version) { return version >= 2 && version <= 4; }

/// In place of a four-byte length, this announces an eight-byte one.
inline constexpr uint32_t dwarf64_escape = 0xffffffff;

/// Whether a four-byte length of zero is just that, or, as before DWARF 3, the upper half of an eight-byte length.
enum class dwarf_zero_length : bool { is_empty, is_upper_half };

/// Which kinds of LEB128 numbers had bits beyond the 64th.
struct dwarf_overflows {
  bool in_unsigned = false;
  bool in_signed = false;
};

/// A reader of a section. Its offsets count from the start of the section even when it is confined to one unit.
class dwarf_cursor : public byte_reader {
public:
  dwarf_cursor() = default;
  dwarf_cursor(byte_view section, byte_order order, uint64_t position = 0, dwarf_encoding widths = {})
      : byte_reader(section, order), encoding(widths), section_(section) {
    seek(position);
  }

  /// A fresh cursor at `position` with the same end.
  dwarf_cursor at(uint64_t position) const { return within(section_, position); }
  /// A fresh cursor at the same position that stops at `end`, if that comes before its own.
  dwarf_cursor until(uint64_t end) const { return within(end < size() ? section_.first(end) : section_, offset()); }

  uint64_t unsigned_of(size_t width) { return width <= remaining() ? byte_reader::unsigned_of(width) : cut_number(); }
  uint16_t u16() { return unsigned_of(2); }
  uint32_t u32() { return unsigned_of(4); }

  uint64_t address() { return unsigned_of(encoding.address_size); }
  uint64_t section_offset() { return unsigned_of(encoding.offset_size); }

  /// The length that begins a unit or a table. Its form sets the size of offsets from here on.
  uint64_t initial_length(dwarf_zero_length zero = dwarf_zero_length::is_empty);

  uint64_t uleb128() { return !at_end() && rest().front() < leb128_continues ? u8() : long_uleb128(); }
  int64_t sleb128();

  dwarf_encoding encoding;
  dwarf_overflows overflows; ///< Only ever set here; the client clears what it has reported.
  /// A number that the end cuts short is then what is left of it, not 0. The cursor fails either way.
  bool keeps_cut_numbers = false;

private:
  static constexpr uint8_t leb128_continues = 0x80;

  dwarf_cursor within(byte_view section, uint64_t position) const {
    dwarf_cursor fresh(section, order(), position, encoding);
    fresh.keeps_cut_numbers = keeps_cut_numbers;
    return fresh;
  }
  uint64_t cut_number();
  uint64_t long_uleb128();

  byte_view section_;
};

/// Where a unit or a table that begins with its length lies in its section.
struct dwarf_extent {
  uint64_t offset = 0;   ///< Of the length field.
  uint64_t contents = 0; ///< Just behind that field.
  uint64_t length = 0;   ///< As stored; it may reach beyond the section.

  /// Where the length says that it ends; the sum cannot wrap.
  constexpr uint64_t end() const { return length > ~contents ? ~uint64_t{0} : contents + length; }
};

dwarf_extent read_dwarf_extent(dwarf_cursor &in, dwarf_zero_length zero = dwarf_zero_length::is_empty);

struct dwarf_unit_header : dwarf_extent {
  dwarf_encoding encoding;
  uint64_t abbrev_offset = 0;
  uint64_t signature = 0;   ///< Of a type unit.
  uint64_t type_offset = 0; ///< Likewise.
  uint64_t first_entry = 0;
};

enum class dwarf_unit_kind : bool { compilation, type };

/// Reads the rest of a header whose extent was just read, judging nothing. `in` takes on the unit's encoding.
dwarf_unit_header read_dwarf_unit_header(dwarf_cursor &in, const dwarf_extent &extent,
                                         dwarf_unit_kind kind = dwarf_unit_kind::compilation);
