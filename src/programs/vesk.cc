#include "vesk/console/startup.h"
#include "vesk/support/file_descriptors.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

/// What the debugger's start-up takes of the heap: the records of its commands and settings, and its tables.
constexpr uintptr_t startup_heap = 448 << 10;
constexpr uintptr_t page_size = 4096;

/// Makes the part of the heap that start-up is about to fill present in one call, which spares the kernel a page
/// fault for each of its pages. Only where the heap is the program's break area, which the allocator grows in long
/// steps; elsewhere, and on kernels that cannot, the pages come one by one as before.
void prepare_startup_heap() {
  void *probe = std::malloc(1);
  const auto first = (reinterpret_cast<uintptr_t>(probe) + page_size - 1) & ~(page_size - 1);
  std::free(probe);
  const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
  if (first >= end) return;
  const uintptr_t size = end - first < startup_heap ? end - first : startup_heap;
#ifdef MADV_POPULATE_WRITE
  madvise(reinterpret_cast<void *>(first), size, MADV_POPULATE_WRITE);
#else
  (void)size;
#endif
}

} // namespace

int main(int argc, char **argv) {
  vesk::open_standard_descriptors();
  prepare_startup_heap();
  program_main<vesk::debugger>(argc, argv);
}
