// Finding, reading and stacking source files, with the caches that make every search and read happen once.
#include "preproc/files.h"

#include "libquarn/byte_reader.h"
#include "libquarn/file_name.h"
#include "libquarn/output_stream.h"
#include "preproc/charset.h"
#include "preproc/diagnostics.h"
#include "preproc/reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <unordered_set>

/// One cached search: the file that a name gave, starting from a directory.
struct file_hash_entry {
  // Links the entries of one name that were searched from different starting directories.
  file_hash_entry *next = nullptr;
  cpp_dir *start_dir = nullptr;
  // The highest location when the entry was made, which cpp_included_before compares with the
  // location it is given.
  source_location location = unknown_location;
  _cpp_file *file = nullptr;
};

// Owns the file records, the cache entries and the directories built on demand. Records and
// entries are passed round as plain pointers, so they sit in deques, where adding or removing at
// the end leaves the addresses of the others unchanged. All those pointers die together in
// _cpp_cleanup_files.
struct file_caches {
  /// The name as written, to its entries, newest first.
  std::unordered_map<std::string, file_hash_entry *> file_hash;
  // Directories made by make_cpp_dir, one record for each spelling of a name, so that search_cache
  // can compare directories by address.
  std::unordered_map<std::string, std::unique_ptr<cpp_dir>> dir_hash;
  std::deque<file_hash_entry> entries;
  // Full paths that failed with ENOENT. A file created afterwards at such a path is not noticed
  // until the caches are cleared.
  std::unordered_set<std::string> nonexistent;
  std::deque<_cpp_file> files;
};

