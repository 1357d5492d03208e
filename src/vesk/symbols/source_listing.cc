#define _REGEX_RE_COMP
#include "vesk/symbols/source_listing.h"

#include "libquarn/file_name.h"
#include "vesk/commands/command.h"
#include "vesk/commands/evaluation.h"
#include "vesk/commands/settings.h"
#include "vesk/languages/language.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/linespec_search.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/symbols/symbol_reader.h"

#include <regex.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <set>
#include <vector>

namespace vesk {
namespace {

const char filename_display_basename[] = "basename";
const char filename_display_relative[] = "relative";
const char filename_display_absolute[] = "absolute";
const char *const filename_display_kinds[] = {filename_display_basename, filename_display_relative,
                                              filename_display_absolute, nullptr};

struct source_listing_state {
  program_space *current_source_pspace = nullptr;
  symtab *current_source_symtab = nullptr;
  int current_source_line = 0;
  int first_line_listed = 0, last_line_listed = 0;
  symtab *last_source_visited = nullptr;
  int last_source_error = 0;
  int lines_to_list = 10;
  const char *filename_display_string = filename_display_relative;
};

source_listing_state &state() {
  static source_listing_state made;
  return made;
}

/// Closes the descriptor when it goes out of scope.
class scoped_fd {
public:
  explicit scoped_fd(int fd) : fd_(fd) {}
  ~scoped_fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  scoped_fd(const scoped_fd &) = delete;
  scoped_fd &operator=(const scoped_fd &) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

bool program_space_has_symbols(const program_space *space) {
  if (space == nullptr) return false;
  for (const auto &record : space->objfiles)
    if (objfile_has_full_symbols(*record) || objfile_has_partial_symbols(*record)) return true;
  return false;
}

const veskarch *get_objfile_arch_of(const symtab_and_line &sal) {
  return sal.symtab != nullptr && sal.symtab->objfile != nullptr ? get_objfile_arch(*sal.symtab->objfile) : nullptr;
}

bool is_header_or_namespaces(std::string_view name) {
  return (name.size() > 2 && name.ends_with(".h")) || name == "<<C++-namespaces>>";
}

/// Reads bytes [offset, offset + size) of the file; every byte, or an error with the display name.
std::string read_range(int fd, int64_t offset, int64_t size, symtab &s) {
  std::string text(size_t(size), '\0');
  for (int64_t done = 0; done < size;) {
    const ssize_t got = ::pread(fd, text.data() + done, size_t(size - done), off_t(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) perror_with_name(symtab_to_filename_for_display(s));
    if (got == 0) {
      text.resize(size_t(done));
      break;
    }
    done += got;
  }
  return text;
}

int64_t file_size(int fd, symtab &s) {
  struct stat st{};
  if (::fstat(fd, &st) < 0) perror_with_name(symtab_to_filename_for_display(s));
  return int64_t(st.st_size);
}

/// The text of line `line` (1-based), with its newline when it has one.
std::string line_text(int fd, symtab &s, int line) {
  const std::vector<int64_t> &starts = cached_source(s).line_charpos;
  const int64_t start = starts[size_t(line - 1)];
  const int64_t end = size_t(line) < starts.size() ? starts[size_t(line)] : file_size(fd, s);
  return read_range(fd, start, end - start, s);
}

/// The line as it is printed: control characters shown as "^X", a carriage return before a newline dropped.
std::string printable_line(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < ' ' && c != '\t' && c != '\n' && c != '\r') {
      out += '^';
      out += char(c + 64);
    } else if (c == 0177) {
      out += "^?";
    } else if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') continue;
      out += "^M";
    } else {
      out += char(c);
    }
  }
  return out;
}

void open_and_index(symtab &s, scoped_fd &fd) {
  if (fd.get() < 0) perror_with_name(symtab_to_filename_for_display(s));
  if (cached_source(s).line_charpos.empty()) find_source_lines(s, fd.get());
}

void search_command(command_args regex, bool forward) {
  // Without an expression the previous one is used again; none before is an error, not a match of every line.
  if (const char *message = ::re_comp(regex); message != nullptr) error("%s", message);
  source_listing_state &st = state();
  if (st.current_source_symtab == nullptr) select_source_symtab(nullptr);
  symtab &s = *st.current_source_symtab;
  scoped_fd fd(open_source_file(&s));
  open_and_index(s, fd);
  int line = forward ? st.last_line_listed + 1 : st.last_line_listed - 1;
  if (line < 1 || line > cached_source(s).nlines) error("Expression not found");
  for (; forward ? line <= cached_source(s).nlines : line >= 1; line += forward ? 1 : -1) {
    std::string text = line_text(fd.get(), s, line);
    if (text.ends_with('\n')) text.pop_back();
    if (text.ends_with('\r')) text.pop_back();
    if (::re_exec(text.c_str()) > 0) {
      print_source_lines(&s, line, line + 1, 0);
      evaluator().set_convenience_integer("_", line);
      st.current_source_line = std::max(line - st.lines_to_list / 2, 1);
      return;
    }
  }
  printf_filtered("Expression not found\n");
}

void info_source_command(command_args, int) {
  symtab *s = state().current_source_symtab;
  if (s == nullptr) {
    printf_filtered("No current source file.\n");
    return;
  }
  printf_filtered("Current source file is %s\n", s->filename);
  if (!s->dirname.empty()) printf_filtered("Compilation directory is %s\n", s->dirname);
  const symtab_source &source = cached_source(*s);
  if (!source.fullname.empty()) printf_filtered("Located in %s\n", source.fullname);
  if (source.nlines != 0) printf_filtered("Contains %d line%s.\n", source.nlines, source.nlines == 1 ? "" : "s");
  const language_defn *lang = language_def(s->language);
  printf_filtered("Source language is %s.\n", lang ? lang->la_name : std::string_view("unknown"));
  printf_filtered("Compiled with %s debugging format.\n", cached_details(*s).debugformat);
  printf_filtered("%s preprocessor macro info.\n", s->macro_table != nullptr ? "Includes" : "Does not include");
}

/// A place that `info line` tells: a line where control enters code (`entered`, the code of `code_line`: the line's
/// own, or a later line's for a line without code), or a position as it was listed.
struct line_place {
  symtab_and_line sal;
  bool entered = false;
  int code_line = 0;
};

/// An address named by a line whose row there is another line's, and whose code is gone (the body's first statement
/// at the function's body start, in the opening line's row), is told as `info line` of that line tells the place:
/// with no code of its own.
std::optional<line_place> place_of_line_begun(const symtab_and_line &sal) {
  const symtab_and_line row = find_pc_line(sal.pc, false);
  if (row.symtab == nullptr || (row.symtab == sal.symtab && row.line == sal.line)) return std::nullopt;
  symtabs_and_lines code = decode_line_code(*sal.symtab, sal.line);
  if (code.empty()) code = decode_next_line_code(*sal.symtab, sal.line);
  for (const symtab_and_line &place : code)
    if (place.pc == sal.pc && place.pspace == sal.pspace && place.line != sal.line) {
      line_place told{place, true, place.line};
      told.sal.line = sal.line;
      return told;
    }
  return std::nullopt;
}

/// The lines of `listed` at each place where their code begins, each place once: a line's code may lie in several
/// functions and in several units that include its file, and a listing names each of the file's symtabs. A line
/// whose file has no such place stays as it was listed, with no address: its code is gone, or the next line's code
/// is another function's or runs on another path, as its breakpoint says.
std::vector<line_place> line_code_places(const symtabs_and_lines &listed) {
  std::vector<line_place> places;
  std::set<std::pair<std::string, int>> lines_seen;
  std::set<std::pair<const program_space *, CORE_ADDR>> places_seen;
  for (const symtab_and_line &sal : listed) {
    if (sal.pc != 0 && sal.symtab != nullptr && sal.line > 0)
      if (const std::optional<line_place> told = place_of_line_begun(sal)) {
        places.push_back(*told);
        continue;
      }
    if (sal.pc != 0 || sal.symtab == nullptr || sal.line <= 0) {
      places.push_back({sal});
      continue;
    }
    if (!lines_seen.emplace(symtab_to_fullname(*sal.symtab), sal.line).second) continue;
    symtabs_and_lines code = decode_line_code(*sal.symtab, sal.line);
    // A line whose code the compiler removed, inside a function, is told where the code after it is entered, though
    // its breakpoint has no place.
    if (code.empty()) code = decode_next_line_code(*sal.symtab, sal.line);
    if (code.empty()) places.push_back({sal});
    for (const symtab_and_line &place : code)
      if (places_seen.emplace(place.pspace, place.pc).second) {
        line_place told{place, true, place.line};
        told.sal.line = sal.line;
        places.push_back(told);
      }
  }
  return places;
}

/// The code of a place's line that `info line` tells: from where the line is entered to the end of that run of its
/// rows. A run of rows may begin before the entry, as where a computed jump lands inside it past code that only
/// joins the line from within; the code told starts at the entry, where the line's breakpoint is. A line without
/// code is told at the place where the code after it is entered, with the range of that code.
struct told_code {
  bool found = false;
  bool code = false; ///< The line has code of its own there.
  CORE_ADDR start = 0, end = 0;
};
told_code code_told(const line_place &place) {
  told_code told;
  if (place.sal.symtab == nullptr || place.sal.line <= 0) return told;
  symtab_and_line sal = place.sal;
  if (place.entered) sal.line = place.code_line;
  told.found = find_line_pc_range(sal, &told.start, &told.end);
  if (!told.found) return told;
  if (place.entered && told.start < sal.pc && sal.pc < told.end) {
    told.start = sal.pc;
  } else if (place.entered && told.start == told.end) {
    // Entered through code that counts as the line's, though the rows give it to another line or to none: the
    // line's code runs from there on into its own row where one follows.
    told.start = sal.pc;
    const symtab_and_line row = find_pc_line(sal.pc, false);
    told.end = row.end > sal.pc ? row.end : sal.pc;
    if (const auto none = find_pc_unlined_range(sal.pc); none && told.end == sal.pc) told.end = none->second;
    const symtab_and_line next = find_pc_line(told.end, false);
    if (next.pc == told.end && next.symtab != nullptr && next.line == sal.line &&
        filename_cmp(next.symtab->filename, sal.symtab->filename) == 0)
      told.end = next.end;
  }
  told.code = told.start != told.end && (!place.entered || place.code_line == place.sal.line);
  return told;
}

/// Whether some later line of the file of `s` than `line` has a row, in any of the file's symtabs: the line lies
/// inside the file's code, not past it.
bool code_follows_line(symtab &s, int line) {
  std::vector<symtab *> files = collect_symtabs_from_filename(symtab_to_fullname(s));
  if (std::ranges::find(files, &s) == files.end()) files.push_back(&s);
  return line > 0 && std::ranges::any_of(files, [&](const symtab *f) {
           return f != nullptr && f->linetable != nullptr &&
                  std::ranges::any_of(f->linetable->items, [&](const linetable_entry &row) { return row.line > line; });
         });
}

void info_line_command(command_args arg, int) {
  source_listing_state &st = state();
  symtabs_and_lines sals;
  if (arg == nullptr) {
    symtab_and_line sal;
    sal.pspace = current_program_space();
    sal.symtab = st.current_source_symtab;
    sal.line = st.last_line_listed;
    sals.push_back(sal);
  } else {
    sals = decode_line_with_last_displayed(arg, DECODE_LINE_LIST_MODE);
    hooks().dont_repeat();
  }
  const std::vector<line_place> places = line_code_places(sals);
  std::vector<told_code> code;
  for (const line_place &place : places) code.push_back(code_told(place));
  const auto same_line = [&](size_t i, size_t j) {
    const symtab_and_line &sal = places[i].sal, &other = places[j].sal;
    return other.symtab != nullptr && sal.symtab != nullptr && other.line == sal.line && other.pspace == sal.pspace &&
           symtab_to_fullname(*other.symtab) == symtab_to_fullname(*sal.symtab);
  };
  // Each place where the line is entered is told, as the breakpoint has a location at each: where a later one lies
  // inside the run of rows told for another (a second copy that starts inside the first copy's run of the line's
  // rows, the turns of a loop that the compiler unrolled), the other's code is told up to it.
  for (size_t i = 0; i < places.size(); ++i)
    for (size_t j = 0; j < places.size(); ++j)
      if (j != i && code[i].found && code[j].found && same_line(i, j) && code[i].start < code[j].start &&
          code[j].start < code[i].end)
        code[i].end = code[j].start;
  // A place told the same as another before it is told once.
  const auto told_before = [&](size_t i) {
    for (size_t j = 0; j < i; ++j)
      if (code[j].found && same_line(i, j) && code[j].start == code[i].start && code[j].end == code[i].end) return true;
    return false;
  };
  for (size_t i = 0; i < places.size(); ++i) {
    const symtab_and_line &sal = places[i].sal;
    if (sal.pspace != current_program_space()) continue;
    if (sal.symtab == nullptr) {
      printf_filtered("No line number information available");
      if (sal.pc != 0) {
        printf_filtered(" for address ");
        wrap_here("  ");
        printf_filtered("%s", symbolic_address(get_objfile_arch_of(sal), sal.pc));
      } else {
        printf_filtered(".");
      }
      printf_filtered("\n");
    } else if (code[i].found) {
      if (told_before(i)) continue;
      const CORE_ADDR start_pc = code[i].start, end_pc = code[i].end;
      const veskarch *arch = sal.symtab->objfile ? get_objfile_arch(*sal.symtab->objfile) : nullptr;
      if (!code[i].code) {
        printf_filtered("Line %d of \"%s\"", sal.line, symtab_to_filename_for_display(*sal.symtab));
        wrap_here("  ");
        printf_filtered(" is at address ");
        printf_filtered("%s", symbolic_address(arch, start_pc));
        wrap_here("  ");
        printf_filtered(" but contains no code.\n");
      } else {
        printf_filtered("Line %d of \"%s\"", sal.line, symtab_to_filename_for_display(*sal.symtab));
        wrap_here("  ");
        printf_filtered(" starts at address ");
        printf_filtered("%s", symbolic_address(arch, start_pc));
        wrap_here("  ");
        printf_filtered(" and ends at ");
        printf_filtered("%s", symbolic_address(arch, end_pc));
        printf_filtered(".\n");
      }
      // The default address of x, and `$_`, as an address.
      evaluator().set_next_address(const_cast<veskarch *>(arch), start_pc);
      st.last_line_listed = sal.line + 1;
      if (annotation_level() != 0 && places.size() == 1) identify_source_line(sal.symtab, sal.line, false, start_pc);
    } else if (code_follows_line(*sal.symtab, sal.line) || line_refused_in_copies(*sal.symtab, sal.line)) {
      // A line inside the file, whose code the compiler removed with all of its function's, and which goes on to no
      // code of its own function, or whose copies' places all run on passes that never run it: what its breakpoint
      // says.
      printf_filtered("No line %d in file \"%s\".\n", sal.line, symtab_to_filename_for_display(*sal.symtab));
    } else {
      printf_filtered("Line number %d is out of range for \"%s\".\n", sal.line,
                      symtab_to_filename_for_display(*sal.symtab));
    }
  }
}

} // namespace

