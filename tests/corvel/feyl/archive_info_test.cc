#include "corvel/feyl/archive_info.h"

#include "libquarn/output_stream.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

namespace corvel {
namespace {

using namespace std::string_literals;

std::string member(std::string_view name, std::string_view data) {
  return format("%-48s%-10u`\n%s%s", name, data.size(), data, data.size() % 2 ? "\n" : "");
}

struct raw_archive : testing::Test {
  std::unique_ptr<archive_info> open(std::string_view members, bool thin = false) {
    return archive_info::setup_archive(path, *mapped_file::open(directory.write("x.a", format("!<arch>\n%s", members))),
                                       thin, true);
  }

  scratch_directory directory;
  const std::string path = directory / "x.a";
  captured_output out{standard_output()}, errors{standard_error()};
};

TEST_F(raw_archive, reads_the_index_and_both_kinds_of_name) {
  const auto archive = open(member("/", "\0\0\0\1\0\0\1\2main\0"s) + member("//", "long_name.o/\n") + member("/0", "") +
                            member("short.o/", ""));
  ASSERT_TRUE(archive);
  EXPECT_EQ(archive->index_array, std::vector<uint64_t>{0x102});
  EXPECT_TRUE(archive->sym_table.starts_with("main\0"s));
  ASSERT_EQ(archive->next_arhdr_offset, 8u + 60 + 14 + 60 + 14);
  EXPECT_EQ(archive->get_archive_member_name_at(156), "long_name.o");
  EXPECT_EQ(archive->get_archive_member_name_at(216), "short.o");
  EXPECT_EQ(archive->make_qualified_name("short.o"), path + "(short.o)");
  EXPECT_FALSE(archive->get_archive_member_name_at(157));
  EXPECT_TRUE(errors.take().ends_with("did not find a valid archive header\n"));
}

TEST_F(raw_archive, follows_a_thin_member_into_another_archive) {
  directory.write("in.a", "!<arch>\n" + member("deep.o/", ""));
  const auto archive = open(member("//", "in.a/\n") + member("/0:8", "") + member("/0", ""), true);
  ASSERT_TRUE(archive);
  EXPECT_EQ(out.take(), path + " has no archive index\n");
  EXPECT_EQ(archive->get_archive_member_name_at(74), "deep.o");
  EXPECT_EQ(archive->make_qualified_name("deep.o"), path + "[" + directory / "in.a" + "(deep.o)]");
  EXPECT_EQ(archive->get_archive_member_name_at(134), "in.a");
  EXPECT_EQ(archive->make_qualified_name("in.a"), path + "[in.a]");
}

TEST_F(raw_archive, says_what_is_damaged) {
  const std::pair<std::string, std::string_view> cases[] = {
      {"short", "failed to read archive header\n"},
      {member("/", ""), "the archive index is empty\n"},
      {member("/SYM64/", "\0\0\0\0\0\0\0\2ab"s), "have 2 entries of 8 bytes, but the size is only 2\n"},
      {member("/", "\0\0\0\0"s), "the archive has an index but no symbols\n"},
      {member("/", "\0\0\0\0ab"s) + "x", "failed to read archive header following archive index\n"},
      {member("//", "abcd").substr(0, 62), "failed to read long symbol name string table\n"},
  };
  for (const auto &[members, message] : cases) {
    EXPECT_FALSE(open(members));
    EXPECT_TRUE(errors.take().ends_with(message)) << message;
  }
}

} // namespace
} // namespace corvel
