// The values the Ada scanner gives its tokens: literals with their types. Names, strings and selectors are views of
// text that the parse keeps (see `ada_parse_context`).
#pragma once

#include <cstdint>

namespace vesk {

struct type;

struct ada_typed_val {
  int64_t val = 0;
  struct type *type = nullptr;
};

struct ada_typed_val_float {
  long double dval = 0;
  struct type *type = nullptr;
};

} // namespace vesk