namespace {

constexpr std::string_view map_file_name = "header.pelk";
constexpr std::string_view pch_extension = ".pkh";

/// "/" comes between them unless the directory's name is empty or already ends with one.
std::string join_path(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

/// How a file is named in messages.
std::string_view shown_path(const _cpp_file *file) {
  return file->path.empty() ? std::string_view("<stdin>") : std::string_view(file->path);
}

// Gives the one record for this name, making it on the first request. Its successor is the quote
// chain as it stands at that moment, so a search that fails here goes on through the quote
// directories. The sysp argument counts only when the record is made.
cpp_dir *make_cpp_dir(cpp_reader *pfile, std::string_view dir_name, uint8_t sysp) {
  auto [found, added] = pfile->files->dir_hash.try_emplace(std::string(dir_name));
  if (added) {
    found->second = std::make_unique<cpp_dir>();
    cpp_dir *dir = found->second.get();
    dir->next = pfile->quote_include;
    dir->name = found->first;
    dir->len = static_cast<uint32_t>(found->first.size());
    dir->sysp = sysp;
  }
  return found->second.get();
}

// Worked out from the path on first use and then kept, so the path must be settled before the
// first call.
const std::string &dir_name_of_file(_cpp_file *file) {
  if (!file->dir_name) file->dir_name = std::string(directory_prefix(file->path));
  return *file->dir_name;
}

// Chooses the directory where a search begins; the rest of the search follows the next links from
// there. The order of the tests matters: an absolute name overrides everything, and #include_next
// overrides the form of the brackets. Null is returned after an error has been given.
cpp_dir *search_path_head(cpp_reader *pfile, std::string_view name, bool angle, include_type type) {
  if (is_absolute_path(name)) return &pfile->no_search_path;
  _cpp_file *file = pfile->buffer ? pfile->buffer->file : pfile->main_file;
  cpp_dir *dir = nullptr;
  // The search resumes just after the directory that supplied the current file: if that was the
  // second of a chain, it starts at the third. A file with no directory, or one named by an
  // absolute path, has no such place, so the ordinary rules apply.
  if (type == IT_INCLUDE_NEXT && file && file->dir && file->dir != &pfile->no_search_path)
    dir = file->dir->next;
  else if (angle)
    dir = pfile->bracket_include;
  else if (type == IT_CMDLINE)
    return make_cpp_dir(pfile, "./", 0);
  else if (pfile->quote_ignores_source_dir)
    dir = pfile->quote_include;
  else if (file)
    return make_cpp_dir(pfile, dir_name_of_file(file), pfile->buffer ? pfile->buffer->sysp : 0);
  if (!dir) cpp_error(pfile, CPP_DL_ERROR, "no include path in which to search for %s", name);
  return dir;
}

// An empty path stands for standard input. On success fd is open, st is filled and err_no is 0; on
// failure fd is -1 and err_no holds the reason. ENOENT is the value that lets find_file_in_dir try
// the next directory.
bool open_file(_cpp_file *file) {
  if (file->path.empty()) {
    file->fd = 0;
  } else {
    file->fd = ::open(file->path.c_str(), O_RDONLY | O_NOCTTY);
  }
  if (file->fd != -1) {
    if (::fstat(file->fd, &file->st) == 0) {
      if (!S_ISDIR(file->st.st_mode)) {
        file->err_no = 0;
        return true;
      }
      // A directory of that name: the file may be further along the chain.
      errno = ENOENT;
    }
    // Descriptor 0 is standard input, which is left open here as in the other places that close
    // files.
    if (file->fd != 0) ::close(file->fd);
    file->fd = -1;
  } else if (errno == ENOTDIR) {
    // A path such as a.h/b.h, where a.h is a plain file, counts as absent, so the search goes on
    // instead of ending with an error.
    errno = ENOENT;
  }
  file->err_no = errno;
  return false;
}

// Picks between recording a dependency, a fatal error and a warning. The warning is left for runs
// that want dependencies alone, when the missing file would not have been listed among them.
void open_file_failed(cpp_reader *pfile, _cpp_file *file, bool angle) {
  const int sysp = pfile->line_table->highest_line() > 1 && pfile->buffer ? pfile->buffer->sysp : 0;
  const cpp_options &o = pfile->opts;
  // Files in angle brackets or included from a system header are listed from style 2 upwards,
  // others from style 1.
  const bool print_dep = o.deps.style > ((angle || sysp) ? 1 : 0);
  // Other calls may have changed errno since open_file saved its value.
  errno = file->err_no;
  if (print_dep && o.deps.missing_files && errno == ENOENT) {
    deps_add_dep(*cpp_get_deps(pfile), file->name);
    if (o.deps.need_preprocessor_output) cpp_errno(pfile, CPP_DL_FATAL, shown_path(file));
  } else if (o.deps.style == DEPS_NONE || print_dep || o.deps.need_preprocessor_output) {
    cpp_errno(pfile, CPP_DL_FATAL, shown_path(file));
  } else {
    cpp_errno(pfile, CPP_DL_WARNING, shown_path(file));
  }
}

bool read_file_guts(cpp_reader *pfile, _cpp_file *file) {
  if (S_ISBLK(file->st.st_mode)) {
    cpp_error(pfile, CPP_DL_ERROR, "%s is a block device", shown_path(file));
    return false;
  }
  const bool regular = S_ISREG(file->st.st_mode);
  // A regular file's size is known from fstat. Anything else, such as a pipe, starts with 8192
  // bytes and doubles as needed.
  size_t size = regular ? static_cast<size_t>(file->st.st_size) : 8192;
  // Read into the buffer that the lexer will use, with the room after the text that it needs.
  auto text = input_storage(size + input_spare);
  size_t total = 0;
  ssize_t count = 0;
  while ((count = ::read(file->fd, text.get() + total, size - total)) > 0) {
    total += static_cast<size_t>(count);
    if (total == size) {
      // A regular file ends at the size first seen, even if it has grown since. For other input
      // the buffer must grow now: a full one would make the next read ask for 0 bytes, and its
      // result of 0 would look like the end.
      if (regular) break;
      auto larger = input_storage(2 * size + input_spare);
      std::memcpy(larger.get(), text.get(), total);
      text = std::move(larger);
      size *= 2;
    }
  }
  if (count < 0) {
    cpp_errno(pfile, CPP_DL_ERROR, shown_path(file));
    return false;
  }
  if (regular && total != size) cpp_error(pfile, CPP_DL_WARNING, "%s is shorter than expected", shown_path(file));
  converted_input input = _cpp_convert_input(pfile, pfile->opts.input_charset, std::move(text), total);
  // A file that includes itself is read again while its first reading is still being lexed.
  if (file->buffer_start) file->earlier_buffers.push_back(std::move(file->buffer_start));
  // buffer_start owns the memory, while buffer is the place where the text begins.
  // _cpp_pop_file_buffer recognises a reading by its allocation.
  file->buffer_start = std::move(input.allocation);
  file->buffer = input.text;
  // From here on st_size is the length of the converted text, not the size on disk. Stacking,
  // checksums and comparisons of text all rely on that.
  file->st.st_size = static_cast<off_t>(input.length);
  file->buffer_valid = true;
  return true;
}

// Leaves the text in memory, reading it if needed; a repeated call costs nothing while the buffer
// is valid. Since stacking clears buffer_valid, a file stacked a second time is read again.
bool read_file(cpp_reader *pfile, _cpp_file *file) {
  if (file->buffer_valid) return true;
  if (file->dont_read || file->err_no) return false;
  if (file->fd == -1 && !open_file(file)) {
    open_file_failed(pfile, file, false);
    return false;
  }
  // A failed read is remembered, so the file is neither tried nor reported again.
  file->dont_read = !read_file_guts(pfile, file);
  if (file->fd > 0) ::close(file->fd);
  file->fd = -1;
  return !file->dont_read;
}

std::optional<std::string> read_whole_file(const std::string &path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY);
  if (fd == -1) return std::nullopt;
  std::string text;
  char block[4096];
  ssize_t count = 0;
  while ((count = ::read(fd, block, sizeof block)) > 0) text.append(block, static_cast<size_t>(count));
  ::close(fd);
  return text;
}

/// A directory's map file: lines of a name and a path, where a relative path is taken from the directory.
void read_name_map(cpp_dir *dir) {
  // The map exists, though empty, even when there is no map file, so remap_filename does not look
  // for one again.
  dir->name_map.emplace();
  const std::optional<std::string> text = read_whole_file(join_path(dir->name, map_file_name));
  if (!text) return;
  const auto is_space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  // Leaves out the newline, so that a name with no path after it does not take the next line's
  // name as its path.
  const auto is_hspace = [](char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r'; };
  size_t i = 0;
  const std::string &t = *text;
  while (i < t.size()) {
    if (is_space(t[i])) {
      ++i;
      continue;
    }
    const size_t name_start = i;
    while (i < t.size() && !is_space(t[i])) ++i;
    std::string name = t.substr(name_start, i - name_start);
    while (i < t.size() && is_hspace(t[i])) ++i;
    const size_t path_start = i;
    while (i < t.size() && !is_space(t[i])) ++i;
    const std::string path = t.substr(path_start, i - path_start);
    // In directory inc, the line "longname.h ln.h" gives the pair longname.h and inc/ln.h.
    // Whatever follows the path on that line is skipped.
    dir->name_map->emplace_back(std::move(name), is_absolute_path(path) ? path : join_path(dir->name, path));
    while (i < t.size() && t[i] != '\n') ++i;
  }
}

std::optional<std::string> remap_filename(cpp_reader *pfile, _cpp_file *file) {
  cpp_dir *dir = file->dir;
  std::string_view name = file->name;
  for (;;) {
    if (!dir->name_map) read_name_map(dir);
    for (const auto &[from, to] : *dir->name_map)
      if (filename_eq(from, name)) return to;
    if (is_absolute_path(name)) return std::nullopt;
    const size_t slash = name.find('/');
    if (slash == std::string_view::npos || slash == 0) return std::nullopt;
    dir = make_cpp_dir(pfile, join_path(dir->name, name.substr(0, slash)), dir->sysp);
    name.remove_prefix(slash + 1);
  }
}

/// The canonical form of a path, when that is strictly shorter.
std::optional<std::string> maybe_shorter_path(const std::string &path) {
  // realpath writes up to PATH_MAX bytes here. It fails for a path that does not exist, and the
  // caller then keeps the spelling it had.
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) return std::nullopt;
  const std::string canonical(resolved);
  // With no symbolic links involved, /usr/lib/../include/a.h becomes /usr/include/a.h. At equal
  // length the path stays as it was spelled.
  if (canonical.size() < path.size()) return canonical;
  return std::nullopt;
}

// Lends the record the precompiled header's path, because open_file works on the record, and puts
// the old path back at the end. When the client accepts the header, its descriptor stays open in
// fd for should_stack_file to hand over; otherwise it is closed.
bool validate_pch(cpp_reader *pfile, _cpp_file *file, const std::string &pchname) {
  std::string saved = std::move(file->path);
  file->path = pchname;
  bool valid = false;
  if (open_file(file)) {
    valid = pfile->cb.valid_pch(pfile, pchname, file->fd) != 0;
    if (!valid) {
      ::close(file->fd);
      file->fd = -1;
    }
    if (pfile->opts.print_include_names) {
      output_stream &err = standard_error();
      // One dot for each level of inclusion below the first: a depth of 3 prints two dots.
      for (unsigned i = 1; i < pfile->line_table->depth(); ++i) err.put('.');
      err.print("%c %s\n", valid ? '!' : 'x', pchname);
      err.flush();
    }
  }
  file->path = std::move(saved);
  return valid;
}

bool pch_open_file(cpp_reader *pfile, _cpp_file *file, bool *invalid_pch) {
  if (file->name.empty() || !pfile->cb.valid_pch) return false;
  // Only the first file included from the main file or the command line may come from a precompiled header.
  const _cpp_file *newest = pfile->all_files;
  // The file being sought is not in the list yet, so a list of one means that nothing has been
  // included so far. With more, the header is still considered if one of the two newest entries is
  // an implicit preinclude.
  if (newest && newest->next_file && !(newest->implicit_preinclude || newest->next_file->implicit_preinclude))
    return false;

  std::string pchname = file->path + std::string(pch_extension);
  struct stat st{};
  bool valid = false;
  if (::stat(pchname.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) {
      valid = validate_pch(pfile, file, pchname);
    } else if (DIR *pchdir = ::opendir(pchname.c_str())) {
      // The loop overwrites pchname with each candidate, so the directory's own name has to be
      // kept apart.
      const std::string base = pchname;
      while (const dirent *d = ::readdir(pchdir)) {
        const std::string_view entry = d->d_name;
        if (entry == "." || entry == "..") continue;
        pchname = base + "/" + std::string(entry);
        valid = validate_pch(pfile, file, pchname);
        // The first acceptable entry wins and pchname keeps its path. readdir gives entries in no
        // particular order.
        if (valid) break;
      }
      ::closedir(pchdir);
    }
    // Set when something was there but nothing in it was accepted. The search goes on, and
    // _cpp_find_file mentions it only if no file turns up.
    if (!valid) *invalid_pch = true;
  }
  if (valid) file->pchname = pchname;
  return valid;
}

/// True when the search ends in this directory, found or failed for a reason other than absence.
bool find_file_in_dir(cpp_reader *pfile, _cpp_file *file, bool *invalid_pch) {
  std::optional<std::string> path;
  if (pfile->opts.remap) path = remap_filename(pfile, file);
  if (!path)
    path = file->dir->construct ? file->dir->construct(file->name, file->dir)
                                : std::optional(join_path(file->dir->name, file->name));
  // A directory's construct call-back may decline a name, which counts as absence from that
  // directory.
  if (!path) {
    file->err_no = ENOENT;
    return false;
  }
  if (pfile->opts.canonical_system_headers && file->dir->sysp) {
    if (std::optional<std::string> canonical = maybe_shorter_path(*path)) path = std::move(canonical);
  }
  if (pfile->files->nonexistent.contains(*path)) {
    // Named as after a failed open, so that a report does not show an empty path as standard input.
    file->path = file->name;
    file->err_no = ENOENT;
    return false;
  }
  file->path = *path;
  // Tried before the header itself, so a valid precompiled header is enough even if the plain
  // header does not exist. The record's path is still that of the header.
  if (pch_open_file(pfile, file, invalid_pch)) return true;
  if (open_file(file)) return true;
  // An error such as lack of permission ends the search instead of letting a later directory
  // supply another file. The caller sees true and finds the reason in err_no.
  if (file->err_no != ENOENT) {
    open_file_failed(pfile, file, false);
    return true;
  }
  pfile->files->nonexistent.insert(std::move(*path));
  file->path = file->name;
  return false;
}

// The last resort, asked when the chain has run out and file->dir is null; the client may set that
// directory through the pointer. Its answer counts only if the file can be opened.
bool search_path_exhausted(cpp_reader *pfile, std::string_view header, _cpp_file *file) {
  if (!pfile->cb.missing_header) return false;
  std::optional<std::string> path = pfile->cb.missing_header(pfile, header, &file->dir);
  if (!path) return false;
  file->path = std::move(*path);
  return open_file(file);
}

file_hash_entry *search_cache(file_hash_entry *head, const cpp_dir *start_dir) {
  for (; head; head = head->next)
    if (head->start_dir == start_dir) return head;
  return nullptr;
}

_cpp_file *make_cpp_file(cpp_reader *pfile, cpp_dir *dir, std::string_view name) {
  _cpp_file &file = pfile->files->files.emplace_back();
  file.fd = -1;
  file.dir = dir;
  // No buffer is stacked yet when the main file is looked up.
  file.main_file = !pfile->buffer;
  file.name = name;
  return &file;
}

// Puts the record at the front, so the list runs from newest to oldest; pch_open_file depends on
// that order.
void add_to_list(cpp_reader *pfile, _cpp_file *file) {
  file->next_file = pfile->all_files;
  pfile->all_files = file;
}

void add_cache_entry(cpp_reader *pfile, file_hash_entry *&head, cpp_dir *start_dir, _cpp_file *file) {
  file_hash_entry &entry = pfile->files->entries.emplace_back();
  entry.next = head;
  entry.start_dir = start_dir;
  // Marks the point in the source by which this search had been made.
  entry.location = pfile->line_table->highest_location();
  entry.file = file;
  head = &entry;
}

} // namespace

