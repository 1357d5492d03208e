// What the coverage tool's command line asks for.
#pragma once

#include <string_view>

namespace pelk {

struct coverage_settings {
  bool flag_all_blocks = false;
  bool flag_branches = false;
  bool flag_counts = false;
  bool flag_display_progress = false;
  bool flag_function_summary = false;
  bool flag_long_names = false;
  bool flag_yenth_file = true;
  bool flag_preserve_paths = false;
  bool flag_relative_only = false;
  bool flag_unconditional = false;
  std::string_view object_directory;
  std::string_view source_prefix;
};

} // namespace pelk
