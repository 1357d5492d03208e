#include "vesk/values/memory_values.h"

#include "../support/console_fixture.h"
#include "libquarn/objalloc.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/casts.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/string_print.h"
#include "vesk/values/value_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace vesk {
namespace {

/// Memory at 0x1000 that can be read and written, and counts each access with its length.
class memory_layer final : public target_ops {
public:
  std::string_view shortname() const override { return "memory"; }
  std::string_view longname() const override { return "memory"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return file_stratum; }
  bool has_memory() override { return true; }
  int64_t xfer_partial(target_object, const char *, uint8_t *readbuf, const uint8_t *writebuf, ULONGEST offset,
                       ULONGEST length) override {
    if (offset < base || offset >= base + bytes.size()) return TARGET_XFER_E_IO;
    const size_t count = std::min<size_t>(length, base + bytes.size() - offset);
    if (readbuf) std::memcpy(readbuf, bytes.data() + (offset - base), count), reads.push_back(count);
    if (writebuf) std::memcpy(bytes.data() + (offset - base), writebuf, count), writes.push_back(count);
    return int64_t(count);
  }
  static constexpr ULONGEST base = 0x1000;
  std::vector<uint8_t> bytes = std::vector<uint8_t>(64, 0);
  std::vector<size_t> reads, writes;
};

class memory_values : public testing::console_test {
protected:
  /// The generic printers and rules, which no language's own replace.
  scoped_restore<const language_defn *> no_language{current_language(), nullptr};
  memory_values() { push_target(layer); }
  ~memory_values() override { (void)unpush_target(layer); }

  /// A struct of one 4-byte int holding a 3-bit field at bit position 4, signed or not.
  type *struct_with_bitfield(bool is_unsigned) {
    type *t = alloc_type_arch(nullptr);
    t->main_type->code = TYPE_CODE_STRUCT;
    t->length = 4;
    field f;
    f.name = "f";
    f.type = is_unsigned ? b.builtin_unsigned_int : b.builtin_int;
    f.bitsize = 3;
    f.loc.bitpos = 4;
    append_field(*t->main_type, f);
    return t;
  }
  static std::string error_of(const std::function<void()> &body) {
    auto caught = catch_exception(RETURN_MASK_ERROR, body);
    return caught ? caught->message : "";
  }

  memory_layer layer;
  const builtin_type &b = get_builtin_type(nullptr);
};

TEST_F(memory_values, PointersReachTheirObjectsAndBack) {
  layer.bytes[3] = 42;
  value_ref_ptr object = value_at_lazy(b.builtin_int, 0x1000);
  EXPECT_TRUE(layer.reads.empty()) << "a lazy value reads nothing";
  value_ref_ptr pointer = value_addr(*object);
  EXPECT_EQ(value_as_address(*pointer), 0x1000u);
  value_ref_ptr back = value_ind(*pointer);
  EXPECT_EQ(value_as_long(*back), 42);
  // &*p is p, and a reference's address has the reference's bits.
  value_ref_ptr reference = value_ref(*back);
  EXPECT_EQ(value_as_address(*value_addr(*reference)), 0x1000u);
  EXPECT_EQ(error_of([&] { value_at(b.builtin_void, 0x1000); }), "Attempt to dereference a generic pointer.");
  EXPECT_EQ(error_of([&] { value_at(b.builtin_int, 0x2000); }), "Cannot access memory at address 0x2000");
}

TEST_F(memory_values, RepeatsAndSlicesReadTheElementsAtTheirPlace) {
  for (int k = 0; k < 4; ++k) layer.bytes[size_t(4 * k + 3)] = uint8_t(10 + k);
  value_ref_ptr first = value_at_lazy(b.builtin_int, 0x1000);
  value_ref_ptr array = value_repeat(*first, 4);
  EXPECT_EQ(check_typedef(array->type)->length, 16u);
  EXPECT_EQ(value_address(*array), 0x1000u);
  value_ref_ptr slice = value_slice(*array, 1, 2);
  EXPECT_EQ(check_typedef(slice->type)->length, 8u);
  EXPECT_EQ(value_address(*slice), 0x1004u);
  int64_t low, high;
  ASSERT_TRUE(get_array_bounds(check_typedef(slice->type), &low, &high));
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 2);
  // An empty slice at the lower bound is a slice; one past the upper bound is not.
  EXPECT_EQ(error_of([&] { value_slice(*array, 0, 0); }), "");
  EXPECT_EQ(error_of([&] { value_slice(*array, 3, 2); }), "slice out of range");
  EXPECT_EQ(error_of([&] { value_repeat(*first, -1); }), "Invalid number -1 of repetitions.");
  value_ref_ptr constant = value_from_longest(b.builtin_int, 1);
  EXPECT_EQ(error_of([&] { value_repeat(*constant, 2); }), "Only values in memory can be extended with '@'.");
}

