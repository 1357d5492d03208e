// Gathers writes at any positions of a file into a bounded number of large blocks, so that the many small, interleaved
// writes of a link cost no system call each. Blocks that are never written stay holes in the file.
#pragma once

#include <memory>
#include <vector>

#include "libquarn/bytes.h"

/// The first failure is remembered, and fails every later call with its reason in `errno`.
class write_cache {
public:
  /// `descriptor` stays the caller's. It must be seekable and open for reading and writing.
  write_cache(int descriptor, uint64_t file_size)
      : descriptor_(descriptor), size_(file_size), stored_size_(file_size) {}

  uint64_t size() const { return size_; }

  [[nodiscard]] bool write_at(uint64_t position, byte_view data);
  [[nodiscard]] bool read_at(uint64_t position, byte_span buffer);
  [[nodiscard]] bool flush();

private:
  static constexpr size_t block_size = size_t{128} * 1024;
  static constexpr size_t most_blocks = 64;

  struct block {
    std::unique_ptr<uint8_t[]> bytes;
    uint64_t start = 0;
    size_t used = 0; ///< The bytes from here on are not initialised, and stand for zeros.
    uint64_t last_use = 0;
    bool dirty = false;
    bool reloaded = false; ///< It began with bytes from the file, so it may well be wanted yet again.
  };

  block *find(uint64_t start);
  block &fetch(uint64_t start);
  block &make_room();
  void load(block &target);
  void write_back(block &source);
  void store(uint64_t position, byte_view data);
  bool healthy() const;

  int descriptor_;
  uint64_t size_;
  uint64_t stored_size_; ///< The size of the file itself, without what is only in the blocks.
  std::vector<block> blocks_;
  uint64_t uses_ = 0;
  int first_error_ = 0;
};
