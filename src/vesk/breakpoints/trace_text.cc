// The hexadecimal bytes and numbers of the trace texts, read without going past the text.

#include "vesk/breakpoints/trace_text.h"

namespace vesk {
namespace {

// Converts between raw bytes, numbers and hexadecimal text; both readers rest on this digit test,
// which takes either letter case and answers -1 for any other character.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

} // namespace

std::string trace_hex_encode(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    // Without the cast a negative char would index before the table; byte 0xAB gives 10 and 11, so
    // "ab".
    const auto byte = static_cast<unsigned char>(c);
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  return hex;
}

std::optional<std::string> trace_hex_decode(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = hex_digit(hex[i]), low = hex_digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "4a" gives 4 * 16 + 10 = 74.
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

std::optional<uint64_t> trace_read_hex(std::string_view &text) {
  size_t count = 0;
  uint64_t value = 0;
  while (count < text.size() && hex_digit(text[count]) >= 0) {
    // Leading zeros take no room.
    if (value >> 60 != 0) return std::nullopt;
    value = value * 16 + uint64_t(hex_digit(text[count]));
    ++count;
  }
  if (count == 0) return std::nullopt;
  // Reached only on success, so a caller's text is unmoved after a failure. Sixteen "f" digits
  // fit; a seventeenth finds the top four bits taken and is refused.
  text.remove_prefix(count);
  return value;
}

} // namespace vesk
