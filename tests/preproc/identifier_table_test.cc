/*
 * Exercises the hash table behind identifiers, from the hash value through growth, deletion and
 * walks to the printed statistics. Most tests use a bare table that takes its nodes from a deque,
 * with no reader involved; the last one looks at the table inside a session. The expected numbers
 * follow from the table's order, which gives it two to that power of slots.
 */
#include "session.h"

#include "libquarn/output_stream.h"
#include "preproc/identifier_table.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

/// A table with nodes of its own.
struct table_with_nodes {
  explicit table_with_nodes(unsigned order) : table(ht_create(order)) {
    // The lambda keeps `this`, so the object must stay where it was built: a moved one would go on
    // adding nodes to the old object's deque.
    table->alloc_node = [this](ht &) { return &nodes.emplace_back(); };
  }
  std::unique_ptr<ht> table;
  // A deque, because the table keeps pointers to the nodes and `emplace_back` on a deque leaves
  // earlier elements where they are.
  std::deque<cpp_hashnode> nodes;
};

TEST(identifier_table, hash) {
  EXPECT_EQ(ht_calc_hash(""), 0U);
  // ("a" - 113) + 1, and ((a - 113) * 67 + (b - 113)) + 2, in 32 bits.
  EXPECT_EQ(ht_calc_hash("a"), static_cast<uint32_t>('a' - 113 + 1));
  // In numbers: -16 * 67 - 15 + 2 is -1085, which is 4294966211 in 32 bits.
  EXPECT_EQ(ht_calc_hash("ab"), static_cast<uint32_t>(('a' - 113) * 67 + ('b' - 113) + 2));
}

TEST(identifier_table, finds_what_it_entered_and_doubles_when_three_quarters_full) {
  table_with_nodes t(13);
  EXPECT_EQ(ht_lookup(*t.table, "", HT_NO_INSERT), nullptr);
  cpp_hashnode *empty = ht_lookup(*t.table, "", HT_ALLOC);
  EXPECT_EQ(empty->ident.len, 0U);
  std::vector<cpp_hashnode *> nodes{empty};
  // Enters 6142 names, which with the empty one makes 6143, one short of three quarters of 8192.
  // The next insertion is the one that doubles the table.
  for (int i = 1; i < 6143; ++i) nodes.push_back(ht_lookup(*t.table, "id" + std::to_string(i), HT_ALLOC));
  EXPECT_EQ(t.table->nslots, 8192U);
  nodes.push_back(ht_lookup(*t.table, "id6143", HT_ALLOC));
  EXPECT_EQ(t.table->nelements, 6144U);
  EXPECT_EQ(t.table->nslots, 16384U);
  // Growing must keep the nodes themselves, so the old pointers are compared. The empty name took
  // index 0, which lets `id` plus i sit at index i.
  for (int i = 1; i < 6144; ++i) {
    const std::string name = "id" + std::to_string(i);
    ASSERT_EQ(ht_lookup(*t.table, name, HT_NO_INSERT), nodes[static_cast<size_t>(i)]) << name;
    ASSERT_EQ(nodes[static_cast<size_t>(i)]->name(), name);
  }
  EXPECT_EQ(ht_lookup(*t.table, "", HT_NO_INSERT), empty);
}

TEST(identifier_table, an_insertion_takes_the_first_deleted_slot_on_its_way) {
  table_with_nodes t(4);
  const uint32_t mask = t.table->nslots - 1;
  // Three names with the same home slot.
  std::vector<std::string> same_home;
  const uint32_t home = ht_calc_hash("n0") & mask;
  // Starts from `n0`, which trivially shares its own home, so `same_home[0]` is that name.
  for (int i = 0; same_home.size() < 3; ++i) {
    const std::string name = "n" + std::to_string(i);
    if ((ht_calc_hash(name) & mask) == home) same_home.push_back(name);
  }
  cpp_hashnode *first = ht_lookup(*t.table, same_home[0], HT_ALLOC);
  ht_lookup(*t.table, same_home[1], HT_ALLOC);
  ASSERT_EQ(t.table->entries[home].node, first);
  // A nonzero result deletes the entry. Its slot is marked as deleted and not emptied, since a
  // lookup of the second name has to probe past it.
  ht_purge(*t.table, [&](cpp_reader *, cpp_hashnode *node) { return node == first ? 1 : 0; });
  EXPECT_EQ(t.table->entries[home].node, ht::deleted_slot());
  EXPECT_EQ(ht_lookup(*t.table, same_home[0], HT_NO_INSERT), nullptr);
  cpp_hashnode *third = ht_lookup(*t.table, same_home[2], HT_ALLOC);
  EXPECT_EQ(t.table->entries[home].node, third);
  EXPECT_NE(ht_lookup(*t.table, same_home[1], HT_NO_INSERT), nullptr);
}

TEST(identifier_table, walks_stop_at_the_first_zero) {
  table_with_nodes t(4);
  for (const char *name : {"a", "b", "c", "d"}) ht_lookup(*t.table, name, HT_ALLOC);
  int calls = 0;
  // The first call returns 1 and the walk goes on; the second returns 0 and ends it, with two of
  // the four nodes unvisited.
  ht_forall(*t.table, [&](cpp_reader *, cpp_hashnode *) { return ++calls == 2 ? 0 : 1; });
  EXPECT_EQ(calls, 2);
}

TEST(identifier_table, statistics) {
  table_with_nodes t(4);
  // Lengths 2 and 4 give a mean of 3 and a spread of sqrt((4 + 16) / 2 - 9) = 1.
  for (const char *name : {"ab", "abcd"}) ht_lookup(*t.table, name, HT_ALLOC);
  captured_output captured(standard_error());
  ht_dump_statistics(*t.table);
  const std::string text = captured.take();
  EXPECT_TRUE(text.starts_with("\nString pool\nentries\t\t2\nidentifiers\t2 (100.00%)\nslots\t\t16\ndeleted\t\t0\n"))
      << text;
  EXPECT_NE(text.find("avg. entry\t3.00 bytes (+/- 1.00)\nlongest entry\t4\n"), std::string::npos) << text;

  // A spread below one byte: the root of 0.25.
  table_with_nodes narrow(4);
  for (const char *name : {"a", "ab"}) ht_lookup(*narrow.table, name, HT_ALLOC);
  ht_dump_statistics(*narrow.table);
  const std::string narrow_text = captured.take();
  EXPECT_NE(narrow_text.find("avg. entry\t1.50 bytes (+/- 0.50)\n"), std::string::npos) << narrow_text;
}

TEST(reader_identifiers, defined_creates_no_node_and_special_nodes_exist) {
  preproc_test::session s;
  // Taken before the query, because a lookup that inserted the name would show up as one more
  // element.
  const uint32_t before = s.reader->hash_table->nelements;
  EXPECT_FALSE(cpp_defined(s.reader, "never_seen"));
  EXPECT_EQ(s.reader->hash_table->nelements, before);
  EXPECT_EQ(ht_lookup(*s.reader->hash_table, "never_seen", HT_NO_INSERT), nullptr);
  EXPECT_EQ(s.reader->spec_nodes.n_defined->name(), "defined");
  EXPECT_TRUE(s.reader->spec_nodes.n__VA_ARGS__->flags & HN_DIAGNOSTIC);
  EXPECT_EQ(cpp_lookup(s.reader, "defined"), s.reader->spec_nodes.n_defined);
}

} // namespace
