/*
 * Checks the value record from allocation through marking, copying, growing and comparing, then
 * the reading and writing of numbers and bit fields in its bytes. A value carries its contents, a
 * list of unavailable bit ranges, and flags such as lazy and optimized out, and the accessors
 * consult these before giving bytes out. Checking accessors such as value_contents throw when
 * something is missing, while the raw and printing views hand over the bytes regardless. Offsets
 * in ranges are counted in bits from the top of the first byte, as the target is big-endian.
 */
#include "vesk/values/value.h"

#include "vesk/commands/captured_output.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/test_types.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk {
namespace {

// Turns each stored offset and length into a start and an end that is not included, in bits, so
// byte 0 alone appears as {0, 8}.
std::vector<std::pair<int, int>> ranges_of(const value &v) {
  std::vector<std::pair<int, int>> out;
  for (const bit_range &r : v.unavailable) out.emplace_back(r.offset, r.offset + r.length);
  return out;
}

TEST(ValueRecord, BytesAreKnownZerosUntilAWritableViewIsTaken) {
  test_types types;
  value_ref_ptr v = allocate_value(types.make(TYPE_CODE_ARRAY, 16));
  const value &seen = *v;
  EXPECT_TRUE(value_bytes_known_zeros(seen, 0, 16));
  // Bytes 8 to 16 include one past the 16 the value has. A range that leaves the contents at
  // either end answers false and does not throw.
  EXPECT_FALSE(value_bytes_known_zeros(seen, 8, 9)) << "beyond the contents";
  EXPECT_FALSE(value_bytes_known_zeros(seen, -1, 1));
  (void)value_contents_for_printing(*v);
  EXPECT_TRUE(value_bytes_known_zeros(seen, 0, 16)) << "reading keeps them known";
  value_ref_ptr copy = value_copy(*v);
  EXPECT_TRUE(value_bytes_known_zeros(*copy, 0, 16));

  // Taking the raw view ends the knowledge for the whole value, as the holder may write anywhere
  // through it. From here on, copies have to carry real bytes.
  value_contents_raw(*v)[3] = 7;
  EXPECT_FALSE(value_bytes_known_zeros(seen, 0, 16));
  value_ref_ptr written = value_copy(*v);
  EXPECT_FALSE(value_bytes_known_zeros(*written, 0, 16));
  EXPECT_EQ(value_contents(*written)[3], 7) << "a copy of written bytes holds them";
  // Growing from 16 to 32 bytes must keep the 7 already written and supply zeros for the added
  // half.
  set_value_enclosing_type(*written, types.make(TYPE_CODE_ARRAY, 32));
  EXPECT_EQ(value_contents_all(*written)[3], 7);
  EXPECT_EQ(value_contents_all(*written)[31], 0);

  value_ref_ptr missing = allocate_value(types.make(TYPE_CODE_ARRAY, 16));
  mark_value_bytes_unavailable(*missing, 4, 2);
  EXPECT_FALSE(value_bytes_known_zeros(*missing, 0, 16)) << "unavailable bytes are not zeros";
  // A lazy value has not been read yet, so nothing can be said about its bytes.
  EXPECT_FALSE(value_bytes_known_zeros(*allocate_value_lazy(types.make(TYPE_CODE_ARRAY, 16)), 0, 16));
}

TEST(ValueRecord, LargeContentsHoldTheirBytesFromEndToEnd) {
  // Small blocks and those of pages of their own, on either side of where the one gives way to the other, and ends
  // on a page boundary or not.
  test_types types;
  for (const size_t size :
       {size_t{16}, (size_t{1} << 20) - 1, size_t{1} << 20, (size_t{1} << 20) + 5, (size_t{3} << 20) + 4096}) {
    SCOPED_TRACE(size);
    value_ref_ptr v = allocate_value(types.make(TYPE_CODE_ARRAY, unsigned(size)));
    const std::span<const uint8_t> zeros = value_contents_for_printing(*v);
    ASSERT_EQ(zeros.size(), size);
    // The OR is 0 only if the first, middle and last bytes are all 0.
    EXPECT_EQ(zeros.front() | zeros[size / 2] | zeros.back(), 0);
    EXPECT_TRUE(value_bytes_known_zeros(*v, 0, int64_t(size)));
    const std::span<uint8_t> bytes = value_contents_raw(*v);
    bytes.front() = 1, bytes.back() = 2;
    value_ref_ptr copy = value_copy(*v);
    EXPECT_EQ(value_contents_all(*copy).front(), 1);
    EXPECT_EQ(value_contents_all(*copy).back(), 2);
    // 8195 is two pages of 4096 bytes and 3 more. For the size just under 1 MiB, growth also
    // carries the contents across the size where the kind of block changes.
    set_value_enclosing_type(*copy, types.make(TYPE_CODE_ARRAY, unsigned(size + 8195)));
    const std::span<const uint8_t> grown = value_contents_all(*copy);
    ASSERT_EQ(grown.size(), size + 8195);
    EXPECT_EQ(grown[size - 1], 2);
    EXPECT_EQ(grown[size] | grown.back(), 0);
  }
  // Blocks given back one after another, many more than are kept inaccessible, are each given afresh.
  for (int round = 0; round < 40; ++round) {
    // The value is released at the end of each round, so the next allocation of the same size
    // comes right after a block was given back.
    value_ref_ptr v = allocate_value(types.make(TYPE_CODE_ARRAY, 5u << 20));
    ASSERT_EQ(value_contents_for_printing(*v)[round], 0);
    value_contents_raw(*v)[size_t(round)] = 9;
  }
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
TEST(ValueRecordDeathTest, ReadingPastLargeContentsIsCaught) {
  test_types types;
  // Past an end within the last page, the sanitizer's marks; past one on a page boundary, or before the start, a
  // page that refuses access.
  const auto read_at = [&](size_t size, ptrdiff_t at) {
    value_ref_ptr v = allocate_value(types.make(TYPE_CODE_ARRAY, unsigned(size)));
    // The volatile read keeps the compiler from dropping an access whose result is of no use to
    // the program.
    const volatile uint8_t *bytes = value_contents_for_printing(*v).data();
    return int(bytes[at]);
  };
  // The index equals the size, so it is the first byte past the end. This block ends 5 bytes into
  // a page, whose remainder is still mapped and has to be marked by the sanitizer; the next one
  // ends with its page, so the access itself faults.
  EXPECT_DEATH(read_at((size_t{1} << 20) + 5, (ptrdiff_t{1} << 20) + 5), "use-after-poison");
  EXPECT_DEATH(read_at(size_t{1} << 20, ptrdiff_t{1} << 20), "SEGV");
  EXPECT_DEATH(read_at(size_t{1} << 20, -1), "SEGV");
}
#endif
#endif

// Rows give bit ranges in the order they are marked and the list expected afterwards. Ranges that
// overlap or merely touch become one: {20, 24} followed by {4, 20} gives {4, 24}. One mark may
// join several: {2, 9} reaches into both {0, 4} and {8, 12} and leaves {0, 12}.
TEST(ValueRecord, UnavailableRangesStaySortedAndMerged) {
  test_types types;
  type *block = types.make(TYPE_CODE_ARRAY, 8);
  struct row {
    std::vector<std::pair<int, int>> marks, ranges;
  };
  for (const auto &[marks, ranges] : {
           row{{{0, 8}, {8, 16}}, {{0, 16}}},
           row{{{0, 16}, {4, 6}}, {{0, 16}}},
           row{{{0, 16}, {20, 24}, {10, 30}}, {{0, 30}}},
           row{{{20, 24}, {0, 4}, {8, 12}}, {{0, 4}, {8, 12}, {20, 24}}},
           row{{{20, 24}, {4, 20}}, {{4, 24}}},
           row{{{0, 4}, {8, 12}, {2, 9}}, {{0, 12}}},
       }) {
    value_ref_ptr v = allocate_value(block);
    // Marking takes a start and a length, not an end.
    for (const auto &[start, end] : marks) mark_value_bits_unavailable(*v, start, end - start);
    EXPECT_EQ(ranges_of(*v), ranges);
  }
  value_ref_ptr v = allocate_value(block);
  mark_value_bits_unavailable(*v, 8, 8);
  EXPECT_TRUE(value_bits_available(*v, 0, 8));
  // Bits 7 and 8 are asked for, and 8 is missing; one missing bit makes the whole request
  // unavailable.
  EXPECT_FALSE(value_bits_available(*v, 7, 2));
  EXPECT_FALSE(value_bits_available(*v, 15, 1));
  EXPECT_TRUE(value_bits_available(*v, 16, 48));
  // A request for no bits is available even when it lies inside a missing range.
  EXPECT_TRUE(value_bits_available(*v, 10, 0));
  EXPECT_FALSE(value_entirely_available(*v));
  // The block has 64 bits, so this leaves just bit 63 available, and the value is not yet entirely
  // unavailable.
  mark_value_bits_unavailable(*v, 0, 63);
  EXPECT_FALSE(value_entirely_unavailable(*v));
  mark_value_bits_unavailable(*v, 63, 1);
  EXPECT_TRUE(value_entirely_unavailable(*v));
}

TEST(ValueRecord, CheckingAccessorsRefuseMissingContentsAndPrintersDoNot) {
  test_types types;
  value_ref_ptr v = allocate_value(types.int_type);
  // One missing bit out of 32 is enough for value_contents to refuse the value.
  mark_value_bits_unavailable(*v, 31, 1);
  const auto caught = catch_exception(RETURN_MASK_ALL, [&] { value_contents(*v); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->error, NOT_AVAILABLE_ERROR);
  EXPECT_EQ(caught->message, "value is not available");
  EXPECT_EQ(value_contents_for_printing(*v).size(), 4u);
  value_ref_ptr gone = allocate_optimized_out_value(types.int_type);
  EXPECT_EQ(error_of([&] { value_contents(*gone); }), "value has been optimized out");
  // The same missing value is described differently once it lives in a register: the message then
  // speaks of a register not saved in the frame. value_as_long reports it the same way.
  gone->lval = lval_register;
  EXPECT_EQ(error_of([&] { value_contents(*gone); }), "register has not been saved in frame");
  EXPECT_EQ(error_of([&] { value_as_long(*gone); }), "register has not been saved in frame");
}

TEST(ValueRecord, CopiesShareNothingAndKeepTheirParent) {
  test_types types;
  value_ref_ptr parent = allocate_value(types.int_type);
  value_ref_ptr lazy = allocate_value_lazy(types.int_type);
  lazy->lval = lval_memory;
  lazy->address = 0x40;
  lazy->stack = true;
  lazy->initialized = false;
  lazy->parent = parent;
  value_ref_ptr copy = value_copy(*lazy);
  // Copying a lazy value does not fetch it. Its address is carried over, but the stack and
  // initialized flags go back to their defaults in the copy.
  EXPECT_TRUE(copy->lazy);
  EXPECT_FALSE(copy->stack);
  EXPECT_TRUE(copy->initialized);
  EXPECT_EQ(copy->parent.get(), parent.get());
  // The three holders are the local variable, the lazy value and its copy.
  EXPECT_EQ(parent->reference_count, 3);
  EXPECT_EQ(value_address(*copy), value_address(*lazy));

  value_ref_ptr full = value_from_longest(types.int_type, 5);
  mark_value_bytes_unavailable(*full, 0, 1);
  value_ref_ptr twin = value_copy(*full);
  value_contents_raw(*twin)[3] = 9;
  // The list of missing ranges is separate for each copy as well: this mark must not show up in
  // the original, which still lists byte 0 alone.
  mark_value_bytes_unavailable(*twin, 2, 1);
  EXPECT_EQ(value_contents_raw(*full)[3], 5);
  EXPECT_EQ(ranges_of(*full), (std::vector<std::pair<int, int>>{{0, 8}}));
}

TEST(ValueRecord, AvailableContentsCompareOnlyWhatIsThere) {
  test_types types;
  type *block = types.make(TYPE_CODE_ARRAY, 4);
  value_ref_ptr a = allocate_value(block), b = allocate_value(block);
  for (int i = 0; i < 4; ++i) value_contents_raw(*a)[size_t(i)] = value_contents_raw(*b)[size_t(i)] = uint8_t(i + 1);
  // Byte 1 now differs, 2 against 0xee, but it is marked missing in both values, so the difference
  // does not count.
  value_contents_raw(*b)[1] = 0xee;
  mark_value_bytes_unavailable(*a, 1, 1);
  mark_value_bytes_unavailable(*b, 1, 1);
  EXPECT_TRUE(value_available_contents_eq(*a, 0, *b, 0, 4));
  value_contents_raw(*b)[3] = 0;
  EXPECT_FALSE(value_available_contents_eq(*a, 0, *b, 0, 4));
  EXPECT_TRUE(value_available_contents_eq(*a, 0, *b, 0, 3));
  // Here byte 0 differs, 1 against 0, and byte 1 is missing on one side only. Missing bytes match
  // just when both sides lack them.
  value_ref_ptr c = allocate_value(block);
  EXPECT_FALSE(value_available_contents_eq(*a, 0, *c, 0, 2));
}

TEST(ValueRecord, GrowingTheEnclosingTypeZeroFillsTheNewBytes) {
  test_types types;
  value_ref_ptr v = value_from_longest(types.int_type, -1);
  set_value_enclosing_type(*v, types.make(TYPE_CODE_STRUCT, 12));
  EXPECT_EQ(std::vector<uint8_t>(v->contents.begin(), v->contents.end()),
            (std::vector<uint8_t>{0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ValueRecord, ZeroLengthMemoryFetchesWithoutTheTarget) {
  test_types types;
  // With no contents given, the value is made lazy at the address. Its length is 0, so fetching
  // has nothing to read and works with no target set up.
  value_ref_ptr v = value_from_contents_and_address(types.make(TYPE_CODE_STRUCT, 0), nullptr, 0x1234);
  EXPECT_TRUE(v->lazy);
  value_fetch_lazy(*v);
  EXPECT_FALSE(v->lazy);
  EXPECT_EQ(value_address(*v), 0x1234u);
}

TEST(ScalarConversions, BitFieldsUnpackAndStoreInTargetBitOrder) {
  test_types types;
  type *signed_int = types.int_type, *unsigned_int = types.unsigned_int;
  // The bits 101 at the top of a big-endian byte.
  const uint8_t bytes[] = {0xa0, 0};
  value_ref_ptr holder = value_from_contents(types.make(TYPE_CODE_ARRAY, 2), bytes);
  // The three bits 101 are 5 unsigned; as a signed field the top bit is the sign, giving 5 - 8 =
  // -3.
  EXPECT_EQ(unpack_value_bits_as_long(signed_int, bytes, 0, 0, 3, holder.get()), -3);
  EXPECT_EQ(unpack_value_bits_as_long(unsigned_int, bytes, 0, 0, 3, holder.get()), 5);
  // Bit 2 lies inside the first field, which then has no value at all. The field at bits 3 to 5
  // does not touch it and still reads as 0.
  mark_value_bits_unavailable(*holder, 2, 1);
  EXPECT_EQ(unpack_value_bits_as_long(unsigned_int, bytes, 0, 0, 3, holder.get()), std::nullopt);
  EXPECT_EQ(unpack_value_bits_as_long(unsigned_int, bytes, 0, 3, 3, holder.get()), 0);

  captured_output output;
  uint8_t buffer[2] = {0, 0};
  // Three one bits from position 6 cross a byte boundary: two fall at the bottom of byte 0 (0x03)
  // and one at the top of byte 1 (0x80). -1 counts as fitting in a signed field, so there is no
  // warning.
  modify_field(signed_int, buffer, -1, 6, 3);
  EXPECT_EQ(output.take(), "");
  EXPECT_EQ(buffer[0], 0x03);
  EXPECT_EQ(buffer[1], 0x80);
  buffer[0] = buffer[1] = 0;
  // 9 is binary 1001 and needs four bits. After the warning the low three, 001, are stored at the
  // top of the byte, which gives 0x20.
  modify_field(signed_int, buffer, 9, 0, 3);
  EXPECT_TRUE(output.take().ends_with("warning: Value does not fit in 3 bits.\n"));
  EXPECT_EQ(buffer[0], 0x20);
}

TEST(ScalarConversions, FieldsOfStructValues) {
  test_types types;
  type *record = types.make(TYPE_CODE_STRUCT, 9, false, "record");
  set_fields(*record->main_type,
             {
                 field{.loc{.bitpos = 0}, .name = "whole", .type = types.int_type},
                 field{.loc{.bitpos = 32 + 30}, .bitsize = 5, .name = "straddling", .type = types.unsigned_int},
             });
  const uint8_t bytes[] = {0, 0, 0, 42, 0, 0, 0, 3, 0x80};
  value_ref_ptr v = value_from_contents_and_address(record, bytes, 0x100);
  value_ref_ptr whole = value_field(*v, 0);
  EXPECT_EQ(value_as_long(*whole), 42);
  EXPECT_EQ(whole->lval, lval_memory);
  EXPECT_EQ(value_address(*whole), 0x100u);
  // 30 + 5 bits do not fit a 4-byte container, so the field is read from its own bytes.
  value_ref_ptr straddling = value_field(*v, 1);
  // The field starts at bit 62, that is byte 7, bit 6. Its five bits are the last two of 0x03 and
  // the first three of 0x80, so 11100, or 0x1c.
  EXPECT_EQ(straddling->bitpos, 6);
  EXPECT_EQ(straddling->offset, 7);
  EXPECT_EQ(value_as_long(*straddling), 0x1c);
  EXPECT_EQ(error_of([&] { pack_long(nullptr, types.double_type, 1); }),
            "Unexpected type (9) encountered for integer constant.");
}

TEST(ScalarConversions, UnsignedNumbersStayPositiveAsFloats) {
  test_types types;
  const uint8_t ones[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
  // The same eight bytes are 2^64 - 1 when unsigned and -1 when signed. Converting through a
  // signed integer would give -1 for both.
  EXPECT_EQ(unpack_double(types.unsigned_long_long, ones).number, 18446744073709551615.0L);
  EXPECT_EQ(unpack_double(types.long_long, ones).number, -1);
  // The typedef has length 0, so the number of bytes to read has to come from its target, a
  // four-byte int.
  type *alias = types.make(TYPE_CODE_TYPEDEF, 0, false, "alias");
  alias->main_type->target_type = types.int_type;
  EXPECT_EQ(unpack_long(alias, ones), -1);
  // The type is 16 bytes long but the buffer has 8, so the length must be refused before the bytes
  // are read.
  type *wide = types.make(TYPE_CODE_INT, 16);
  EXPECT_EQ(error_of([&] { unpack_long(wide, ones); }),
            "That operation is not available on integers of more than 8 bytes.");
}

} // namespace
} // namespace vesk