// Defined here because file_caches is a complete type only in this file, and delete needs that to
// run its destructor.
void file_caches_deleter::operator()(file_caches *caches) const { delete caches; }

void _cpp_init_files(cpp_reader *pfile) { pfile->files.reset(new file_caches); }

// Destroys every file record and every directory made on demand, so no buffer or client may use a
// pointer to one afterwards. Descriptors still open are closed first, apart from standard input.
void _cpp_cleanup_files(cpp_reader *pfile) {
  for (_cpp_file &file : pfile->files->files)
    if (file.fd > 0) ::close(file.fd);
  pfile->files.reset();
  pfile->all_files = nullptr;
  pfile->main_file = nullptr;
}

void cpp_clear_file_cache(cpp_reader *pfile) {
  _cpp_cleanup_files(pfile);
  _cpp_init_files(pfile);
}

// The bracket chain is expected to be a tail of the quote chain: with q, b1, b2, quote is q and
// bracket is b1. If bracket does not occur in the chain, bracket searches start at its head. The
// name maps are dropped, to be read again when next needed.
void cpp_set_include_chains(cpp_reader *pfile, cpp_dir *quote, cpp_dir *bracket, bool quote_ignores_source_dir) {
  pfile->quote_include = quote;
  pfile->bracket_include = quote;
  pfile->quote_ignores_source_dir = quote_ignores_source_dir;
  for (; quote; quote = quote->next) {
    quote->name_map.reset();
    quote->len = static_cast<uint32_t>(quote->name.size());
    if (quote == bracket) pfile->bracket_include = bracket;
  }
}