symtab_and_line get_current_source_symtab_and_line() {
  symtab_and_line sal;
  sal.pspace = state().current_source_pspace;
  sal.symtab = state().current_source_symtab;
  sal.line = state().current_source_line;
  return sal;
}

symtab_and_line set_current_source_symtab_and_line(const symtab_and_line &sal) {
  const symtab_and_line previous = get_current_source_symtab_and_line();
  state().current_source_pspace = sal.pspace;
  state().current_source_symtab = sal.symtab;
  state().current_source_line = sal.line;
  return previous;
}

void clear_current_source_symtab_and_line() {
  state().current_source_symtab = nullptr;
  state().current_source_line = 0;
}

void set_default_source_symtab_and_line() {
  if (!program_space_has_symbols(current_program_space()))
    error("No symbol table is loaded.  Use the \"file\" command.");
  if (state().current_source_symtab == nullptr) select_source_symtab(nullptr);
}

std::optional<symtab_and_line> default_source_position() {
  if (!program_space_has_symbols(current_program_space())) return std::nullopt;
  if (lookup_symbol(main_name(), nullptr, VAR_DOMAIN, nullptr) != nullptr) {
    const std::string name(main_name());
    const symtabs_and_lines sals = decode_line_with_current_source(name.c_str(), DECODE_LINE_FUNFIRSTLINE);
    if (!sals.empty() && sals.front().symtab != nullptr) {
      symtab_and_line found;
      found.pspace = sals.front().pspace;
      found.symtab = sals.front().symtab;
      found.line = std::max(sals.front().line - (state().lines_to_list - 1), 1);
      return found;
    }
  }

  symtab_and_line found;
  found.pspace = current_program_space();
  found.line = 1;
  for (const auto &record : current_program_space()->objfiles)
    for (symtab *candidate : record->symtabs)
      if (!is_header_or_namespaces(candidate->filename)) found.symtab = candidate;
  if (found.symtab != nullptr) return found;

  for (const auto &record : current_program_space()->objfiles)
    if (record->sf != nullptr && record->sf->qf() != nullptr)
      if (symtab *last = record->sf->qf()->find_last_source_symtab(*record)) found.symtab = last;
  if (found.symtab != nullptr) return found;
  return std::nullopt;
}

