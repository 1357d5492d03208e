// Runs of bytes, and numbers stored in them in either byte order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

using byte_view = std::span<const uint8_t>;
using byte_span = std::span<uint8_t>;
using byte_vector = std::vector<uint8_t>;

enum class byte_order : uint8_t { big, little };

inline std::string_view as_text(byte_view bytes) {
  return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}

inline byte_view as_byte_view(std::string_view text) {
  return {reinterpret_cast<const uint8_t *>(text.data()), text.size()};
}

/// Whether `size` bytes at `offset` lie within `total` bytes; no sum can wrap.
constexpr bool range_fits(uint64_t offset, uint64_t size, uint64_t total) {
  return offset <= total && size <= total - offset;
}

/// The `size` bytes at `offset`; nothing when they are not all there.
constexpr std::optional<byte_view> slice(byte_view bytes, uint64_t offset, uint64_t size) {
  if (!range_fits(offset, size, bytes.size())) return std::nullopt;
  return bytes.subspan(offset, size);
}

/// The text from `offset` up to the next NUL, or to the end of `bytes`; nothing when `offset` lies outside.
inline std::optional<std::string_view> string_at(byte_view bytes, uint64_t offset) {
  if (offset >= bytes.size()) return std::nullopt;
  const std::string_view rest = as_text(bytes.subspan(offset));
  return rest.substr(0, rest.find('\0'));
}

namespace byte_access {

/// Whether numbers of `order` must have their bytes turned around to be the host's.
inline bool is_foreign(byte_order order) {
  return (order == byte_order::big) != (std::endian::native == std::endian::big);
}

template <class Word> Word swapped(Word word) {
  if constexpr (sizeof word == 2)
    return __builtin_bswap16(word);
  else if constexpr (sizeof word == 4)
    return __builtin_bswap32(word);
  else
    return __builtin_bswap64(word);
}

/// A whole word at `bytes`, in one load rather than a byte at a time.
template <class Word> uint64_t load(const uint8_t *bytes, byte_order order) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return is_foreign(order) ? swapped(word) : word;
}

template <class Word> void store(uint8_t *bytes, uint64_t value, byte_order order) {
  auto word = static_cast<Word>(value);
  if (is_foreign(order)) word = swapped(word);
  std::memcpy(bytes, &word, sizeof word);
}

} // namespace byte_access

/// The unsigned number that fills `field`, of at most eight bytes.
constexpr uint64_t load_unsigned(byte_view field, byte_order order = byte_order::big) {
  // The sizes of the formats' fields are read in one load; the loop below gives the same value.
  if (!std::is_constant_evaluated()) {
    switch (field.size()) {
    case 1: return field[0];
    case 2: return byte_access::load<uint16_t>(field.data(), order);
    case 4: return byte_access::load<uint32_t>(field.data(), order);
    case 8: return byte_access::load<uint64_t>(field.data(), order);
    default: break;
    }
  }
  uint64_t value = 0;
  if (order == byte_order::big)
    for (const uint8_t byte : field) value = value << 8 | byte;
  else
    for (size_t i = field.size(); i-- > 0;) value = value << 8 | field[i];
  return value;
}

/// Fills `field` with the low bytes of `value`.
constexpr void store_unsigned(byte_span field, uint64_t value, byte_order order = byte_order::big) {
  if (!std::is_constant_evaluated()) {
    switch (field.size()) {
    case 1: field[0] = static_cast<uint8_t>(value); return;
    case 2: return byte_access::store<uint16_t>(field.data(), value, order);
    case 4: return byte_access::store<uint32_t>(field.data(), value, order);
    case 8: return byte_access::store<uint64_t>(field.data(), value, order);
    default: break;
    }
  }
  if (order == byte_order::big)
    for (size_t i = field.size(); i-- > 0; value >>= 8) field[i] = static_cast<uint8_t>(value);
  else
    for (size_t i = 0; i < field.size(); ++i, value >>= 8) field[i] = static_cast<uint8_t>(value);
}

/// The value of the low `bits` bits (1 to 64) of `value` as a two's-complement number.
constexpr int64_t sign_extend(uint64_t value, unsigned bits) {
  return static_cast<int64_t>(value << (64 - bits)) >> (64 - bits);
}

/// The first multiple of `alignment`, a power of two, that is not below `value`.
constexpr uint64_t align_up(uint64_t value, uint64_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }
