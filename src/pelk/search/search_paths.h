// The directories in which the driver looks for programs, start files and headers.
#pragma once

#include "pelk/search/installation.h"
#include "pelk/search/library_variants.h"

#include <vector>

namespace pelk {

enum path_prefix_priority { PREFIX_PRIORITY_B_OPT, PREFIX_PRIORITY_LAST };

/// What is tried besides the prefix with the triple and version appended.
enum class also_try { bare_prefix, nothing, triple_alone };

struct prefix_entry {
  std::string prefix;
  also_try fallback = also_try::bare_prefix;
  /// The bare prefix takes the variant directory of the system libraries, not that of the compiler's.
  bool os_multilib = false;
  path_prefix_priority priority = PREFIX_PRIORITY_LAST;
};

using path_prefix = std::vector<prefix_entry>;

/// The keys of `update_path`: the compiler's own package, and that of the assembler and linker.
inline constexpr std::string_view compiler_key = "PELK", tools_key = "CORVEL";

bool is_directory(std::string_view path);
bool is_same_regular_file(const std::string &first, const std::string &second);

class search_paths {
public:
  explicit search_paths(std::string_view triple) : triple_(triple) {}

  /// Adds an entry behind all others of its priority.
  void add_prefix(path_prefix &list, prefix_entry entry, std::string_view key = {});
  /// Adds an absolute directory of system libraries, under the system root if there is one.
  void add_sysrooted_prefix(std::string_view prefix, std::string_view key, diagnostic_context &diagnostics);
  /// Adds a directory, or the start of a file name, that "-B" gave.
  void add_user_prefix(std::string prefix);
  /// Adds the directories of an installation that is not where it was configured to be.
  void add_moved_installation(const std::string &library_directory, const std::string &program_directory);
  /// Adds the directories that the environment names.
  void add_from_environment(bool native);
  /// Adds the configured directories, unless the installation has moved, and the target's tool directory.
  void add_default_directories();

  /// Every directory that a list stands for, in the order of searching, whether it exists or not.
  std::vector<std::string> candidates(const path_prefix &list, bool with_variants) const;
  /// The candidates joined by colons.
  std::string build_search_list(const path_prefix &list, bool only_existing, bool with_variants) const;
  std::optional<std::string> find_program(std::string_view name) const;
  /// Finds a start file, library, linker script or specs file.
  std::optional<std::string> find_startfile(std::string_view name) const;
  /// The same, or else the name as it is.
  std::string find_file(std::string_view name) const { return find_startfile(name).value_or(std::string(name)); }

  /// The compiler's libraries for this target and version.
  std::string install_directory() const { return library_directory() + machine_suffix(triple_); }
  bool has_moved() const { return moved_library_directory_.has_value(); }

  path_prefix exec_prefixes, startfile_prefixes, include_prefixes;
  library_variant variant;
  std::optional<std::string> target_system_root;
  std::string sysroot_suffix, sysroot_headers_suffix;

private:
  std::string library_directory() const { return moved_library_directory_.value_or(configured_library_directory()); }
  void add_candidates(std::vector<std::string> &found, const path_prefix &list, std::optional<std::string> variant_dir,
                      std::optional<std::string> os_dir) const;
  std::optional<std::string> find_a_file(const path_prefix &list, std::string_view name, int mode,
                                         bool with_variants) const;

  std::string_view triple_;
  std::string std_prefix_{product::prefix};
  std::optional<std::string> moved_library_directory_;
};

} // namespace pelk
