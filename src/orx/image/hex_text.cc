#include "orx/image/hex_text.h"

#include <array>

#include "libquarn/ascii.h"
#include "libquarn/format.h"

namespace {

constexpr auto digit_values = [] {
  std::array<uint8_t, 256> values{};
  for (size_t c = 0; c < values.size(); ++c) values[c] = static_cast<uint8_t>(ascii::hex_value(static_cast<int>(c)));
  return values;
}();

unsigned value_of(char c) { return digit_values[static_cast<unsigned char>(c)]; }

} // namespace

void append_hex_bytes(std::string &out, byte_view bytes) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  size_t at = out.size();
  out.resize(at + 2 * bytes.size());
  for (const uint8_t byte : bytes) {
    out[at++] = digits[byte >> 4];
    out[at++] = digits[byte & 0xf];
  }
}

bool has_hex_digits(std::string_view text, size_t offset, size_t count) {
  return range_fits(offset, count, text.size()) && std::ranges::all_of(text.substr(offset, count), ascii::is_xdigit);
}

std::optional<char> decode_hex_bytes(std::string_view digits, byte_vector &bytes) {
  bytes.resize(digits.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned high = value_of(digits[2 * i]), low = value_of(digits[2 * i + 1]);
    if (high == ascii::not_a_digit) return digits[2 * i];
    if (low == ascii::not_a_digit) return digits[2 * i + 1];
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return std::nullopt;
}

std::string printable_character(char c) {
  return ascii::is_print(c) ? std::string(1, c) : format("\\%03o", static_cast<unsigned char>(c));
}