TEST_F(memory_values, SlicesAndCastsToArraysMadeAgainTakeNoMoreRoom) {
  // The array types that a slice or a cast to an array of unstated length makes are shared: a front end that
  // evaluates the same watch expression all day takes the room of one evaluation.
  value_ref_ptr array = value_repeat(*value_at_lazy(b.builtin_int, 0x1000), 4);
  type *open = new_array_range_type(b.builtin_char, 0, 0);
  open->fields()[0].type->main_type->bounds()->high_undefined = true;
  value_ref_ptr number = value_from_longest(b.builtin_int, 1234);
  const std::function<type *()> makers[] = {
      [&] { return value_slice(*array, 1, 2)->type; },
      [&] { return value_cast(open, *number)->type; },
  };
  const objalloc &types = type_storage(b.builtin_char);
  for (const auto &make : makers) {
    type *first = make();
    const size_t room = types.memory_used();
    for (int n = 0; n < 10000; ++n) ASSERT_EQ(make(), first);
    EXPECT_EQ(types.memory_used(), room);
  }
  // A slice keeps the kind of array it is taken from.
  value_ref_ptr text = allocate_value(lookup_string_range_type(b.builtin_char, 0, 5));
  EXPECT_EQ(check_typedef(value_slice(*text, 1, 2)->type)->code(), TYPE_CODE_STRING);
  EXPECT_EQ(check_typedef(value_cast(open, *number)->type)->length, 4u);
}

TEST_F(memory_values, BitFieldsAreWrittenInOneAccessWhereAligned) {
  struct row {
    CORE_ADDR address;
    bool is_unsigned;
    size_t access;
    int64_t read_back;
  };
  // 5 in a signed 3-bit field is the bits 101, which read back as -3; at an address that is not a multiple of 4
  // only the byte that holds the field is touched.
  const row rows[] = {{0x1000, false, 4, -3}, {0x1000, true, 4, 5}, {0x1002, false, 1, -3}};
  for (const row &r : rows) {
    layer.reads.clear(), layer.writes.clear();
    std::fill(layer.bytes.begin(), layer.bytes.end(), 0xff);
    type *s = struct_with_bitfield(r.is_unsigned);
    value_ref_ptr object = value_at(s, r.address);
    layer.reads.clear();
    value_ref_ptr field = value_field(*object, 0);
    value_ref_ptr five = value_from_longest(b.builtin_int, 5);
    value_ref_ptr result = value_assign(*field, *five);
    EXPECT_EQ(value_as_long(*result), r.read_back) << r.address;
    EXPECT_EQ(layer.reads, std::vector<size_t>{r.access}) << r.address;
    EXPECT_EQ(layer.writes, std::vector<size_t>{r.access}) << r.address;
    // Bits 4 to 6 of the byte that holds the field (bits from the most significant end) now hold 101; the rest
    // kept their ones.
    EXPECT_EQ(layer.bytes[r.address - 0x1000], 0xfb) << r.address;
  }
}

