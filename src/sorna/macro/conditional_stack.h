// Conditional assembly.
#pragma once

#include "sorna/directives/directive_table.h"

namespace sorna {

pseudo_table conditional_directives();

class conditional_stack {
public:
  explicit conditional_stack(assembly &as);

  /// Whether the statement at the start of `text` is to be skipped.
  bool ignore_input(std::string_view text) const { return ignoring_ && !is_conditional(text); }
  /// Reports a conditional that is still open and began within `nest` included texts; -1 is the end of all input.
  void cond_finish_check(int nest);

private:
  static bool is_conditional(std::string_view text);

  assembly &as_;
  bool ignoring_ = false;
};

} // namespace sorna
