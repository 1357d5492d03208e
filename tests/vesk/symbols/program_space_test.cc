// Program spaces: numbered as made, newest first, and released when pruned unless current or bound.
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"

#include <gtest/gtest.h>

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
  const symtab_users_clearer saved = std::exchange(installed_symtab_users_clearer(), [](int add_flags) {
    EXPECT_EQ(add_flags, 0);
    seen.push_back({current_program_space(), current_program_space()->objfiles.size()});
  });
  prune_program_spaces([](const program_space &) { return false; });
  installed_symtab_users_clearer() = saved;
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].space, doomed);
  EXPECT_EQ(seen[0].records_left, 0u);
  EXPECT_EQ(current_program_space(), current);
}

} // namespace
} // namespace vesk
