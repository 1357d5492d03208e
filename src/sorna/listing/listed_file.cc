/*
 * Reads a source file back one line at a time, opening it at the first request and cutting each
 * line to the width asked for. The stored lines are views into the mapped file, so `file_` must
 * outlive them.
 */
#include "sorna/listing/listed_file.h"

#include <algorithm>

namespace sorna {

bool listed_file::at_end() {
  if (!file_) {
    // Only a regular file gives the same lines twice, and a line directive can name anything.
    struct stat status = {};
    if (stat(name_.c_str(), &status) == 0 && S_ISREG(status.st_mode)) file_ = mapped_file::open(name_);
    if (!file_) file_.emplace();
    unread_ = file_->text();
  }
  return unread_.empty();
}

std::string_view listed_file::take_line() {
  const std::string_view line = unread_.substr(0, unread_.find_first_of("\r\n"));
  unread_.remove_prefix(line.size());
  last_line_is_cut_ = unread_.empty();
  // Carriage return and line feed in either order end one line, not two; otherwise one character
  // goes, or none at the end.
  unread_.remove_prefix(unread_.starts_with("\r\n") || unread_.starts_with("\n\r") ? 2 : !unread_.empty());
  return line;
}

std::string listed_file::next_line(size_t width) {
  skip_to(linenum_ + 1);
  return earlier_line(linenum_, width);
}

std::string listed_file::earlier_line(unsigned number, size_t width) const {
  constexpr std::string_view ellipsis = "...";
  if (number == 0 || number > lines_.size()) return {};
  // Width 0 counts as 1, which gives an empty text instead of wrapping round.
  std::string text(lines_[number - 1].substr(0, std::max<size_t>(width, 1) - 1));
  if (number == lines_.size() && last_line_is_cut_ && text.size() + ellipsis.size() < width) text += ellipsis;
  return text;
}

void listed_file::skip_to(unsigned number) {
  while (lines_.size() < number && !at_end()) lines_.push_back(take_line());
  linenum_ = std::max(linenum_, number);
}

} // namespace sorna
