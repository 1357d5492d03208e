// Stabs: the directives, and the records that describe the assembly source itself.
#pragma once

#include "sorna/directives/directive_table.h"

namespace sorna {

/// `.stabs`, `.stabn`, `.stabd` and `.xstabs`.
pseudo_table stabs_directives();

class stabs_writer {
public:
  explicit stabs_writer(assembly &as);

  /// Adds `text` to the string section `section_name`, and gives its offset there.
  uint32_t get_stab_string_offset(std::string_view text, std::string_view section_name);

  /// These are called only with `DEBUG_STABS`.
  void stabs_generate_asm_file();
  void stabs_generate_asm_lineno();
  void stabs_generate_asm_func(std::string_view name, std::string_view start_label);
  void stabs_generate_asm_endfunc(std::string_view start_label);

private:
  assembly &as_;
};

} // namespace sorna
