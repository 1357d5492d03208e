// Taking pieces from the front of a spec, and making a spec of plain text.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace pelk {

inline bool take(std::string_view &text, std::string_view prefix) {
  const bool found = text.starts_with(prefix);
  if (found) text.remove_prefix(prefix.size());
  return found;
}

inline std::string_view take_count(std::string_view &text, size_t count) {
  const std::string_view taken = text.substr(0, count);
  text.remove_prefix(taken.size());
  return taken;
}

/// NUL at the end.
inline char take_character(std::string_view &text) { return text.empty() ? '\0' : take_count(text, 1).front(); }

/// Up to the first of the `stops`, which stays.
inline std::string_view take_until(std::string_view &text, std::string_view stops) {
  return take_count(text, text.find_first_of(stops));
}

template <class Test> std::string_view take_while(std::string_view &text, Test test) {
  return take_count(text, std::ranges::find_if_not(text, test) - text.begin());
}

/// `text` with a backslash before each of the `special` characters. By default, that is a spec which expands to `text`.
inline std::string escaped(std::string_view text, std::string_view special = " \t\n%|\\") {
  std::string spec;
  for (const char c : text) {
    if (special.find(c) != std::string_view::npos) spec += '\\';
    spec += c;
  }
  return spec;
}

} // namespace pelk