// Answers from the cache, or walks the chain from start_dir and caches the outcome. The result may
// be a record whose err_no says that nothing was opened, so callers must look at that. Null is
// returned for a file not found when implicit_preinclude is set or report_missing is not.
_cpp_file *_cpp_find_file(cpp_reader *pfile, std::string_view name, cpp_dir *start_dir, bool fake, bool angle_brackets,
                          bool implicit_preinclude, bool report_missing) {
  if (!start_dir) {
    cpp_error(pfile, CPP_DL_ICE, "NULL directory in find_file");
    start_dir = &pfile->no_search_path;
  }
  const std::string key(name);
  auto slot = pfile->files->file_hash.find(key);
  file_hash_entry *head = slot == pfile->files->file_hash.end() ? nullptr : slot->second;
  // The same name searched from another directory is a separate entry, since it may lead to
  // another file.
  if (file_hash_entry *entry = search_cache(head, start_dir)) return entry->file;

  _cpp_file *file = make_cpp_file(pfile, start_dir, name);
  file->implicit_preinclude = implicit_preinclude;
  // A record made without a search names the file where the search would have begun; an empty path would be standard
  // input, should the record be stacked later.
  if (fake) file->path = join_path(start_dir->name, name);
  bool invalid_pch = false, saw_bracket_include = false, saw_quote_include = false;
  file_hash_entry *entry = nullptr;
  cpp_dir *found_in_cache = nullptr;

  while (!fake) {
    if (find_file_in_dir(pfile, file, &invalid_pch)) break;
    file->dir = file->dir->next;
    if (!file->dir) {
      if (search_path_exhausted(pfile, name, file)) {
        // Not cached: what the client found may depend on the including file. Listed, so that #import works.
        add_to_list(pfile, file);
        return file;
      }
      if (invalid_pch) {
        cpp_error(pfile, CPP_DL_ERROR, "one or more PCH files were found, but they were invalid");
        if (!pfile->opts.warn_invalid_pch) cpp_error(pfile, CPP_DL_ERROR, "use -Winvalid-pch for more information");
      }
      // Not cached either, so that a later #include of the name still reports it.
      if (implicit_preinclude || !report_missing) {
        // The unused record is still the last in the deque and is in no list or cache, so it can
        // simply be dropped.
        pfile->files->files.pop_back();
        return nullptr;
      }
      // The record is cached below with its error, so the same name from the same start later
      // fails without a new search or message.
      open_file_failed(pfile, file, angle_brackets);
      break;
    }
    // Only the chains' heads are other places from which searches start.
    if (file->dir == pfile->bracket_include)
      saw_bracket_include = true;
    else if (file->dir == pfile->quote_include)
      saw_quote_include = true;
    else
      continue;
    // An earlier search from this head has already covered the rest of the chain, so its result is
    // also the result of this one.
    entry = search_cache(head, file->dir);
    if (entry) {
      found_in_cache = file->dir;
      break;
    }
  }

  if (entry) {
    // The new record gives way to the known one, so that once-only marks, guard macros and stack
    // counts stay on a single record.
    pfile->files->files.pop_back();
    file = entry->file;
  } else {
    add_to_list(pfile, file);
  }

  file_hash_entry *&chain = pfile->files->file_hash[key];
  add_cache_entry(pfile, chain, start_dir, file);
  // A search that passed through a chain's head without success shows what a search from that head
  // would give, so it is cached there too. Starting at src/ with the chain q, b and a file found
  // in b, the entries are for src/, b and q. A head whose own entry gave the answer needs no
  // second one.
  if (saw_bracket_include && pfile->bracket_include != start_dir && found_in_cache != pfile->bracket_include)
    add_cache_entry(pfile, chain, pfile->bracket_include, file);
  if (saw_quote_include && pfile->quote_include != start_dir && found_in_cache != pfile->quote_include)
    add_cache_entry(pfile, chain, pfile->quote_include, file);
  return file;
}

