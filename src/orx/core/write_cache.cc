/*
 * Keeps up to 64 blocks of 128 KiB, 8 MiB in all, between callers and a file descriptor. Reads and
 * partial writes go through `fetch`, which finds a block or makes room and loads it, while whole
 * blocks that are not cached go straight to the file. Changed blocks reach the file when they are
 * evicted or flushed, and destruction writes nothing, so `flush` has to come last.
 */
#include "orx/core/write_cache.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>

#include "libquarn/file_descriptor.h"

namespace {

// The test of the first byte anchors the comparison, as a run of equal nonzero bytes would pass it
// too. Empty input counts as zero.
bool is_all_zero(byte_view bytes) {
  // Each byte equals the next: the library's comparison is far quicker than a loop.
  return bytes.empty() || (bytes[0] == 0 && std::memcmp(bytes.data(), bytes.data() + 1, bytes.size() - 1) == 0);
}

} // namespace

bool write_cache::write_at(uint64_t position, byte_view data) {
  // Checked for the whole range at once, so that a write that is too long stores none of its
  // bytes.
  if (first_error_ == 0 && !range_fits(position, data.size(), std::numeric_limits<off_t>::max())) first_error_ = EFBIG;
  while (!data.empty() && first_error_ == 0) {
    const size_t offset = position % block_size;
    const byte_view part = data.first(std::min(data.size(), block_size - offset));
    // A cached block must be updated instead of bypassed, or its older contents would be served to
    // readers and could later overwrite the new data. Writing 300000 bytes at 131000 gives parts
    // of 72, 131072, 131072 and 37784 bytes; the middle two can bypass the cache.
    if (part.size() == block_size && !find(position)) {
      store(position, part);
    } else {
      block &target = fetch(position - offset);
      // Clears the uninitialised gap that would otherwise reach the file. With `used` 10, 20 bytes
      // at offset 100 clear 10 to 99 and raise `used` to 120.
      if (offset > target.used) std::fill(&target.bytes[target.used], &target.bytes[offset], 0);
      std::ranges::copy(part, &target.bytes[offset]);
      target.used = std::max(target.used, offset + part.size());
      target.dirty = true;
    }
    data = data.subspan(part.size());
    position += part.size();
    size_ = std::max(size_, position);
  }
  return healthy();
}

bool write_cache::read_at(uint64_t position, byte_span buffer) {
  // Whatever no block covers, including positions past the end of the file, is thus read as zeros.
  std::ranges::fill(buffer, 0);
  while (!buffer.empty() && first_error_ == 0) {
    const size_t offset = position % block_size;
    const size_t count = std::min(buffer.size(), block_size - offset);
    const block &source = fetch(position - offset);
    if (offset < source.used) std::copy_n(&source.bytes[offset], std::min(count, source.used - offset), buffer.begin());
    buffer = buffer.subspan(count);
    position += count;
  }
  return healthy();
}

bool write_cache::flush() {
  for (block &each : blocks_) write_back(each);
  return healthy();
}

write_cache::block *write_cache::find(uint64_t start) {
  const auto found = std::ranges::find(blocks_, start, &block::start);
  return found == blocks_.end() ? nullptr : &*found;
}

// The reference holds only until the next `fetch`, which may reuse the block or move it by growing
// the vector.
write_cache::block &write_cache::fetch(uint64_t start) {
  block *wanted = find(start);
  if (!wanted) {
    wanted = &make_room();
    wanted->start = start;
    load(*wanted);
  }
  wanted->last_use = ++uses_;
  return *wanted;
}

write_cache::block &write_cache::make_room() {
  // A block written up to its end is most likely finished, and reusing it spares the system new pages.
  auto victim =
      std::ranges::find_if(blocks_, [](const block &each) { return each.used == block_size && !each.reloaded; });
  if (victim == blocks_.end()) {
    if (blocks_.size() < most_blocks)
      return blocks_.emplace_back(block{std::make_unique_for_overwrite<uint8_t[]>(block_size)});
    victim = std::ranges::min_element(blocks_, {}, &block::last_use);
  }
  // Must precede the caller's change of `start`, which decides where the old bytes go.
  write_back(*victim);
  return *victim;
}

void write_cache::load(block &target) {
  // With 300000 bytes stored, the block at 262144 loads 37856; one that starts at or past the end
  // loads none.
  const size_t stored = target.start < stored_size_ ? std::min<uint64_t>(block_size, stored_size_ - target.start) : 0;
  target.used = 0;
  while (target.used < stored && first_error_ == 0) {
    const ssize_t count = ::pread(descriptor_, &target.bytes[target.used], stored - target.used,
                                  static_cast<off_t>(target.start + target.used));
    if (count > 0)
      target.used += static_cast<size_t>(count);
    else if (count == 0 || errno != EINTR)
      first_error_ = count == 0 ? EIO : errno;
  }
  // A hole reads as zeros, and is as good as a new block.
  target.reloaded = !is_all_zero({target.bytes.get(), target.used});
  // Dropping the zeros loses nothing: `write_back` stores only the bytes below `used`, and the
  // file already has zeros after them.
  if (!target.reloaded) target.used = 0;
}

void write_cache::write_back(block &source) {
  if (source.dirty) store(source.start, {source.bytes.get(), source.used});
  source.dirty = false;
}

void write_cache::store(uint64_t position, byte_view data) {
  if (first_error_ == 0 && !write_all_at(descriptor_, position, data)) first_error_ = errno;
  stored_size_ = std::max(stored_size_, position + data.size());
}

bool write_cache::healthy() const {
  // Set again on each failing call, since other calls may have changed `errno` in between.
  if (first_error_ != 0) errno = first_error_;
  return first_error_ == 0;
}