void select_source_symtab(symtab *s) {
  source_listing_state &st = state();
  if (s != nullptr) {
    st.current_source_symtab = s;
    st.current_source_line = 1;
    st.current_source_pspace = s->objfile ? s->objfile->pspace : current_program_space();
    return;
  }
  if (st.current_source_symtab != nullptr) return;
  const std::optional<symtab_and_line> found = default_source_position();
  if (!found) error("Can't find a default source file");
  st.current_source_pspace = found->pspace;
  st.current_source_symtab = found->symtab;
  st.current_source_line = found->line;
}

int get_first_line_listed() { return state().first_line_listed; }
int get_last_line_listed() { return state().last_line_listed; }
int get_lines_to_list() { return state().lines_to_list; }

void find_source_lines(symtab &s, int fd) {
  const int64_t size = file_size(fd, s);
  file_stamp reference;
  if (s.objfile != nullptr && s.objfile->oorx != nullptr)
    reference = s.objfile->mtime;
  else if (current_program_space()->eorx != nullptr)
    reference = current_program_space()->eorx_mtime;
  struct stat st{};
  if (::fstat(fd, &st) == 0 && reference.known() && reference.modified_before(file_stamp_of(st)))
    warning("Source file is more recent than executable.");
  // Offsets and the size are 64 bits, so a file beyond 2 GiB keeps every line; it is read a piece at a time.
  std::vector<int64_t> starts;
  starts.reserve(1000);
  starts.push_back(0);
  constexpr int64_t piece = 1 << 16;
  for (int64_t at = 0; at < size; at += piece) {
    const std::string text = read_range(fd, at, std::min(piece, size - at), s);
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n' && at + int64_t(i) + 1 < size) starts.push_back(at + int64_t(i) + 1);
    if (int64_t(text.size()) < std::min(piece, size - at)) break;
  }
  starts.shrink_to_fit();
  symtab_source &source = source_of(s);
  source.line_charpos = std::move(starts);
  source.nlines = int(std::min<size_t>(source.line_charpos.size(), INT_MAX));
  source.hold = held_input::of_descriptor(fd);
}

