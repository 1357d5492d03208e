/*
 * Checks the search of a location list for the expression that covers a pc, and the bit arithmetic
 * for values kept in pieces. The searches go through found, which turns the expression or the
 * error into one string to compare; most read one shared list, whole, relocated or cut short. The
 * tests of copy_bitwise and register_piece_bit_offset are separate tables that do not use the
 * lists.
 */
#include "vesk/readers/dwarf/location_list.h"

#include "vesk/readers/dwarf/bit_copy.h"
#include "vesk/readers/dwarf/pieced_value.h"
#include "vesk/support/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

using bytes = std::vector<uint8_t>;

/// A list of ordinary entries with 4-byte big-endian addresses: base selection, two ranges and the end.
const bytes list{
    0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x10, 0x00, 0x01, 0x50,       // [0x1000, 0x1010): reg0
    0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x20, 0x00,                         // base 0x2000
    0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x08, 0x00, 0x02, 0x91, 0x08, // [0x2004, 0x2008): fbreg 8
    0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x20, 0x00, 0x01, 0x51,       // at 0x2020 only: reg1
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                         // end
};

// Gives the expression's bytes in decimal, each followed by a space, so 0x50 reads as 80. An empty
// string means no expression was found; an error gives its message instead.
std::string found(const bytes &l, const location_list_form &form, CORE_ADDR pc) {
  std::string text;
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
        for (uint8_t b : dwarf2_find_location_expression(l, form, pc)) text += std::to_string(b) + " ";
      }))
    return caught->message;
  return text;
}

TEST(LocationLists, ChooseTheEntryThatCoversThePc) {
  location_list_form form;
  form.is_function_entry = [](CORE_ADDR pc) { return pc == 0x2020; };
  // Range ends are exclusive: 0x100f is covered and 0x1010 is not. 0x0004 finds nothing because
  // the second range counts from the selected base, 0x2000 + 4.
  const std::vector<std::pair<CORE_ADDR, std::string>> cases{
      {0x0fff, ""},       {0x1000, "80 "}, {0x100f, "80 "}, {0x1010, ""}, {0x2004, "145 8 "},
      {0x2007, "145 8 "}, {0x2008, ""},    {0x2020, "81 "}, {0x0004, ""},
  };
  for (const auto &[pc, expression] : cases) EXPECT_EQ(found(list, form, pc), expression) << pc;
  // An empty range applies only at a function's entry.
  form.is_function_entry = [](CORE_ADDR) { return false; };
  EXPECT_EQ(found(list, form, 0x2020), "");
}

TEST(LocationLists, RelocateOrdinaryEntriesButNotSplitOnes) {
  location_list_form form;
  form.text_offset = 0x100;
  EXPECT_EQ(found(list, form, 0x1100), "80 ");
  // The offset also applies after a base selection: 0x2000 + 4 + 0x100.
  EXPECT_EQ(found(list, form, 0x2104), "145 8 ");

  // kind 3 (start, length): index 1 and length 8; kind 2 (start, end): indexes 2 and 3; end.
  const bytes split{3, 1, 0, 0, 0, 8, 0, 1, 0x50, 2, 2, 3, 0, 1, 0x51, 0};
  location_list_form dwo;
  dwo.from_dwo = true;
  dwo.text_offset = 0x100;
  // Index 1 gives 0x3010, so the first range is [0x3010, 0x3018); indexes 2 and 3 give [0x3020,
  // 0x3030).
  dwo.addr_index = [](uint64_t i) { return CORE_ADDR(0x3000 + 0x10 * i); };
  EXPECT_EQ(found(split, dwo, 0x3014), "80 ");
  EXPECT_EQ(found(split, dwo, 0x3028), "81 ");
  // This pc would fall in the first range if text_offset were added.
  EXPECT_EQ(found(split, dwo, 0x3114), "");
}

TEST(LocationLists, RefuseDamagedLists) {
  location_list_form form;
  const std::string corrupted = "dwarf2_find_location_expression: Corrupted DWARF expression.";
  // Five bytes end inside the second address, nine inside the two-byte expression length.
  EXPECT_EQ(found(bytes(list.begin(), list.begin() + 5), form, 0x1000), corrupted);
  EXPECT_EQ(found(bytes(list.begin(), list.begin() + 9), form, 0x1000), corrupted);
  // An expression that runs past the list is none.
  EXPECT_EQ(found(bytes(list.begin(), list.begin() + 10), form, 0x1000), "");
  location_list_form dwo;
  dwo.from_dwo = true;
  EXPECT_EQ(found(bytes{7}, dwo, 0), corrupted);
  // The 0x80 promises another uleb128 byte that the list does not have, so there is no complete
  // index to look up.
  EXPECT_EQ(found(bytes{2, 0x80}, dwo, 0), corrupted);
}

// With big set, bit 0 is a byte's highest bit, otherwise its lowest. In the last row 0xab goes to
// bit 4: its low half b fills the top of the first byte and a the bottom of the second, giving bf
// fa. Bits outside the run keep their values.
TEST(BitCopies, CopyRunsOfBitsInEitherNumbering) {
  struct row {
    size_t dest_offset, source_offset, count;
    bool big;
    bytes dest_before, source, dest_after;
  };
  for (const auto &[d, s, n, big, before, source, after] : {
           row{0, 0, 16, true, {0, 0}, {0xab, 0xcd}, {0xab, 0xcd}},
           row{4, 0, 4, true, {0xff}, {0x00}, {0xf0}},
           row{0, 4, 8, true, {0x00, 0x55}, {0x12, 0x34}, {0x23, 0x55}},
           row{3, 0, 3, true, {0x00}, {0xe0}, {0x1c}},
           row{0, 0, 3, false, {0xf0}, {0x05}, {0xf5}},
           row{4, 0, 8, false, {0x0f, 0xf0}, {0xab}, {0xbf, 0xfa}},
       }) {
    bytes dest = before;
    copy_bitwise(dest.data(), d, source.data(), s, n, big);
    EXPECT_EQ(dest, after) << d << " " << s << " " << n;
  }
}

// For a big-endian register the first bit is the register's bits less the offset and the piece's
// bits, as in 32 - 8 - 8 = 16, and 0 for the piece wider than the register. For a little-endian
// one it is the offset itself.
TEST(RegisterPieces, ASmallerPieceHoldsTheLowOrderEndOfABigEndianRegister) {
  struct row {
    size_t piece_bits, piece_offset, register_bytes;
    bool big_endian;
    size_t first_bit;
  };
  for (const auto &[bits, offset, bytes, big, first] : {
           row{16, 0, 4, true, 16},
           row{8, 0, 4, true, 24},
           row{32, 0, 4, true, 0},
           row{64, 0, 4, true, 0},
           row{16, 0, 4, false, 0},
           // A bit piece's offset counts from the least significant bit: the upper half of the register.
           row{16, 16, 4, true, 0},
           row{8, 8, 4, true, 16},
           row{16, 16, 4, false, 16},
       })
    EXPECT_EQ(register_piece_bit_offset(bits, offset, bytes, big), first)
        << bits << " " << offset << " " << bytes << " " << big;
}

} // namespace
} // namespace vesk
