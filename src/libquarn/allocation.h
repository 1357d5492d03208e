// Blocks and strings that own their memory. In a program none of these can fail: running out of memory ends the run
// through `xmalloc_failed`.
#pragma once

#include "libquarn/bytes.h"

#include <memory>
#include <string>
#include <string_view>

/// An uninitialised block, never null.
[[nodiscard]] inline std::unique_ptr<uint8_t[]> xmalloc(size_t size) {
  return std::make_unique_for_overwrite<uint8_t[]>(size != 0 ? size : 1);
}

/// `count` times `size` zero bytes. A product too large to represent counts as running out of memory.
[[nodiscard]] byte_vector xcalloc(size_t count, size_t size);

/// `block` cut, or extended with zeros, to `size` bytes.
[[nodiscard]] byte_vector xrealloc(byte_vector block, size_t size);

/// A copy of `source`, extended with zeros to `size` bytes.
[[nodiscard]] inline byte_vector xmemdup(byte_view source, size_t size) {
  return xrealloc({source.begin(), source.end()}, size);
}

[[nodiscard]] inline std::string xstrdup(std::string_view text) { return std::string(text); }
[[nodiscard]] inline std::string xstrndup(std::string_view text, size_t limit) {
  return xstrdup(text.substr(0, limit));
}
