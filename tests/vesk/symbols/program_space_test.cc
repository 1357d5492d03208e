// Program spaces: numbered as made, newest first, and released when pruned unless current or bound.
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"

#include "../support/console_fixture.h"
#include "../support/internal_errors.h"
#include "vesk/symbols/shared_library.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

std::vector<int> numbers() {
  std::vector<int> found;
  for (const auto &space : program_spaces()) found.push_back(space->num);
  return found;
}

TEST(program_spaces, NewSpacesComeFirstAndPruningKeepsTheCurrentAndTheBound) {
  program_space *current = initialize_progspace();
  const int first = current->num;
  program_space *second = add_program_space(new_address_space());
  program_space *third = add_program_space(new_address_space());
  // Other tests may have made and released spaces before: numbering goes on from the highest given.
  EXPECT_GT(second->num, first);
  EXPECT_EQ(third->num, second->num + 1);
  EXPECT_EQ(program_spaces().front().get(), third);
  EXPECT_NE(second->aspace, third->aspace);
  const int second_num = second->num, third_num = third->num;

  // A released space takes its records with it, and the current space is current again afterwards.
  {
    scoped_restore_current_program_space restore;
    set_current_program_space(third);
    allocate_objfile(nullptr, "in third", OBJF_NOT_FILENAME);
  }
  EXPECT_EQ(current_program_space(), current);
  prune_program_spaces([&](const program_space &space) { return &space == second; });
  EXPECT_EQ(current_program_space(), current);
  const std::vector<int> left = numbers();
  EXPECT_EQ(std::ranges::count(left, third_num), 0);
  EXPECT_EQ(std::ranges::count(left, second_num), 1);
  remove_program_space(second);
  EXPECT_EQ(std::ranges::count(numbers(), second_num), 0);
  // Numbers are never given again.
  EXPECT_EQ(add_program_space(new_address_space())->num, third_num + 1);
  prune_program_spaces([](const program_space &) { return false; });
  EXPECT_EQ(numbers(), std::vector<int>{first});
}

// What used the symbols of a released space is reset once its records are gone, while the space is still current.
TEST(program_spaces, ReleasingASpaceResetsTheUsersOfItsSymbolsAfterItsRecords) {
  program_space *current = initialize_progspace();
  program_space *doomed = add_program_space(new_address_space());
  {
    scoped_restore_current_program_space restore;
    set_current_program_space(doomed);
    allocate_objfile(nullptr, "in doomed", OBJF_NOT_FILENAME);
  }
  struct reset_seen {
    program_space *space;
    size_t records_left;
  };
  static std::vector<reset_seen> seen;
  seen.clear();
  const auto saved = std::exchange(installed_program_space_services().clear_symtab_users, [](int add_flags) {
    EXPECT_EQ(add_flags, 0);
    seen.push_back({current_program_space(), current_program_space()->objfiles.size()});
  });
  // Only the test's own space goes: spaces that earlier tests left unbound are no concern of it.
  prune_program_spaces([doomed](const program_space &space) { return &space != doomed; });
  installed_program_space_services().clear_symtab_users = saved;
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].space, doomed);
  EXPECT_EQ(seen[0].records_left, 0u);
  EXPECT_EQ(current_program_space(), current);
}

/// What the floors above were asked to do, and which space was current at the time; the services of the floors
/// above are replaced by recorders for the test's time.
class program_space_services_test : public testing::console_test {
protected:
  struct call {
    std::string what;
    program_space *current;
    bool operator==(const call &) const = default;
    friend void PrintTo(const call &c, std::ostream *os) { *os << c.what << " in space " << c.current->num; }
  };
  static std::vector<call> &calls() {
    static std::vector<call> made;
    return made;
  }
  static void record(const char *what) { calls().push_back({what, current_program_space()}); }

  program_space_services_test() {
    current_ = initialize_progspace();
    calls().clear();
    installed_program_space_services() = {
        .reinit_frame_cache = [] { record("reinit_frame_cache"); },
        // As the shared-library list does: each library lets go of its record, then the list is empty.
        .no_shared_libraries =
            [] {
              record("no_shared_libraries");
              for (so_list *so : current_program_space()->so_list) so->objfile = nullptr;
              current_program_space()->so_list.clear();
            },
        .exec_close = [] { record("exec_close"); },
        .clear_symtab_users = [](int) { record("clear_symtab_users"); },
    };
  }
  ~program_space_services_test() override { installed_program_space_services() = saved_services_; }

  /// A new space whose one shared library holds a record of it.
  program_space *space_with_library() {
    program_space *space = add_program_space(new_address_space());
    scoped_restore_current_program_space restore;
    set_current_program_space(space);
    library_.objfile = allocate_objfile(nullptr, "library", OBJF_NOT_FILENAME | OBJF_SOLIB);
    space->so_list.push_back(&library_);
    return space;
  }

  program_space *current_ = nullptr;
  so_list library_;
  program_space_services saved_services_ = installed_program_space_services();
};

TEST_F(program_space_services_test, SwitchingFlushesTheFramesOnlyWhenTheSpaceChanges) {
  program_space *other = add_program_space(new_address_space());
  set_current_program_space(current_);
  EXPECT_TRUE(calls().empty());
  set_current_program_space(other);
  set_current_program_space(other);
  set_current_program_space(current_);
  EXPECT_EQ(calls(), (std::vector<call>{{"reinit_frame_cache", other}, {"reinit_frame_cache", current_}}));
  EXPECT_EQ(testing::internal_error_of([] { set_current_program_space(nullptr); }),
            "set_current_program_space: Assertion `pspace != NULL' failed.");
  EXPECT_EQ(current_program_space(), current_);
  remove_program_space(other);
}

// The libraries let go of their records, and the executable is closed, before the records are freed; all while the
// space that goes is current.
TEST_F(program_space_services_test, ReleasingASpaceDiscardsItsLibrariesAndItsExecutableBeforeItsRecords) {
  program_space *doomed = space_with_library();
  calls().clear();
  // Only the test's own space goes: spaces that earlier tests left unbound are no concern of it.
  EXPECT_EQ(testing::internal_error_of(
                [doomed] { prune_program_spaces([doomed](const program_space &space) { return &space != doomed; }); }),
            "no internal error");
  EXPECT_EQ(calls(), (std::vector<call>{{"reinit_frame_cache", doomed},
                                        {"no_shared_libraries", doomed},
                                        {"exec_close", doomed},
                                        {"clear_symtab_users", doomed},
                                        {"reinit_frame_cache", current_}}));
  EXPECT_EQ(library_.objfile, nullptr);
  EXPECT_EQ(current_program_space(), current_);
}

// A library that still holds a record when the records are freed would point at freed memory: nothing is freed.
TEST_F(program_space_services_test, FreeingTheRecordsWhileALibraryHoldsOneIsAnInternalError) {
  program_space *space = space_with_library();
  objfile *record = library_.objfile;
  {
    scoped_restore_current_program_space restore;
    set_current_program_space(space);
    EXPECT_EQ(testing::internal_error_of([] { free_all_objfiles(); }),
              "free_all_objfiles: Assertion `so->objfile == NULL' failed.");
    ASSERT_EQ(space->objfiles.size(), 1u);
    EXPECT_EQ(space->objfiles.front().get(), record);
  }
  // Released, the space discards its library first, and then its records can go.
  remove_program_space(space);
  EXPECT_EQ(library_.objfile, nullptr);
}

} // namespace
} // namespace vesk
