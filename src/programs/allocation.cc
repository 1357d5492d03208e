// In the programs, `new` is the allocator that never returns null: it reports the size that it could not get.
#include "libquarn/program.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A large job would spend half of its time on page faults. So the heap is kept in one piece that grows in long steps
// and is reused, not given back; and once it is large, the kernel is asked to back it with huge pages. A heap of a
// few megabytes keeps small pages: huge ones would round its memory up by as much as it holds, for no time saved.

constexpr int heap_step = 32 << 20;
constexpr uintptr_t small_heap_size = 16 << 20, page_size = 4096;

uintptr_t heap_end() { return reinterpret_cast<uintptr_t>(sbrk(0)); }

const uintptr_t heap_start = [] {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TOP_PAD, heap_step);
  mallopt(M_TRIM_THRESHOLD, -1);
  return heap_end();
}();

/// The heap up to here has been given its kind of pages.
uintptr_t advised_end = 0;

void advise_huge_pages(uintptr_t start, size_t size) {
  const uintptr_t end = heap_end();
  if (start < heap_start || start >= end || start + size - heap_start < small_heap_size) return;
  const uintptr_t first_page = start & ~(page_size - 1);
  madvise(reinterpret_cast<void *>(first_page), end - first_page, MADV_HUGEPAGE);
  advised_end = end;
}

void *allocate(size_t size) {
  void *block = std::malloc(size != 0 ? size : 1);
  const auto start = reinterpret_cast<uintptr_t>(block);
  if (size >= page_size && start + size > advised_end) advise_huge_pages(start, size);
  return block;
}

} // namespace

void *operator new(size_t size) {
  void *block = allocate(size);
  if (!block) xmalloc_failed(size);
  return block;
}

void *operator new(size_t size, const std::nothrow_t &) noexcept { return allocate(size); }

void operator delete(void *block) noexcept { std::free(block); }

void operator delete(void *block, size_t) noexcept { std::free(block); }
