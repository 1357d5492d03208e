// Asking for memory ahead of its use. A large job hops between records that lie far apart, and waits for each of them
// unless it asks for many at once.
#pragma once

#include <cstddef>

inline constexpr size_t cache_line_size = 64;

/// Starts to load the first `size` bytes at `record`, which may be null.
inline void prefetch(const void *record, size_t size = 1) {
  if (!record) return;
  for (size_t offset = 0; offset < size; offset += cache_line_size)
    __builtin_prefetch(static_cast<const char *>(record) + offset);
}
