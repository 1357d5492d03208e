// What each option does, and what is settled once all of them have been seen.
#pragma once

#include "ld/options/option_table.h"
#include "ld/options/settings.h"
#include "orx/link/generic/link_info.h"

#include <array>

namespace ld {

class linker;
class messages;
struct input_mode;

class option_effects {
public:
  /// The argument of an option; its text lives as long as the link.
  using argument = std::optional<std::string_view>;

  explicit option_effects(linker &link);

  /// False when the code is none of the linker's own.
  bool apply(option_code code, argument value);
  void finish();

private:
  // One for each group of codes; false for a code of another group.
  bool set_switch(option_code code);
  bool input_option(option_code code, std::string_view text);
  bool script_option(option_code code, std::string_view text);
  bool output_option(option_code code, std::string_view text);
  bool layout_option(option_code code, argument value);
  bool symbol_option(option_code code, std::string_view text);
  bool dynamic_option(option_code code, std::string_view text);
  bool report_option(option_code code, argument value);
  bool other_option(option_code code, std::string_view text);

  void just_symbols(std::string_view name);
  void read_script(std::string_view name);
  void use_dynamic_list(dynamic_list_kind kind);
  void make_relocatable(bool build_constructors);
  void make_shared(std::string_view option);
  void section_start(std::string_view assignment);
  void set_segment_start(std::string_view section, std::string_view address);
  void add_keepsyms_file(std::string_view name);
  void unresolved_symbols(std::string_view method);
  void change_report_default(report_method to);
  /// What is done with unresolved symbols in objects, and in shared libraries.
  std::array<report_method *, 2> unresolved_policies();
  /// Gives `to` to each policy that no option has chosen.
  void settle_unresolved_policies(report_method to);
  void set_soname(std::string_view name);
  void set_demangling(argument style);
  void finish_output_kind();
  uint64_t number(std::string_view text);
  uint64_t hex_number(std::string_view text);

  linker &link_;
  messages &report_;
  settings &options_;
  ld_config_type &config_;
  args_type &command_line_;
  orx_link_info &info_;
  input_mode &input_flags_;

  unsigned open_groups_ = 0;
  unsigned defsym_count_ = 0;
  /// The directories of -Y, which are searched last.
  std::string_view default_dirlist_;
  report_method report_default_ = RM_GENERATE_ERROR;
  std::vector<input_mode> pushed_states_;
};

} // namespace ld
