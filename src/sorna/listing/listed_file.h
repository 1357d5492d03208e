// A source file as the listing reads it back: line by line, from the start.
#pragma once

#include "libquarn/mapped_file.h"

#include <string>

namespace sorna {

class listed_file {
public:
  explicit listed_file(std::string_view name) : name_(name) {}

  const std::string &name() const { return name_; }
  /// How many lines have been read.
  unsigned linenum() const { return linenum_; }
  /// A file that cannot be read is at its end from the start.
  bool at_end();

  /// Reads a line, and gives at most `width` - 1 of its characters.
  std::string next_line(size_t width);
  /// The same for a line that has been read before.
  std::string earlier_line(unsigned number, size_t width) const;
  /// Counts the lines up to `number` as read.
  void skip_to(unsigned number);

private:
  std::string_view take_line();

  std::string name_;
  std::optional<mapped_file> file_;
  std::string_view unread_;
  std::vector<std::string_view> lines_;
  unsigned linenum_ = 0;
  bool last_line_is_cut_ = false;
};

} // namespace sorna
