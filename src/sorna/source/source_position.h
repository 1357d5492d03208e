// A place in the source, as messages name it.
#pragma once

#include <cstdint>
#include <string_view>

namespace sorna {

struct source_position {
  /// Lives as long as the run. A name may be empty; one that is not known has no data at all.
  std::string_view file;
  /// 0 when there is none.
  unsigned line = 0;

  bool has_file() const { return file.data() != nullptr; }
};

/// The same in two thirds of the room, for the records that an assembly makes by the hundred thousand.
class compact_position {
public:
  compact_position() = default;
  compact_position(source_position where)
      : file_(where.file.data()), file_size_(static_cast<uint32_t>(where.file.size())), line_(where.line) {}

  operator source_position() const { return {{file_, file_size_}, line_}; }
  std::string_view file() const { return {file_, file_size_}; }
  unsigned line() const { return line_; }

private:
  const char *file_ = nullptr;
  uint32_t file_size_ = 0;
  uint32_t line_ = 0;
};

} // namespace sorna
