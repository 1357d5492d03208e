/*
 * Finds source files on disk and remembers where they were found. A lookup tries the cached full
 * name first, then the search path with "$cdir" replaced by the file's compilation directory, and
 * last the bare file name on that same path; the user's prefix rules are applied to names on the
 * way. The search path and the rules live in one shared state, while results are cached in a
 * record per symtab. Cached names depend on that state, so the commands that change the path or
 * the rules also drop the cached records.
 */
#include "vesk/symbols/source_files.h"

#include "libquarn/file_name.h"
#include "libquarn/response_file.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_descriptors.h"
#include "vesk/support/file_names.h"
#include "vesk/support/hooks.h"
#include "vesk/support/malloced.h"
#include "vesk/support/open_inputs.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_reader.h"

#include <fcntl.h>
#include <readline/tilde.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <list>
#include <unordered_set>

namespace vesk {
namespace {

constexpr std::string_view default_source_path = "$cdir:$cwd";

// Prefixes from the command come without a trailing slash, and "/" is stored as an empty string.
// An empty `from` thus matches absolute paths: with `to` as "/mnt", "/usr/a.c" becomes
// "/mnt/usr/a.c".
struct substitute_path_rule {
  std::string from, to;
};

struct source_files_state {
  std::string path{default_source_path};
  /// In the order they were added.
  std::list<substitute_path_rule> rules;
};

source_files_state &state() {
  static source_files_state made;
  return made;
}

/// `stat` says a regular file, or fails for another reason than a missing file (an unreadable entry is still tried).
bool is_regular_file(const std::string &name) {
  struct stat st{};
  if (::stat(name.c_str(), &st) < 0) return errno != ENOENT;
  return S_ISREG(st.st_mode);
}

// Gives a descriptor that the caller must close, or -1 with errno set. A directory passes `stat`
// without an error, so ENOENT is set by hand to let callers report a reason.
int try_open(const std::string &name, int mode) {
  if (!is_regular_file(name)) {
    errno = ENOENT;
    return -1;
  }
  return vesk_open_cloexec(name.c_str(), mode, 0);
}

std::string tilde_expanded(const std::string &text) {
  // Readline returns a string from malloc, which this pointer frees.
  unique_malloced_ptr<char> expanded(tilde_expand(text.c_str()));
  return expanded ? std::string(expanded.get()) : text;
}

/// The rule matches the path when its `from` is a whole leading component sequence of it.
bool rule_matches(const substitute_path_rule &rule, std::string_view path) {
  // This length test also keeps the index in the last test within the path. With `from` as
  // "/usr/src", "/usr/src" and "/usr/src/a.c" match, but "/usr/srcs/a.c" does not, as an "s"
  // follows the prefix.
  if (path.size() < rule.from.size()) return false;
  if (filename_ncmp(path, rule.from, rule.from.size()) != 0) return false;
  return path.size() == rule.from.size() || path[rule.from.size()] == '/';
}

/// Whether a rule rewrote `text`.
bool rewrite_in_place(std::string &text) {
  std::optional<std::string> rewritten = rewrite_source_path(text);
  if (rewritten) text = std::move(*rewritten);
  return rewritten.has_value();
}

/// The arguments of a command; none for a blank text.
std::vector<std::string> arguments_of(const char *args) {
  if (args == nullptr || std::string_view(args).find_first_not_of(" \t") == std::string_view::npos) return {};
  return buildargv(args);
}

// Empty pieces are kept: "a::b" gives "a", "" and "b", and an empty text gives one empty piece.
// Callers that want none for an empty text must test for it first.
std::vector<std::string> split_at_colons(std::string_view text) {
  std::vector<std::string> pieces;
  for (size_t start = 0;;) {
    const size_t colon = text.find(':', start);
    pieces.emplace_back(text.substr(start, colon == std::string_view::npos ? colon : colon - start));
    if (colon == std::string_view::npos) return pieces;
    start = colon + 1;
  }
}

/// The directory as `add_path` keeps it: trailing slashes and "/." gone, "~" expanded, made absolute.
std::string normalise_directory(std::string name, bool &check) {
  check = true;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  // Each round takes off one "/.", so "/src/./." becomes "/src/." and then "/src". The root is
  // handled apart, since cutting "/." there would leave nothing.
  for (;;) {
    if (name == "/.") {
      name = "/";
    } else if (name.size() > 2 && name.ends_with("/.")) {
      name.resize(name.size() - 2);
      while (name.size() > 1 && name.back() == '/') name.pop_back();
      continue;
    } else if (name == ".") {
      name = hooks().current_directory();
      // The debugger's own current directory needs no warning, so the caller is told to skip the
      // check.
      check = false;
    }
    break;
  }
  // Names that begin with "$" are left as written, which keeps "$cdir" and "$cwd" symbolic until a
  // search is made.
  if (name.starts_with('~'))
    name = tilde_expanded(name);
  else if (!is_absolute_path(name) && !name.starts_with('$'))
    name = hooks().current_directory() + "/" + name;
  return name;
}

// Only warns: the directory goes on the path even when it is missing or is not a directory.
void warn_about_directory(const std::string &name) {
  struct stat st{};
  if (::stat(name.c_str(), &st) < 0) {
    // Saved at once, because printing the prefix may change errno.
    const int saved = errno;
    fprintf_unfiltered(*vesk_stderr(), "Warning: ");
    print_sys_errmsg(name, saved);
  } else if (!S_ISDIR(st.st_mode)) {
    warning("%s is not a directory.", name);
  }
}

void show_directories_1() { printf_filtered("Source directories searched: %s\n", source_path()); }

void directory_command(command_args args, int from_tty) {
  hooks().dont_repeat();
  if (args == nullptr) {
    // The question is put only when the command comes from the terminal; a script resets the path
    // without asking. Resetting drops the cached records itself, unlike `mod_path` in the other
    // branch.
    if (from_tty == 0 || query("Reinitialize source path to empty? ")) init_source_path();
  } else {
    mod_path(args, source_path());
    forget_cached_source_info();
  }
  if (from_tty != 0) show_directories_1();
}

void set_substitute_path_command(command_args args, int) {
  std::vector<std::string> argv = arguments_of(args);
  if (argv.size() < 2) error("Incorrect usage, too few arguments in command");
  if (argv.size() > 2) error("Incorrect usage, too many arguments in command");
  if (argv[0].empty()) error("First argument must be at least one character long");
  // One trailing slash is dropped from both sides, because a match needs the slash to come right
  // after `from` in the path, and that slash is then carried over behind `to`.
  for (std::string &text : argv)
    if (text.size() > 1 && text.back() == '/')
      text.pop_back();
    else if (text == "/")
      text.clear();
  auto &rules = state().rules;
  // The old rule is taken out and the new one goes to the end. Since the first matching rule wins,
  // redefining a rule can place it behind another whose prefix also matches.
  if (auto old = std::ranges::find(rules, argv[0], &substitute_path_rule::from); old != rules.end()) rules.erase(old);
  add_substitute_path_rule(argv[0], argv[1]);
  // Full names cached so far were found under the old rules.
  forget_cached_source_info();
}

void unset_substitute_path_command(command_args args, int) {
  const std::vector<std::string> argv = arguments_of(args);
  if (argv.size() > 1) error("Incorrect usage, too many arguments in command");
  auto &rules = state().rules;
  if (argv.empty()) {
    // The error leaves the command here, so a refusal keeps the rules and the cached records as
    // they were.
    if (!query("Delete all source path substitution rules? ")) error("Canceled");
    rules.clear();
  } else {
    const size_t removed = std::erase_if(rules, [&](const substitute_path_rule &r) { return r.from == argv[0]; });
    if (removed == 0) error("No substitution rule defined for `%s'", argv[0]);
  }
  forget_cached_source_info();
}

void show_substitute_path_command(command_args args, int) {
  const std::vector<std::string> argv = arguments_of(args);
  if (argv.size() > 1) error("Too many arguments in command");
  if (argv.empty())
    printf_filtered("List of all source path substitution rules:\n");
  else
    printf_filtered("Source path substitution rule matching `%s':\n", argv[0]);
  for (const substitute_path_rule &rule : state().rules)
    if (argv.empty() || rule.from == argv[0]) printf_filtered("  `%s' -> `%s'.\n", rule.from, rule.to);
}

} // namespace

// The search has two stages: the name as written, for an absolute name or on request, then the
// name under each directory of the path in order, where the first file that opens wins. The caller
// owns the descriptor. On failure the name stays empty.
opened_file openp(const char *path, unsigned flags, std::string_view name, int mode) {
  // Probing directory after directory must not create a file, and `try_open` passes no permission
  // bits for one.
  vesk_assert((mode & O_CREAT) == 0);
  opened_file result;
  if (name.empty()) {
    errno = ENOENT;
    return result;
  }
  const std::string search_path = path != nullptr ? path : ".";
  std::string wanted(name);
  bool found = false;
  if (is_absolute_path(wanted) || (flags & OPENP_TRY_AS_WRITTEN) != 0) {
    result.fd = try_open(wanted, mode);
    found = result.fd >= 0;
    // A name with a directory part ends here unless the caller asked for the search; a plain name
    // such as "a.c" goes on to the path.
    if (!found && (flags & OPENP_SEARCH_PATH_ALWAYS) == 0 && wanted.find('/') != std::string::npos) return result;
  }
  std::string candidate;
  if (!found) {
    // Makes the name fit to follow a directory: "/usr/a.c" is looked for under "/work" as
    // "/work/usr/a.c", and "./a.c" as "/work/a.c".
    size_t skip = wanted.find_first_not_of('/');
    wanted.erase(0, skip == std::string::npos ? wanted.size() : skip);
    while (wanted.starts_with("./")) wanted.erase(0, 2);
    for (std::string dir : split_at_colons(search_path)) {
      // "$cwd" is resolved at each search, so it follows a later change of directory. "$cdir" has
      // no meaning here without a file at hand and is passed over; `find_and_open_source` puts the
      // real directory in its place beforehand.
      if (dir == "$cwd")
        dir = hooks().current_directory();
      else if (dir.find('~') != std::string::npos)
        dir = tilde_expanded(dir);
      else if (dir == "$cdir")
        continue;
      while (!dir.empty() && dir.back() == '/') dir.pop_back();
      // Trailing slashes are gone from the directory by now, so the entry "/" gives "/a.c" and not
      // "//a.c".
      candidate = dir + "/" + wanted;
      result.fd = try_open(candidate, mode);
      if (result.fd >= 0) {
        wanted = candidate;
        found = true;
        break;
      }
    }
  }
  if (found)
    result.name = (flags & OPENP_RESOLVE_LINKS) != 0 ? vesk_realpath(vesk_abspath(wanted)) : vesk_abspath(wanted);
  return result;
}

// The file is opened only to prove that it can be, and closed again. The path is handed over
// unchanged, so a "$cdir" entry finds nothing here.
std::optional<std::string> source_full_path_of(std::string_view name) {
  opened_file file = openp(source_path().c_str(), OPENP_TRY_AS_WRITTEN | OPENP_SEARCH_PATH_ALWAYS | OPENP_RESOLVE_LINKS,
                           name, O_RDONLY);
  if (file.fd < 0) return std::nullopt;
  ::close(file.fd);
  return std::move(file.name);
}

// The caller owns the returned descriptor. `fullname` is both input and output: a cached name that
// still opens saves the search, and one that does not is dropped before the file is looked for
// anew.
int find_and_open_source(std::string_view filename, std::string_view dirname, std::string &fullname, bool *resolved) {
  if (!fullname.empty()) {
    // The cached name may be a guess that `symtab_to_fullname` stored without opening anything, so
    // it goes through the rules and must open like any other.
    const bool rewritten = rewrite_in_place(fullname);
    const int fd = try_open(fullname, O_RDONLY);
    if (fd >= 0) {
      // Each stop that shows a line opens its file: the real path found the first time stays.
      if (rewritten || resolved == nullptr || !*resolved) fullname = vesk_realpath(fullname);
      if (resolved != nullptr) *resolved = true;
      return fd;
    }
    fullname.clear();
  }
  // A copy, since "$cdir" is replaced for this one file and the shared path must keep it.
  std::string path = source_path();
  if (!dirname.empty()) {
    std::string dir(dirname);
    rewrite_in_place(dir);
    // Only a whole "$cdir" entry stands for the compilation directory.
    if (const size_t at = path.find("$cdir"); at != std::string::npos) {
      // Five is the length of "$cdir". With the directory "/build", "$cdir:$cwd" becomes
      // "/build:$cwd", while an entry such as "$cdir/sub" is left alone.
      const size_t end = at + 5;
      if ((at == 0 || path[at - 1] == ':') && (end == path.size() || path[end] == ':')) path.replace(at, 5, dir);
    }
  }
  std::string name(filename);
  // A relative name is not rewritten itself; the rules reach it through the compilation directory
  // above.
  if (is_absolute_path(name)) rewrite_in_place(name);
  opened_file file = openp(path.c_str(), OPENP_SEARCH_PATH_ALWAYS | OPENP_RESOLVE_LINKS, name, O_RDONLY);
  // The second try drops the directory part: when "sub/a.c" is not at "/src/sub/a.c", "/src/a.c"
  // will do.
  if (file.fd < 0 && name.find('/') != std::string::npos)
    file = openp(path.c_str(), OPENP_SEARCH_PATH_ALWAYS | OPENP_RESOLVE_LINKS, lbasename(name), O_RDONLY);
  fullname = file.fd >= 0 ? std::move(file.name) : std::string();
  if (resolved != nullptr) *resolved = file.fd >= 0;
  return file.fd;
}

// Makes the symtab's record on first use. A deque does not move its elements when it grows at the
// end, so the pointers that other symtabs hold stay good.
symtab_source &source_of(symtab &s) {
  if (s.source == nullptr) {
    // A symtab outside any object file is one that a test or a caller made on its own, which lives as long as it
    // likes; its record lives for the run.
    static std::deque<symtab_source> unowned;
    std::deque<symtab_source> &store = s.objfile != nullptr ? s.objfile->symtab_sources : unowned;
    s.source = &store.emplace_back();
  }
  return *s.source;
}

// Makes no record: a symtab without one gets a shared empty record, so callers can test its fields
// without a null check.
const symtab_source &cached_source(const symtab &s) {
  static const symtab_source none;
  return s.source != nullptr ? *s.source : none;
}

// A successful open also stores the full name in the symtab's record. The caller closes the
// descriptor.
int open_source_file(symtab *s) {
  if (s == nullptr) return -1;
  symtab_source &source = source_of(*s);
  return find_and_open_source(s->filename, s->dirname, source.fullname, &source.resolved);
}

// The view points into the symtab's record, so it must not be kept across anything that drops or
// replaces the cached name.
std::string_view symtab_to_fullname(symtab &s) {
  if (cached_source(s).fullname.empty()) {
    // Opened for its side effect alone, which is to fill in the cached name.
    const int fd = open_source_file(&s);
    if (fd >= 0) {
      ::close(fd);
    } else {
      // Nothing opened, so the likeliest name is built: "a.c" compiled in "/build" gives
      // "/build/a.c", and a rule may then change it. Marking it unresolved makes a later open that
      // succeeds replace it by the real path.
      std::string name = is_absolute_path(s.filename) || s.dirname.empty()
                             ? std::string(s.filename)
                             : std::string(s.dirname) + "/" + std::string(s.filename);
      rewrite_in_place(name);
      source_of(s).fullname = std::move(name);
      source_of(s).resolved = false;
    }
  }
  return cached_source(s).fullname;
}

// The first rule that matches decides, and its result is not matched again. A rule from "/usr/src"
// to "/mnt" turns "/usr/src/a.c" into "/mnt/a.c".
std::optional<std::string> rewrite_source_path(std::string_view path) {
  for (const substitute_path_rule &rule : state().rules)
    if (rule_matches(rule, path)) return rule.to + std::string(path.substr(rule.from.size()));
  return std::nullopt;
}

// Stores the rule as given: trimming slashes, removing an older rule for the same prefix and
// dropping cached names are done by the command that calls this.
void add_substitute_path_rule(std::string_view from, std::string_view to) {
  state().rules.push_back({std::string(from), std::string(to)});
}

std::string &source_path() { return state().path; }

void init_source_path() {
  source_path() = default_source_path;
  forget_cached_source_info();
}

// Directories given together keep their order at the front: adding "/a /b" to "$cdir:$cwd" gives
// "/a:/b:$cdir:$cwd".
void add_path(std::string_view text, std::string &which, bool parse) {
  std::vector<std::string> directories;
  if (parse) {
    for (const std::string &argument : buildargv(text))
      for (std::string &piece : split_at_colons(argument)) directories.push_back(std::move(piece));
  } else {
    directories.emplace_back(text);
  }
  // The number of entries at the front that this command has added so far.
  size_t added = 0;
  for (std::string &given : directories) {
    if (given.empty()) continue;
    bool check = true;
    const std::string name = normalise_directory(std::move(given), check);
    if (check && !name.starts_with('$')) warn_about_directory(name);
    // Splitting an empty path would give one empty entry, so that case starts from no entries.
    std::vector<std::string> entries = which.empty() ? std::vector<std::string>() : split_at_colons(which);
    const auto same = [&](const std::string &entry) { return filename_cmp(entry, name) == 0; };
    // A directory repeated within one command keeps its first place.
    if (std::any_of(entries.begin(), entries.begin() + ptrdiff_t(added), same)) continue;
    // An entry that was on the path before moves to the front instead of standing there twice:
    // adding "/b" to "/a:/b:$cdir" gives "/b:/a:$cdir".
    entries.erase(std::remove_if(entries.begin() + ptrdiff_t(added), entries.end(), same), entries.end());
    entries.insert(entries.begin() + ptrdiff_t(added), name);
    ++added;
    which.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
      if (i > 0) which += ':';
      which += entries[i];
    }
  }
}

