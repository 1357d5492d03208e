// Automatic loading of scripts that come with files, and the safe path that such files must lie under, since loading
// them runs code from wherever the files came from. Start-up checks the current directory's init file here too.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vesk {

struct auto_load_state {
  /// Whether the init file of the current directory may be loaded.
  bool auto_load_local_veskinit = true;
  /// Its real path, and whether start-up sourced it.
  std::string auto_load_local_veskinit_pathname;
  bool auto_load_local_veskinit_loaded = false;
  /// The master switch, which start-up holds off while it loads the program named on the command line.
  bool global_auto_load = true;
  /// The "auto-load safe-path" setting.
  std::string auto_load_safe_path = "$debugdir:$datadir/auto-load";
  /// Debugging output of the checks.
  bool debug_auto_load = false;
  bool advice_printed = false;
  /// What "$datadir" and "$debugdir" stand for; start-up, which owns those directories, gives them.
  std::function<std::string()> data_directory, debug_file_directory;
};
auto_load_state &auto_load();

/// Whether `file` or a directory above it matches the shell pattern, where '*' and '?' match no '/'.
bool filename_is_in_pattern(std::string_view file, std::string_view pattern);
/// Whether `file` may be loaded: it lies under the safe path. Otherwise a warning says that loading was declined,
/// with advice the first time. `debug_message` is logged when auto-load debugging is on.
bool file_is_auto_load_safe(const std::string &file, std::string_view debug_message);

} // namespace vesk
