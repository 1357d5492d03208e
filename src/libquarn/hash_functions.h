// General-purpose hash functions. Their values decide the slot order of tables, which can show in output.
#pragma once

#include "libquarn/bytes.h"

#include <cstdint>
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
