#include "libquarn/relative_prefix.h"

#include "libquarn/concat.h"
#include "libquarn/file_name.h"
#include "libquarn/split_list.h"

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

/// Each component keeps the slashes that follow it.
std::vector<std::string_view> split_directories(std::string_view path) {
  std::vector<std::string_view> components;
  while (!path.empty()) {
    components.push_back(path.substr(0, path.find_first_not_of('/', path.find('/'))));
    path.remove_prefix(components.back().size());
  }
  return components;
}

bool is_program(const std::string &path) {
  struct stat status = {};
  return ::access(path.c_str(), X_OK) == 0 && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string locate_program(std::string_view name) {
  const char *search_path = std::getenv("PATH");
  if (!search_path || lbasename(name) != name) return std::string(name);
  for (const std::string_view directory : split_list(search_path, ":")) {
    std::string candidate = concat(directory.empty() ? "." : directory, directory.ends_with('/') ? "" : "/", name);
    if (is_program(candidate)) return candidate;
  }
  return std::string(name);
}

std::optional<std::string> relocate(std::string_view program_path, std::string_view bin_prefix,
                                    std::string_view prefix) {
  auto actual = split_directories(program_path);
  const auto configured = split_directories(bin_prefix);
  const auto target = split_directories(prefix);
  // Without a directory in the program's path there is nothing to be relative to.
  if (actual.size() < 2) return std::nullopt;
  actual.pop_back();
  if (actual == configured) return std::nullopt;

  const auto [configured_rest, target_rest] = std::ranges::mismatch(configured, target);
  if (target_rest == target.begin()) return std::nullopt;

  std::string result;
  for (const std::string_view component : actual) result += component;
  std::for_each(configured_rest, configured.end(), [&](std::string_view) { result += "../"; });
  std::for_each(target_rest, target.end(), [&](std::string_view component) { result += component; });
  return result;
}

} // namespace

std::string resolved_program_path(std::string_view program) { return lrealpath(locate_program(program)); }

std::optional<std::string> relative_prefix_of(std::string_view resolved_program, std::string_view bin_prefix,
                                              std::string_view prefix) {
  return relocate(resolved_program, bin_prefix, prefix);
}

std::optional<std::string> make_relative_prefix(std::string_view program, std::string_view bin_prefix,
                                                std::string_view prefix) {
  return relocate(resolved_program_path(program), bin_prefix, prefix);
}

std::optional<std::string> make_relative_prefix_ignore_links(std::string_view program, std::string_view bin_prefix,
                                                             std::string_view prefix) {
  return relocate(locate_program(program), bin_prefix, prefix);
}
