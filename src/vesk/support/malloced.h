// Ownership of what a C library hands back from malloc: readline's lines and expansions, tilde expansion.
#pragma once

#include <cstdlib>
#include <memory>

namespace vesk {

struct free_deleter {
  void operator()(void *p) const noexcept { std::free(p); }
};

/// Owns a block that the C library allocated and the caller must free.
template <typename T> using unique_malloced_ptr = std::unique_ptr<T, free_deleter>;

} // namespace vesk
