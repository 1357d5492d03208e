#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>

#include "libquarn/output_stream.h"
#include "libquarn/program.h"
#include "orx/core/debug_link.h"
#include "orx/core/file_io.h"
#include "orx/fixture.h"

namespace {

using namespace std::literals;
using files = orx_fixture;

TEST_F(files, a_failed_open_tells_why) {
  EXPECT_FALSE(orx_openr(toys, "absent"));
  errno = 0;
  EXPECT_EQ(orx_errmsg(), "No such file or directory");
  put_file("present", "");
  const int descriptor = ::open("present", O_RDONLY);
  EXPECT_FALSE(orx_fdopenr(toys, "present", "vax", descriptor));
  EXPECT_EQ(orx_errmsg(), "Invalid orx target");
  EXPECT_EQ(::fcntl(descriptor, F_GETFD), -1);
  EXPECT_EQ(orx_errmsg(orx_error_type{99}), "#<Invalid error code>");
}

TEST_F(files, messages_name_members_and_sections_and_are_never_cut) {
  const std::string name = "100%s" + std::string(2000, 'x');
  orx archive(toys, "lib.a", toy), member(toys, name, toy);
  member.my_archive = &archive;
  orx_error_handler("%d: %B: %A", 7, member, orx_make_section(member, ".text"));
  EXPECT_EQ(messages, "7: lib.a(" + name + "): .text|");

  orx_set_input_error(archive, orx_error_wrong_format);
  EXPECT_EQ(orx_errmsg(), "Error reading lib.a: File in wrong format");

  orx_set_error_handler({});
  captured_output errors(standard_error());
  EXPECT_EQ(run_to_exit([]() -> int { orx_abort(); }), 1);
  const std::string text = errors.take();
  EXPECT_TRUE(text.ends_with("\nORX: Please report this bug.\n")) << text;
  EXPECT_EQ(text.find("\n\n"), std::string::npos) << text;
}

TEST_F(files, scattered_writes_and_reads_agree_with_a_plain_array) {
  // More than the cache holds, so blocks are written back and fetched again.
  constexpr size_t size = 12 << 20;
  std::mt19937 random(1);
  std::string expected;
  auto file = create(toys, "out");
  for (int i = 0; i < 3000; ++i) {
    const size_t position = random() % size, count = 1 + random() % (i % 100 == 0 ? 400000 : 300);
    const std::string data(count, static_cast<char>(random() % 4));
    expected.resize(std::max(expected.size(), position + count));
    std::ranges::copy(data, &expected[position]);
    ASSERT_TRUE(orx_write_at(*file, position, as_byte_view(data)));
    const size_t probe = random() % expected.size(), length = std::min<size_t>(200, expected.size() - probe);
    ASSERT_EQ(as_text(*orx_read_at(*file, probe, length)), std::string_view(expected).substr(probe, length));
  }
  EXPECT_FALSE(orx_read_at(*file, expected.size(), 1));
  ASSERT_TRUE(orx_close(std::move(file)));
  EXPECT_TRUE(file_text("out") == expected);
}

TEST_F(files, an_output_that_fails_or_is_dropped_leaves_the_old_file) {
  put_file("out", "old");
  EXPECT_TRUE(orx_bwrite(*create(toys, "out"), "new"));

  auto file = create(toys, "out");
  EXPECT_TRUE(orx_bwrite(*file, std::string(100, 'x')));
  rlimit limit = {};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit tight = {10, limit.rlim_max};
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &tight);
  const bool closed = orx_close(std::move(file));
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, handler);

  EXPECT_FALSE(closed);
  EXPECT_EQ(orx_errmsg(), "File too large");
  EXPECT_EQ(file_text("out"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

TEST_F(files, an_executable_gets_the_execute_bits_that_the_umask_allows) {
  const mode_t mask = ::umask(027);
  auto file = create(toys, "prog");
  file->flags |= EXEC_P;
  EXPECT_TRUE(orx_close(std::move(file)));
  ::umask(mask);
  EXPECT_EQ(std::filesystem::status("prog").permissions(), std::filesystem::perms{0750});
}

TEST_F(files, a_file_written_in_memory_can_be_turned_round_and_read) {
  const orx model(toys, "model", toy);
  toys.use_reserved_ids(1);
  auto file = orx_create("made", model);
  EXPECT_EQ(file->id, ~0U);
  EXPECT_EQ(orx_create("next", model)->id, model.id + 1);

  ASSERT_TRUE(orx_make_writable(*file));
  ASSERT_TRUE(orx_bwrite(*file, "B:") && orx_seek(*file, 4) && orx_bwrite(*file, "z"));
  ASSERT_TRUE(orx_make_readable(*file));
  EXPECT_EQ(file->xvec, &bsd_toy);
  byte_vector buffer(8);
  ASSERT_TRUE(orx_seek(*file, 1));
  buffer.resize(orx_bread(*file, buffer));
  EXPECT_EQ(as_text(buffer), ":\0\0z"sv);
  EXPECT_EQ(orx_get_error(), orx_error_file_truncated);
  EXPECT_FALSE(orx_make_writable(*file));
}

TEST_F(files, a_file_can_be_served_by_the_caller) {
  const auto serve = [](byte_span buffer, ufile_ptr position) -> std::optional<size_t> {
    return "T:abc"sv.copy(reinterpret_cast<char *>(buffer.data()), 2, position);
  };
  EXPECT_EQ(as_text(orx_openr_iovec(toys, "remote", {}, serve)->image), "T:abc");
  EXPECT_FALSE(orx_openr_iovec(toys, "remote", {}, [](byte_span, ufile_ptr) { return std::nullopt; }));
}

TEST_F(files, a_debug_link_is_written_and_followed_to_the_file_with_its_crc) {
  std::filesystem::create_directories("bin/.debug");
  put_file("bin/.debug/prog.debug", "123456789");
  put_file("bin/prog.debug", "stale");
  auto output = create(toys, "bin/prog");
  asection *link = orx_create_gnu_debuglink_section(*output, "bin/.debug/prog.debug");
  EXPECT_FALSE(orx_create_gnu_debuglink_section(*output, "another"));
  ASSERT_TRUE(orx_fill_in_gnu_debuglink_section(*link, "bin/.debug/prog.debug") && orx_close(std::move(output)));
  // The standard check value of CRC-32.
  EXPECT_EQ(file_text("bin/prog"), "prog.debug\0\0\xcb\xf4\x39\x26"sv);

  auto input = orx_openr(toys, "bin/prog");
  link = orx_make_section_with_flags(*input, ".gnu_debuglink", SEC_HAS_CONTENTS);
  link->size = 16;
  EXPECT_EQ(orx_follow_gnu_debuglink(*input), "bin/.debug/prog.debug");

  const std::string global = "global" + std::filesystem::canonical("bin").string();
  std::filesystem::create_directories(global);
  std::filesystem::rename("bin/.debug/prog.debug", global + "/prog.debug");
  EXPECT_EQ(orx_follow_gnu_debuglink(*input, "global"), global + "/prog.debug");

  link->size = 15;
  EXPECT_FALSE(orx_get_debug_link_info(*input));
  orx_rename_section(*link, ".gnu_debugaltlink");
  EXPECT_EQ(orx_get_alt_debug_link_info(*input)->build_id.size(), 4U);
  EXPECT_EQ(orx_follow_gnu_debugaltlink(*input), "bin/prog.debug");
}

} // namespace
