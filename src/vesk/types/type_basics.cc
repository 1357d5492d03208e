#include "vesk/types/type.h"

namespace vesk {

const cplus_struct_type cplus_struct_default;

// Without symbol tables to look a stub's full definition up in, stripping the typedefs is all there is to do.
type *check_typedef(type *t) {
  for (int depth = 0; t != nullptr && t->code() == TYPE_CODE_TYPEDEF && t->target() != nullptr && depth < 1000; ++depth)
    t = t->target();
  return t;
}

} // namespace vesk
