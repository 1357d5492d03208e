// General-purpose hash functions. Their values decide the slot order of tables, which can show in output.
#pragma once

#include "libquarn/bytes.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

using hashval_t = uint32_t;

/// Folds one more character into a string's hash.
constexpr hashval_t string_hash_step(hashval_t hash, char c) {
  constexpr hashval_t multiplier = 67;
  constexpr hashval_t offset = 113;
  return hash * multiplier + static_cast<unsigned char>(c) - offset;
}

constexpr hashval_t htab_hash_string(std::string_view text) {
  hashval_t hash = 0;
  for (const char c : text) hash = string_hash_step(hash, c);
  return hash;
}

/// The lookup2 hash of `bytes`; pass an earlier result as `initial` to hash several pieces.
[[nodiscard]] hashval_t iterative_hash(byte_view bytes, hashval_t initial);

/// A hash to which every bit of the address contributes.
[[nodiscard]] hashval_t htab_hash_pointer(const void *pointer);
constexpr bool htab_eq_pointer(const void *a, const void *b) { return a == b; }

/// Reads the name a word at a time. The value depends on the host, and nothing that shows may depend on it.
inline uint64_t hash_name(std::string_view name) {
  constexpr uint64_t multiplier = 0x9e3779b97f4a7c15;
  const auto mix = [](uint64_t hash, uint64_t word) {
    hash = (hash ^ word) * multiplier;
    return hash ^ hash >> 32;
  };
  const auto word_at = [&]<class Word>(Word word, size_t offset) {
    std::memcpy(&word, name.data() + offset, sizeof word);
    return uint64_t{word};
  };

  const size_t size = name.size();
  uint64_t hash = size * multiplier;
  if (size >= 8) {
    for (size_t offset = 0; offset + 8 < size; offset += 8) hash = mix(hash, word_at(uint64_t{}, offset));
    hash = mix(hash, word_at(uint64_t{}, size - 8));
  } else if (size >= 4) {
    hash = mix(hash, word_at(uint32_t{}, 0) << 32 | word_at(uint32_t{}, size - 4));
  } else if (size > 0) {
    hash = mix(hash, word_at(uint8_t{}, 0) << 16 | word_at(uint8_t{}, size / 2) << 8 | word_at(uint8_t{}, size - 1));
  }
  return mix(hash, 0);
}
