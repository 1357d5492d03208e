#include "corvel/common/line_reader.h"

#include "corvel/common/messages.h"
#include "libquarn/file_descriptor.h"
#include "libquarn/output_stream.h"

#include <cerrno>
#include <unistd.h>

namespace corvel {

std::optional<std::string_view> line_reader::next() {
  size_t newline = buffer_.find('\n', start_);
  while (newline == std::string::npos) {
    const size_t searched = buffer_.size() - start_;
    if (!read_more()) break;
    newline = buffer_.find('\n', searched);
  }
  const size_t end = newline == std::string::npos ? buffer_.size() : newline + 1;
  if (end == start_) return std::nullopt;
  const std::string_view line = std::string_view(buffer_).substr(start_, end - start_);
  start_ = end;
  return line;
}

bool line_reader::read_more() {
  if (ended_) return false;
  buffer_.erase(0, start_);
  start_ = 0;
  standard_output().flush();
  std::array<uint8_t, 16384> block;
  const auto count = read_some(STDIN_FILENO, block);
  if (!count) fatal("standard input: %s", xstrerror(errno));
  buffer_ += as_text(byte_view(block).first(*count));
  ended_ = *count == 0;
  return !ended_;
}

} // namespace corvel