void print_source_lines(symtab *s, int line, int stopline, int flags) {
  source_listing_state &st = state();
  ui_out &uiout = *current_uiout();
  st.current_source_symtab = s;
  st.current_source_line = line;
  st.first_line_listed = line;
  if (s != nullptr && s->objfile != nullptr) st.current_source_pspace = s->objfile->pspace;

  int fd = -1;
  if (uiout.test_flags(ui_source_list) == 0) {
    flags |= PRINT_SOURCE_LINES_NOERROR;
  } else if (st.last_source_visited != s || st.last_source_error == 0) {
    st.last_source_visited = s;
    fd = open_source_file(s);
  } else {
    flags |= PRINT_SOURCE_LINES_NOERROR;
  }
  if (fd < 0) {
    const int saved = errno;
    st.last_source_error = -1;
    const std::string display(s ? symtab_to_filename_for_display(*s) : std::string_view());
    if ((flags & PRINT_SOURCE_LINES_NOERROR) == 0) {
      print_sys_errmsg(::format("%d\t%s", line, display), saved);
    } else {
      uiout.field_int("line", line);
      uiout.text("\tin ");
      if (uiout.is_mi_like_p() || uiout.test_flags(ui_source_list) != 0) uiout.field_string("file", display);
      if ((uiout.is_mi_like_p() || uiout.test_flags(ui_source_list) == 0) && s != nullptr)
        uiout.field_string("fullname", symtab_to_fullname(*s));
      uiout.text("\n");
    }
    return;
  }
  scoped_fd file(fd);
  st.last_source_error = 0;
  if (cached_source(*s).line_charpos.empty()) find_source_lines(*s, fd);
  const symtab_source &source = cached_source(*s);
  if (line < 1 || line > source.nlines)
    error("Line number %d out of range; %s has %d lines.", line, symtab_to_filename_for_display(*s), source.nlines);
  const int64_t size = file_size(fd, *s);
  const int64_t start = source.line_charpos[size_t(line - 1)];
  // A stop at or before the first line lists nothing.
  const int last = int(std::clamp<int64_t>(int64_t(stopline) - 1, 0, source.nlines));
  const int64_t end = last < source.nlines ? source.line_charpos[size_t(last)] : size;
  const std::string text = read_range(fd, start, std::max<int64_t>(end - start, 0), *s);
  size_t at = 0;
  while (int64_t(st.current_source_line) < int64_t(stopline) && at < text.size()) {
    st.last_line_listed = st.current_source_line;
    if ((flags & PRINT_SOURCE_LINES_FILENAME) != 0) {
      uiout.text(symtab_to_filename_for_display(*s));
      uiout.text(":");
    }
    uiout.text(::format("%d\t", st.current_source_line++));
    size_t newline = text.find('\n', at);
    newline = newline == std::string::npos ? text.size() : newline + 1;
    uiout.text(printable_line(std::string_view(text).substr(at, newline - at)));
    at = newline;
  }
}

