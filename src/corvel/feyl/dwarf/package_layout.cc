/*
 * Reads the header of a unit index and works out where its arrays lie: signatures, then slot
 * indexes, then either a pool of section numbers or rows of columns. These positions follow from
 * counts stored in the section, so check_size has to succeed before anything behind the header is
 * read. The slots that used_slots returns then lead to the lists or rows.
 */
#include "corvel/feyl/dwarf/package_layout.h"

#include "corvel/feyl/dwarf/messages.h"

namespace corvel {
namespace {

constexpr uint64_t header_size = 16, signature_size = 8, word_size = 4;

} // namespace

package_layout::package_layout(const dwarf_section &section) : section_(section) {
  dwarf_cursor in = section.cursor();
  version = in.u32();
  columns = in.u32();
  used_entries = in.u32();
  slots = in.u32();
}

// The constants are 64 bits wide, so the product cannot overflow. With 4 slots the pool starts at
// 16 + 4 * 12 = 64.
uint64_t package_layout::pool_offset() const { return header_size + slots * (signature_size + word_size); }

bool package_layout::check_size() const {
  if (pool_offset() > section_.size()) {
    warn("Section %s too small for %d hash table entries\n", section_.name, slots);
    return false;
  }
  // One row of kinds, then a row of offsets and a row of sizes for each entry. Dividing by this
  // count below avoids a product that could overflow.
  const uint64_t rows = 1 + 2 * uint64_t{used_entries};
  if (version == 2 && columns * word_size > (section_.size() - pool_offset()) / rows) {
    warn("Section %s too small for offset and size tables\n", section_.name);
    return false;
  }
  return true;
}

std::vector<package_slot> package_layout::used_slots() const {
  std::vector<package_slot> used;
  dwarf_cursor signatures = section_.cursor(header_size);
  dwarf_cursor indexes = section_.cursor(header_size + slots * signature_size);
  for (uint32_t number = 0; number < slots; ++number) {
    const package_slot slot{number, signatures.u64(), indexes.u32()};
    // Dropping such slots keeps the size row, used_entries + index, within the rows that
    // check_size covers.
    if (version == 2 && slot.index > used_entries)
      warn("Slot %u of section %s refers to row %u, which does not exist\n", number, section_.name, slot.index);
    else if (version == 2 ? slot.index != 0 : slot.signature != 0)
      used.push_back(slot);
  }
  return used;
}

bool package_layout::read_section_numbers(const package_slot &slot, std::vector<uint32_t> &numbers) const {
  for (dwarf_cursor in = section_.cursor(pool_offset() + slot.index * word_size); in.remaining() >= word_size;) {
    const uint32_t number = in.u32();
    if (number == 0) return true;
    numbers.push_back(number);
  }
  return false;
}

byte_reader package_layout::row(uint64_t number) const {
  return section_.cursor(pool_offset() + number * columns * word_size).sub_reader(columns * word_size);
}

} // namespace corvel
