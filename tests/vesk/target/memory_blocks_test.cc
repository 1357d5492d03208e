/*
 * Checks how a list of memory write requests is split between RAM and flash: which blocks must be
 * erased, which erased bytes no request fills, and what a whole write does or refuses to do. The
 * range tests call the two calculations directly, while the others go through
 * target_write_memory_blocks and then look at the process's memory. Each test runs against the
 * same memory map, which the fixture supplies through a pushed process target.
 */
#include "vesk/target/memory_blocks.h"

#include "../support/process_target_double.h"
#include "vesk/target/memory_regions.h"
#include "vesk/target/target.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

/// A process whose memory map has RAM below 0x1000 and a flash region [0x1000, 0x4000) of 0x1000-byte blocks.
class memory_blocks : public ::testing::Test {
protected:
  memory_blocks() {
    process_.memory_map_regions = {
        {.lo = 0, .hi = 0x1000, .attrib = {.mode = MEM_RW}},
        {.lo = 0x1000, .hi = 0x4000, .attrib = {.mode = MEM_FLASH, .blocksize = 0x1000}},
    };
    push_target(process_);
    // Regions remembered from an earlier target would otherwise hide this map; the destructor
    // invalidates again so that this map does not outlive its process.
    invalidate_target_mem_regions();
  }
  ~memory_blocks() override {
    (void)unpush_target(process_);
    invalidate_target_mem_regions();
  }
  // Without data or a progress callback, a request serves only for range arithmetic or for a write
  // expected to raise.
  static memory_write_request block(ULONGEST begin, ULONGEST end) { return {begin, end, nullptr, {}}; }

  testing::process_target_double process_;
};

TEST_F(memory_blocks, flash_blocks_are_rounded_out_to_whole_erase_blocks_and_merged) {
  using ranges = std::vector<memory_block_range>;
  struct {
    std::vector<memory_write_request> flash;
    ranges erased;
  } cases[] = {
      {{block(0x1010, 0x1020)}, {{0x1000, 0x2000}}},
      {{block(0x1000, 0x1800), block(0x1800, 0x2001)}, {{0x1000, 0x3000}}},
      // A last byte at the start of a block takes that block too.
      {{block(0x1000, 0x2001)}, {{0x1000, 0x3000}}},
      {{block(0x1000, 0x1010), block(0x3000, 0x3010)}, {{0x1000, 0x2000}, {0x3000, 0x4000}}},
  };
  for (const auto &c : cases) EXPECT_EQ(blocks_to_erase(c.flash), c.erased);
}

TEST_F(memory_blocks, what_is_erased_and_not_written_is_garbled) {
  using ranges = std::vector<memory_block_range>;
  EXPECT_EQ(compute_garbled_blocks({{0x1000, 0x2000}}, {block(0x1010, 0x1020)}),
            (ranges{{0x1000, 0x1010}, {0x1020, 0x2000}}));
  EXPECT_EQ(compute_garbled_blocks({{0x1000, 0x2000}}, {block(0x1000, 0x2000)}), ranges{});
  // The first block keeps a hole between two writes, 0x1800 to 0x1900; the second loses its head,
  // 0x3000 to 0x3800, as its only write starts halfway.
  EXPECT_EQ(compute_garbled_blocks({{0x1000, 0x2000}, {0x3000, 0x4000}},
                                   {block(0x1000, 0x1800), block(0x1900, 0x2000), block(0x3800, 0x4000)}),
            (ranges{{0x1800, 0x1900}, {0x3000, 0x3800}}));
  EXPECT_EQ(compute_garbled_blocks({{0x1000, 0x2000}}, {}), (ranges{{0x1000, 0x2000}}));
}

TEST_F(memory_blocks, blocks_outside_the_flash_never_reach_the_flash_operations) {
  // The stand-in process has no flash operations: asking them would raise.
  const uint8_t bytes[] = {1, 2, 3, 4};
  std::vector<ULONGEST> progress;
  const std::vector<memory_write_request> requests = {
      {0x800, 0x804, bytes, [&](ULONGEST n) { progress.push_back(n); }},
      {0x100, 0x102, bytes, {}},
  };
  EXPECT_EQ(target_write_memory_blocks(requests, flash_preserve), 0);
  EXPECT_EQ(process_.read_word(0x800), 0x01020304u);
  // The callback hears 0 before the first byte and 4 at the end; the second request shows that an
  // empty callback is accepted.
  EXPECT_EQ(progress, (std::vector<ULONGEST>{0, 4}));
  EXPECT_THROW((void)target_write_memory_blocks({block(0x1000, 0x1004)}, flash_discard), vesk_exception);
}

TEST_F(memory_blocks, flash_that_cannot_be_read_back_to_preserve_ends_the_write_before_anything_is_written) {
  // The process has nothing at [0x1000, 0x1010) to read back, so nothing is erased and no RAM is written.
  const uint8_t bytes[16] = {1, 2, 3, 4};
  EXPECT_EQ(target_write_memory_blocks({{0x800, 0x804, bytes, {}}, {0x1010, 0x1020, bytes, {}}}, flash_preserve), -1);
  // The RAM request comes first in the list, so a zero here proves that flash is prepared before
  // any RAM is written.
  EXPECT_EQ(process_.read_word(0x800), 0u);
}

TEST_F(memory_blocks, a_flash_region_without_a_block_size_is_refused_before_anything_is_written) {
  process_.memory_map_regions[1].attrib.blocksize = 0;
  // The changed block size is seen only once the regions are fetched anew.
  invalidate_target_mem_regions();
  const uint8_t bytes[] = {1, 2, 3, 4};
  EXPECT_THROW(
      (void)target_write_memory_blocks({{0x800, 0x804, bytes, {}}, {0x1000, 0x1004, bytes, {}}}, flash_discard),
      vesk_exception);
  EXPECT_EQ(process_.read_word(0x800), 0u);
}

} // namespace
} // namespace vesk
