// Turns the words of a command line into options of the table, each in its one canonical spelling.
#pragma once

#include "libquarn/configuration.h"
#include "pelk/options/option_table.h"

namespace pelk {

using decoding_errors = flag_set<struct decoding_errors_tag>;
inline constexpr decoding_errors CLE_DISABLED{0x1}, CLE_MISSING_ARG{0x2}, CLE_WRONG_LANG{0x4}, CLE_UINT_ARG{0x8},
    CLE_ENUM_ARG{0x10};
/// The "no-" form of an option that has none; the option counts as unknown.
inline constexpr decoding_errors CLE_NEGATIVE{0x20};

struct cl_decoded_option {
  opt_code opt_index = OPT_SPECIAL_unknown;
  std::string_view warn_message;
  /// The whole word, for an unknown option or an input file.
  option_text arg;
  /// The words as the user wrote them.
  std::string orig_option_with_args_text;
  std::vector<std::string> canonical_option;
  /// 0 for the negative form, the value of a numeric or enumerated argument, and otherwise 1.
  int value = 1;
  decoding_errors errors;
};

using decoded_options = std::vector<cl_decoded_option>;

bool has_option(const decoded_options &options, opt_code code);

/// The value of a text of nothing but decimal digits, if an `int` can hold it.
std::optional<int> integral_argument(std::string_view text);

/// An option as if the user had written it.
cl_decoded_option generate_option(opt_code code, option_text arg, int value, option_flags lang_mask);
cl_decoded_option generate_option_input_file(std::string_view file);

/// The option table as one target and one set of languages see it.
struct option_decoder {
  target_system system;
  option_flags lang_mask;

  /// Whether the target has that row.
  bool knows(opt_code code) const { return !cl_options[code].rtems_only || system == target_system::rtems; }
  /// The row for an option written without its first dash, or `OPT_SPECIAL_unknown`. A row of one of the languages
  /// is preferred to a longer one of another.
  opt_code find_opt(std::string_view input) const;
  /// `arguments` begin with the program's name. Options that a later one cancels are left out.
  decoded_options decode_cmdline_options_to_array(std::span<const std::string> arguments) const;
};

} // namespace pelk
