// A position in a mangled name.
#pragma once

#include "libquarn/ascii.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace demangling {

/// Cannot leave its text: beyond the end every character reads as NUL. A copy is a bookmark.
class name_cursor {
public:
  constexpr explicit name_cursor(std::string_view text) : rest_(text) {}

  constexpr std::string_view rest() const { return rest_; }
  constexpr bool at_end() const { return rest_.empty(); }
  /// What has been read since `start`.
  constexpr std::string_view since(name_cursor start) const {
    return start.rest_.substr(0, start.rest_.size() - rest_.size());
  }

  constexpr char peek(size_t ahead = 0) const { return ahead < rest_.size() ? rest_[ahead] : '\0'; }
  constexpr bool at(std::string_view text) const { return rest_.starts_with(text); }
  constexpr bool at_one_of(std::string_view characters, size_t ahead = 0) const {
    return std::find(characters.begin(), characters.end(), peek(ahead)) != characters.end();
  }
  constexpr bool at_digit(size_t ahead = 0) const { return ascii::is_digit(peek(ahead)); }

  constexpr void skip(size_t count = 1) { rest_.remove_prefix(std::min(count, rest_.size())); }
  constexpr char next() {
    const char c = peek();
    skip();
    return c;
  }
  /// Skips what is given if it comes next.
  constexpr bool accept(char c) {
    if (!rest_.starts_with(c)) return false;
    skip();
    return true;
  }
  constexpr bool accept(std::string_view text) {
    if (!at(text)) return false;
    skip(text.size());
    return true;
  }

  /// The next `count` characters; nothing, and no move, when fewer are left.
  constexpr std::optional<std::string_view> take(size_t count) {
    if (count > rest_.size()) return std::nullopt;
    const std::string_view taken = rest_.substr(0, count);
    skip(count);
    return taken;
  }
  template <class Test> constexpr std::string_view take_while(Test test) {
    return *take(static_cast<size_t>(std::find_if_not(rest_.begin(), rest_.end(), test) - rest_.begin()));
  }
  constexpr std::string_view take_digits() { return take_while(ascii::is_digit); }
  constexpr std::string_view take_rest() { return *take(rest_.size()); }

  /// Reads a run of decimal digits; nothing when it is empty or its value is above `limit`.
  constexpr std::optional<size_t> take_number(size_t limit = std::numeric_limits<int32_t>::max()) {
    const std::string_view digits = take_digits();
    if (digits.empty()) return std::nullopt;
    size_t value = 0;
    for (const char digit : digits) {
      if (value > (limit - ascii::digit_value(digit)) / 10) return std::nullopt;
      value = value * 10 + ascii::digit_value(digit);
    }
    return value;
  }

  /// Reads a decimal length and that many characters.
  constexpr std::optional<std::string_view> take_counted() {
    const auto length = take_number();
    return length ? take(*length) : std::nullopt;
  }

private:
  std::string_view rest_;
};

/// A symbol's name ends at its first NUL.
constexpr std::string_view up_to_nul(std::string_view name) { return name.substr(0, name.find('\0')); }

} // namespace demangling
