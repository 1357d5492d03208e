#include "corvel/feyl/dwarf/package_index.h"

#include <gtest/gtest.h>

TEST(package_index, finds_the_sections_that_belong_together) {
  // Version 1 with two slots: their signatures, their places in the pool, and the pool.
  const uint32_t words[] = {1, 0, 2, 2, 0, 0xa, 0, 0xb, 0, 3, 4, 5, 0, 6, 7, 8, 0};
  byte_vector bytes(sizeof words);
  for (size_t i = 0; i < std::size(words); ++i) store_unsigned(byte_span(bytes).subspan(4 * i, 4), words[i]);
  corvel::package_index index;
  index.add({.name = ".debug_cu_index", .bytes = bytes});

  EXPECT_TRUE(std::ranges::equal(index.find_cu_tu_set(4), std::array{4u, 5u}));
  EXPECT_TRUE(std::ranges::equal(index.find_cu_tu_set(7), std::array{6u, 7u, 8u}));
  EXPECT_TRUE(index.find_cu_tu_set(9).empty());
}
