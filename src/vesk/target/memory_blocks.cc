/*
 * Turns a list of write requests into ordinary memory writes and flash erase-and-program steps.
 * target_write_memory_blocks sorts a copy of the requests, cuts them at region borders, derives
 * the erase ranges from the flash parts and, when preserving, works out which erased bytes no part
 * covers. The later steps walk their lists once and rely on ascending order. Bytes to keep are
 * read first, then ordinary memory is written, and after that flash is erased and programmed.
 */
#include "vesk/target/memory_blocks.h"

#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/target/memory_regions.h"
#include "vesk/target/target.h"

#include <algorithm>

namespace vesk {
namespace {

bool by_begin(const memory_write_request &a, const memory_write_request &b) { return a.begin < b.begin; }

/// The part of every block that lies in REGION, added to RESULT.
void claim_memory(const mem_region &region, const std::vector<memory_write_request> &blocks,
                  std::vector<memory_write_request> &result) {
  for (const memory_write_request &block : blocks) {
    const ULONGEST begin = std::max<ULONGEST>(block.begin, region.lo);
    // A block [0xff0, 0x1010) against a region [0x1000, 0x2000) gives the part [0x1000, 0x1010),
    // whose data starts 0x10 bytes into the block's.
    const ULONGEST end = region.hi == 0 ? block.end : std::min<ULONGEST>(block.end, region.hi);
    if (begin >= end) continue;
    memory_write_request part = block;
    part.begin = begin;
    part.end = end;
    part.data = block.data + (begin - block.begin);
    result.push_back(std::move(part));
  }
}

// A block that crosses a border is cut in two. Sorted blocks walked through ascending regions
// leave both result lists sorted by begin.
void split_regular_and_flash_blocks(const std::vector<memory_write_request> &blocks,
                                    std::vector<memory_write_request> &regular,
                                    std::vector<memory_write_request> &flash) {
  // The regions are walked from the bottom of the address space; the last one runs to its top.
  CORE_ADDR address = 0;
  for (;;) {
    const mem_region region = lookup_mem_region(address);
    claim_memory(region, blocks, region.attrib.mode == MEM_FLASH ? flash : regular);
    if (region.hi == 0) break;
    address = region.hi;
  }
}

/// The erase block of the flash region that holds ADDRESS.
memory_block_range block_boundaries(CORE_ADDR address) {
  const mem_region region = lookup_mem_region(address);
  if (region.attrib.mode != MEM_FLASH)
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", "block_boundaries",
                   "region->attrib.mode == MEM_FLASH");
  // The block size comes from the target's memory map: a size of nothing would divide by zero.
  if (region.attrib.blocksize <= 0)
    error("Invalid flash block size %d in the memory map at %s", region.attrib.blocksize, core_addr_to_string(address));
  const ULONGEST size = ULONGEST(region.attrib.blocksize);
  // Erase blocks are counted from address 0: with a size of 0x1000, address 0x1234 has offset
  // 0x234 and gives [0x1000, 0x2000).
  const ULONGEST offset = address % size;
  return {address - offset, address - offset + size};
}

} // namespace

std::vector<memory_block_range> blocks_to_erase(const std::vector<memory_write_request> &flash) {
  std::vector<memory_block_range> result;
  for (const memory_write_request &block : flash) {
    const ULONGEST begin = block_boundaries(block.begin).begin;
    // The end is exclusive, so the last byte is looked up: a block ending at 0x2000 must not take
    // in the erase block that starts there, which may not even be flash.
    const ULONGEST end = block_boundaries(block.end - 1).end;
    // With 0x1000-byte erase blocks, [0x1100, 0x1200) and [0x1f00, 0x2100) round to [0x1000,
    // 0x2000) and [0x1000, 0x3000), merged into [0x1000, 0x3000).
    if (!result.empty() && result.back().end >= begin)
      result.back().end = end;
    else
      result.push_back({begin, end});
  }
  return result;
}

std::vector<memory_block_range> compute_garbled_blocks(const std::vector<memory_block_range> &erased,
                                                       const std::vector<memory_write_request> &written) {
  std::vector<memory_block_range> result;
  auto w = written.begin();
  // Taken by value, since its begin moves up as parts are settled. Erased [0x1000, 0x3000) with
  // [0x1100, 0x1200) and [0x2000, 0x2800) written leaves [0x1000, 0x1100), [0x1200, 0x2000) and
  // [0x2800, 0x3000).
  for (memory_block_range rest : erased) {
    for (;;) {
      if (w == written.end()) {
        result.push_back(rest);
        break;
      }
      if (w->end <= rest.begin) {
        ++w;
        continue;
      }
      if (w->begin >= rest.end) {
        result.push_back(rest);
        break;
      }
      // The block is not stepped past here, because it may reach into the next erased range too.
      if (w->begin <= rest.begin && w->end >= rest.end) break;
      if (w->begin > rest.begin) {
        result.push_back({rest.begin, w->begin});
        rest.begin = w->begin;
        continue;
      }
      rest.begin = w->end;
      ++w;
    }
  }
  return result;
}

int target_write_memory_blocks(const std::vector<memory_write_request> &requests, flash_preserve_mode mode) {
  std::vector<memory_write_request> blocks = requests;
  for (const memory_write_request &block : blocks)
    if (block.end == 0)
      internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", "target_write_memory_blocks", "r->end != 0");
  std::stable_sort(blocks.begin(), blocks.end(), by_begin);

  std::vector<memory_write_request> regular, flash;
  split_regular_and_flash_blocks(blocks, regular, flash);
  const std::vector<memory_block_range> erased = blocks_to_erase(flash);

  // The bytes of erased blocks that nothing overwrites, read back before the erase when they are to be kept.
  std::vector<std::vector<uint8_t>> preserved;
  // A failed read returns before anything has been written or erased.
  if (mode == flash_preserve) {
    const std::vector<memory_block_range> garbled = compute_garbled_blocks(erased, flash);
    for (const memory_block_range &range : garbled) {
      std::vector<uint8_t> &bytes = preserved.emplace_back(size_t(range.end - range.begin));
      if (!target_read_memory(range.begin, bytes.data(), bytes.size())) return -1;
      // The pointer stays good while preserved grows, because moving a vector hands over its
      // buffer.
      flash.push_back({range.begin, range.end, bytes.data(), {}});
    }
    if (!garbled.empty()) std::stable_sort(flash.begin(), flash.end(), by_begin);
  }

  // A short write here returns while the flash is still untouched.
  for (const memory_write_request &block : regular) {
    const LONGEST length = LONGEST(block.end - block.begin);
    if (target_write_with_progress(current_target(), TARGET_OBJECT_MEMORY, nullptr, block.data, block.begin, length,
                                   block.progress) != length)
      return -1;
  }

  if (!erased.empty()) {
    for (const memory_block_range &range : erased)
      current_target().flash_erase(range.begin, LONGEST(range.end - range.begin));
    for (const memory_write_request &block : flash) {
      const LONGEST length = LONGEST(block.end - block.begin);
      if (target_write_with_progress(current_target(), TARGET_OBJECT_FLASH, nullptr, block.data, block.begin, length,
                                     block.progress) != length)
        error("Error writing data to flash");
    }
    current_target().flash_done();
  }
  return 0;
}

} // namespace vesk