namespace {

// An entry is 8 bytes of size, 16 of checksum, 1 flag and 7 zero bytes, 32 in all. The header is 8
// bytes of count, 1 flag and 7 zero bytes, 16 in all. _cpp_read_file_entries takes them apart by
// the same numbers.
constexpr size_t pch_entry_size = 32, pch_header_size = 16;

// The stored form, which also fixes the sort order. Sizes are in the machine's byte order and
// compared byte by byte, so on a little-endian machine 256 (00 01) comes before 1 (01 00). Sorting
// and searching must both use this order.
std::array<uint8_t, pch_entry_size> entry_bytes(const pchf_entry &entry) {
  std::array<uint8_t, pch_entry_size> bytes{};
  std::memcpy(bytes.data(), &entry.size, sizeof entry.size);
  std::memcpy(bytes.data() + 8, entry.sum.data(), 16);
  bytes[24] = entry.once_only;
  return bytes;
}

/// Whether the precompiled header already brought in a file with this size and text.
bool check_file_against_entries(cpp_reader *pfile, _cpp_file *file, bool import) {
  const pchf_data *data = pfile->pchf.get();
  // A plain #include can be stopped only by an entry marked once-only, so without such entries
  // there is nothing to look for.
  if (!data || (!import && !data->have_once_only)) return false;
  const int64_t size = file->st.st_size;
  std::optional<md5_ctx::digest> sum;
  const auto compare = [&](const pchf_entry &entry) {
    const std::array<uint8_t, pch_entry_size> bytes = entry_bytes(entry);
    uint8_t mine[8];
    std::memcpy(mine, &size, 8);
    if (const int c = std::memcmp(bytes.data(), mine, 8)) return c;
    // The checksum is worked out at most once, and only after some entry has matched in size. It
    // needs the text in memory, so read_file must have succeeded first.
    if (!sum) sum = md5_buffer(byte_view(file->buffer, static_cast<size_t>(size)));
    return std::memcmp(bytes.data() + 8, sum->data(), 16);
  };
  size_t low = 0, high = data->entries.size();
  while (low < high) {
    const size_t mid = (low + high) / 2;
    const int c = compare(data->entries[mid]);
    if (c == 0) return import || data->entries[mid].once_only;
    if (c < 0)
      low = mid + 1;
    else
      high = mid;
  }
  return false;
}

bool same_text(cpp_reader *pfile, _cpp_file *f, _cpp_file *file) {
  // A file that is still stacked has its text rewritten; it is read again through a record of its own.
  _cpp_file temporary;
  _cpp_file *ref = f;
  // Text that is present but no longer valid belongs to a file being lexed.
  if (f->buffer && !f->buffer_valid) {
    temporary.dir = f->dir;
    temporary.name = f->name;
    temporary.path = f->path;
    ref = &temporary;
  }
  return read_file(pfile, ref) && ref->st.st_size == file->st.st_size &&
         std::memcmp(ref->buffer, file->buffer, static_cast<size_t>(file->st.st_size)) == 0;
}

// Decides whether the file's text has to be lexed, with the cheap tests first and the comparisons
// of text last. A false result covers both a file that may be skipped and one that could not be
// read.
bool should_stack_file(cpp_reader *pfile, _cpp_file *file, bool import) {
  if (file->once_only) return false;
  // Marked before the guard test, so that undefining the guard cannot bring the file back.
  if (import) {
    _cpp_mark_file_once_only(pfile, file);
    if (file->stack_count) return false;
  }
  // While the guard macro is defined, the whole file would be skipped, so it is not even read.
  if (file->cmacro && file->cmacro->type == NT_MACRO) return false;
  if (file->pchname) {
    // The call-back is given the open descriptor, and the record forgets it so that it is not
    // closed a second time. The precompiled header replaces the text, so nothing is stacked.
    pfile->cb.read_pch(pfile, *file->pchname, file->fd, file->path);
    file->fd = -1;
    file->pchname.reset();
    return false;
  }
  if (!read_file(pfile, file)) return false;
  if (check_file_against_entries(pfile, file, import)) {
    // The next request for this file then ends at the first test.
    if (!import) _cpp_mark_file_once_only(pfile, file);
    return false;
  }
  // Spares ordinary programs the walk over all files. An #import has just set this flag, so it
  // goes on to the walk.
  if (!pfile->seen_once_only) return true;
  // The same text may have been read under another name.
  for (_cpp_file *f = pfile->all_files; f; f = f->next_file) {
    if (f == file) continue;
    // An #import is compared with every other file that opened, a plain #include only with those
    // marked once-only. Time and size are checked first, because comparing the text may mean
    // reading a file again.
    if ((import || f->once_only) && f->err_no == 0 && f->st.st_mtime == file->st.st_mtime &&
        f->st.st_size == file->st.st_size && same_text(pfile, f, file))
      return false;
  }
  return true;
}

} // namespace