void mod_path(std::string_view text, std::string &which) { add_path(text, which, true); }

// Without parsing, spaces in the text belong to the directory's name.
void directory_switch(std::string_view text) { add_path(text, source_path(), false); }

void forget_cached_source_info_for_objfile(objfile &record) {
  // The records are emptied in place rather than removed, because symtabs keep pointers to them.
  for (symtab_source &source : record.symtab_sources) source = {};
  if (record.sf != nullptr && record.sf->qf() != nullptr) record.sf->qf()->forget_cached_source_info(record);
}

void forget_cached_source_info() {
  for (objfile *record : all_objfiles()) forget_cached_source_info_for_objfile(*record);
  // The listing code also remembers that a file failed to open; clearing that lets it try again.
  forget_last_source_visited();
}

namespace {

/// The program's source files as inputs the debugger may read: those of the expanded symbol tables and those that the
/// units not yet expanded name. Each is compared by the file it reaches, whatever name the file to be written has.
class program_sources final : public unheld_inputs {
public:
  bool contains(const file_identity &identity) override {
    // Headers are named by many units: each full name is looked at once.
    std::unordered_set<std::string> seen;
    // The test for a name already seen comes before the identity, so a repeated name costs no
    // second look at the file.
    const auto same_file = [&](std::string_view name) {
      return !name.empty() && seen.emplace(name).second && identity_of(std::string(name)) == identity;
    };
    for (const auto &space : program_spaces())
      for (const auto &record : space->objfiles)
        for (symtab *s : record->symtabs)
          if (same_file(symtab_to_fullname(*s))) return true;
    // The units not expanded yet: their files' full names are found, as for the files' listings.
    bool found = false;
    // The callback has no way to stop the walk, so `found` makes its remaining calls do nothing
    // and skips the object files that follow.
    for (const auto &space : program_spaces())
      for (const auto &record : space->objfiles)
        if (!found && record->sf != nullptr && record->sf->qf() != nullptr)
          record->sf->qf()->map_symbol_filenames(
              *record, [&](std::string_view, std::string_view fullname) { found = found || same_file(fullname); },
              true);
    return found;
  }
};

} // namespace

