// A place in the source as one number, and the same place spelt out.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// Ordinary locations grow upward from 2 and those of expanded tokens downward from `max_source_location`.
/// With the top bit set, the rest indexes the table of ad-hoc locations.
using source_location = uint32_t;
using linenum_type = uint32_t;

inline constexpr source_location unknown_location = 0, builtin_location = 1;
inline constexpr source_location max_source_location = 0x7fffffff;

constexpr bool is_reserved_location(source_location location) { return location <= builtin_location; }
constexpr bool is_adhoc_location(source_location location) { return location > max_source_location; }

struct expanded_location {
  std::optional<std::string_view> file;
  int line = 0;
  int column = 0;
  /// What an ad-hoc location carried.
  const void *data = nullptr;
  /// Whether the file is a system header.
  bool sysp = false;
};
