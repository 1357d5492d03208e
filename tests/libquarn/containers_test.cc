/*
 * Exercises the arena, the hash table, the hash functions and the splay tree. Small cases pin
 * exact behaviour, such as slot order, reuse of memory and order of destruction, while long random
 * runs compare the hash table and the tree with std::set and std::map. The generators have fixed
 * seeds, so a failing run can be repeated.
 */
#include "libquarn/format.h"
#include "libquarn/htab.h"
#include "libquarn/objalloc.h"
#include "libquarn/program.h"
#include "libquarn/splay_tree.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

namespace {

/// Notes its number when it is destroyed.
struct witness {
  // The log is a reference and is written to by the destructor, so it must be declared before the
  // arena that holds the witness.
  std::vector<int> &log;
  int number;
  ~witness() { log.push_back(number); }
};

TEST(Arena, BlocksOfEverySizeAreAlignedAndApart) {
  objalloc arena;
  std::vector<std::span<uint8_t>> blocks;
  for (size_t size = 0; size < 3000; size += 7) {
    blocks.push_back(arena.make_array<uint8_t>(size));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks.back().data()) % 8, 0u);
    EXPECT_EQ(std::ranges::count(blocks.back(), 0), static_cast<ptrdiff_t>(size));
    // Each block is filled with the low byte of its size and checked only after all are made, so
    // blocks that overlap would spoil each other's contents.
    std::ranges::fill(blocks.back(), static_cast<uint8_t>(size));
  }
  for (const auto block : blocks)
    EXPECT_EQ(std::ranges::count(block, static_cast<uint8_t>(block.size())), std::ssize(block));
  struct alignas(64) line {
    char c;
  };
  EXPECT_EQ(reinterpret_cast<uintptr_t>(arena.make<line>()) % 64, 0u);
  EXPECT_NE(arena.allocate(0), arena.allocate(0));
  // The view ends before the c, so reading the copy as a C string works only because a terminator
  // is added.
  EXPECT_STREQ(arena.copy(std::string_view("abc", 2)).data(), "ab");
}

TEST(Arena, ReleaseDestroysWhatCameAfterTheMarkAndReusesItsRoom) {
  std::vector<int> log;
  {
    objalloc arena;
    (void)arena.make<witness>(log, 1);
    const auto mark = arena.mark();
    void *first = arena.allocate(16);
    (void)arena.make<witness>(log, 2);
    (void)arena.allocate(100000);
    (void)arena.make<witness>(log, 3);
    // Objects made after the mark are destroyed newest first, 3 and then 2, while 1 lies before
    // the mark and lives on.
    arena.release(mark);
    EXPECT_EQ(log, (std::vector{3, 2}));
    EXPECT_EQ(arena.allocate(16), first);
    // The move hands over the duty to destroy: witness 1 is logged once, although two arenas go
    // out of scope.
    const objalloc heir = std::move(arena);
  }
  EXPECT_EQ(log, (std::vector{3, 2, 1}));
}

TEST(Arena, RecycleDestroysEverythingAndFillsTheLargestChunkAgain) {
  std::vector<int> log;
  objalloc arena;
  (void)arena.make<witness>(log, 1);
  for (int i = 0; i < 100; ++i) (void)arena.allocate(1000);
  void *large = arena.allocate(100000);
  (void)arena.make<witness>(log, 2);
  (void)arena.allocate(64);
  arena.recycle();
  EXPECT_EQ(log, (std::vector{2, 1}));
  // Only the chunk made for the large request is kept, which is why the count is exactly its size
  // and the next block starts at its first byte.
  EXPECT_EQ(arena.memory_used(), 100000u);
  EXPECT_EQ(arena.allocate(16), large);
  // Filled past the kept chunk, it grows again as before; recycled, it keeps its largest chunk once more, and fills
  // it before it asks the heap for more.
  for (int i = 0; i < 200; ++i) (void)arena.make<witness>(log, 3);
  for (int i = 0; i < 150; ++i) (void)arena.allocate(1000);
  const size_t grown = arena.memory_used();
  EXPECT_GT(grown, 100000u);
  arena.recycle();
  // The 2 entries from the first round plus 200 new ones: recycling also destroys objects that lie
  // in chunks it gives back.
  EXPECT_EQ(log.size(), 202u);
  const size_t kept = arena.memory_used();
  EXPECT_GE(kept, 100000u);
  EXPECT_LT(kept, grown);
  // Fills the kept chunk in steps of 1000 bytes as far as whole steps fit; the unchanged total
  // shows that no new chunk was needed.
  for (size_t used = 0; used + 1000 <= kept; used += 1000) (void)arena.allocate(1000);
  EXPECT_EQ(arena.memory_used(), kept);
  objalloc empty;
  empty.recycle();
  EXPECT_EQ(empty.memory_used(), 0u);
  EXPECT_NE(empty.allocate(8), nullptr);
}