void _initialize_source_files() {
  // Static, so that the address handed over stays valid for the rest of the run.
  static program_sources sources;
  install_unheld_inputs(&sources);
  cmd_list_element *c = add_com("directory", class_files, directory_command,
                                "Add directory DIR to beginning of search path for source files.\n"
                                "Forget cached info on source file locations and line positions.\n"
                                "DIR can also be $cwd for the current working directory, or $cdir for the\n"
                                "directory in which the source file was compiled into object code.\n"
                                "With no argument, reset the search path to $cdir:$cwd, the default.");
  set_cmd_completer(c, filename_completer);
  if (compatibility().dbx_commands) add_com_alias("use", "directory", class_files, false);
  if (compatibility().xdb_commands) {
    add_com_alias("D", "directory", class_files, false);
    add_cmd(
        "ld", class_files, [](command_args, int) { show_directories_1(); },
        "Current search path for finding source files.\n"
        "$cwd in the path means the current working directory.\n"
        "$cdir in the path means the compilation directory of the source file.",
        tables().cmdlist);
  }
  static std::string directories_setting;
  add_setshow_optional_filename_cmd(
      "directories", class_files, &directories_setting, "Set the search path for finding source files.",
      "Show the search path for finding source files.",
      "$cwd in the path means the current working directory.\n"
      "$cdir in the path means the compilation directory of the source file.\n"
      "VESK ensures the search path always ends with $cdir:$cwd by\n"
      "appending these directories if necessary.\n"
      "Setting the value to an empty string sets it to $cdir:$cwd, the default.",
      [](command_args, int, cmd_list_element *) {
        // The path is first reset, then the given directories go in front of the default: "/a:/b"
        // makes "/a:/b:$cdir:$cwd". An empty value leaves just the default.
        const std::string given = directories_setting;
        init_source_path();
        if (!given.empty()) mod_path(given, source_path());
        // The setting takes over the path as it came out. Showing it prints the path itself and
        // not this string, since `directory` changes the path without touching the setting.
        directories_setting = source_path();
      },
      [](ui_file &, int, cmd_list_element *, std::string_view) { show_directories_1(); }, tables().setlist,
      tables().showlist);
  // The same name is registered three times, once each in the set, unset and show lists, with a
  // handler for each.
  add_cmd("substitute-path", class_files, set_substitute_path_command,
          "Usage: set substitute-path FROM TO\n"
          "Add a substitution rule replacing FROM into TO in source file names.\n"
          "If a substitution rule was previously set for FROM, the old rule\n"
          "is replaced by the new one.",
          tables().setlist);
  add_cmd("substitute-path", class_files, unset_substitute_path_command,
          "Usage: unset substitute-path [FROM]\n"
          "Delete the rule for substituting FROM in source file names.  If FROM\n"
          "is not specified, all substituting rules are deleted.\n"
          "If the debugger cannot find a rule for FROM, it will display a warning.",
          tables().unsetlist);
  add_cmd("substitute-path", class_files, show_substitute_path_command,
          "Usage: show substitute-path [FROM]\n"
          "Print the rule for substituting FROM in source file names. If FROM\n"
          "is not specified, print all substitution rules.",
          tables().showlist);
}

} // namespace vesk
