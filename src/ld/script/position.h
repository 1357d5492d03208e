// A place in a linker script, as messages name it.
#pragma once

#include <string_view>

namespace ld {

struct script_position {
  /// Empty before the first script is opened. The text lives as long as the link.
  std::string_view filename;
  unsigned lineno = 1;
};

} // namespace ld
