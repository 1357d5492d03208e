/*
 * Keeps bytes in zero-filled chunks of 8192, found through a map by their start address. Storing
 * cuts its input at block borders and loading at chunk borders, so each step stays within one
 * chunk. Where no chunk exists, loading gives zeros.
 */
#include "orx/image/sparse_memory.h"

#include <algorithm>

void sparse_memory::store(orx_vma address, byte_view data) {
  while (!data.empty()) {
    const byte_view part = data.first(std::min(data.size(), block_size - address % block_size));
    const bool all_zero = std::ranges::all_of(part, [](uint8_t byte) { return byte == 0; });
    const size_t offset = address % chunk_size;
    chunk *home = find(address);
    // Zeros begin no chunk, yet must overwrite bytes in one that exists. The map's pointers stay
    // valid because emplace_front moves no element of a deque.
    if (!home && !all_zero)
      home = by_address_[address - offset] = &chunks_.emplace_front(chunk{.vma = address - offset});
    if (home) std::ranges::copy(part, &home->bytes[offset]);
    if (!all_zero) home->used.set(offset / block_size);
    data = data.subspan(part.size());
    address += part.size();
  }
}

void sparse_memory::load(orx_vma address, byte_span buffer) const {
  while (!buffer.empty()) {
    const size_t offset = address % chunk_size, count = std::min(buffer.size(), chunk_size - offset);
    if (const chunk *home = find(address))
      std::copy_n(&home->bytes[offset], count, buffer.begin());
    else
      std::fill_n(buffer.begin(), count, 0);
    buffer = buffer.subspan(count);
    address += count;
  }
}

sparse_memory::chunk *sparse_memory::find(orx_vma address) const {
  const auto found = by_address_.find(address - address % chunk_size);
  return found == by_address_.end() ? nullptr : found->second;
}
