// A place in the string of a stab.
#pragma once

#include "corvel/debuginfo/model/failure.h"
#include "libquarn/ascii.h"
#include "libquarn/number_parsing.h"

namespace corvel {

/// Reports the text from where a construct began, and ends the reading.
[[noreturn]] inline void bad_stab(std::string_view text) { debug_fail("Bad stab: %s", text); }

inline void warn_stab(std::string_view text, std::string_view warning) {
  debug_error("Warning: %s: %s", warning, text);
}

constexpr bool starts_type_number(char c) { return ascii::is_digit(c) || c == '(' || c == '-'; }

/// Never moves beyond the end, where it reads NUL.
class stab_cursor {
public:
  explicit stab_cursor(std::string_view text) : rest_(text) {}

  std::string_view rest() const { return rest_; }
  /// What has been read since `start` was the rest.
  std::string_view since(std::string_view start) const { return start.substr(0, start.size() - rest_.size()); }
  bool at_end() const { return rest_.empty(); }
  char peek(size_t ahead = 0) const { return ahead < rest_.size() ? rest_[ahead] : '\0'; }

  std::string_view take(size_t count) {
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
  }

  char next() {
    const char c = peek();
    take(1);
    return c;
  }

  bool accept(char c) { return rest_.starts_with(c) && next() == c; }
  bool accept_any(std::string_view choices) { return choices.find(peek()) != choices.npos && accept(peek()); }

  /// Without `c`, the construct that began at `start` is a bad stab.
  void expect(char c, std::string_view start) {
    if (!accept(c)) bad_stab(start);
  }

  /// The text before the next `delimiter`, which is expected and passed.
  std::string_view take_until(char delimiter, std::string_view start) {
    const std::string_view text = take(rest_.find(delimiter));
    expect(delimiter, start);
    return text;
  }

  /// A number in C's notation, modulo 2^64; 0 without digits. Nothing when it is too large.
  std::optional<int64_t> scan_number() {
    const auto number = scan_unsigned(rest_);
    take(number.length);
    return number.overflow ? std::nullopt : std::optional(static_cast<int64_t>(number.value));
  }

  /// The same, with a warning and 0 for one that is too large.
  int64_t parse_number() {
    const std::string_view start = rest_;
    const auto number = scan_number();
    if (!number) warn_stab(start, "numeric overflow");
    return number.value_or(0);
  }

  /// A size or a position.
  unsigned parse_unsigned() { return static_cast<unsigned>(parse_number()); }

private:
  std::string_view rest_;
};

} // namespace corvel
