/*
 * Decides whether a file may be loaded by matching its path against a list of safe patterns. The
 * list is built from the text of the setting and kept, with the other settings and flags, in the
 * single state that auto_load() returns. A check tries the path as given, then its real path; if
 * neither matches, it rebuilds the list and tries once more before it warns. The answer is only a
 * bool, so the caller must itself hold back a declined file.
 */
#include "vesk/readers/auto_load.h"

#include "vesk/support/errors.h"
#include "vesk/support/file_names.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

#include <cstdlib>
#include <fnmatch.h>
#include <vector>

namespace vesk {

auto_load_state &auto_load() {
  static auto_load_state state;
  return state;
}

namespace {

void debug(std::string_view text) {
  if (auto_load().debug_auto_load) fputs_unfiltered(text, *vesk_stdlog());
}

std::string real_path(const std::string &file) { return vesk_realpath(file); }

// Expands only "~" and "~/...": with HOME=/home/u, "~/s" becomes "/home/u/s". "~name" and an unset
// HOME leave the text as it is.
std::string tilde_expand(const std::string &directory) {
  if (!directory.starts_with("~")) return directory;
  const char *home = std::getenv("HOME");
  if (home == nullptr || (directory.size() > 1 && directory[1] != '/')) return directory;
  return home + directory.substr(1);
}

/// The text with "$datadir" and "$debugdir" replaced, split at ':'.
std::vector<std::string> auto_load_expand_dir_vars(const std::string &setting) {
  std::string text = setting;
  const auto &state = auto_load();
  const std::pair<std::string_view, std::string> variables[] = {
      {"$datadir", state.data_directory ? state.data_directory() : ""},
      {"$debugdir", state.debug_file_directory ? state.debug_file_directory() : ""}};
  // Stepping past the inserted value keeps the search from looking inside it again, so a value
  // that held its own variable could not loop forever.
  for (const auto &[variable, value] : variables)
    for (size_t at = 0; (at = text.find(variable, at)) != std::string::npos; at += value.size())
      text.replace(at, variable.size(), value);
  if (text != setting) debug(::format("auto-load: Expanded $-variables to \"%s\".\n", text));
  std::vector<std::string> entries;
  for (size_t start = 0;;) {
    const size_t end = text.find(':', start);
    entries.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return entries;
}

// `resolved` is filled on the first miss and kept by the caller, so the second try after a rebuild
// does not ask for the real path again.
bool in_safe_path(const std::string &file, const std::vector<std::string> &entries, std::string &resolved) {
  for (const std::string &entry : entries)
    if (filename_is_in_pattern(file, entry)) {
      debug(::format("auto-load: File \"%s\" matches directory \"%s\".\n", file, entry));
      return true;
    }
  if (resolved.empty()) {
    resolved = real_path(file);
    if (resolved != file) debug(::format("auto-load: Resolved file \"%s\" as \"%s\".\n", file, resolved));
  }
  if (resolved == file) return false;
  for (const std::string &entry : entries)
    if (filename_is_in_pattern(resolved, entry)) {
      debug(::format("auto-load: File \"%s\" matches directory \"%s\".\n", resolved, entry));
      return true;
    }
  return false;
}

} // namespace

bool filename_is_in_pattern(std::string_view file_arg, std::string_view pattern_arg) {
  debug(::format("auto-load: Matching file \"%s\" to pattern \"%s\"\n", file_arg, pattern_arg));
  std::string pattern(pattern_arg), file(file_arg);
  while (!pattern.empty() && pattern.back() == '/') pattern.pop_back();
  // An entry made only of slashes ends up empty here and matches any file, which is how a setting
  // of "/" lifts the restriction.
  if (pattern.empty()) {
    debug("auto-load: Matched - empty pattern\n");
    return true;
  }
  for (;;) {
    while (!file.empty() && file.back() == '/') file.pop_back();
    if (file.empty()) {
      debug(::format("auto-load: Not matched - pattern \"%s\".\n", pattern));
      return false;
    }
    if (::fnmatch(pattern.c_str(), file.c_str(), FNM_PATHNAME | FNM_NOESCAPE) == 0) {
      debug(::format("auto-load: Matched - file \"%s\" to pattern \"%s\".\n", file, pattern));
      return true;
    }
    const size_t slash = file.rfind('/');
    file.resize(slash == std::string::npos ? 0 : slash);
  }
}

void auto_load_safe_path_vec_update() {
  auto_load_state &state = auto_load();
  debug(::format("auto-load: Updating directories of \"%s\".\n", state.auto_load_safe_path));
  std::vector<std::string> entries = auto_load_expand_dir_vars(state.auto_load_safe_path);
  // The count is taken before the loop because real paths are appended to the same vector; those
  // additions are already canonical and are not visited.
  const size_t count = entries.size();
  for (size_t i = 0; i < count; ++i) {
    const std::string expanded = tilde_expand(entries[i]);
    if (expanded != entries[i])
      debug(::format("auto-load: Resolved directory \"%s\" as \"%s\".\n", entries[i], expanded));
    else
      debug(::format("auto-load: Using directory \"%s\".\n", expanded));
    entries[i] = expanded;
    // Both spellings are kept, so a file matches whether it is named through a symbolic link or by
    // its real path.
    if (const std::string canonical = real_path(expanded); canonical != expanded) {
      debug(::format("auto-load: And canonicalized as \"%s\".\n", canonical));
      entries.push_back(canonical);
    }
  }
  state.auto_load_safe_path_vec = std::move(entries);
  state.safe_path_vec_built = true;
}

bool file_is_auto_load_safe(const std::string &file, std::string_view debug_message) {
  debug(debug_message);
  std::string resolved;
  if (!auto_load().safe_path_vec_built) auto_load_safe_path_vec_update();
  if (in_safe_path(file, auto_load().auto_load_safe_path_vec, resolved)) return true;
  // The variables may have changed since the entries were made.
  auto_load_safe_path_vec_update();
  if (in_safe_path(file, auto_load().auto_load_safe_path_vec, resolved)) return true;
  const std::string shown = resolved.empty() ? file : resolved;
  warning("File \"%s\" auto-loading has been declined by your `auto-load safe-path' set to \"%s\".", shown,
          auto_load().auto_load_safe_path);
  // The warning above appears for each refusal, but this longer advice only once per run.
  if (!auto_load().advice_printed) {
    auto_load().advice_printed = true;
    const char *home = std::getenv("HOME");
    const std::string init_file = std::string(home != nullptr ? home : "$HOME") + "/.veskinit";
    printf_filtered("To enable execution of this file add\n\tadd-auto-load-safe-path %s\nline to your configuration "
                    "file \"%s\".\nTo completely disable this security protection add\n\tset auto-load safe-path "
                    "/\nline to your configuration file \"%s\".\nFor more information about this security protection "
                    "see the\n\"Auto-loading safe path\" section in the VESK manual.  E.g., run from the shell:\n"
                    "\tinfo \"(vesk)Auto-loading safe path\"\n",
                    shown, init_file, init_file);
  }
  return false;
}

} // namespace vesk
