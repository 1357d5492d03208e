// Standard input a line at a time, for the programs that hold a conversation over a pipe or a terminal.
#pragma once

#include <optional>
#include <string>

namespace corvel {

class line_reader {
public:
  /// The next line with its newline, which only the last may lack; valid until the next call. Standard output is
  /// flushed before any wait for input. A failed read is fatal.
  std::optional<std::string_view> next();

private:
  bool read_more();

  std::string buffer_;
  size_t start_ = 0;
  bool ended_ = false;
};

} // namespace corvel
