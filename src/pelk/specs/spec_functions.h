// The functions that a spec calls with `%:NAME(ARGUMENTS)`.
#pragma once

#include "pelk/specs/driver_state.h"

namespace pelk {

/// Each gives spec text to be expanded in place of the call, and so escapes the file names in it.
class spec_functions {
public:
  using arguments = std::span<const std::string>;
  using function = std::string (spec_functions::*)(arguments);
  /// Gives the arguments that a spec expands to.
  using expansion = std::function<argument_vector(std::string spec)>;

  spec_functions(driver_state &state, expansion expand)
      : state_(state), diagnostics_(state.diagnostics), expand_(std::move(expand)) {}

  /// Null when there is none of that name.
  static function find(std::string_view name);

private:
  std::string getenv(arguments words);
  std::string if_exists(arguments words);
  std::string if_exists_else(arguments words);
  std::string replace_outfile(arguments words);
  std::string remove_outfile(arguments words);
  std::string version_compare(arguments words);
  std::string include(arguments words);
  std::string find_file(arguments words);
  std::string find_plugindir(arguments words);
  std::string print_asm_header(arguments words);
  std::string compare_debug_dump_opt(arguments words);
  std::string compare_debug_self_opt(arguments words);
  std::string compare_debug_auxbase_opt(arguments words);
  std::string pass_through_libs(arguments words);
  std::string replace_extension(arguments words);

  void expect_count(arguments words, size_t count, std::string_view name);
  int compare_versions(const std::string &first, const std::string &second);
  std::optional<std::string> last_argument_of(std::string spec);

  driver_state &state_;
  diagnostic_context &diagnostics_;
  expansion expand_;
  /// Handed from the first compilation of "-fcompare-debug" to the second.
  std::optional<std::string> debug_auxbase_opt_;
  std::string random_seed_;
};

} // namespace pelk