bool _cpp_stack_file(cpp_reader *pfile, _cpp_file *file, bool import) {
  if (!should_stack_file(pfile, file, import)) return false;
  // Either may be missing: a file stacked before any buffer, or found by the client's missing-header call-back.
  const uint8_t sysp =
      std::max(pfile->buffer ? pfile->buffer->sysp : uint8_t{0}, file->dir ? file->dir->sysp : uint8_t{0});
  // Recorded at the first stacking only, so repeated inclusion does not list the file twice.
  if (pfile->opts.deps.style > (sysp ? 1 : 0) && !file->stack_count &&
      (!file->main_file || !pfile->opts.deps.ignore_main_file))
    deps_add_dep(*cpp_get_deps(pfile), file->path);

  // Preparing lines writes into the text.
  file->buffer_valid = false;
  ++file->stack_count;
  cpp_buffer *buffer = cpp_push_buffer(pfile, file->buffer, static_cast<size_t>(file->st.st_size),
                                       pfile->opts.preprocessed && !pfile->opts.directives_only);
  buffer->file = file;
  buffer->sysp = sysp;
  // Tells _cpp_pop_file_buffer which reading this buffer came from.
  buffer->to_free = file->buffer_start.get();
  // Detection of an include guard starts afresh for each file; the result is collected when the
  // buffer is popped.
  pfile->mi_valid = true;
  pfile->mi_cmacro = nullptr;
  _cpp_do_file_change(pfile, LC_ENTER, file->path, 1, sysp);
  return true;
}

