#include "libquarn/hash_functions.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t golden_ratio = 0x9e3779b9;
constexpr uint32_t pointer_seed = 0x42135234;
constexpr size_t word_size = 4;
constexpr size_t block_size = 3 * word_size;

struct lookup2_state {
  uint32_t a;
  uint32_t b;
  uint32_t c;

  void mix() {
    constexpr std::array<std::array<int, 3>, 3> shifts = {{{13, 8, 13}, {12, 16, 5}, {3, 10, 15}}};
    for (const auto &[first, second, third] : shifts) {
      a = (a - b - c) ^ (c >> first);
      b = (b - c - a) ^ (a << second);
      c = (c - a - b) ^ (b >> third);
    }
  }
};

/// The little-endian word at position `index` of `bytes`, with zeros for what lies beyond their end.
uint32_t word_at(byte_view bytes, size_t index) {
  uint32_t word = 0;
  for (size_t i = std::min(bytes.size(), (index + 1) * word_size); i > index * word_size; --i) {
    word = word << 8 | bytes[i - 1];
  }
  return word;
}

} // namespace

hashval_t iterative_hash(byte_view bytes, hashval_t initial) {
  const auto length = static_cast<uint32_t>(bytes.size());
  lookup2_state state = {golden_ratio, golden_ratio, initial};
  for (; bytes.size() >= block_size; bytes = bytes.subspan(block_size)) {
    state = {state.a + word_at(bytes, 0), state.b + word_at(bytes, 1), state.c + word_at(bytes, 2)};
    state.mix();
  }
  // The low byte of the last word is kept for the length.
  state = {state.a + word_at(bytes, 0), state.b + word_at(bytes, 1), state.c + length + (word_at(bytes, 2) << 8)};
  state.mix();
  return state.c;
}

hashval_t htab_hash_pointer(const void *pointer) {
  const uint64_t address = reinterpret_cast<uintptr_t>(pointer);
  lookup2_state state = {golden_ratio + static_cast<uint32_t>(address >> 32),
                         golden_ratio + static_cast<uint32_t>(address), pointer_seed};
  state.mix();
  return state.c;
}
