// The records of the registration protocol as the program keeps them, and the walk over its list of entries.
#include "vesk/readers/jit/jit.h"

#include "../../arch/arch_fixture.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace vesk {
namespace {

// On 32-bit SPARC the descriptor is 16 bytes; an entry is three pointers, 4 bytes of padding to the alignment of a
// long long, and the 8-byte size, big-endian.
TEST(jit_records, are_decoded_in_the_sparc_layout) {
  testing::start_architecture();
  veskarch *arch = target_veskarch();
  const uint8_t descriptor[] = {0, 0, 0, 1, 0, 0, 0, 2, 0x40, 0, 0x10, 0, 0x40, 0, 0x20, 0};
  const jit_descriptor d = jit_decode_descriptor(descriptor, arch);
  EXPECT_EQ(d.version, 1u);
  EXPECT_EQ(d.action_flag, uint32_t(JIT_UNREGISTER));
  EXPECT_EQ(d.relevant_entry, 0x40001000u);
  EXPECT_EQ(d.first_entry, 0x40002000u);

  EXPECT_EQ(jit_code_entry_size(arch), 24u);
  // The padding holds 0xee, so a size read from offset 12 instead of 16 would come out wrong. The
  // size's high word is 1, which a decoder keeping only 32 bits would lose.
  const uint8_t entry[] = {0x40, 0,    0,    0x18, 0x40, 0, 0, 0x30, 0x44, 0, 0,    0,
                           0xee, 0xee, 0xee, 0xee, 0,    0, 0, 1,    0,    0, 0x01, 0xd4};
  const jit_code_entry e = jit_decode_code_entry(entry, arch);
  EXPECT_EQ(e.next_entry, 0x40000018u);
  EXPECT_EQ(e.prev_entry, 0x40000030u);
  EXPECT_EQ(e.symfile_addr, 0x44000000u);
  EXPECT_EQ(e.symfile_size, 0x1000001d4u);
}

// Walks a list held as a map from each entry's address to the next one. `at` throws for an address
// not in the map, so a read beyond the list fails the test.
std::vector<CORE_ADDR> walk(const std::map<CORE_ADDR, CORE_ADDR> &next, CORE_ADDR first) {
  std::vector<CORE_ADDR> visited;
  jit_walk_code_entries(
      first, [&](CORE_ADDR address) { return jit_code_entry{.next_entry = next.at(address)}; },
      [&](CORE_ADDR address, const jit_code_entry &) { visited.push_back(address); });
  return visited;
}

TEST(jit_records, the_walk_follows_the_list_to_its_end_and_stops_at_an_entry_seen_before) {
  EXPECT_EQ(walk({{0x10, 0x20}, {0x20, 0x30}, {0x30, 0}}, 0x10), (std::vector<CORE_ADDR>{0x10, 0x20, 0x30}));
  // 0x30 points back to 0x20, which was already visited, so the walk ends without reporting it
  // twice.
  EXPECT_EQ(walk({{0x10, 0x20}, {0x20, 0x30}, {0x30, 0x20}}, 0x10), (std::vector<CORE_ADDR>{0x10, 0x20, 0x30}));
  EXPECT_EQ(walk({{0x10, 0x10}}, 0x10), (std::vector<CORE_ADDR>{0x10}));
  // A first address of 0 means an empty list: nothing may be read, or `at` would throw.
  EXPECT_TRUE(walk({}, 0).empty());
}

TEST(jit_records, an_interrupt_ends_the_walk) {
  std::vector<CORE_ADDR> visited;
  // Each read yields a next address 0x18 higher (0x118, 0x130 and so on), so the list neither ends
  // nor repeats and the interrupt has to stop the walk.
  CORE_ADDR next = 0x100;
  try {
    jit_walk_code_entries(
        0x100, [&](CORE_ADDR) { return jit_code_entry{.next_entry = next += 0x18}; },
        [&](CORE_ADDR address, const jit_code_entry &) {
          visited.push_back(address);
          // Set while visiting 0x130, the third entry; the walk must notice it before visiting a
          // fourth.
          if (visited.size() == 3) set_quit_flag();
        });
    FAIL() << "the walk did not stop";
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.reason, RETURN_QUIT);
  }
  EXPECT_EQ(visited.size(), 3u);
}

} // namespace
} // namespace vesk
