#include "vesk/languages/ada/ada_values.h"

#include "vesk/support/errors.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk {
namespace {

/// The intervals of a target 1 .. 10 after recording each [low, high] in turn, with room for SPECS specifications.
std::vector<int64_t> record(std::initializer_list<std::pair<int64_t, int64_t>> intervals, int specs) {
  std::vector<int64_t> indices(size_t(4 * specs + 4), 0);
  indices[0] = indices[1] = 0;
  indices[2] = indices[3] = 11;
  int size = 4;
  for (auto [low, high] : intervals) add_component_interval(low, high, indices, &size, int(indices.size()));
  indices.resize(size_t(size));
  return indices;
}

TEST(AdaAggregates, IntervalsStaySortedAndMerge) {
  struct expectation {
    std::initializer_list<std::pair<int64_t, int64_t>> recorded;
    std::vector<int64_t> covered;
  };
  for (const expectation &e : {
           expectation{{{5, 5}}, {0, 0, 5, 5, 11, 11}},
           expectation{{{5, 5}, {2, 3}}, {0, 0, 2, 3, 5, 5, 11, 11}},
           // Overlapping choices become one interval.
           expectation{{{1, 3}, {2, 4}}, {0, 0, 1, 4, 11, 11}},
           // One interval that spans several swallows them, and those after it move down whole.
           expectation{{{2, 2}, {4, 4}, {6, 6}, {9, 9}, {1, 7}}, {0, 0, 1, 7, 9, 9, 11, 11}},
           expectation{{{3, 4}, {4, 8}, {8, 9}}, {0, 0, 3, 9, 11, 11}},
       }) {
    EXPECT_EQ(record(e.recorded, 5), e.covered);
  }
}

TEST(AdaAggregates, MiscountedComponentsAreRefused) {
  std::vector<int64_t> indices(6, 0);
  indices[2] = indices[3] = 11;
  int size = 4;
  add_component_interval(3, 3, indices, &size, 6);
  EXPECT_THROW(add_component_interval(5, 5, indices, &size, 6), vesk_exception);
}

} // namespace
} // namespace vesk
