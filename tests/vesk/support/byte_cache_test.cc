#include "vesk/support/byte_cache.h"

#include "vesk/support/ui_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

TEST(ByteCache, TheFirstOfferStoresAndAnEqualOneReturnsTheSameCopy) {
  bcache cache;
  bool added = false;
  const std::string text = "main.c";
  std::string_view first = cache.insert(text, &added);
  EXPECT_TRUE(added);
  EXPECT_EQ(cache.num_buckets(), 1021u);
  EXPECT_NE(first.data(), text.data());
  std::string_view second = cache.insert(std::string("main.c"), &added);
  EXPECT_FALSE(added);
  EXPECT_EQ(first.data(), second.data());
  // A prefix of the same bytes is another string.
  std::string_view prefix = cache.insert(std::string_view("main"), &added);
  EXPECT_TRUE(added);
  EXPECT_NE(prefix.data(), first.data());
  EXPECT_EQ(cache.unique_count(), 2u);
  EXPECT_EQ(cache.total_count(), 3);
}

TEST(ByteCache, AnObjectOf64KiBOrMoreIsFoundAgain) {
  for (size_t size : {size_t{65535}, size_t{65536}, size_t{65536 + 7}, size_t{200000}}) {
    bcache cache;
    std::vector<unsigned char> big(size);
    for (size_t i = 0; i < size; ++i) big[i] = static_cast<unsigned char>(i * 7);
    bool added = false;
    const void *first = cache.insert(big.data(), big.size(), &added);
    EXPECT_TRUE(added);
    const void *second = cache.insert(big.data(), big.size(), &added);
    EXPECT_FALSE(added) << size;
    EXPECT_EQ(first, second) << size;
    EXPECT_EQ(cache.unique_count(), 1u);
  }
}

TEST(ByteCache, TheTableGrowsOnTheOfferAfterFiveTimesItsBucketsAreStored) {
  bcache cache;
  for (unsigned i = 0; i < 5105; ++i) cache.insert(i);
  EXPECT_EQ(cache.num_buckets(), 1021u);
  EXPECT_EQ(cache.expand_count(), 1u);
  // Growth comes first, whether or not the string is new.
  cache.insert(0u);
  EXPECT_EQ(cache.num_buckets(), 2053u);
  EXPECT_EQ(cache.expand_count(), 2u);
  EXPECT_EQ(cache.expand_hash_count(), 5105u);
  for (unsigned i = 0; i < 5105; ++i) EXPECT_EQ(*cache.insert(i), i);
  EXPECT_EQ(cache.unique_count(), 5105u);
}

TEST(ByteCache, TheHashMultipliesThenMixesInEachByte) {
  const auto bytes = [](std::string_view text) { return std::as_bytes(std::span(text)); };
  EXPECT_EQ(hash(bytes("")), 0u);
  EXPECT_EQ(hash(bytes("a")), 0x61u);
  EXPECT_EQ(hash(bytes("ab")), (0x61ul * 16777619) ^ 0x62);
  EXPECT_EQ(hash_continue(bytes("b"), hash(bytes("a"))), hash(bytes("ab")));
  bcache cache;
  bool added = false;
  cache.insert(nullptr, 0, &added);
  EXPECT_TRUE(added);
  cache.insert("", 0, &added);
  EXPECT_FALSE(added);
}

TEST(ByteCache, AnUnusedCacheHasNothingToReport) {
  bcache cache;
  EXPECT_EQ(cache.memory_used(), 0u);
  string_file out;
  cache.print_statistics(out, "file name");
  EXPECT_EQ(out.string(), "  Cached 'file name' statistics:\n"
                          "    Total object count:  0\n"
                          "    Unique object count: 0\n"
                          "    Percentage of duplicates, by count: (not applicable)\n\n"
                          "    Total object size:   0\n"
                          "    Unique object size:  0\n"
                          "    Percentage of duplicates, by size:  (not applicable)\n\n"
                          "    Max entry size:     0\n"
                          "    Average entry size: (not applicable)\n"
                          "    Median entry size:  0\n\n"
                          "    Total memory used by bcache, including overhead: 0\n"
                          "    Percentage memory overhead: (not applicable)\n"
                          "    Net memory savings:         (not applicable)\n\n"
                          "    Hash table size:             0\n"
                          "    Hash table expands:        0\n"
                          "    Hash table hashes:         0\n"
                          "    Half hash misses:          0\n"
                          "    Hash table population:     (not applicable)\n"
                          "    Median hash chain length:    0\n"
                          "    Average hash chain length: (not applicable)\n"
                          "    Maximum hash chain length:   0\n\n");
}

