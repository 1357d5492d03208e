/*
 * Maps the names that notes files use to one source_info per canonical path. find_source looks up
 * the spelling as given and goes through canonicalize_name and find_or_add when it is new, so the
 * file system is asked once per spelling. `names_` holds pointers into `sources_`, which is a
 * deque because appending to one leaves its elements in place.
 */
#include "pelk/yenth/sources.h"

#include "pelk/diagnostics/diagnostic_context.h"

#include <sys/stat.h>
#include <utility>

namespace pelk {

source_info &source_registry::find_source(std::string_view name, std::string_view notes_name, time_t notes_time) {
  auto known = names_.find(name);
  // find_or_add enters the canonical name in the same map. If the given name is already canonical,
  // emplace finds that entry and returns it.
  if (known == names_.end()) known = names_.emplace(name, &find_or_add(canonicalize_name(name))).first;

  source_info &source = *known->second;
  if (source.file_time > notes_time) {
    fnotice(standard_error(), "%s:source file is newer than notes file '%s'\n", name, notes_name);
    if (!std::exchange(explained_warning_, true))
      fnotice(standard_error(), "(the message is only displayed one per source file)\n");
    // Stops further warnings about this source, and makes output_lines note in the report that the
    // source is newer.
    source.file_time = 0;
  }
  return source;
}

source_info &source_registry::find_or_add(const std::string &canonical_name) {
  source_info *&source = names_[canonical_name];
  if (source) return *source;

  source = &sources_.emplace_back(source_info{.name = canonical_name, .shown_name = canonical_name});
  // The slash makes the prefix match whole components: "/src" shortens "/src/a.c" to "a.c" and
  // leaves "/srcs/a.c" alone.
  if (!source_prefix_.empty() && canonical_name.starts_with(source_prefix_ + '/'))
    source->shown_name.erase(0, source_prefix_.size() + 1);
  if (struct stat status; ::stat(canonical_name.c_str(), &status) == 0) source->file_time = status.st_mtime;
  return *source;
}

std::string source_registry::shown_name(std::string_view name) const {
  const auto known = names_.find(name);
  return known != names_.end() ? known->second->shown_name : canonicalize_name(name);
}

std::string canonicalize_name(std::string_view name) {
  std::string result = name.starts_with('/') ? "/" : "";
  // The root, and all up to a ".." that had to stay, can no longer be removed.
  size_t fixed = result.size();
  while (!name.empty()) {
    const std::string_view component = name.substr(0, name.find('/'));
    name.remove_prefix(std::min(component.size() + 1, name.size()));
    if (component.empty() || component == ".") continue;

    struct stat status;
    // After a symbolic link ".." leads to the parent of the link's target, so the component may go
    // only if lstat finds it and it is no link. Otherwise the ".." stays.
    if (component == ".." && result.size() > fixed && ::lstat(result.c_str(), &status) == 0 &&
        !S_ISLNK(status.st_mode)) {
      const size_t slash = result.rfind('/');
      // Cuts no further than `fixed`: "/a/.." becomes "/", and "../a/.." becomes "..".
      result.resize(slash == std::string::npos ? 0 : std::max(slash, fixed));
      continue;
    }
    if (!result.empty() && !result.ends_with('/')) result += '/';
    result += component;
    if (component == "..") fixed = result.size();
  }
  return result;
}

} // namespace pelk
