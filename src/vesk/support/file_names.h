// File names: canonical and absolute forms, the directory part, and the substitution of whole path components.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk {

/// The canonical absolute form, or the name itself when it has none.
std::string vesk_realpath(const std::string &name);
/// The canonical form of the directory part with the last component kept as it is, so that a symbolic link there
/// is not followed.
std::string vesk_realpath_keepfile(const std::string &name);
/// An absolute form: "~" expanded to the home directory, a relative path put under the current directory.
std::string vesk_abspath(std::string_view path);
/// The directory part without the slashes before the last component; nothing when there is none but the root.
std::optional<std::string> ldirname(std::string_view name);
/// Replaces every occurrence of `from` that is a whole component (between the start, "/" or ":" and "/", ":" or the
/// end) by `to`.
void substitute_path_component(std::string &text, std::string_view from, std::string_view to);
/// The name without its "." components and doubled slashes, which add nothing to it, as ".." is kept (it may leave
/// a symbolic link): "DIR/./inc//x.h" is "DIR/inc/x.h". A name of nothing else is "." or "/".
std::string without_dot_components(std::string_view name);
/// Whether the name has a "." component or a doubled slash, which `without_dot_components` leaves out.
bool has_dot_components(std::string_view name);
/// The name after the "./" that begin it, each with the slashes after it; a name of nothing else stays as it is.
std::string_view without_leading_dot_slashes(std::string_view name);
/// Whether `search_name` names `filename`: equal, or a trailing part of it that begins after a directory separator.
/// Its "." components are left out, as the readers leave them out of the names they record, but one that begins
/// "./" names a file of the directory before it, not of one that ".." reached.
bool compare_filenames_for_search(std::string_view filename, std::string_view search_name);
/// The same for a file's full name, which is canonical: a search name that begins "./" names the file only by the
/// name its unit records.
bool compare_fullnames_for_search(std::string_view fullname, std::string_view search_name);
/// `fnmatch` for file names; the flags must ask for path-name matching without escapes.
int vesk_filename_fnmatch(const char *pattern, const char *name, int flags);

} // namespace vesk