TEST(ByteCache, StatisticsCountOffersAndStoredBytes) {
  bcache cache;
  cache.insert(std::string_view("abcd"));
  cache.insert(std::string_view("abcd"));
  cache.insert(std::string_view("xy"));
  cache.insert(std::string_view("abcd"));
  EXPECT_GT(cache.memory_used(), 0u);
  string_file out;
  cache.print_statistics(out, "t");
  const std::string &s = out.string();
  EXPECT_NE(s.find("    Total object count:  4\n    Unique object count: 2\n"), std::string::npos) << s;
  // (4 - 2) of 4 offers, and (14 - 6) of 14 bytes, were duplicates.
  EXPECT_NE(s.find("by count:  50%\n\n"), std::string::npos) << s;
  EXPECT_NE(s.find("    Total object size:   14\n    Unique object size:  6\n"), std::string::npos) << s;
  EXPECT_NE(s.find("by size:   57%\n\n"), std::string::npos) << s;
  EXPECT_NE(s.find("    Max entry size:     4\n    Average entry size: 3\n    Median entry size:  4\n"),
            std::string::npos)
      << s;
  EXPECT_NE(s.find("    Hash table size:           1021\n    Hash table expands:        1\n"
                   "    Hash table hashes:         4\n"),
            std::string::npos)
      << s;
  EXPECT_NE(s.find("    Hash table population:       0%\n    Median hash chain length:    0\n"
                   "    Average hash chain length:   0\n    Maximum hash chain length:   1\n"),
            std::string::npos)
      << s;
}

/// Objects that carry the hash they are filed under.
struct hashed_object {
  uint64_t hash, tag;
};

/// A cache of such objects, and its count of half hash misses as its statistics give it.
struct cache_of_hashed_objects {
  bcache cache{[](const void *address, size_t) { return static_cast<const hashed_object *>(address)->hash; }};
  unsigned long half_hash_misses() const {
    string_file out;
    cache.print_statistics(out, "t");
    const size_t at = out.string().find("Half hash misses:");
    return std::stoul(out.string().substr(at + 17));
  }
};

TEST(ByteCache, EveryEntryOfAChainWithTheHalfHashSoughtButOtherBytesIsAHalfHashMiss) {
  // All in the first of 1021 buckets.
  using object = hashed_object;
  cache_of_hashed_objects objects;
  bcache &cache = objects.cache;
  const auto half_hash_misses = [&] { return objects.half_hash_misses(); };
  // The hash of the first bucket whose bits 16 to 31, the half hash, are `half`.
  const auto in_first_bucket = [](uint64_t half) {
    const uint64_t hash = half << 16;
    return hash + (1021 - hash % 1021) % 1021;
  };
  const uint64_t first = in_first_bucket(3063);
  bool added = false;
  for (const object o : {object{first, 1}, object{first, 2}, object{first + 1021, 1}}) {
    cache.insert(o, &added);
    EXPECT_TRUE(added);
  }
  EXPECT_EQ(half_hash_misses(), 3u);
  cache.insert(object{first, 1}, &added);
  EXPECT_FALSE(added);
  EXPECT_EQ(half_hash_misses(), 5u);
  // Other half hashes in the chain are passed over: one that shares nothing with those there, one that shares the
  // low six bits of 3063, and one made of the low six bits of 4084 (stored first) and the next six of 3063.
  for (const uint64_t half : {4084, 3063 + 64, 3063 + 64, 47 * 64 + 52}) cache.insert(object{in_first_bucket(half), 1});
  EXPECT_EQ(half_hash_misses(), 5u);
  EXPECT_EQ(cache.unique_count(), 6u);
}

TEST(ByteCache, GrowingMovesTheChainsOneAfterAnotherEachFromItsHead) {
  using object = hashed_object;
  cache_of_hashed_objects objects;
  bcache &cache = objects.cache;
  const auto half_hash_misses = [&] { return objects.half_hash_misses(); };
  // The next hash after `after` of half hash 5 in bucket `old` of 1021 and bucket 7 of 2053, the next size.
  const auto hash_in = [](uint64_t old, uint64_t after = 0) {
    for (uint64_t high = 1;; ++high)
      for (uint64_t low = 0; low < 0x10000; ++low)
        if (const uint64_t hash = high << 32 | 5 << 16 | low; hash > after && hash % 1021 == old && hash % 2053 == 7)
          return hash;
  };
  // Two in the first bucket and one in the second: after the growth all three share one chain, where the walk of
  // the first chain (the later one first) and then the second leaves the first one stored just after the other
  // bucket's one.
  const object first{hash_in(0), 1}, later{hash_in(0, first.hash), 2}, other{hash_in(1), 3};
  for (const object o : {first, later, other}) cache.insert(o);
  // Others whose half hash is 0, until the table grows.
  for (uint64_t filler = 0; cache.unique_count() < 5 * 1021 + 1; ++filler) cache.insert(object{filler, 0});
  ASSERT_EQ(cache.num_buckets(), 2053u);
  const unsigned long before = half_hash_misses();
  bool added = true;
  cache.insert(first, &added);
  EXPECT_FALSE(added);
  EXPECT_EQ(half_hash_misses() - before, 1u);
  cache.insert(other, &added);
  EXPECT_FALSE(added);
  EXPECT_EQ(half_hash_misses() - before, 1u);
  cache.insert(later, &added);
  EXPECT_FALSE(added);
  EXPECT_EQ(half_hash_misses() - before, 3u);
}

} // namespace
} // namespace vesk
