#include "vesk/support/address_map.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace vesk {
namespace {

constexpr CORE_ADDR max_address = std::numeric_limits<CORE_ADDR>::max();
int a_object, b_object;
void *const A = &a_object;
void *const B = &b_object;

using transitions = std::vector<std::pair<CORE_ADDR, void *>>;

transitions of(const addrmap &map) {
  transitions found;
  map.foreach ([&](CORE_ADDR start, void *object) {
    found.emplace_back(start, object);
    return false;
  });
  return found;
}

struct claim {
  CORE_ADDR start, end;
  void *object;
};

TEST(AddressMap, ClaimsGiveOnlyWhatIsStillUnclaimedAndFreezeToTransitions) {
  struct row {
    std::vector<claim> claims;
    transitions frozen;
  };
  const row rows[] = {
      {{{100, 199, A}, {150, 299, B}}, {{0, nullptr}, {100, A}, {200, B}, {300, nullptr}}},
      {{{100, 199, A}, {100, 199, A}}, {{0, nullptr}, {100, A}, {200, nullptr}}},
      {{{100, 199, A}, {200, 299, A}}, {{0, nullptr}, {100, A}, {300, nullptr}}},
      {{{0, max_address, A}}, {{0, nullptr}, {0, A}}},
      {{{200, 299, B}, {0, max_address, A}}, {{0, nullptr}, {0, A}, {200, B}, {300, A}}},
  };
  for (const row &r : rows) {
    objalloc arena;
    addrmap *map = addrmap_create_mutable(arena);
    for (const claim &c : r.claims) map->set_empty(c.start, c.end, c.object);
    addrmap *fixed = map->create_fixed(arena);
    EXPECT_EQ(of(*fixed), r.frozen);
  }
}

TEST(AddressMap, AFixedMapFindsByBinarySearchAndRelocates) {
  objalloc arena;
  addrmap *map = addrmap_create_mutable(arena);
  map->set_empty(100, 199, A);
  map->set_empty(150, 299, B);
  addrmap *fixed = map->create_fixed(arena);
  const std::pair<CORE_ADDR, void *> lookups[] = {{0, nullptr}, {99, nullptr},  {100, A},
                                                  {150, A},     {199, A},       {200, B},
                                                  {299, B},     {300, nullptr}, {max_address, nullptr}};
  for (auto [address, object] : lookups) EXPECT_EQ(fixed->find(address), object) << address;
  fixed->relocate(4096);
  EXPECT_EQ(fixed->find(4246), A);
  EXPECT_EQ(fixed->find_as<int>(4246), &a_object);
  EXPECT_EQ(fixed->find(150), nullptr);
  // The mutable map was left as it was.
  EXPECT_EQ(of(*map), (transitions{{100, A}, {200, B}, {300, nullptr}}));
}

TEST(AddressMap, TheWholeRangeFindsItsObjectAtBothEnds) {
  objalloc arena;
  addrmap *map = addrmap_create_mutable(arena);
  map->set_empty(0, max_address, A);
  addrmap *fixed = map->create_fixed(arena);
  EXPECT_EQ(fixed->find(0), A);
  EXPECT_EQ(fixed->find(max_address), A);
}

TEST(AddressMap, AWalkStopsAtTheFirstTrueResult) {
  objalloc arena;
  addrmap *map = addrmap_create_mutable(arena);
  map->set_empty(10, 19, A);
  map->set_empty(30, 39, B);
  addrmap *fixed = map->create_fixed(arena);
  int visited = 0;
  EXPECT_TRUE(fixed->foreach ([&](CORE_ADDR, void *object) {
    ++visited;
    return object == A;
  }));
  EXPECT_EQ(visited, 2);
}

TEST(AddressMap, EachKindRefusesTheOperationsOfTheOther) {
  objalloc arena;
  addrmap *map = addrmap_create_mutable(arena);
  map->set_empty(1, 2, A);
  addrmap *fixed = map->create_fixed(arena);
  const auto message_of = [](auto operation) {
    auto caught = catch_exception(RETURN_MASK_ALL, operation);
    return caught ? caught->message : std::string();
  };
  EXPECT_EQ(message_of([&] { (void)map->find(1); }), "Command aborted.");
  EXPECT_EQ(message_of([&] { map->relocate(1); }), "Command aborted.");
  EXPECT_EQ(message_of([&] { fixed->set_empty(1, 2, A); }), "Command aborted.");
  EXPECT_EQ(message_of([&] { (void)fixed->create_fixed(arena); }), "Command aborted.");
  EXPECT_EQ(message_of([&] { map->set_empty(5, 6, nullptr); }), "Command aborted.");
}

} // namespace
} // namespace vesk
