// Lists written as one text.
#pragma once

#include <string_view>
#include <vector>

namespace pelk {

/// The pieces between any of the `separators`, empty ones included.
inline std::vector<std::string_view> split_list(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> pieces;
  for (;;) {
    pieces.push_back(text.substr(0, text.find_first_of(separators)));
    if (pieces.back().size() == text.size()) return pieces;
    text.remove_prefix(pieces.back().size() + 1);
  }
}

inline std::vector<std::string_view> split_nonempty(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> pieces = split_list(text, separators);
  std::erase(pieces, std::string_view());
  return pieces;
}

} // namespace pelk