TEST_F(memory_values, AssignmentsCheckTheirDestination) {
  value_ref_ptr constant = value_from_longest(b.builtin_int, 1), two = value_from_longest(b.builtin_int, 2);
  EXPECT_EQ(error_of([&] { value_assign(*constant, *two); }), "Left operand of assignment is not an lvalue.");
  constant->modifiable = false;
  EXPECT_EQ(error_of([&] { value_assign(*constant, *two); }), "Left operand of assignment is not a modifiable lvalue.");
  // A memory destination takes the source cast to its type.
  value_ref_ptr cell = value_at(b.builtin_short, 0x1000);
  value_ref_ptr big = value_from_longest(b.builtin_int, 0x12345);
  value_ref_ptr stored = value_assign(*cell, *big);
  EXPECT_EQ(value_as_long(*stored), 0x2345);
  EXPECT_EQ(layer.bytes[0], 0x23);
  EXPECT_EQ(layer.bytes[1], 0x45);
}

TEST_F(memory_values, CastsFollowTheirMatrix) {
  struct row {
    const char *what;
    std::function<value_ref_ptr()> cast;
    int64_t expected;
  };
  const row rows[] = {
      {"300 to signed char", [&] { return value_cast(b.builtin_signed_char, *value_from_longest(b.builtin_int, 300)); },
       44},
      {"a pointer to a 64-bit integer keeps its bits unsigned",
       [&] { return value_cast(b.builtin_long_long, *value_from_pointer(b.builtin_data_ptr, 0x80000000)); },
       0x80000000},
      {"0 to a data member pointer is -1",
       [&] {
         return value_cast(lookup_memberptr_type(b.builtin_int, alloc_type_arch(nullptr)),
                           *value_from_longest(b.builtin_int, 0));
       },
       -1},
  };
  for (const row &r : rows) EXPECT_EQ(value_as_long(*r.cast()), r.expected) << r.what;

  // A double read as an array of ints of no stated size has two elements.
  type *open = lookup_array_range_type(b.builtin_int, 0, 0);
  open->fields()[0].type->main_type->bounds()->high_undefined = true;
  value_ref_ptr d = value_from_double(b.builtin_double, 1.0);
  EXPECT_EQ(check_typedef(value_cast(open, *d)->type)->length, 8u);

  // 2^32 does not fit a 32-bit address.
  value_cast(b.builtin_data_ptr, *value_from_longest(b.builtin_long_long, int64_t(1) << 32));
  EXPECT_NE(err.release().find("value truncated"), std::string::npos);

  // An array that a type's 32-bit length cannot hold is refused, not cut to its low bits.
  type *huge = lookup_array_range_type(b.builtin_int, 0, 0x4000000000000000);
  EXPECT_EQ(error_of([&] { value_cast(huge, *value_at_lazy(b.builtin_int, 0x1000)); }),
            "Array of 4611686018427387905 elements is too large.");
}

TEST_F(memory_values, StringsAreReadUpToTheirNullInChunks) {
  const char text[] = "hello, world";
  std::memcpy(layer.bytes.data(), text, sizeof text);
  read_string_result read = read_string(0x1000, -1, 1, 200, ORX_ENDIAN_BIG);
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), std::string(text, sizeof text));
  // Chunks of at most 8 characters, so that a slow link stops soon after the terminator.
  EXPECT_EQ(layer.reads, (std::vector<size_t>{8, 8}));

  // Memory that ends after three characters: what was read and the error; a string of a given length that was cut
  // short has an ellipsis too.
  std::memcpy(layer.bytes.data() + 61, "abc", 3);
  value_print_options options = get_user_print_options();
  val_print_string(b.builtin_char, "", 0x1000 + 61, -1, out, options);
  EXPECT_EQ(out.release(), "\"abc\"<error: Cannot access memory at address 0x1040>");
  val_print_string(b.builtin_char, "", 0x1000 + 61, 5, out, options);
  EXPECT_EQ(out.release(), "\"abc\"...<error: Cannot access memory at address 0x1040>");
}

} // namespace
} // namespace vesk
