/*
 * Exercises per-owner data slots whose keys carry a free callback and, for two of the three, a
 * save callback. The callbacks append to one shared log, so a test reads the order of the two
 * passes from it and has to empty it first. The keys are globals defined in the order A, B, C, and
 * that order gives the slot indices the first test expects.
 */
#include "vesk/support/registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vesk {
namespace {

std::vector<std::string> calls;

struct owner {
  registry_fields<owner> registry;
};

registry_key<owner, int> key_a([](owner &, int &v) { calls.push_back("free A" + std::to_string(v)); },
                               [](owner &, int &v) { calls.push_back("save A" + std::to_string(v)); });
registry_key<owner, std::unique_ptr<std::string>> key_b([](owner &, std::unique_ptr<std::string> &v) {
  calls.push_back("free B" + *v);
});
// Its save empties another key's slot in the middle of clearing, which shows that the free pass
// looks at what the slots hold by then.
registry_key<owner, int> key_c([](owner &, int &v) { calls.push_back("free C" + std::to_string(v)); },
                               [](owner &o, int &v) {
                                 calls.push_back("save C" + std::to_string(v));
                                 o.registry.reset(key_a);
                               });

TEST(Registry, ClearingRunsEverySaveInKeyOrderBeforeAnyFree) {
  calls.clear();
  owner o;
  ASSERT_EQ(o.registry.size(), 3u);
  EXPECT_EQ(key_a.index(), 0u);
  EXPECT_EQ(key_c.index(), 2u);
  o.registry.set(key_a, 1);
  o.registry.set(key_b, std::make_unique<std::string>("2"));
  o.registry.set(key_c, 3);
  o.registry.clear(o);
  // C's save reset A's slot, so A's free is skipped; B has no save.
  EXPECT_EQ(calls, (std::vector<std::string>{"save A1", "save C3", "free B2", "free C3"}));
  EXPECT_EQ(o.registry.get(key_a), nullptr);
  EXPECT_EQ(o.registry.get(key_b), nullptr);
  EXPECT_EQ(o.registry.get(key_c), nullptr);
}

TEST(Registry, SlotsLeftEmptyAreSkippedInBothPasses) {
  calls.clear();
  owner o;
  o.registry.set(key_c, 7);
  o.registry.clear(o);
  EXPECT_EQ(calls, (std::vector<std::string>{"save C7", "free C7"}));
  // The slot starts afresh after clearing: the result is 0, not the earlier 7.
  EXPECT_EQ(o.registry.emplace(key_c), 0);
}

// Keys belong to one owner type, so the three keys above add no slots here.
struct bare {
  registry_fields<bare> registry;
};

TEST(Registry, AKindWithoutKeysHasNoSlotsAndClearsQuietly) {
  bare b;
  EXPECT_EQ(b.registry.size(), 0u);
  b.registry.clear(b);
}

} // namespace
} // namespace vesk
