// Ada value operations on values made in memory: packed subscripts and record components.
#include "vesk/languages/ada/ada_values.h"

#include "../c_language_fixture.h"

#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

type *int_type() { return arch_integer_type(nullptr, 32, false, "integer"); }

/// A packed array of eight 1-bit elements indexed 1 .. 8, holding the byte 0b10100001.
value_ref_ptr packed_bits() {
  type *bit = arch_integer_type(nullptr, 8, true, "bit");
  type *range = create_range_type(nullptr, int_type(), 1, 8);
  type *array = create_array_type(nullptr, bit, range);
  array->main_type->fields[0].bitsize = 1;
  array->length = 1;
  value_ref_ptr v = allocate_value(array);
  value_contents_raw(*v)[0] = 0xa1;
  return v;
}

int64_t packed_element(value &array, int64_t index) {
  value_ref_ptr subscript = value_from_longest(int_type(), index);
  value *subscripts[] = {subscript.get()};
  return value_as_long(*ada_value_subscript(array, subscripts));
}

TEST(AdaValues, PackedSubscriptsReadTheirBits) {
  value_ref_ptr bits = packed_bits();
  const int64_t expected[] = {1, 0, 1, 0, 0, 0, 0, 1};
  for (int64_t i = 1; i <= 8; ++i) EXPECT_EQ(packed_element(*bits, i), expected[i - 1]) << i;
}

TEST(AdaValues, PackedSubscriptsOutsideTheArrayReadNothingPastIt) {
  value_ref_ptr bits = packed_bits();
  // Out of bounds: a warning, and an element outside the array's byte reads as zero.
  EXPECT_EQ(packed_element(*bits, 9), 0);
  EXPECT_EQ(packed_element(*bits, 1000), 0);
  EXPECT_EQ(packed_element(*bits, -1000), 0);
  value_ref_ptr one = value_from_longest(int_type(), 1);
  value *two[] = {one.get(), one.get()};
  EXPECT_THROW(ada_value_subscript(*bits, two), vesk_exception);
}

TEST(AdaValues, ComponentsAreFoundAndCountedInOrder) {
  // The error names the type as the current language prints it.
  const language_defn *previous = testing::use_c_language();
  type *rec = arch_composite_type(nullptr, "pck__rec", TYPE_CODE_STRUCT);
  for (const char *name : {"x", "y", "z"}) {
    field f;
    f.name = name;
    f.type = int_type();
    f.loc.bitpos = int(rec->main_type->fields.size()) * 32;
    append_field(*rec->main_type, f);
  }
  rec->length = 12;
  EXPECT_EQ(num_visible_fields(rec), 3);
  type *found = nullptr;
  int byte_offset = -1, index = 0;
  ASSERT_TRUE(find_struct_field("z", rec, 0, &found, &byte_offset, nullptr, nullptr, &index));
  EXPECT_EQ(byte_offset, 8);
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(find_struct_field("w", rec, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_THROW(ada_lookup_struct_elt_type(rec, "w", false, false, nullptr), vesk_exception);
  EXPECT_EQ(ada_lookup_struct_elt_type(rec, "w", false, true, nullptr), nullptr);
  if (previous != nullptr) set_language(previous->la_language);
}

} // namespace
} // namespace vesk
