/*
 * Keeps directories in the order they were added and tries a name in each in turn, so an earlier
 * directory wins. Lists and environment values also go through add_prefix, which stores repeats as
 * they come.
 */
#include "pelk/wrappers/file_search.h"

#include "libquarn/file_name.h"
#include "libquarn/output_stream.h"
#include "libquarn/split_list.h"
#include "pelk/search/search_paths.h"

#include <unistd.h>

namespace pelk {

void file_search::add_prefix(std::string prefix) {
  if (trace_) trace_->print("  - add prefix: %s\n", prefix);
  prefixes_.push_back(std::move(prefix));
}

void file_search::prefix_from_string(std::string_view list) {
  for (const std::string_view element : split_list(list, ":")) add_prefix(directory_of_element(element));
}

void file_search::prefix_from_env(const std::string &variable) {
  if (const std::optional<std::string> list = environment_value(variable)) prefix_from_string(*list);
}

std::optional<std::string> file_search::find_a_file(std::string_view name, int mode) const {
  // An absolute name is tried once, behind a single empty prefix, whatever directories were added.
  for (std::string path : is_absolute_path(name) ? std::vector<std::string>(1) : prefixes_) {
    path += name;
    // Directories can pass `access` too, so those found by prefix are ruled out here; an absolute
    // name may be one.
    const bool found = access(path.c_str(), mode) == 0 && (is_absolute_path(name) || !is_directory(path));
    if (trace_) trace_->print("  - %s: %s\n", path, found ? "found" : "not found");
    if (found) return path;
  }
  return std::nullopt;
}

} // namespace pelk
