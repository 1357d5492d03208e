#include "pelk/search/search_paths.h"

#include "libquarn/file_name.h"
#include "libquarn/split_list.h"
#include "pelk/diagnostics/diagnostic_context.h"

#include <sys/stat.h>
#include <unistd.h>

namespace pelk {
namespace {

std::vector<std::string> directories_in_variable(const std::string &name) {
  std::vector<std::string> directories;
  if (const std::optional<std::string> list = environment_value(name))
    for (const std::string_view element : split_list(*list, ":")) directories.push_back(directory_of_element(element));
  return directories;
}

std::string as_subdirectory(const std::optional<std::string> &name) { return name && name != "." ? *name + "/" : ""; }

bool is_accessible(const std::string &path, int mode) {
  return access(path.c_str(), mode) == 0 && !(mode == X_OK && is_directory(path));
}

} // namespace

bool is_directory(std::string_view path) {
  struct stat status{};
  return stat(concat(path, "/.").c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool is_same_regular_file(const std::string &first, const std::string &second) {
  struct stat one{}, other{};
  return stat(first.c_str(), &one) == 0 && S_ISREG(one.st_mode) && stat(second.c_str(), &other) == 0 &&
         one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

void search_paths::add_prefix(path_prefix &list, prefix_entry entry, std::string_view key) {
  entry.prefix = update_path(entry.prefix, key, std_prefix_);
  const auto place = std::ranges::upper_bound(list, entry.priority, {}, &prefix_entry::priority);
  list.insert(place, std::move(entry));
}

void search_paths::add_sysrooted_prefix(std::string_view prefix, std::string_view key,
                                        diagnostic_context &diagnostics) {
  if (!is_absolute_path(prefix)) diagnostics.fatal_error("system path %qs is not absolute", prefix);
  std::string root;
  if (target_system_root) {
    root = *target_system_root;
    if (root.ends_with('/')) root.pop_back();
    root += sysroot_suffix;
    key = compiler_key;
  }
  add_prefix(startfile_prefixes, {.prefix = concat(root, prefix), .os_multilib = true}, key);
}

void search_paths::add_user_prefix(std::string prefix) {
  if (!prefix.empty() && !prefix.ends_with('/') && is_directory(prefix)) prefix += '/';
  for (path_prefix *list : {&exec_prefixes, &startfile_prefixes, &include_prefixes})
    add_prefix(*list, {.prefix = prefix, .priority = PREFIX_PRIORITY_B_OPT});
}

void search_paths::add_moved_installation(const std::string &library_directory, const std::string &program_directory) {
  constexpr std::string_view usual_ending = "/lib/pelk/";
  moved_library_directory_ = std_prefix_ = library_directory;
  if (std_prefix_.ends_with(usual_ending)) std_prefix_.resize(std_prefix_.size() - usual_ending.size());
  add_prefix(exec_prefixes, {program_directory}, compiler_key);
  add_prefix(startfile_prefixes, {library_directory}, compiler_key);
}

void search_paths::add_from_environment(bool native) {
  for (const std::string &directory : directories_in_variable("COMPILER_PATH")) {
    add_prefix(exec_prefixes, {directory});
    add_prefix(include_prefixes, {directory});
  }
  // These name the host's libraries, which are of no use to a cross compiler.
  if (native)
    for (const char *variable : {"LIBRARY_PATH", "LPATH"})
      for (const std::string &directory : directories_in_variable(variable))
        add_prefix(startfile_prefixes, {.prefix = directory, .os_multilib = true});
}

void search_paths::add_default_directories() {
  if (!has_moved()) {
    add_prefix(exec_prefixes, {configured_program_directory(), also_try::nothing}, compiler_key);
    add_prefix(exec_prefixes, {configured_program_directory(), also_try::triple_alone}, tools_key);
    add_prefix(exec_prefixes, {configured_library_directory(), also_try::triple_alone}, tools_key);
    add_prefix(startfile_prefixes, {configured_library_directory(), also_try::nothing}, tools_key);
  }
  const std::string tools = tool_directory(library_directory(), triple_);
  add_prefix(exec_prefixes, {tools + "bin/"}, tools_key);
  add_prefix(startfile_prefixes, {.prefix = tools + "lib/", .os_multilib = true}, tools_key);
}

std::vector<std::string> search_paths::candidates(const path_prefix &list, bool with_variants) const {
  const std::string variant_dir = with_variants ? as_subdirectory(variant.multilib_dir) : "";
  const std::string os_dir = with_variants ? as_subdirectory(variant.multilib_os_dir) : "";
  std::vector<std::string> found;
  add_candidates(found, list, variant_dir, os_dir);

  // Whatever was tried with a variant directory is then tried without.
  const auto again = [](const std::string &tried) {
    return tried.empty() ? std::nullopt : std::optional<std::string>("");
  };
  add_candidates(found, list, again(variant_dir), again(os_dir));
  return found;
}

/// One pass over a list. The candidates that would end in a directory that is not given are left out.
void search_paths::add_candidates(std::vector<std::string> &found, const path_prefix &list,
                                  std::optional<std::string> variant_dir, std::optional<std::string> os_dir) const {
  for (const prefix_entry &entry : list) {
    const bool bare = entry.fallback == also_try::bare_prefix;
    if (variant_dir) {
      found.push_back(entry.prefix + machine_suffix(triple_) + *variant_dir);
      if (entry.fallback == also_try::triple_alone) found.push_back(concat(entry.prefix, triple_, "/", *variant_dir));
      if (bare && variant.multiarch_dir) found.push_back(entry.prefix + *variant.multiarch_dir + "/");
    }
    if (const auto &ending = entry.os_multilib ? os_dir : variant_dir; bare && ending)
      found.push_back(entry.prefix + *ending);
  }
}

std::string search_paths::build_search_list(const path_prefix &list, bool only_existing, bool with_variants) const {
  std::string joined;
  for (const std::string &directory : candidates(list, with_variants))
    if (!only_existing || is_directory(directory)) joined += concat(joined.empty() ? "" : ":", directory);
  return joined;
}

std::optional<std::string> search_paths::find_a_file(const path_prefix &list, std::string_view name, int mode,
                                                     bool with_variants) const {
  for (std::string path : is_absolute_path(name) ? std::vector<std::string>(1) : candidates(list, with_variants))
    if (is_accessible(path += name, mode)) return path;
  return std::nullopt;
}

std::optional<std::string> search_paths::find_program(std::string_view name) const {
  return find_a_file(exec_prefixes, name, X_OK, false);
}

std::optional<std::string> search_paths::find_startfile(std::string_view name) const {
  return find_a_file(startfile_prefixes, name, R_OK, true);
}

} // namespace pelk
