// Macros and repetition.
#pragma once

#include "sorna/directives/directive_table.h"
#include "sorna/macro/body_expander.h"
#include "sorna/macro/macro.h"

#include <unordered_map>

namespace sorna {

struct symbol;

/// From `.macro` to `.rept`, with `.altmacro` and `.noaltmacro`.
pseudo_table macro_directives();

class macro_processor {
public:
  explicit macro_processor(assembly &as) : as_(as) {}

  /// Takes the initial syntax from the options.
  void macro_init();
  void macro_set_alternate(bool on) { alternate_ = on; }
  /// Whether any macro has ever been defined.
  bool macro_defined() const { return macro_defined_; }
  /// If `statement` calls a macro, makes its expansion the next input. The assembly's cursor is already behind the
  /// statement's terminator.
  bool try_macro(std::string_view statement);

  /// These read their directive, and its body, from the assembly's cursor.
  void define_macro();
  void expand_irp(bool by_character);

  void delete_macro(std::string_view name);

private:
  macro_syntax syntax() const;
  std::string read_heading(macro_entry &macro, std::string_view heading, const symbol *label);

  assembly &as_;
  std::unordered_map<std::string, macro_entry> macros_;
  expansion_counters counters_;
  bool alternate_ = false;
  bool macro_defined_ = false;
};

} // namespace sorna