TEST(Arena, ASizeThatWrapsIsRefusedAndOneThatCannotBeHadEndsTheRun) {
  objalloc arena;
  // Rounding this size up for alignment would pass SIZE_MAX and wrap to a tiny one, so null is
  // returned and the arena stays usable.
  EXPECT_EQ(arena.objalloc_alloc(SIZE_MAX - 3), nullptr);
  testing::internal::CaptureStderr();
  // With a 64-bit size_t the elements would need 2^64 + 8 bytes, which wraps to 8. The overflow is
  // noticed and reported as SIZE_MAX bytes.
  EXPECT_EQ(run_to_exit([&] { return static_cast<int>(arena.make_array<uint64_t>(SIZE_MAX / 8 + 2).size()); }), 1);
  EXPECT_EQ(run_to_exit([&] { return arena.allocate(SIZE_MAX / 2, 64) != nullptr ? 0 : 2; }), 1);
  EXPECT_EQ(run_to_exit([&] { return arena.make<std::string>("x") != nullptr ? 0 : 2; }), 0);
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find(format("out of memory allocating %u bytes", SIZE_MAX)), std::string::npos) << messages;
  EXPECT_NE(messages.find(format("out of memory allocating %u bytes", SIZE_MAX / 2)), std::string::npos) << messages;
  EXPECT_NE(arena.objalloc_alloc(8), nullptr);
}

using number_table = htab<hashval_t, std::identity>;

std::vector<hashval_t> in_slot_order(number_table &table) {
  std::vector<hashval_t> order;
  table.traverse([&](hashval_t entry) {
    order.push_back(entry);
    return true;
  });
  return order;
}

TEST(HashTable, SlotOrderFollowsFromDoubleHashing) {
  // Of 7 slots all want slot 3, and step by 1 + n % 5: 10 goes to 4, 17 to 6 and 24 to 1.
  number_table table;
  for (const hashval_t n : {3, 10, 17, 24}) table.insert(n);
  EXPECT_EQ(in_slot_order(table), (std::vector<hashval_t>{24, 3, 10, 17}));
  // Three extra probes over four searches give 0.75, since 10, 17 and 24 each find their second
  // slot free.
  EXPECT_EQ(table.collisions(), 0.75);

  // A deleted slot does not hide what lies behind it, and is the first to be used again.
  table.remove_elt(3u);
  // The search for 17 starts at slot 3, now deleted, and has to go on from there to reach slot 6.
  EXPECT_TRUE(table.find(17u));
  table.insert(31);
  EXPECT_EQ(in_slot_order(table), (std::vector<hashval_t>{24, 31, 10, 17}));
}

TEST(HashTable, SizesStepThroughThePrimes) {
  EXPECT_EQ(number_table(7).size(), 7u);
  EXPECT_EQ(number_table(8).size(), 13u);

  number_table table;
  for (hashval_t n = 0; n < 6; ++n) table.insert(n);
  EXPECT_EQ(table.size(), 7u);
  // The table grows before it looks for the key, so even inserting a 0 that is already there takes
  // it from 7 to 13 slots.
  table.insert(0);
  EXPECT_EQ(table.size(), 13u);

  number_table sparse(61);
  for (const hashval_t n : {6, 7, 8}) sparse.insert(n);
  // In 61 slots the order would be 6, 7, 8. Walking the sparse table first shrinks it to 7 slots,
  // where 7 and 8 land in slots 0 and 1.
  EXPECT_EQ(in_slot_order(sparse), (std::vector<hashval_t>{7, 8, 6}));
  EXPECT_EQ(sparse.size(), 7u);

  // Emptying a table keeps its slots up to a certain size, but a larger one is replaced by a small
  // one: 131071 stays and 262139 becomes 251.
  for (const auto &[before, after] : {std::pair(131071u, 131071u), std::pair(262139u, 251u)}) {
    number_table large(before);
    large.insert(1);
    large.empty();
    EXPECT_EQ(std::pair(large.size(), large.elements()), std::pair(size_t{after}, size_t{0}));
  }
}

