// new and delete. All are weak, so that a program can replace any of them.
#include <new>
#include <stdlib.h>

#define REPLACEABLE __attribute__((weak))

const std::nothrow_t std::nothrow{};

// Running out of memory ends the program here instead of throwing std::bad_alloc, so callers of
// the ordinary forms get no null to test.
static void *must_exist(void *block) {
  if (!block) abort();
  return block;
}

REPLACEABLE void *operator new(size_t size) { return must_exist(malloc(size)); }
// Goes through the single-object form, so a program that replaces only that one also changes
// arrays. The array forms of delete do the same.
REPLACEABLE void *operator new[](size_t size) { return operator new(size); }
// Here a failure reaches the caller as null.
REPLACEABLE void *operator new(size_t size, const std::nothrow_t &) noexcept { return malloc(size); }
REPLACEABLE void *operator new[](size_t size, const std::nothrow_t &) noexcept { return malloc(size); }
REPLACEABLE void *operator new(size_t size, std::align_val_t to) { return must_exist(aligned_alloc(size_t(to), size)); }
REPLACEABLE void *operator new[](size_t size, std::align_val_t to) { return operator new(size, to); }

REPLACEABLE void operator delete(void *block) noexcept { free(block); }
REPLACEABLE void operator delete[](void *block) noexcept { operator delete(block); }
// The size is not needed, since free finds it by itself.
REPLACEABLE void operator delete(void *block, size_t) noexcept { operator delete(block); }
REPLACEABLE void operator delete[](void *block, size_t) noexcept { operator delete[](block); }
// Memory from aligned_alloc goes back through plain free, so the alignment can be ignored.
REPLACEABLE void operator delete(void *block, std::align_val_t) noexcept { free(block); }
REPLACEABLE void operator delete[](void *block, std::align_val_t to) noexcept { operator delete(block, to); }
REPLACEABLE void operator delete(void *block, size_t, std::align_val_t to) noexcept { operator delete(block, to); }
REPLACEABLE void operator delete[](void *block, size_t, std::align_val_t to) noexcept { operator delete[](block, to); }
