// What compiled C++ calls for local statics and missing virtual functions, in a program of one thread.
#include <stdlib.h>

/// Compiled code tests the first byte itself.
struct guard {
  bool done, running;
};

extern "C" {

int __cxa_guard_acquire(guard *variable) {
  if (variable->done) return 0;
  // An initialiser that needs its own variable can never finish.
  if (variable->running) abort();
  variable->running = true;
  return 1;
}

void __cxa_guard_release(guard *variable) { *variable = {.done = true, .running = false}; }
void __cxa_guard_abort(guard *variable) { variable->running = false; }

void __cxa_pure_virtual() { abort(); }
void __cxa_deleted_virtual() { abort(); }
}