bool _cpp_stack_include(cpp_reader *pfile, std::string_view name, bool angle_brackets, include_type type) {
  cpp_dir *dir = search_path_head(pfile, name, angle_brackets, type);
  if (!dir) return false;
  _cpp_file *file = _cpp_find_file(pfile, name, dir, false, angle_brackets, type == IT_DEFAULT);
  if (!file) return false;
  // The directive's line has ended, so the new file's map starts where the next line would.
  const bool lowered = !file->pchname && file->err_no == 0 && type != IT_CMDLINE && type != IT_DEFAULT;
  if (lowered) pfile->line_table->lower_highest_location();
  const bool stacked = _cpp_stack_file(pfile, file, type == IT_IMPORT);
  // Without a new file the current one carries on, so the adjustment is undone.
  if (!stacked && lowered) pfile->line_table->raise_highest_location();
  return stacked;
}

bool cpp_push_include(cpp_reader *pfile, std::string_view name) {
  return _cpp_stack_include(pfile, name, false, IT_CMDLINE);
}

// Searched as if in angle brackets, and a file that is not found is not reported as missing.
bool cpp_push_default_include(cpp_reader *pfile, std::string_view name) {
  return _cpp_stack_include(pfile, name, true, IT_DEFAULT);
}

void _cpp_mark_file_once_only(cpp_reader *pfile, _cpp_file *file) {
  // Switches on the search for equal texts in should_stack_file, which is otherwise left out.
  pfile->seen_once_only = true;
  file->once_only = true;
}

// Makes and caches a record without opening or stacking anything. A buffer that belongs to a file
// must be stacked, as its directory is the starting point.
void _cpp_fake_include(cpp_reader *pfile, std::string_view name) {
  _cpp_find_file(pfile, name, pfile->buffer->file->dir, true, false, false);
}

void _cpp_pop_file_buffer(cpp_reader *pfile, _cpp_file *file, const unsigned char *to_free) {
  // The guard macro is kept only if detection still holds at the end of the file, and the first
  // one found stays.
  if (pfile->mi_valid && !file->cmacro) file->cmacro = pfile->mi_cmacro;
  // One flag serves the whole reader, so it must not pass this file's result on to the including
  // file.
  pfile->mi_valid = false;
  // For a file that includes itself, the inner reading is the current one and is freed when it is
  // popped. The outer reading was moved to earlier_buffers, does not match here, and lives as long
  // as the record.
  if (to_free && to_free == file->buffer_start.get()) {
    file->buffer_start.reset();
    file->buffer = nullptr;
    file->buffer_valid = false;
  }
}

// Gives 1 if the named file is newer than the current one, 0 if it is not and -1 if it cannot be
// found. A file must be stacked to compare with.
int _cpp_compare_file_date(cpp_reader *pfile, std::string_view name, bool angle_brackets) {
  cpp_dir *dir = search_path_head(pfile, name, angle_brackets, IT_INCLUDE);
  if (!dir) return -1;
  // #pragma dependency warns about a missing file itself.
  _cpp_file *file = _cpp_find_file(pfile, name, dir, false, angle_brackets, false, false);
  if (!file || file->err_no) return -1;
  // Only the times are needed; read_file opens the file again if its text is wanted later.
  if (file->fd > 0) {
    ::close(file->fd);
    file->fd = -1;
  }
  return file->st.st_mtime > pfile->buffer->file->st.st_mtime ? 1 : 0;
}

namespace {

file_hash_entry *first_cached_file(cpp_reader *pfile, std::string_view name) {
  const auto slot = pfile->files->file_hash.find(std::string(name));
  return slot == pfile->files->file_hash.end() ? nullptr : slot->second;
}

} // namespace

// Goes by the name as written: a.h and ./a.h are separate keys, even if they lead to the same
// file.
bool cpp_included(cpp_reader *pfile, std::string_view name) {
  for (file_hash_entry *entry = first_cached_file(pfile, name); entry; entry = entry->next)
    if (entry->start_dir && !entry->file->err_no) return true;
  return false;
}

bool cpp_included_before(cpp_reader *pfile, std::string_view name, source_location location) {
  for (file_hash_entry *entry = first_cached_file(pfile, name); entry; entry = entry->next)
    if (entry->start_dir && !entry->file->err_no && entry->location <= location) return true;
  return false;
}

void _cpp_report_missing_guards(cpp_reader *pfile) {
  std::vector<std::string_view> paths;
  for (const auto &[name, entry] : pfile->files->file_hash) {
    const _cpp_file *file = entry->file;
    // A file stacked exactly once, with no guard macro and no once-only mark, is one that a second
    // #include would lex again.
    if (entry->start_dir && !file->cmacro && file->stack_count == 1 && !file->once_only && !file->main_file)
      paths.emplace_back(file->path);
  }
  if (paths.empty()) return;
  // The hash table has no useful order, so sorting makes the output the same from run to run.
  std::ranges::sort(paths);
  output_stream &err = standard_error();
  err.write("Multiple include guards may be useful for:\n");
  for (const std::string_view path : paths) {
    err.write(path);
    err.put('\n');
  }
  err.flush();
}

