// Stabs: the directives, and the records that describe the assembly source itself.
#pragma once

#include "sorna/directives/directive_table.h"
#include "sorna/expr/expression.h"

#include <optional>
#include <string>

namespace sorna {

/// `.stabs`, `.stabn`, `.stabd` and `.xstabs`.
pseudo_table stabs_directives();

class stabs_writer {
public:
  explicit stabs_writer(assembly &as) : as_(as) {}

  /// Reads the operands of `.stabs`, `.stabn` or `.stabd`, by the last letter, and adds the record to `section_name`.
  void s_stab_generic(char kind, std::string_view section_name);

  /// Adds `text` to the string section `section_name`, and gives its offset there.
  uint32_t get_stab_string_offset(std::string_view text, std::string_view section_name);

  /// These are called only with `DEBUG_STABS`.
  void stabs_generate_asm_file();
  void stabs_generate_asm_lineno();
  void stabs_generate_asm_func(std::string_view name, std::string_view start_label);
  void stabs_generate_asm_endfunc(std::string_view start_label);

private:
  /// A record without its value.
  struct stab {
    std::string_view text;
    int64_t type, other = 0, description = 0;
  };

  void check_description(char kind, int64_t description);
  void begin_record(const stab &record, std::string_view section_name);
  void generate(const stab &record, const expression &value);
  void generate_asm_file(int type, std::string_view file);
  symbol &named(std::string_view name);

  assembly &as_;
  std::optional<std::string> last_file_;
  /// The line that was last given a record.
  std::string last_line_file_;
  std::optional<unsigned> last_line_;
  /// The start of the `.func` that is open.
  std::optional<std::string> function_label_;
  bool void_is_described_ = false;
};

} // namespace sorna
