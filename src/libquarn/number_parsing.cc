#include "libquarn/number_parsing.h"

#include "libquarn/ascii.h"

#include <limits>

namespace {

struct signed_magnitude {
  scanned_number<uint64_t> magnitude;
  bool negative = false;
};

/// Settles the base and drops a hexadecimal prefix. "0x" with no digit after it is the number 0 followed by an x.
unsigned take_base_prefix(std::string_view &digits, unsigned base) {
  if ((base == 0 || base == 16) && digits.size() > 2 && digits[0] == '0' && ascii::to_lower(digits[1]) == 'x' &&
      ascii::is_xdigit(digits[2])) {
    digits.remove_prefix(2);
    return 16;
  }
  if (base != 0) return base;
  return digits.starts_with('0') ? 8 : 10;
}

signed_magnitude scan_magnitude(std::string_view text, unsigned base) {
  std::string_view rest = ascii::skip_space(text);
  const bool negative = rest.starts_with('-');
  if (negative || rest.starts_with('+')) rest.remove_prefix(1);
  base = take_base_prefix(rest, base);

  scanned_number<uint64_t> number;
  for (; !rest.empty(); rest.remove_prefix(1)) {
    const unsigned digit = ascii::digit_value(rest.front());
    if (digit >= base) break;
    if (number.value > (std::numeric_limits<uint64_t>::max() - digit) / base) number.overflow = true;
    number.value = number.value * base + digit;
    number.length = text.size() - rest.size() + 1;
  }
  return {number, negative};
}

template <class Integer> std::optional<Integer> if_whole(scanned_number<Integer> number, std::string_view text) {
  if (number.length == 0 || number.length != text.size() || number.overflow) return std::nullopt;
  return number.value;
}

} // namespace

scanned_number<uint64_t> scan_unsigned(std::string_view text, unsigned base) {
  auto [number, negative] = scan_magnitude(text, base);
  if (number.overflow) {
    number.value = std::numeric_limits<uint64_t>::max();
  } else if (negative) {
    number.value = 0 - number.value;
  }
  return number;
}

scanned_number<int64_t> scan_signed(std::string_view text, unsigned base) {
  const auto [number, negative] = scan_magnitude(text, base);
  const uint64_t limit = uint64_t{std::numeric_limits<int64_t>::max()} + (negative ? 1 : 0);
  const bool overflow = number.overflow || number.value > limit;
  const uint64_t magnitude = overflow ? limit : number.value;
  return {static_cast<int64_t>(negative ? 0 - magnitude : magnitude), number.length, overflow};
}

std::optional<uint64_t> parse_unsigned(std::string_view text, unsigned base) {
  return if_whole(scan_unsigned(text, base), text);
}

std::optional<int64_t> parse_signed(std::string_view text, unsigned base) {
  return if_whole(scan_signed(text, base), text);
}