void cpp_make_system_header(cpp_reader *pfile, int syshdr, int externc) {
  // 0 is a user file, 1 a system header and 2 a system header whose externc argument is also set.
  const uint8_t flags = syshdr ? static_cast<uint8_t>(1 + (externc != 0)) : 0;
  const line_map_ordinary *map = pfile->line_table->newest_ordinary_map();
  pfile->buffer->sysp = flags;
  // The name and line stay as they were; a new map is begun so that the flags apply from here on.
  _cpp_do_file_change(pfile, LC_RENAME, map->to_file, map->line_of(pfile->line_table->highest_line()), flags);
}

void cpp_change_file(cpp_reader *pfile, uint8_t reason, std::string_view new_name) {
  _cpp_do_file_change(pfile, static_cast<lc_reason>(reason), new_name, 1, 0);
}

// Writes the header and the sorted entries for files stacked at least once, in the form that
// _cpp_read_file_entries takes. False means that a file could not be opened or summed, or that the
// output failed.
bool _cpp_save_file_entries(cpp_reader *pfile, output_stream &out) {
  std::vector<pchf_entry> entries;
  bool have_once_only = false;
  for (_cpp_file *f = pfile->all_files; f; f = f->next_file) {
    if (f->dont_read || f->err_no || f->stack_count == 0) continue;
    pchf_entry entry;
    entry.once_only = f->once_only;
    have_once_only |= f->once_only;
    // The text of a file that has been stacked since it was last read is gone or rewritten, so its
    // checksum has to come from the file itself.
    if (f->buffer_valid) {
      entry.sum = md5_buffer(byte_view(f->buffer, static_cast<size_t>(f->st.st_size)));
    } else {
      const int old_fd = f->fd;
      if (!open_file(f)) {
        open_file_failed(pfile, f, false);
        return false;
      }
      const std::optional<md5_ctx::digest> sum = md5_stream(f->fd);
      if (f->fd > 0) ::close(f->fd);
      f->fd = old_fd;
      if (!sum) return false;
      entry.sum = *sum;
    }
    // Taken after the checksum, because open_file refills st and the size must belong to the bytes
    // that were summed.
    entry.size = f->st.st_size;
    entries.push_back(entry);
  }
  // check_file_against_entries does a binary search, which needs exactly this order.
  std::ranges::sort(entries, [](const pchf_entry &a, const pchf_entry &b) { return entry_bytes(a) < entry_bytes(b); });

  std::string block(pch_header_size, '\0');
  const uint64_t count = entries.size();
  std::memcpy(block.data(), &count, sizeof count);
  block[8] = have_once_only;
  for (const pchf_entry &entry : entries) {
    const std::array<uint8_t, pch_entry_size> bytes = entry_bytes(entry);
    block.append(reinterpret_cast<const char *>(bytes.data()), bytes.size());
  }
  out.write(block);
  return out.flush();
}

// On success the view is moved past the block, so the caller can read what follows. On failure
// both the view and the reader's earlier entries are left alone.
bool _cpp_read_file_entries(cpp_reader *pfile, byte_view &bytes) {
  // The numbers were copied straight from memory when written, so they are read in the machine's
  // own byte order.
  byte_reader in(bytes, std::endian::native == std::endian::big ? byte_order::big : byte_order::little);
  const uint64_t count = in.u64();
  const bool have_once_only = in.u8() != 0;
  in.skip(7);
  // A damaged count must not size anything.
  if (!in.ok() || count > in.remaining() / pch_entry_size) return false;
  auto data = std::make_unique<pchf_data>();
  data->have_once_only = have_once_only;
  data->entries.resize(count);
  for (pchf_entry &entry : data->entries) {
    entry.size = in.s64();
    const byte_view sum = in.bytes(16);
    std::memcpy(entry.sum.data(), sum.data(), 16);
    entry.once_only = in.u8() != 0;
    in.skip(7);
  }
  bytes = bytes.subspan(in.offset());
  pfile->pchf = std::move(data);
  return true;
}

std::string_view _cpp_get_file_name(const _cpp_file *file) { return file->name; }
// Once the file has been read, st_size in this record is the length of the converted text.
const struct stat *_cpp_get_file_stat(const _cpp_file *file) { return &file->st; }
std::string_view cpp_get_path(const _cpp_file *file) { return file->path; }
cpp_dir *cpp_get_dir(const _cpp_file *file) { return file->dir; }
cpp_buffer *cpp_get_buffer(cpp_reader *pfile) { return pfile->buffer; }
_cpp_file *cpp_get_file(const cpp_buffer *buffer) { return buffer->file; }
cpp_buffer *cpp_get_prev(const cpp_buffer *buffer) { return buffer->prev; }
