/*
 * Redirects installation paths through environment variables and tidies the result. `update_path`
 * swaps the configured prefix for a name such as "@KEY", has such names replaced by their values
 * until a plain path is left, and then cuts "folder/../" pairs whose folder cannot be entered.
 */
#include "pelk/search/installation.h"

#include <cstdlib>
#include <set>
#include <unistd.h>

namespace pelk {
namespace {

/// "@KEY/rest" is under KEY_ROOT and "$NAME/rest" under NAME; either may lead to another such name.
std::string translate_name(std::string name, std::string_view std_prefix) {
  std::set<std::string> translated;
  while (name.starts_with('@') || name.starts_with('$')) {
    const std::string key = name.substr(0, name.find('/'));
    // A name seen before ends the loop, so variables that refer to each other cannot keep it
    // running; the name then stays in the path.
    if (!translated.insert(key).second) break;
    name.replace(0, key.size(),
                 key[0] == '@' ? environment_value(key.substr(1) + "_ROOT").value_or(std::string(std_prefix))
                               : environment_value(key.substr(1)).value_or(std::string(product::prefix)));
  }
  return name;
}

/// Where the last real component of `folder` starts; nothing when there is none for ".." to undo.
std::optional<size_t> start_of_last_component(std::string_view folder) {
  for (;;) {
    folder = folder.substr(0, folder.find_last_not_of('/') + 1);
    if (folder.empty()) return std::nullopt;
    const size_t start = folder.rfind('/') + 1;
    if (folder.substr(start) != ".") return start;
    folder = folder.substr(0, start);
  }
}

std::string without_dead_ends(std::string path) {
  constexpr std::string_view up = "/../";
  for (size_t at = 0; (at = path.find(up)) != std::string::npos;) {
    const std::string folder = path.substr(0, at + 1);
    const std::optional<size_t> start = start_of_last_component(folder);
    // The first folder that can be entered ends the search, so pairs behind it stay.
    if (!start || access(folder.c_str(), X_OK) == 0) break;
    // With "/a/b" missing, "/a/b/../c" loses everything from "b" through the slash after "..",
    // which gives "/a/c".
    path.erase(*start, path.find_first_not_of('/', at + up.size()) - *start);
  }
  return path;
}

} // namespace

std::optional<std::string> environment_value(const std::string &name) {
  const char *value = std::getenv(name.c_str());
  return value ? std::optional<std::string>(value) : std::nullopt;
}

std::string update_path(std::string_view path, std::string_view key, std::string_view std_prefix) {
  // The added slash keeps "/usr2" from counting as a path under "/usr".
  const bool installed = path == std_prefix || path.starts_with(concat(std_prefix, "/"));
  if (key.empty() || !installed) return without_dead_ends(std::string(path));
  // With the prefix "/usr", the key "X" and X_ROOT set to "/new", "/usr/lib" becomes "@X/lib" and
  // then "/new/lib".
  return without_dead_ends(
      translate_name(concat(key.starts_with('$') ? "" : "@", key, path.substr(std_prefix.size())), std_prefix));
}

} // namespace pelk