TEST(HashTable, AgreesWithASetThroughManyChanges) {
  number_table table;
  std::set<hashval_t> model;
  std::mt19937 random(1);
  for (int step = 0; step < 20000; ++step) {
    // There are 500 possible keys, and the odd factor spreads them without making two equal, so
    // both hits and misses are frequent.
    const hashval_t key = random() % 500 * 0x01000193u;
    hashval_t *entry = table.find(key);
    // Erasing from the model tells whether the key was there and already does the model's half of
    // the removal.
    ASSERT_EQ(entry != nullptr, model.erase(key) == 1);
    if (entry)
      table.clear_slot(*entry);
    else
      model.insert(table.insert(key));
    ASSERT_EQ(table.elements(), model.size());
  }
  // The argument is a temporary outside the table's slots, and that is refused with an exception.
  EXPECT_THROW(table.clear_slot(hashval_t{1}), std::invalid_argument);
}

TEST(HashFunctions, HaveTheirFixedValues) {
  // Each character c turns the hash h into h * 67 + c - 113, so "a" gives 97 - 113 = -16, which
  // wraps. The next line needs bytes taken as unsigned: 255 - 113 = 142.
  EXPECT_EQ(htab_hash_string("a"), 4294967280u);
  EXPECT_EQ(htab_hash_string("\xff\xff"), 142u * 67 + 142);
  EXPECT_EQ(iterative_hash({}, 0), 0xbd49d10du);
  EXPECT_EQ(iterative_hash(as_byte_view("twelve bytes and eleven"), 7), 0xb2a48b1cu);
  EXPECT_EQ(htab_hash_pointer(reinterpret_cast<void *>(0x100000002)), 0x010358e7u);
}

TEST(SplayTree, AgreesWithAMapThroughManyChanges) {
  splay_tree<int, int> tree;
  std::map<int, int> model;
  // Keys run from 0 to 199, so -1 can stand for a missing node.
  const auto key_of = [](const auto *node) { return node ? node->key : -1; };
  std::mt19937 random(1);
  for (int step = 0; step < 20000; ++step) {
    const int key = static_cast<int>(random() % 200);
    const auto below = model.lower_bound(key);
    const auto above = model.upper_bound(key);
    ASSERT_EQ(key_of(tree.predecessor(key)), below == model.begin() ? -1 : std::prev(below)->first);
    ASSERT_EQ(key_of(tree.successor(key)), above == model.end() ? -1 : above->first);
    ASSERT_EQ(key_of(tree.max()), model.empty() ? -1 : model.rbegin()->first);
    const auto *found = tree.lookup(key);
    // The two bounds differ exactly when the key is in the model.
    ASSERT_EQ(found ? found->value : -1, below != above ? below->second : -1);
    if (random() % 2 == 0) {
      tree.insert(key, model[key] = step);
    } else {
      tree.remove(key);
      model.erase(key);
    }
  }
}

TEST(SplayTree, AMillionLevelsAreWalkedAndDestroyed) {
  splay_tree<uint64_t, int, splay_tree_compare_ints> tree;
  // Each new largest key becomes the root with the older nodes to its left, so ascending keys
  // build one long chain. Walking or destroying it by recursion could exhaust the stack.
  for (uint64_t key = 0; key < 1000000; ++key) tree.insert(key, 0);
  uint64_t expected = 0;
  // The walk stops at the first result other than 0 and returns it: 1 would mean a key out of
  // order, 2 the planned stop just before the end.
  EXPECT_EQ(tree.for_each([&](const auto &node) { return node.key != expected++ ? 1
                                                         : node.key == 999998   ? 2
                                                                                : 0; }),
            2);
  // The comparison treats keys as signed ints, so 0xffffffff counts as -1 and sorts before 0.
  tree.insert(0xffffffff, 0);
  EXPECT_EQ(tree.min()->key, 0xffffffffu);
}

} // namespace
