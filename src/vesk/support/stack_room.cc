#include "vesk/support/stack_room.h"

#include "vesk/support/errors.h"

#include <pthread.h>

#include <cstdint>

namespace vesk {
namespace {

/// The lowest address of this thread's stack, or 0 when it is not known. Stacks grow down on every host we build for.
uintptr_t stack_low_end() {
  thread_local const uintptr_t low = [] {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return uintptr_t(0);
    void *address = nullptr;
    size_t size = 0;
    const int status = pthread_attr_getstack(&attributes, &address, &size);
    pthread_attr_destroy(&attributes);
    return status == 0 ? reinterpret_cast<uintptr_t>(address) : uintptr_t(0);
  }();
  return low;
}

/// Enough for the deepest frames of one level of evaluation in a sanitized build, and for raising the error.
constexpr size_t expression_level_room = 512 * 1024;

} // namespace

bool stack_room_left(size_t bytes) {
  const uintptr_t low = stack_low_end();
  if (low == 0) return true;
  const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  return here > low && here - low >= bytes;
}

void check_stack_room(const char *message) {
  if (!stack_room_left(expression_level_room)) error("%s", message);
}

void check_type_stack_room() { check_stack_room(type_nesting_message); }

void check_expression_stack_room() { check_stack_room("Expression nested too deeply."); }

} // namespace vesk
