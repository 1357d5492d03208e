#include "vesk/support/file_names.h"

#include "libquarn/file_name.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/malloced.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fnmatch.h>
#include <memory>
#include <readline/tilde.h>

using namespace vesk;

std::string vesk::vesk_realpath(const std::string &name) {
  const unique_malloced_ptr<char> canonical(::realpath(name.c_str(), nullptr));
  return canonical ? std::string(canonical.get()) : name;
}

std::string vesk::vesk_realpath_keepfile(const std::string &name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return name;
  std::string directory = vesk_realpath(name.substr(0, slash + 1));
  if (!directory.ends_with('/')) directory += '/';
  return directory + name.substr(slash + 1);
}

std::string vesk::vesk_abspath(std::string_view path) {
  // The assertion's text is the condition as the message has always given it.
  if (path.empty()) assertion_failed(__FILE__, __LINE__, "vesk_abspath", "path != NULL && path[0] != '\\0'");
  if (path.front() == '/') return std::string(path);
  if (path.front() == '~') {
    const std::string tilde(path);
    const unique_malloced_ptr<char> expanded(tilde_expand(tilde.c_str()));
    return expanded ? std::string(expanded.get()) : tilde;
  }
  std::string directory = hooks().current_directory();
  if (!directory.ends_with('/')) directory += '/';
  return directory.append(path);
}

std::optional<std::string> vesk::ldirname(std::string_view name) {
  size_t end = name.size();
  while (end > 0 && name[end - 1] != '/') --end;
  // No directory part, or only the root.
  if (end == 0) return std::nullopt;
  while (end > 0 && name[end - 1] == '/') --end;
  if (end == 0) return std::nullopt;
  return std::string(name.substr(0, end));
}

std::string vesk::without_dot_components(std::string_view name) {
  const bool absolute = name.starts_with('/');
  std::string clean;
  clean.reserve(name.size());
  for (size_t at = 0; at <= name.size();) {
    const size_t end = std::min(name.find('/', at), name.size());
    if (const std::string_view part = name.substr(at, end - at); !part.empty() && part != ".") {
      if (absolute || !clean.empty()) clean.push_back('/');
      clean.append(part);
    }
    at = end + 1;
  }
  if (clean.empty()) clean = absolute ? "/" : ".";
  return clean;
}

bool vesk::has_dot_components(std::string_view name) {
  return name == "." || name.starts_with("./") || name.ends_with("/.") || name.find("/./") != std::string_view::npos ||
         name.find("//") != std::string_view::npos;
}

std::string_view vesk::without_leading_dot_slashes(std::string_view name) {
  std::string_view rest = name;
  while (rest.starts_with("./")) rest.remove_prefix(std::min(rest.find_first_not_of('/', 2), rest.size()));
  return rest.empty() ? name : rest;
}

namespace {

bool has_dot_dot_component(std::string_view name) {
  return name == ".." || name.starts_with("../") || name.ends_with("/..") ||
         name.find("/../") != std::string_view::npos;
}

} // namespace

bool vesk::compare_filenames_for_search(std::string_view filename, std::string_view search_name) {
  // The readers name files without "." components, and a search name is compared without its own.
  std::string without_dots;
  bool from_a_directory = false;
  if (has_dot_components(search_name)) {
    from_a_directory = search_name.starts_with("./");
    without_dots = without_dot_components(search_name);
    search_name = without_dots;
  }
  if (search_name.size() > filename.size()) return false;
  const size_t start = filename.size() - search_name.size();
  if (filename_cmp(filename.substr(start), search_name) != 0) return false;
  if (start == 0) return true;
  // The match begins just after a directory separator. One that began "./" names the file in the directory before
  // it, as the compiler joins "./util.h" to the directory it was found from, not in one that ".." reached.
  return filename[start - 1] == '/' && !is_absolute_path(search_name) &&
         !(from_a_directory && has_dot_dot_component(filename.substr(0, start - 1)));
}

bool vesk::compare_fullnames_for_search(std::string_view fullname, std::string_view search_name) {
  return !search_name.starts_with("./") && compare_filenames_for_search(fullname, search_name);
}

void vesk::substitute_path_component(std::string &text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos;) {
    const bool starts = at == 0 || text[at - 1] == '/' || text[at - 1] == ':';
    const size_t end = at + from.size();
    const bool ends = end == text.size() || text[end] == '/' || text[end] == ':';
    if (!starts || !ends) {
      ++at;
      continue;
    }
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

int vesk::vesk_filename_fnmatch(const char *pattern, const char *name, int flags) {
  // The assertions' texts are the conditions as the messages have always given them.
  if ((flags & FNM_FILE_NAME) == 0)
    assertion_failed(__FILE__, __LINE__, "vesk_filename_fnmatch", "(flags & FNM_FILE_NAME) != 0");
  if ((flags & FNM_NOESCAPE) == 0)
    assertion_failed(__FILE__, __LINE__, "vesk_filename_fnmatch", "(flags & FNM_NOESCAPE) != 0");
  return ::fnmatch(pattern, name, flags);
}
