// Block writes of a program download: the blocks are split into ordinary memory and flash by the memory regions,
// the flash blocks they touch are erased whole and programmed, and the target is told when programming is done.
#pragma once

#include "vesk/support/core_addr.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vesk {

/// One block to write: END - BEGIN bytes at DATA, which the caller keeps until the write is done.
struct memory_write_request {
  ULONGEST begin = 0;
  /// The first address after the block; never 0.
  ULONGEST end = 0;
  const uint8_t *data = nullptr;
  /// Told the bytes of each piece written, and 0 before the first; empty for bytes the writer adds itself (the
  /// preserved parts of erased flash blocks).
  std::function<void(ULONGEST bytes)> progress;
};

enum flash_preserve_mode : int {
  /// The bytes of erased flash blocks that no block covers are read first and written back.
  flash_preserve,
  /// They are left erased.
  flash_discard,
};

/// Writes every block, ordinary memory first and then flash. 0 on success, -1 when an ordinary write fell short or
/// the flash to preserve could not be read; errors of the flash operations are raised ("Error writing data to flash"
/// for a short flash write). REQUESTS is not changed.
int target_write_memory_blocks(const std::vector<memory_write_request> &requests, flash_preserve_mode mode);

/// An address range [begin, end) of the splitting, sorted by begin.
struct memory_block_range {
  ULONGEST begin = 0, end = 0;
  bool operator==(const memory_block_range &) const = default;
};
/// The flash ranges to erase for the (sorted) flash blocks FLASH: each rounded out to whole erase blocks, with
/// ranges that meet merged.
std::vector<memory_block_range> blocks_to_erase(const std::vector<memory_write_request> &flash);
/// The parts of the erased ranges ERASED that no block of WRITTEN (sorted) covers.
std::vector<memory_block_range> compute_garbled_blocks(const std::vector<memory_block_range> &erased,
                                                       const std::vector<memory_write_request> &written);

} // namespace vesk
