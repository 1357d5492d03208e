// Automatic loading of scripts that come with files, and the safe path that such files must lie under, since loading
// them runs code from wherever the files came from. Start-up checks the current directory's init file here too.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class command_table;
class objfile;
class ui_file;

/// One language of scripts found by an object file's name: "NAME-scripts" is its info subcommand, and `suffix` is
/// appended to the object file's name.
struct script_language {
  const char *name;
  const char *suffix;
  std::function<bool(objfile *)> auto_load_enabled;
  std::function<void(objfile *, ui_file &, const std::string &)> source_script_for_objfile;
};

struct auto_load_state {
  /// Whether the init file of the current directory may be loaded.
  bool auto_load_local_veskinit = true;
  /// Its real path, and whether start-up sourced it.
  std::string auto_load_local_veskinit_pathname;
  bool auto_load_local_veskinit_loaded = false;
  /// The master switch, which start-up holds off while it loads the program named on the command line.
  bool global_auto_load = true;
  bool auto_load_vesk_scripts = true;
  std::string auto_load_dir = "$debugdir:$datadir/auto-load";
  /// The "auto-load safe-path" setting, and its entries with the variables replaced.
  std::string auto_load_safe_path = "$debugdir:$datadir/auto-load";
  std::vector<std::string> auto_load_safe_path_vec;
  bool safe_path_vec_built = false;
  /// Debugging output of the checks.
  bool debug_auto_load = false;
  bool advice_printed = false;
  /// What "$datadir" and "$debugdir" stand for; start-up, which owns those directories, gives them.
  std::function<std::string()> data_directory, debug_file_directory;
  /// The Python language, once the scripting extension gives it; null without one.
  const script_language *python_language = nullptr;
};
auto_load_state &auto_load();

/// The command-script language.
const script_language &script_language_vesk();

/// Whether `file` or a directory above it matches the shell pattern, where '*' and '?' match no '/'.
bool filename_is_in_pattern(std::string_view file, std::string_view pattern);
/// Whether `file` may be loaded: it lies under the safe path. Otherwise a warning says that loading was declined,
/// with advice the first time. `debug_message` is logged when auto-load debugging is on.
bool file_is_auto_load_safe(const std::string &file, std::string_view debug_message);
/// Rebuilds the entries of the safe path from the setting.
void auto_load_safe_path_vec_update();

/// Runs the scripts that come with the record: by its name in each language, and those its section lists.
void load_auto_scripts_for_objfile(objfile *record);

/// The tables of `set auto-load`, `show auto-load` and `info auto-load`, made when first asked for.
command_table &auto_load_set_cmdlist_get();
command_table &auto_load_show_cmdlist_get();
command_table &auto_load_info_cmdlist_get();
/// The scripts of a language loaded in the current program space whose names match `pattern`, as a table.
void auto_load_info_scripts(const char *pattern, int from_tty, const script_language &language);

void _initialize_auto_load();

} // namespace vesk
