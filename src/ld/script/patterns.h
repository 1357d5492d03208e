// Shell patterns for the names of files, sections and symbols.
#pragma once

#include <string_view>

namespace ld {

inline constexpr std::string_view wildcard_characters = "*?[";

/// Whether a pattern is more than a plain name.
constexpr bool has_wildcards(std::string_view pattern) {
  return pattern.find_first_of(wildcard_characters) != std::string_view::npos;
}

/// The text with which every name that fits `pattern` begins.
constexpr std::string_view literal_prefix(std::string_view pattern) {
  return has_wildcards(pattern) ? pattern.substr(0, pattern.find_first_of("*?[\\")) : pattern;
}

/// Whether `name` fits `pattern`. A pattern without wildcards fits only itself.
bool name_matches(std::string_view pattern, std::string_view name);

} // namespace ld
