// What the copier and the stripper share: their settings, and the decoding of options into them.
#pragma once

#include "corvel/common/utility.h"
#include "corvel/trasker/option_tables.h"
#include "corvel/trasker/settings.h"

namespace corvel {

class copy_utility : public utility {
public:
  using utility::utility;

protected:
  ~copy_utility() = default;

  /// Fills the settings and gives the file names. Options that only ask for a text end the program here.
  std::vector<std::string_view> decode_options(const command_syntax &syntax);

  copy_settings settings;
  std::optional<std::string_view> output_file; ///< As the stripper's option names it.
  bool change_warnings = true;
  bool has_bad_option = false; ///< One that was reported and did not end the program.

private:
  // Each takes the options of one subject, and answers whether `option` is one of them.
  bool decode_file_option(copy_option option, std::string_view argument);
  bool decode_section_option(copy_option option, std::string_view argument);
  bool decode_contents_option(copy_option option, std::optional<std::string_view> argument);
  bool decode_stripping_option(copy_option option);
  bool decode_symbol_option(copy_option option, std::string_view argument);

  void force_file_flag(object_flags flag, bool on);
  void change_addresses(std::string_view option, std::string_view argument, section_context addresses);
  void add_section(std::string_view argument);
  void rename_section(std::string_view argument);
  void set_gap_fill(std::string_view argument);
  void set_reverse_bytes(std::string_view argument);
};

} // namespace corvel
