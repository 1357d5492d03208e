// Shortens the advances in frame sections that are written out with data directives.
#pragma once

#include "sorna/expr/expression.h"

namespace sorna {

class assembly;

class frame_optimizer {
public:
  explicit frame_optimizer(assembly &as);

  /// Sees each integer datum before it is added, and says how many bytes it is to take: 0 when it has been dealt with.
  unsigned check_eh_frame(const expression &value, unsigned size);
  /// Sees each LEB128 datum before it is added.
  void note_leb128(const expression &value);

private:
  assembly &as_;
};

} // namespace sorna
