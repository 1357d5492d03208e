// Single bytes as the dumps show them, for loops too hot to read a format.
#pragma once

#include <cstdint>

namespace corvel {

inline constexpr char hex_digits[] = "0123456789abcdef";

/// Writes two hexadecimal digits and gives the place behind them.
constexpr char *put_hex_byte(char *to, uint8_t byte) {
  *to++ = hex_digits[byte >> 4];
  *to++ = hex_digits[byte & 0xf];
  return to;
}

constexpr char printable_or_dot(uint8_t byte) { return byte >= ' ' && byte <= '~' ? static_cast<char>(byte) : '.'; }

} // namespace corvel
