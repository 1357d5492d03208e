/* Atomic loads and stores, which the compiler calls for where the processor has no compare-and-swap; the guard of a C++
   local static is read this way. Aligned accesses of these sizes are atomic on every SPARC. */

#define ACCESSES(type, size)                                                                                           \
  type load_##size(const volatile type *place) __asm__("__atomic_load_" #size);                                        \
  type load_##size(const volatile type *place) { return *place; }                                                      \
  void store_##size(volatile type *place, type value) __asm__("__atomic_store_" #size);                                \
  void store_##size(volatile type *place, type value) { *place = value; }

ACCESSES(unsigned char, 1)
ACCESSES(unsigned short, 2)
ACCESSES(unsigned, 4)
