// The directives by name. Each family keeps its own rows beside its handlers.
#pragma once

#include "sorna/model/name_table.h"

#include <span>

namespace sorna {

class assembly;

struct pseudo_op {
  /// In lower case, without the dot.
  std::string_view name;
  /// Called with the assembly's cursor on the first operand.
  void (*handler)(assembly &as, int value);
  int value = 0;
};

using pseudo_table = std::span<const pseudo_op>;

class directive_table {
public:
  directive_table();

  const pseudo_op *find(std::string_view name) const { return rows_.find(name); }

private:
  name_table<const pseudo_op> rows_;
};

} // namespace sorna
