// In the programs, `new` is the allocator that never returns null: it reports the size that it could not get.
#include "libquarn/program.h"

#include <cstdlib>
#include <new>

void *operator new(size_t size) {
  void *block = std::malloc(size != 0 ? size : 1);
  if (!block) xmalloc_failed(size);
  return block;
}

void *operator new(size_t size, const std::nothrow_t &) noexcept { return std::malloc(size != 0 ? size : 1); }

void operator delete(void *block) noexcept { std::free(block); }

void operator delete(void *block, size_t) noexcept { std::free(block); }