bool identify_source_line(symtab *s, int line, bool mid_statement, CORE_ADDR pc) {
  if (s == nullptr) return false;
  if (cached_source(*s).line_charpos.empty()) {
    scoped_fd fd(open_source_file(s));
    if (fd.get() < 0) return false;
    find_source_lines(*s, fd.get());
  }
  const symtab_source &source = cached_source(*s);
  if (line < 1 || line > source.nlines) return false;
  annotate_source(symtab_to_fullname(*s), line, int(source.line_charpos[size_t(line - 1)]), mid_statement,
                  s->objfile ? get_objfile_arch(*s->objfile) : nullptr, pc);
  source_listing_state &st = state();
  st.current_source_line = line;
  st.first_line_listed = line;
  st.last_line_listed = line;
  st.current_source_symtab = s;
  return true;
}

std::optional<std::string> source_file_text(symtab &s) {
  const int fd = open_source_file(&s);
  if (fd < 0) return std::nullopt;
  scoped_fd file(fd);
  struct stat st{};
  if (::fstat(fd, &st) < 0) return std::nullopt;
  return read_range(fd, 0, int64_t(st.st_size), s);
}

std::string_view symtab_to_filename_for_display(symtab &s) {
  const char *kind = state().filename_display_string;
  if (kind == filename_display_basename) return lbasename(s.filename);
  if (kind == filename_display_absolute) return symtab_to_fullname(s);
  if (kind == filename_display_relative) return s.filename;
  internal_error(__FILE__, __LINE__, "invalid filename_display_string");
}

