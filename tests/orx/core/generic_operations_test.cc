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

/// Its core files are "C:" and the failing command, if there is one.
class toy_core_target final : public orx_target {
public:
  toy_core_target() : orx_target({.name = "toy-core"}) {}

  bool core_file_p(orx &file) const override { return as_text(file.image).starts_with("C:"); }
  std::optional<std::string_view> core_file_failing_command(orx &core) const override {
    const std::string_view command = as_text(core.image).substr(2);
    return command.empty() ? std::nullopt : std::optional(command);
  }
};

TEST_F(generic_operations, a_core_matches_an_executable_of_the_same_base_name_or_when_either_is_unknown) {
  const toy_core_target cores;
  orx_library with_cores({&cores, &toy}, {}, orx_generic_archive_format());
  const struct {
    std::string_view core, executable;
    bool matches;
  } cases[] = {
      {"C:/usr/bin/prog", "build/prog", true},
      {"C:/usr/bin/prog", "build/prog2", false},
      {"C:prog", "prog", true},
      {"C:/usr/bin/prog", "build/Prog", false},
      {"C:", "build/prog2", true},
      {"C:/usr/bin/prog", "", true},
      {"C:/usr/bin/", "build/prog", false},
  };
  for (const auto &c : cases) {
    const auto core = orx_openr_memory(with_cores, "core", bytes_of(c.core), "toy-core");
    ASSERT_TRUE(orx_check_format(*core, orx_core)) << c.core;
    const auto executable = orx_openr_memory(with_cores, c.executable, bytes_of("T:"), "toy");
    EXPECT_EQ(generic_core_file_matches_executable_p(*core, *executable), c.matches) << c.core << " " << c.executable;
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
