#include "orx/fixture.h"

namespace {

using generic_operations = orx_fixture;

TEST_F(generic_operations, byte_orders_must_match_unless_one_is_unknown) {
  const toy_target little({.name = "little", .byteorder = ORX_ENDIAN_LITTLE}, "L:");
  orx_library mixed({&toy, &little, &bsd_toy}, {}, orx_generic_archive_format());
  const auto big_file = recognise(mixed, "T:", orx_object, "toy");
  const auto little_file = recognise(mixed, "L:", orx_object, "little");
  const auto unknown_file = recognise(mixed, "B:", orx_object, "bsd-toy");
  ASSERT_TRUE(big_file && little_file && unknown_file);

  const struct {
    const orx &input, &output;
    std::string_view complaint; ///< Empty when the two may be combined.
  } cases[] = {
      {*big_file, *little_file, "in: compiled for a big endian system and target is little endian|"},
      {*little_file, *big_file, "in: compiled for a little endian system and target is big endian|"},
      {*big_file, *big_file, ""},
      {*unknown_file, *big_file, ""},
      {*little_file, *unknown_file, ""},
  };
  for (const auto &[input, output, complaint] : cases) {
    messages.clear();
    orx_set_error(orx_error_no_error);
    EXPECT_EQ(orx_generic_verify_endian_match(input, output), complaint.empty()) << complaint;
    EXPECT_EQ(messages, complaint);
    EXPECT_EQ(orx_get_error(), complaint.empty() ? orx_error_no_error : orx_error_wrong_format) << complaint;
  }
}

TEST_F(generic_operations, formats_have_names) {
  EXPECT_EQ(orx_format_string(orx_unknown), "unknown");
  EXPECT_EQ(orx_format_string(orx_object), "object");
  EXPECT_EQ(orx_format_string(orx_archive), "archive");
  EXPECT_EQ(orx_format_string(orx_core), "core");
  EXPECT_EQ(orx_format_string(static_cast<orx_format>(orx_core + 1)), "invalid");
}

} // namespace
