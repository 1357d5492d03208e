/*
 * Hands out memory in multiples of 16 bytes from a list of free blocks, and maps whole pages when
 * the list offers none that is large enough. Leftovers and freed blocks go onto the list; nothing
 * is merged or unmapped. One flag guards the list and nobody waits for it: when it is taken, an
 * allocation maps new pages and a returned block stays off the list.
 */
#include "backtrace/allocator.h"

#include "libquarn/bytes.h"

#include <algorithm>
#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace {

/// Every size is a multiple of this, so every block is aligned for any ordinary type and can hold a list entry.
constexpr size_t granule = 16;

size_t rounded(size_t size) { return align_up(std::max<size_t>(size, 1), granule); }

} // namespace

void *backtrace_allocator::do_allocate(size_t size, size_t) {
  size = rounded(size);
  free_block *listed = take_listed(size);
  const size_t available = listed ? listed->size : align_up(size, static_cast<size_t>(getpagesize()));
  void *block = listed ? listed : mmap(nullptr, available, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw backtrace_mapping_failure{errno};
  // The leftover is a multiple of 16, so it can hold a list entry: with pages of 4096 bytes, a
  // request for 100 takes 112 and lists 3984.
  if (available > size) add_to_list(static_cast<std::byte *>(block) + size, available - size);
  return block;
}

void backtrace_allocator::do_deallocate(void *block, size_t size, size_t) { add_to_list(block, rounded(size)); }

backtrace_allocator::free_block *backtrace_allocator::take_listed(size_t size) {
  if (lock_alloc_.test_and_set(std::memory_order_acquire)) return nullptr;
  free_block **link = &freelist_;
  while (*link && (*link)->size < size) link = &(*link)->next;
  free_block *found = *link;
  if (found) *link = found->next;
  lock_alloc_.clear(std::memory_order_release);
  return found;
}

void backtrace_allocator::add_to_list(void *block, size_t size) {
  static_assert(sizeof(free_block) <= granule);
  if (lock_alloc_.test_and_set(std::memory_order_acquire)) return;
  freelist_ = std::construct_at(static_cast<free_block *>(block), free_block{freelist_, size});
  lock_alloc_.clear(std::memory_order_release);
}
