#include "preproc/dependencies.h"

#include "libquarn/output_stream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::string written(const deps &d, unsigned width, bool phony = false) {
  output_stream out;
  deps_write(d, out, width);
  if (phony) deps_phony_targets(d, out);
  return out.buffer();
}

TEST(dependencies, default_targets) {
  for (const auto &[source, target] : {std::pair{"dir/file.c", "file.o"},
                                       {"README", "README.o"},
                                       {"", "-"},
                                       {"a.b.c", "a.b.o"},
                                       {"my file.c", "my\\ file.o"}}) {
    auto d = deps_init();
    deps_add_default_target(*d, source);
    deps_add_default_target(*d, "other.c");
    EXPECT_EQ(d->targetv, std::vector<std::string>{target});
  }
}

TEST(dependencies, names_are_quoted_for_make) {
  auto d = deps_init();
  deps_add_target(*d, "t.o", true);
  for (const char *name : {"my file.h", "a$b.h", "c#d.h", "e\\ f.h", "tab\t.h"}) deps_add_dep(*d, name);
  EXPECT_EQ(written(*d, 0), "t.o: my\\ file.h a$$b.h c\\#d.h e\\\\\\ f.h tab\\\t.h\n");
}

TEST(dependencies, prefixes_are_removed_once) {
  auto d = deps_init();
  deps_add_vpath(*d, "src:lib");
  for (const char *name : {"src/a.h", "src/../a.h", "srcx/a.h", "./././/a.h", "lib/src/b.h", "/usr/c.h"})
    deps_add_dep(*d, name);
  EXPECT_EQ(d->depv, (std::vector<std::string>{"a.h", "src/../a.h", "srcx/a.h", "a.h", "src/b.h", "/usr/c.h"}));
}

TEST(dependencies, empty_prefixes_are_skipped) {
  auto d = deps_init();
  deps_add_vpath(*d, "src::");
  EXPECT_EQ(d->vpathv, std::vector<std::string>{"src"});
  deps_add_dep(*d, "/usr/include/stdio.h");
  EXPECT_EQ(d->depv, std::vector<std::string>{"/usr/include/stdio.h"});
}

TEST(dependencies, lines_wrap_at_the_width) {
  auto d = deps_init();
  deps_add_target(*d, "main.o", false);
  for (int i = 0; i < 6; ++i) deps_add_dep(*d, "header_number_" + std::to_string(i) + ".h");
  // The names are 17 bytes long: "main.o:" and three of them fill 61 columns, a fourth would pass 72.
  EXPECT_EQ(written(*d, 72), "main.o: header_number_0.h header_number_1.h header_number_2.h \\\n"
                             " header_number_3.h header_number_4.h header_number_5.h\n");
  // Narrow widths count as 34.
  EXPECT_EQ(written(*d, 10), written(*d, 34));
  EXPECT_EQ(written(*d, 34),
            "main.o: header_number_0.h \\\n header_number_1.h \\\n header_number_2.h \\\n header_number_3.h \\\n"
            " header_number_4.h \\\n header_number_5.h\n");
  EXPECT_EQ(written(*d, 0).find('\\'), std::string::npos);
}

TEST(dependencies, phony_targets_for_all_but_the_source) {
  auto d = deps_init();
  deps_add_target(*d, "m.o", false);
  deps_add_dep(*d, "m.c");
  deps_add_dep(*d, "a.h");
  deps_add_dep(*d, "b.h");
  EXPECT_EQ(written(*d, 0, true), "m.o: m.c a.h b.h\n\na.h:\n\nb.h:\n");
}

std::string saved(const deps &d) {
  output_stream out;
  EXPECT_EQ(deps_save(d, out), 0);
  return out.buffer();
}

TEST(dependencies, restored_as_stored) {
  auto d = deps_init();
  deps_add_vpath(*d, "src");
  deps_add_dep(*d, "self file.c");
  deps_add_dep(*d, "src/my file.h");
  deps_add_dep(*d, "a$b.h");
  const std::string bytes = saved(*d);

  auto restored = deps_init();
  deps_add_vpath(*restored, "my");
  byte_view in = as_byte_view(bytes);
  ASSERT_EQ(deps_restore(restored.get(), in, "self file.c"), 0);
  EXPECT_TRUE(in.empty());
  // Neither quoted again nor stripped of a prefix again; the own file is left out.
  EXPECT_EQ(restored->depv, (std::vector<std::string>{"my\\ file.h", "a$$b.h"}));

  byte_view skip = as_byte_view(bytes);
  EXPECT_EQ(deps_restore(nullptr, skip, nullptr), 0);
}

TEST(dependencies, damaged_saved_forms_are_refused) {
  auto d = deps_init();
  deps_add_dep(*d, "a.h");
  const std::string bytes = saved(*d);
  std::string huge_count = bytes, huge_length = bytes;
  const uint32_t count = 0xffffffff;
  std::memcpy(huge_count.data(), &count, sizeof count);
  const uint64_t length = ~uint64_t{0} - 64;
  std::memcpy(huge_length.data() + 4, &length, sizeof length);
  for (const std::string &damaged : {bytes.substr(0, bytes.size() - 1), bytes.substr(0, 2), huge_count, huge_length}) {
    auto restored = deps_init();
    byte_view in = as_byte_view(damaged);
    EXPECT_EQ(deps_restore(restored.get(), in, nullptr), -1);
  }
}

} // namespace
