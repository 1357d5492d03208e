// What the Ada parser keeps between its parse and the resolution that follows it: the texts it processed and the
// placeholder symbols of ambiguous names. Both live until a later parse starts that is not nested inside the
// resolution of this one (reading a renamed variable while resolving parses the renamed expression).
#pragma once

#include "vesk/symbols/symbol.h"

#include <deque>
#include <string>

namespace vesk {

struct ada_parse_space {
  std::deque<std::string> texts;
  std::deque<symbol> placeholders;
  /// Parses and resolutions under way; the space is emptied only when a parse starts with none.
  int active = 0;
};
ada_parse_space &parse_space();

/// Holds the space for the duration of a parse or a resolution.
class ada_parse_space_hold {
public:
  ada_parse_space_hold() { ++parse_space().active; }
  ~ada_parse_space_hold() { --parse_space().active; }
  ada_parse_space_hold(const ada_parse_space_hold &) = delete;
  ada_parse_space_hold &operator=(const ada_parse_space_hold &) = delete;
};

} // namespace vesk
