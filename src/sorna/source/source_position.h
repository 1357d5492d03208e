// A place in the source, as messages name it.
#pragma once

#include <string_view>

namespace sorna {

struct source_position {
  /// Lives as long as the run. A name may be empty; one that is not known has no data at all.
  std::string_view file;
  /// 0 when there is none.
  unsigned line = 0;

  bool has_file() const { return file.data() != nullptr; }
};

} // namespace sorna
