#include "vesk/support/stack_room.h"

#include "vesk/support/errors.h"

#include <pthread.h>

#include <cstdint>

namespace vesk {
namespace {

/// Enough for the deepest frames of one level of evaluation in a sanitized build, and for raising the error.
constexpr size_t expression_level_room = 512 * 1024;

} // namespace

constinit thread_local uintptr_t stack_low_end_known = stack_end_not_asked;

// Stacks grow down on every host we build for.
uintptr_t find_stack_low_end() {
  stack_low_end_known = 0;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  void *address = nullptr;
  size_t size = 0;
  const int status = pthread_attr_getstack(&attributes, &address, &size);
  pthread_attr_destroy(&attributes);
  if (status == 0) stack_low_end_known = reinterpret_cast<uintptr_t>(address);
  return stack_low_end_known;
}

void check_stack_room(const char *message) {
  if (!stack_room_left(expression_level_room)) error("%s", message);
}

void check_type_stack_room() { check_stack_room(type_nesting_message); }

void check_expression_stack_room() { check_stack_room("Expression nested too deeply."); }

} // namespace vesk
