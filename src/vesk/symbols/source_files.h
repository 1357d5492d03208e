// Finding a program's source files: the source search path with its two magic entries "$cdir" (the compilation
// directory of the file at hand) and "$cwd" (the debugger's current directory), the path search that scripts and
// symbol files use too, the user's rules that rewrite path prefixes, and each symbol table's cached full name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class objfile;
struct symtab;

/// Flags of `openp`.
enum openp_flags : unsigned {
  /// Try the name as written before searching.
  OPENP_TRY_AS_WRITTEN = 1,
  /// Search the path even for a name with a directory part (its leading slashes dropped).
  OPENP_SEARCH_PATH_ALWAYS = 2,
  /// Give the opened file's real path rather than its absolute one.
  OPENP_RESOLVE_LINKS = 4,
};

/// What `openp` opened: the descriptor (-1 when nothing opened, errno then says why) and its name.
struct opened_file {
  int fd = -1;
  std::string name;
};

/// Searches `path` (entries separated by ":"; none means ".") for `name` and opens it with `mode`, which may not
/// create the file.
opened_file openp(const char *path, unsigned flags, std::string_view name, int mode);
/// The real path of `name` found on the source path, or nothing.
std::optional<std::string> source_full_path_of(std::string_view name);

/// Opens a file recorded as `filename` compiled in `dirname` (may be empty); `fullname` is the cached full name,
/// replaced by the opened file's real path, or cleared when nothing opened. -1 when nothing opened. With `resolved`,
/// which says whether the cached name is that real path already and is set to whether it is now, a cached name that
/// the substitution rules leave as it is is not resolved again.
int find_and_open_source(std::string_view filename, std::string_view dirname, std::string &fullname,
                         bool *resolved = nullptr);
/// The same for a symtab, with its own cache.
int open_source_file(symtab *s);
/// The symtab's full name, found once and cached; never empty.
std::string_view symtab_to_fullname(symtab &s);

/// The path with the first matching substitution rule applied; nothing when no rule matches.
std::optional<std::string> rewrite_source_path(std::string_view path);
void add_substitute_path_rule(std::string_view from, std::string_view to);

/// The source search path.
std::string &source_path();
/// Resets the path to "$cdir:$cwd" and forgets what was cached about source files.
void init_source_path();
/// Puts the directories of `text` in front of `*which`; with `parse`, the text is split into arguments and each at
/// ":".
void add_path(std::string_view text, std::string &which, bool parse);
/// The source path's form, for `directory`.
void mod_path(std::string_view text, std::string &which);
/// The "-d" option: the text is one directory.
void directory_switch(std::string_view text);

/// Forgets every symtab's full name and line offsets, in every program space, and the last source listed.
void forget_cached_source_info();
void forget_cached_source_info_for_objfile(objfile &record);

void _initialize_source_files();

} // namespace vesk
