#include <gtest/gtest.h>

#include "orx/core/hash_table.h"
#include "orx/core/string_table.h"

namespace {

using namespace std::literals;
using table = orx_hash_table<orx_hash_entry>;

std::string traversal(table &entries) {
  std::string names;
  entries.traverse([&](const orx_hash_entry &entry) { names += entry.string; });
  return names;
}

// The figures come from a separate model of the hash function and of the growth rule.
TEST(hash_table, the_order_of_a_traversal_is_fixed) {
  EXPECT_EQ(orx_hash_hash("main"), 0x3200710U);
  EXPECT_EQ(orx_hash_hash("a_rather_long_n\xc3\xa4me"), 0xcf61dc3U);

  table entries(13);
  for (const char c : "abcdefghi"sv) entries.lookup(std::string(1, c), true, true);
  EXPECT_EQ(entries.size(), 13U);
  EXPECT_EQ(traversal(entries), "gibdhcfae");
  for (const char c : "jklmnopqrstuvw"sv) entries.lookup(std::string(1, c), true, true);
  EXPECT_EQ(entries.size(), 31U);
  EXPECT_EQ(traversal(entries), "whpetjqirgsfmlakodvnucb");
  entries.lookup("x", true, false);
  EXPECT_EQ(entries.size(), 61U);
}

TEST(hash_table, growth_waits_for_a_traversal_and_keeps_equal_keys_in_order) {
  table entries(13);
  entries.insert("twin", orx_hash_hash("twin"));
  const orx_hash_entry &newer = entries.insert("twin", orx_hash_hash("twin"));
  entries.traverse([&](const orx_hash_entry &) {
    entries.traverse([](const orx_hash_entry &) {});
    for (int i = 0; i < 20; ++i) entries.lookup(std::to_string(i), true, true);
    return false;
  });
  EXPECT_EQ(entries.size(), 13U);
  entries.lookup("one more", true, false);
  EXPECT_EQ(entries.size(), 31U);
  EXPECT_EQ(entries.find("twin"), &newer);
}

TEST(hash_table, entries_can_be_renamed_and_replaced) {
  table entries;
  orx_hash_entry &entry = *entries.lookup("old", true, false);
  entries.rename(entry, "new");
  EXPECT_EQ(entries.find("old"), nullptr);
  orx_hash_entry substitute;
  entries.replace(entry, substitute);
  EXPECT_EQ(entries.find("new"), &substitute);
}

TEST(hash_table, a_requested_size_becomes_a_prime) {
  EXPECT_EQ(orx_hash_initial_size(1), 31U);
  EXPECT_EQ(orx_hash_initial_size(4000), 4091U);
  EXPECT_EQ(orx_hash_initial_size(100000), 65537U);
  EXPECT_EQ(orx_hash_next_size(4294967291), std::nullopt);
}

TEST(string_table, shares_equal_strings_on_request) {
  orx_strtab_hash plain, counted(true);
  const orx_size_type offsets[] = {plain.add("a"),        plain.add("bb"),  plain.add("a"),
                                   plain.add("a", false), counted.add("a"), counted.add("bb")};
  EXPECT_TRUE(std::ranges::equal(offsets, std::array{0U, 2U, 0U, 5U, 2U, 6U}));
  EXPECT_EQ(as_text(plain.bytes()), "a\0bb\0a\0"sv);
  EXPECT_EQ(as_text(counted.bytes()), "\0\2a\0\0\3bb\0"sv);
}

} // namespace
