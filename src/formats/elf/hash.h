// The two hash functions of ELF dynamic symbol tables.
#pragma once

#include <cstdint>
#include <string_view>

/// The System V hash, used by `.hash` and by version records.
constexpr uint32_t orx_elf_hash(std::string_view name) {
  constexpr uint32_t top_nibble = 0xf0000000;
  uint32_t hash = 0;
  for (const char c : name) {
    hash = (hash << 4) + static_cast<uint8_t>(c);
    hash = (hash ^ (hash & top_nibble) >> 24) & ~top_nibble;
  }
  return hash;
}

/// The hash of `.gnu.hash`.
constexpr uint32_t orx_elf_gnu_hash(std::string_view name) {
  uint32_t hash = 5381;
  for (const char c : name) hash = hash * 33 + static_cast<uint8_t>(c);
  return hash;
}
