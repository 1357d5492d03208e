/*
 * Makes and resizes zero-filled blocks through vector resizing.
 */
#include "libquarn/allocation.h"

#include "libquarn/program.h"

#include <limits>

byte_vector xcalloc(size_t count, size_t size) {
  constexpr size_t largest = std::numeric_limits<size_t>::max();
  // An overflowing product becomes the largest size_t, which exceeds max_size in xrealloc.
  return xrealloc({}, size != 0 && count > largest / size ? largest : count * size);
}

byte_vector xrealloc(byte_vector block, size_t size) {
  if (size > block.max_size()) xmalloc_failed(size);
  block.resize(size);
  return block;
}
