/*
 * Checks the layer that opens object files by name and shares their handles by reference count.
 * Files are written to a scratch directory and opened through the sharing or the non-sharing call,
 * and the list of open handles then tells when a handle is really closed. Other tests cover
 * section numbering, the checksum and one handle keeping another alive. The library is set up once
 * for the suite, before the first file is opened.
 */
#include "vesk/support/orx_handles.h"

#include "orx/core/error.h"
#include "orx/targets/targets.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/time.h>

namespace vesk {
namespace {

class orx_handles_fixture : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // A static local is initialised once and lasts until the program ends, so the library set here
    // stays valid if the suite is set up again.
    static orx_library library = orx_init(bare_metal_configuration);
    set_vesk_orx_library(library);
  }
  // Compares addresses without looking behind them, so it may be asked about a handle that has
  // been closed.
  bool listed(const orx *file) const { return std::ranges::count(all_orxs(), file) == 1; }

  scratch_directory dir_;
};

TEST_F(orx_handles_fixture, AnUnchangedFileOpenedByNameIsShared) {
  const std::string path = dir_.write("image.bin", "abcdefgh");
  orx_ref first = vesk_orx_open(path, "binary");
  ASSERT_TRUE(first);
  orx_ref second = vesk_orx_open(path, "binary");
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(vesk_orx_data_of(*first)->refc, 2);
  // A handle opened without the cache is never shared.
  orx_ref fresh = vesk_orx_openr(path, "binary");
  EXPECT_NE(fresh.get(), first.get());
  // A plain pointer, which adds no reference, to look the handle up after its owners are gone.
  // Dropping the first of two references must leave it listed, and dropping the second must not.
  orx *shared = first.get();
  first = {};
  EXPECT_TRUE(listed(shared));
  second = {};
  EXPECT_FALSE(listed(shared));
  EXPECT_TRUE(listed(fresh.get()));
}

TEST_F(orx_handles_fixture, AFileWithANewModificationTimeGetsANewHandle) {
  const std::string path = dir_.write("image.bin", "abcdefgh");
  orx_ref old_handle = vesk_orx_open(path, "binary");
  ASSERT_TRUE(old_handle);
  // Access time, then modification time. Setting them outright gives the file a different time
  // without waiting for the clock to move on.
  const timeval later[2] = {{2000000000, 0}, {2000000000, 0}};
  ASSERT_EQ(utimes(path.c_str(), later), 0);
  orx_ref new_handle = vesk_orx_open(path, "binary");
  ASSERT_TRUE(new_handle);
  EXPECT_NE(old_handle.get(), new_handle.get());
  // The old handle stays open for whoever still holds it; it is just no longer given out for this
  // path.
  EXPECT_TRUE(listed(old_handle.get()) && listed(new_handle.get()));
}

TEST_F(orx_handles_fixture, AMissingFileIsNoHandle) {
  EXPECT_FALSE(vesk_orx_open(dir_ / "missing", {}));
  EXPECT_EQ(orx_get_error(), orx_error_system_call);
}

TEST_F(orx_handles_fixture, TheStandardSectionsFollowTheFilesOwn) {
  const std::string path = dir_.write("image.bin", "abcdefgh");
  orx_ref file = vesk_orx_openr(path, "binary");
  ASSERT_TRUE(file && orx_check_format(*file, orx_object));
  const int count = int(file->sections.size());
  ASSERT_GE(count, 1);
  // The four standard sections are numbered on from the file's own: with one section of its own,
  // they take 1 to 4 and the count is 5.
  EXPECT_EQ(vesk_orx_count_sections(*file), count + 4);
  EXPECT_EQ(vesk_orx_section_index(*file, orx_com_section_ptr), count);
  EXPECT_EQ(vesk_orx_section_index(*file, orx_und_section_ptr), count + 1);
  EXPECT_EQ(vesk_orx_section_index(*file, orx_abs_section_ptr), count + 2);
  EXPECT_EQ(vesk_orx_section_index(*file, orx_ind_section_ptr), count + 3);
  // A null section has no index, which is told as -1.
  EXPECT_EQ(vesk_orx_section_index(*file, nullptr), -1);
  asection &first = *file->sections.begin();
  EXPECT_EQ(vesk_orx_section_index(*file, &first), 0);
  EXPECT_EQ(as_text(vesk_orx_map_section(first)), "abcdefgh");
  EXPECT_FALSE(vesk_orx_requires_relocations(*file));
}

TEST_F(orx_handles_fixture, TheCrcIsThatOfTheWholeFile) {
  // The CRC-32 of "123456789" is the check value of the standard polynomial.
  orx_ref file = vesk_orx_openr(dir_.write("digits", "123456789"), "binary");
  ASSERT_TRUE(file);
  EXPECT_EQ(vesk_orx_crc(*file), 0xcbf43926u);
  // Asked again, because the answer must not depend on what the first call read or kept.
  EXPECT_EQ(vesk_orx_crc(*file), 0xcbf43926u);
}

registry_key<orx, int> freed_key([](orx &, int &value) { value = -1; });

TEST_F(orx_handles_fixture, AnIncludedHandleLivesAsLongAsItsIncluder) {
  orx_ref includer = vesk_orx_openr(dir_.write("main", "main"), "binary");
  orx_ref includee = vesk_orx_openr(dir_.write("dwz", "dwz"), "binary");
  ASSERT_TRUE(includer && includee);
  // The includer takes a reference of its own, so the includee outlives the caller's and is closed
  // when the includer goes.
  vesk_orx_record_inclusion(includer.get(), includee.get());
  orx_registry(*includer).set(freed_key, 5);
  orx *included = includee.get();
  includee = {};
  EXPECT_TRUE(listed(included));
  includer = {};
  EXPECT_FALSE(listed(included));
}

} // namespace
} // namespace vesk
