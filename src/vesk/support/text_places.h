// The slot of a text by where it lies and its length, for memos of what was found for texts that stay where they
// are: a text met again at its place is known without reading it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vesk {

/// One of 2^`bits` slots for the text at `text`'s place and of its length.
inline size_t text_place_slot(std::string_view text, unsigned bits) {
  const uint64_t key =
      (uint64_t(reinterpret_cast<uintptr_t>(text.data())) ^ uint64_t(text.size()) << 48) * 0x9e3779b97f4a7c15u;
  return size_t(key >> (64 - bits));
}

} // namespace vesk
