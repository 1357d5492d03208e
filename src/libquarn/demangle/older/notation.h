// The numbers and qualifiers of the older C++ schemes.
#pragma once

#include "libquarn/demangle/name_cursor.h"

#include <array>
#include <string>

namespace demangling {

constexpr std::optional<size_t> consume_count(name_cursor &in) { return in.take_number(); }

/// One digit, or any number between underscores.
constexpr std::optional<size_t> consume_count_with_underscores(name_cursor &in) {
  if (in.at_digit()) return ascii::digit_value(in.next());
  if (!in.accept('_')) return std::nullopt;
  const auto count = consume_count(in);
  return count && in.accept('_') ? count : std::nullopt;
}

/// One digit, or several with an underscore after them.
constexpr std::optional<size_t> get_count(name_cursor &in) {
  if (!in.at_digit()) return std::nullopt;
  name_cursor ahead = in;
  const auto count = consume_count(ahead);
  if (!in.at_digit(1) || !ahead.accept('_')) return ascii::digit_value(in.next());
  in = ahead;
  return count;
}

/// The letters of const, volatile and restrict, in the order of their bits.
inline constexpr std::string_view qualifier_letters = "CVu";

constexpr unsigned code_for_qualifier(char letter) { return 1U << qualifier_letters.find(letter); }

constexpr std::string_view qualifier_string(unsigned type_quals) {
  constexpr std::array<std::string_view, 8> texts = {"",
                                                     "const",
                                                     "volatile",
                                                     "const volatile",
                                                     "__restrict",
                                                     "const __restrict",
                                                     "volatile __restrict",
                                                     "const volatile __restrict"};
  return texts.at(type_quals);
}

/// The two with a blank between them, unless one is empty.
inline std::string join_words(std::string_view first, std::string_view second) {
  return std::string(first).append(first.empty() || second.empty() ? "" : " ").append(second);
}

/// The text of a result that has more to it.
template <class Result> std::optional<std::string> text_of(std::optional<Result> result) {
  if (!result) return std::nullopt;
  return std::move(result->text);
}

} // namespace demangling
