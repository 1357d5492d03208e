// The questions that readers ask of a model.
#include "corvel/debuginfo/model/debug_handle.h"
#include "libquarn/output_stream.h"

#include <gtest/gtest.h>

namespace corvel {
namespace {

// The empty slot stands for a type used before its definition. Until it is filled, the name query
// answers with the tag given at creation, and looking through `n` stops at the indirect type
// itself.
TEST(debug_model, queries_look_through_names_and_end_on_a_circle) {
  debug_handle model;
  model.debug_set_filename("u.c");
  debug_type *const slot = model.make_slot();
  const debug_type forward = model.debug_make_indirect_type(slot, "later");
  const debug_type named = model.debug_name_type("n", forward);
  EXPECT_EQ(debug_get_type_name(forward), "later");
  EXPECT_EQ(debug_get_real_type(named), forward);

  const debug_type byte = model.debug_make_int_type(1, true);
  *slot = model.debug_make_pointer_type(byte);
  // The size is recorded on the indirect type, yet must be readable through `named`, which leads
  // to it.
  debug_record_type_size(forward, 4);
  EXPECT_EQ(debug_get_target_type(named), byte);
  EXPECT_EQ(debug_get_type_size(named), 4u);

  captured_output messages(standard_error());
  debug_record_type_size(forward, 0);
  *slot = named;
  // `n` now leads to the slot and the slot back to `n`. Both queries must still end, and the two
  // together give a single circular warning.
  EXPECT_EQ(debug_get_type_size(named), 0u);
  EXPECT_EQ(debug_get_type_kind(forward), DEBUG_KIND_ILLEGAL);
  EXPECT_EQ(messages.take(), "Warning: changing type size from 4 to 0\n"
                             "debug_get_real_type: circular debug information for n\n");
}

TEST(debug_model, typedefs_are_found_in_file_order_within_their_unit_and_tags_in_any_unit) {
  debug_handle model;
  const debug_type type = model.debug_make_void_type();
  model.debug_set_filename("u.c");
  ASSERT_TRUE(model.debug_start_source("u.h"));
  model.debug_name_type("t", type);
  const debug_type tag = model.debug_tag_type("s", type);
  ASSERT_TRUE(model.debug_start_source("u.c"));
  const debug_type in_first_file = model.debug_name_type("t", type);
  // `u.c` is the file that opened the unit, so its `t` comes first in file order although the one
  // in `u.h` was made earlier.
  EXPECT_EQ(model.debug_find_named_type("t"), in_first_file);

  // A new unit hides the typedefs of the one before but not its tags: the older `s` is found even
  // though `v.c` has its own.
  model.debug_set_filename("v.c");
  model.debug_tag_type("s", type);
  EXPECT_EQ(model.debug_find_named_type("t"), nullptr);
  EXPECT_EQ(model.debug_find_tagged_type("s"), tag);
}

TEST(debug_model, basic_types_carry_their_kind_and_size) {
  debug_handle model;
  const std::tuple<debug_type, debug_type_kind, unsigned> cases[] = {
      {model.debug_make_bool_type(1), DEBUG_KIND_BOOL, 1},
      {model.debug_make_bool_type(4), DEBUG_KIND_BOOL, 4},
      {model.debug_make_float_type(8), DEBUG_KIND_FLOAT, 8},
      {model.debug_make_complex_type(16), DEBUG_KIND_COMPLEX, 16},
      {model.debug_make_int_type(2, false), DEBUG_KIND_INT, 2},
      {model.debug_make_void_type(), DEBUG_KIND_VOID, 0}};
  for (const auto &[type, kind, size] : cases) {
    EXPECT_EQ(debug_get_type_kind(type), kind) << size;
    EXPECT_EQ(debug_get_type_size(type), size) << kind;
  }
}

} // namespace
} // namespace corvel
