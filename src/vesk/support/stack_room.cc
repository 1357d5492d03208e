#include "vesk/support/stack_room.h"

#include "vesk/support/errors.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vesk {

namespace {

/// The lowest address of this thread's stack, and how much of it nesting leaves free.
struct stack_bounds {
  uintptr_t low;
  size_t reserve;
};

std::optional<stack_bounds> find_stack_bounds() {
  pthread_attr_t attributes;
  if (::pthread_getattr_np(::pthread_self(), &attributes) != 0) return std::nullopt;
  void *address = nullptr;
  size_t size = 0;
  const int got = ::pthread_attr_getstack(&attributes, &address, &size);
  ::pthread_attr_destroy(&attributes);
  if (got != 0 || size == 0) return std::nullopt;
  // An eighth of the stack, at most 1 MiB: enough for the deepest work one level can do, and for reporting the
  // error.
  return stack_bounds{reinterpret_cast<uintptr_t>(address), std::min<size_t>(size / 8, size_t(1) << 20)};
}

} // namespace

bool stack_has_room() {
  // Each thread has its own stack.
  thread_local const std::optional<stack_bounds> bounds = find_stack_bounds();
  if (!bounds) return true;
  // The stack grows downwards on every host this is built for.
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  return here >= bounds->low + bounds->reserve;
}

void check_expression_nesting() {
  if (!stack_has_room()) error("Expression nested too deeply.");
}

} // namespace vesk
