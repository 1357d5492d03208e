// Joins strings, views and literals with one allocation.
#pragma once

#include <string>
#include <string_view>

template <class... Texts> constexpr size_t concat_length(const Texts &...texts) {
  return (std::string_view(texts).size() + ... + 0);
}

template <class... Texts> [[nodiscard]] std::string concat(const Texts &...texts) {
  std::string joined;
  joined.reserve(concat_length(texts...));
  (joined.append(std::string_view(texts)), ...);
  return joined;
}

/// Replaces `text`, which may itself be among the pieces.
template <class... Texts> std::string &reconcat(std::string &text, const Texts &...texts) {
  return text = concat(texts...);
}

/// Fills `buffer`, whose memory is reused; it may not be among the pieces.
template <class... Texts> std::string &concat_copy(std::string &buffer, const Texts &...texts) {
  buffer.clear();
  (buffer.append(std::string_view(texts)), ...);
  return buffer;
}
