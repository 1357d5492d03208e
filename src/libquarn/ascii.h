// Character classes and case mapping that never depend on the locale.
//
// Every test takes a plain `char`, an unsigned byte or -1 for "no character"; codes outside ASCII are in no class.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace ascii {

constexpr bool is_blank(int c) { return c == ' ' || c == '\t'; }
constexpr bool is_cntrl(int c) { return (c >= 0 && c < ' ') || c == '\x7f'; }
constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool is_octal_digit(int c) { return c >= '0' && c <= '7'; }
constexpr bool is_lower(int c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_upper(int c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_alpha(int c) { return is_lower(c) || is_upper(c); }
constexpr bool is_alnum(int c) { return is_alpha(c) || is_digit(c); }
constexpr bool is_print(int c) { return c >= ' ' && c <= '~'; }
constexpr bool is_graph(int c) { return c > ' ' && c <= '~'; }
constexpr bool is_punct(int c) { return is_graph(c) && !is_alnum(c); }
constexpr bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool is_xdigit(int c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

/// May start a C identifier.
constexpr bool is_idst(int c) { return is_alpha(c) || c == '_'; }
/// May continue a C identifier.
constexpr bool is_idnum(int c) { return is_idst(c) || is_digit(c); }
/// Ends a line.
constexpr bool is_vspace(int c) { return c == '\n' || c == '\r'; }
/// White space within a line, or NUL.
constexpr bool is_nvspace(int c) { return c == '\0' || (is_space(c) && !is_vspace(c)); }
/// White space to the preprocessor, which counts NUL.
constexpr bool is_cppspace(int c) { return is_vspace(c) || is_nvspace(c); }
/// Belongs to the basic source character set.
constexpr bool is_basic(int c) { return is_print(c) || is_cppspace(c); }

constexpr char to_lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char to_upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string to_lower(std::string_view text) {
  std::string result(text);
  for (char &c : result) c = to_lower(c);
  return result;
}

inline std::string to_upper(std::string_view text) {
  std::string result(text);
  for (char &c : result) c = to_upper(c);
  return result;
}

constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return to_lower(x) == to_lower(y); });
}

/// What `hex_value` and `digit_value` give for a character that is no digit; it is too large for any base.
inline constexpr unsigned not_a_digit = 99;

/// The value of a digit in any base up to 36.
constexpr unsigned digit_value(int c) {
  if (is_digit(c)) return static_cast<unsigned>(c - '0');
  if (is_lower(c)) return static_cast<unsigned>(c - 'a') + 10;
  if (is_upper(c)) return static_cast<unsigned>(c - 'A') + 10;
  return not_a_digit;
}

/// The value of a hexadecimal digit.
constexpr unsigned hex_value(int c) { return is_xdigit(c) ? digit_value(c) : not_a_digit; }

/// The value of an octal escape: at most three octal digits, and at most `available` characters, from `from`, which
/// moves past them.
template <class Char> constexpr unsigned read_octal_escape(const Char *&from, size_t available) {
  unsigned value = 0;
  for (size_t count = 0; count < available && count < 3 && is_octal_digit(*from); ++count)
    value = (value << 3) + static_cast<unsigned>(*from++ - '0');
  return value;
}

/// `text` without its leading white space.
constexpr std::string_view skip_space(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  return text;
}

/// `text` without white space at either end.
constexpr std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return skip_space(text);
}

} // namespace ascii
