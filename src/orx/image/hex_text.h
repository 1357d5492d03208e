// The hexadecimal text that the image formats are written in.
#pragma once

#include <numeric>
#include <optional>
#include <string>
#include <string_view>

#include "libquarn/bytes.h"

/// Appends two upper-case digits for each byte.
void append_hex_bytes(std::string &out, byte_view bytes);

/// Whether the `count` characters at `offset` are all there and all digits.
bool has_hex_digits(std::string_view text, size_t offset, size_t count);

/// Decodes pairs of digits into `bytes`. Returns the first character that is no digit, if there is one.
[[nodiscard]] std::optional<char> decode_hex_bytes(std::string_view digits, byte_vector &bytes);

/// A character as a message shows it: itself, or a backslash and its octal code.
std::string printable_character(char c);

inline uint8_t sum_of_bytes(byte_view bytes) {
  return static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0U));
}
