/*
 * Checks a map from address ranges to objects in two forms: a mutable one that takes claims, and a
 * fixed one frozen from it that can be searched and relocated. Most tests claim ranges in an
 * arena, freeze the map and compare its walk with a list of transitions, each giving the address
 * from which an object, or null, holds until the next. A second way of building the fixed map,
 * straight from a list of ranges, is held to the result of the first. The last test captures the
 * internal errors raised by operations that a form refuses.
 */
#include "vesk/support/address_map.h"

#include "console_fixture.h"
#include "vesk/support/queries.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace vesk {
namespace {

constexpr CORE_ADDR max_address = std::numeric_limits<CORE_ADDR>::max();
// Only the addresses of these two serve as map objects; their values are not read.
int a_object, b_object;
int *const A = &a_object;
int *const B = &b_object;

using transitions = std::vector<std::pair<CORE_ADDR, int *>>;

transitions of(const addrmap<int> &map) {
  transitions found;
  map.foreach ([&](CORE_ADDR start, int *object) {
    found.emplace_back(start, object);
    // Returning true here would end the walk after its first transition.
    return false;
  });
  return found;
}

// The end is inclusive: a claim of 100 to 199 gives way at 200.
struct claim {
  CORE_ADDR start, end;
  int *object;
};

TEST(AddressMap, ClaimsGiveOnlyWhatIsStillUnclaimedAndFreezeToTransitions) {
  struct row {
    std::vector<claim> claims;
    transitions frozen;
  };
  // In the first row B asks for 150 to 299 but gets only 200 to 299, as A came first. Touching
  // ranges of one object merge, so the third row has no transition at 200. A range that reaches
  // max_address has no closing transition, since its end + 1 would wrap to 0. Freezing puts a null
  // transition at 0 even when an object starts there, which is why 0 can appear twice.
  const row rows[] = {
      {{{100, 199, A}, {150, 299, B}}, {{0, nullptr}, {100, A}, {200, B}, {300, nullptr}}},
      {{{100, 199, A}, {100, 199, A}}, {{0, nullptr}, {100, A}, {200, nullptr}}},
      {{{100, 199, A}, {200, 299, A}}, {{0, nullptr}, {100, A}, {300, nullptr}}},
      {{{0, max_address, A}}, {{0, nullptr}, {0, A}}},
      {{{200, 299, B}, {0, max_address, A}}, {{0, nullptr}, {0, A}, {200, B}, {300, A}}},
  };
  for (const row &r : rows) {
    objalloc arena;
    addrmap<int> *map = addrmap_create_mutable<int>(arena);
    for (const claim &c : r.claims) map->set_empty(c.start, c.end, c.object);
    addrmap<int> *fixed = map->create_fixed(arena);
    EXPECT_EQ(of(*fixed), r.frozen);
  }
}

TEST(AddressMap, AscendingRangesFreezeInOnePassAsClaimingThemWould) {
  struct row {
    std::vector<claim> claims;
    bool in_one_pass;
  };
  // The last four rows must give null: they overlap, go backwards, repeat a range or reach
  // max_address. Gaps, touching ranges and the single address 400 are accepted.
  const row rows[] = {
      {{}, true},
      {{{0, 99, A}, {100, 199, A}, {200, 299, B}, {400, 499, B}, {500, 599, A}}, true},
      {{{100, 199, A}, {300, 399, A}, {400, 400, B}, {401, 500, A}}, true},
      {{{100, 199, A}, {150, 299, B}}, false},
      {{{200, 299, A}, {100, 199, B}}, false},
      {{{100, 199, A}, {100, 199, A}}, false},
      {{{100, max_address, A}}, false},
  };
  for (const row &r : rows) {
    objalloc arena;
    addrmap<int> *claimed = addrmap_create_mutable<int>(arena);
    std::vector<claimed_range<int>> ranges;
    for (const claim &c : r.claims) {
      claimed->set_empty(c.start, c.end, c.object);
      ranges.push_back({c.start, c.end, c.object});
    }
    const addrmap<int> *in_one_pass = fixed_map_of_ascending_ranges<int>(arena, ranges);
    ASSERT_EQ(in_one_pass != nullptr, r.in_one_pass);
    // Comparing with the claimed map, not a written list, holds both ways of building to the same
    // merging and gaps.
    if (in_one_pass) EXPECT_EQ(of(*in_one_pass), of(*claimed->create_fixed(arena)));
  }
}

TEST(AddressMap, AFixedMapFindsByBinarySearchAndRelocates) {
  objalloc arena;
  addrmap<int> *map = addrmap_create_mutable<int>(arena);
  map->set_empty(100, 199, A);
  map->set_empty(150, 299, B);
  addrmap<int> *fixed = map->create_fixed(arena);
  // The lookups sit on both sides of each transition, where a search that is off by one would give
  // the neighbour's object.
  const std::pair<CORE_ADDR, int *> lookups[] = {{0, nullptr}, {99, nullptr},  {100, A},
                                                 {150, A},     {199, A},       {200, B},
                                                 {299, B},     {300, nullptr}, {max_address, nullptr}};
  for (auto [address, object] : lookups) EXPECT_EQ(fixed->find(address), object) << address;
  fixed->relocate(4096);
  // Address 150 has moved to 150 + 4096 = 4246, and the first object now starts at 4196, so 150
  // itself finds null.
  EXPECT_EQ(fixed->find(4246), A);
  EXPECT_EQ(fixed->find(150), nullptr);
  // The mutable map was left as it was.
  EXPECT_EQ(of(*map), (transitions{{100, A}, {200, B}, {300, nullptr}}));
}

TEST(AddressMap, TheWholeRangeFindsItsObjectAtBothEnds) {
  objalloc arena;
  addrmap<int> *map = addrmap_create_mutable<int>(arena);
  map->set_empty(0, max_address, A);
  addrmap<int> *fixed = map->create_fixed(arena);
  // Two transitions lie at 0, null and then A, and the search has to settle on the later one.
  EXPECT_EQ(fixed->find(0), A);
  EXPECT_EQ(fixed->find(max_address), A);
}

TEST(AddressMap, AWalkStopsAtTheFirstTrueResult) {
  objalloc arena;
  addrmap<int> *map = addrmap_create_mutable<int>(arena);
  map->set_empty(10, 19, A);
  map->set_empty(30, 39, B);
  addrmap<int> *fixed = map->create_fixed(arena);
  int visited = 0;
  EXPECT_TRUE(fixed->foreach ([&](CORE_ADDR, int *object) {
    ++visited;
    return object == A;
  }));
  // The walk sees the null transition at 0, then A at 10, and stops before 20.
  EXPECT_EQ(visited, 2);
}

class address_map_errors : public testing::console_test {};

TEST_F(address_map_errors, EachKindRefusesTheOperationsOfTheOther) {
  std::vector<std::string> questions;
  // The error text is read from the question put to the user, so the hook keeps each question and
  // answers 0.
  set_query_hook([&](std::string_view question, char) {
    questions.emplace_back(question);
    return 0;
  });
  internal_error_problem().should_dump_core = internal_problem_no;
  const auto internal_error_of = [&](auto operation) -> std::string {
    questions.clear();
    auto caught = catch_exception(RETURN_MASK_ALL, operation);
    // An operation counts as refused only if it both asked a question and ended in an aborted
    // command.
    if (!caught || caught->message != "Command aborted." || questions.empty()) return "no internal error";
    const std::string &question = questions.front();
    // The prefix is 16 characters long, so this is where the message begins; it runs to the end of
    // that line.
    const size_t start = question.find("internal-error: ") + 16;
    return question.substr(start, question.find('\n', start) - start);
  };
  objalloc arena;
  addrmap<int> *map = addrmap_create_mutable<int>(arena);
  map->set_empty(1, 2, A);
  addrmap<int> *fixed = map->create_fixed(arena);
  EXPECT_EQ(internal_error_of([&] { (void)map->find(1); }), "addrmap_find is not implemented yet for mutable addrmaps");
  EXPECT_EQ(internal_error_of([&] { map->relocate(1); }),
            "addrmap_relocate is not implemented yet for mutable addrmaps");
  EXPECT_EQ(internal_error_of([&] { fixed->set_empty(1, 2, A); }),
            "addrmap_fixed_set_empty: fixed addrmaps can't be changed");
  EXPECT_EQ(internal_error_of([&] { (void)fixed->create_fixed(arena); }),
            "addrmap_create_fixed is not implemented yet for fixed addrmaps");
  EXPECT_NE(internal_error_of([&] { map->set_empty(5, 6, nullptr); }), "no internal error");
  // The hook holds a reference to the local list, so it must go before the test returns; the core
  // dump setting is global and is put back too.
  set_query_hook({});
  internal_error_problem().should_dump_core = internal_problem_ask;
}

} // namespace
} // namespace vesk
