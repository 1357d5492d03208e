// The linker scripts that are used when none is given. All of them are cut from one template.
#pragma once

#include <string>
#include <string_view>

namespace ld {

/// The settings by which the script is chosen.
struct script_choice {
  bool relocatable = false;
  bool build_constructors = false;
  bool text_read_only = true;
  bool magic_demand_paged = true;
  bool pie = false;
  bool shared = false;
  bool combreloc = true;
  /// Both -z relro and -z now.
  bool relro_now = false;
};

/// The script for this kind of link; `search_directory` is the target's library directory.
std::string builtin_script(const script_choice &choice, std::string_view search_directory);

} // namespace ld
