// Memory that does not come from the heap: anonymous mappings, and a list of the free blocks in them.
#pragma once

#include <atomic>
#include <memory>
#include <memory_resource>

/// Thrown when nothing more can be mapped; the library's entry points report it.
struct backtrace_mapping_failure {
  int errnum;
};

/// It never waits: while another thread is at the list, requests get fresh mappings and freed blocks are dropped.
class backtrace_allocator final : public std::pmr::memory_resource {
private:
  struct free_block {
    free_block *next;
    size_t size;
  };

  void *do_allocate(size_t size, size_t alignment) override;
  void do_deallocate(void *block, size_t size, size_t alignment) override;
  bool do_is_equal(const memory_resource &other) const noexcept override { return this == &other; }

  free_block *take_listed(size_t size);
  void add_to_list(void *block, size_t size);

  free_block *freelist_ = nullptr;
  std::atomic_flag lock_alloc_;
};

/// Makes an object in `memory` that is never destroyed.
template <class T, class... Args> T &backtrace_make(std::pmr::memory_resource &memory, Args &&...arguments) {
  return *std::construct_at(static_cast<T *>(memory.allocate(sizeof(T), alignof(T))), std::forward<Args>(arguments)...);
}