void forget_last_source_visited() {
  state().last_source_visited = nullptr;
  state().last_source_error = 0;
}

void forget_source_position_in(const objfile &record) {
  source_listing_state &st = state();
  const auto owned = [&](const symtab *s) { return s != nullptr && s->objfile == &record; };
  if (owned(st.current_source_symtab)) clear_current_source_symtab_and_line();
  if (owned(st.last_source_visited)) forget_last_source_visited();
}

std::string symbolic_address(const veskarch *arch, CORE_ADDR address) {
  std::string text = paddress(arch, address);
  std::string_view name;
  CORE_ADDR start = 0;
  // Code inlined into a function is that function's code: it is named after the function it lies in.
  if (const symbol *function = find_pc_function(address)) {
    name = symbol_print_name(*function);
    start = function->ginfo.value.block->startaddr;
  }
  // A nearer symbol of the symbol table names code that the debugging information does not cover.
  if (const bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc(address);
      msymbol && (name.empty() || msymbol.address() > start)) {
    name = msymbol.minsym->print_name();
    start = msymbol.address();
  }
  if (name.empty()) return text;
  if (address == start) return ::format("%s <%s>", text, name);
  return ::format("%s <%s+%s>", text, name, pulongest(address - start));
}

void _initialize_source_listing() {
  ::re_set_syntax(RE_SYNTAX_GREP);
  [[maybe_unused]] static auto freed =
      observers().free_objfile.attach([](objfile *record) { forget_source_position_in(*record); });

  cmd_list_element *c = add_com(
      "forward-search", class_files, [](command_args args, int) { search_command(args, true); },
      "Search for regular expression (see regex(3)) from last line listed.\n"
      "The matching line number is also stored as the value of \"$_\".");
  add_com_alias("search", "forward-search", class_files, false);
  add_com_alias("fo", "forward-search", class_files, true);
  if (compatibility().xdb_commands) add_com_alias("/", "forward-search", class_files, false);
  (void)c;
  add_com(
      "reverse-search", class_files, [](command_args args, int) { search_command(args, false); },
      "Search backward for regular expression (see regex(3)) from last line listed.\n"
      "The matching line number is also stored as the value of \"$_\".");
  add_com_alias("rev", "reverse-search", class_files, true);
  if (compatibility().xdb_commands) add_com_alias("?", "reverse-search", class_files, false);

  add_info("source", info_source_command, "Information about the current source file.");
  add_info("line", info_line_command,
           "Core addresses of the code for a source line.\n"
           "Line can be specified as\n"
           "  LINENUM, to list around that line in current file,\n"
           "  FILE:LINENUM, to list around that line in that file,\n"
           "  FUNCTION, to list around beginning of that function,\n"
           "  FILE:FUNCTION, to distinguish among like-named static functions.\n"
           "Default is to describe the last source line that was listed.\n\n"
           "This sets the default address for \"x\" to the line's first instruction\n"
           "so that \"x/i\" suffices to start examining the machine code.\n"
           "The address is also stored as the value of \"$_\".");

  add_setshow_integer_cmd("listsize", class_support, &state().lines_to_list,
                          "Set number of source lines vesk will list by default.",
                          "Show number of source lines vesk will list by default.",
                          "Use this to choose how many source lines the \"list\" displays (unless\n"
                          "the \"list\" argument explicitly specifies some other number).\n"
                          "A value of \"unlimited\", or zero, means there's no limit.",
                          nullptr, show_sentence("Number of source lines vesk will list by default is %s.\n"),
                          tables().setlist, tables().showlist);
  add_setshow_enum_cmd("filename-display", class_files, filename_display_kinds, &state().filename_display_string,
                       "Set how to display filenames.", "Show how to display filenames.",
                       "filename-display can be:\n"
                       "  basename - display only basename of a filename\n"
                       "  relative - display a filename relative to the compilation directory\n"
                       "  absolute - display an absolute filename\n"
                       "By default, relative filenames are displayed.",
                       nullptr, show_sentence("Filenames are displayed as \"%s\".\n"), tables().setlist,
                       tables().showlist);
}

} // namespace vesk
