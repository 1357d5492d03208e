// Macros and repetition.
#pragma once

#include "sorna/directives/directive_table.h"

namespace sorna {

/// From `.macro` to `.rept`, with `.altmacro` and `.noaltmacro`.
pseudo_table macro_directives();

class macro_processor {
public:
  explicit macro_processor(assembly &as);

  /// Takes the initial syntax from the options.
  void macro_init();
  /// Whether any macro has ever been defined.
  bool macro_defined() const { return macro_defined_; }
  /// If `statement` calls a macro, makes its expansion the next input. The assembly's cursor is already behind the
  /// statement's terminator.
  bool try_macro(std::string_view statement);

private:
  assembly &as_;
  bool macro_defined_ = false;
};

} // namespace sorna
