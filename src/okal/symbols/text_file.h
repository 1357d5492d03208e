// The lists of symbols that the user supplies, and lines of text in general.
#pragma once

#include "libquarn/mapped_file.h"
#include "okal/messages.h"

namespace okal {

inline mapped_file open_symbol_list(std::string_view name) {
  auto file = mapped_file::open(name);
  if (!file) fatal("could not open %s.", name);
  return std::move(*file);
}

/// Takes the first line, with its newline if it has one, off `text`.
inline std::string_view take_line(std::string_view &text) {
  const size_t newline = text.find('\n');
  const std::string_view line = newline == std::string_view::npos ? text : text.substr(0, newline + 1);
  text.remove_prefix(line.size());
  return line;
}

} // namespace okal
