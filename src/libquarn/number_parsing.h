// Integers read from text that need not be NUL-terminated, by the rules of the C library's `strtoul` and `strtol`.
//
// White space and one sign may come first. Base 16 allows a "0x" prefix; base 0 takes "0x" for hexadecimal, a leading
// zero for octal and anything else for decimal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

/// The number at the start of a text.
template <class Integer> struct scanned_number {
  Integer value = 0;     ///< Zero without digits; the nearest limit of the type on overflow.
  size_t length = 0;     ///< Characters used; zero when there were no digits.
  bool overflow = false; ///< The digits spell a number that the type cannot hold.
};

/// Reads as much of `text` as is a number. A minus sign negates modulo 2^64.
[[nodiscard]] scanned_number<uint64_t> scan_unsigned(std::string_view text, unsigned base = 0);
[[nodiscard]] scanned_number<int64_t> scan_signed(std::string_view text, unsigned base = 0);

/// The number that `text` spells; nothing when it has no digits, overflows or is followed by anything else.
[[nodiscard]] std::optional<uint64_t> parse_unsigned(std::string_view text, unsigned base = 0);
[[nodiscard]] std::optional<int64_t> parse_signed(std::string_view text, unsigned base = 0);
