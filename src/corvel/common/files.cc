#include "corvel/common/files.h"

#include "corvel/common/messages.h"
#include "orx/archive/archive.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/open.h"

#include <cerrno>
#include <ctime>
#include <utime.h>

namespace corvel {
namespace {

char type_letter(uint32_t mode) {
  switch (mode & S_IFMT) {
  case S_IFDIR: return 'd';
  case S_IFLNK: return 'l';
  case S_IFBLK: return 'b';
  case S_IFCHR: return 'c';
  case S_IFSOCK: return 's';
  case S_IFIFO: return 'p';
  default: return '-';
  }
}

std::string date_text(time_t time) {
  std::tm fields;
  char text[40];
  ::tzset();
  if (!::localtime_r(&time, &fields) || std::strftime(text, sizeof text, "%b %e %H:%M %Y", &fields) == 0)
    return "<time data corrupt>";
  return text;
}

} // namespace

std::optional<struct stat> locate_file(std::string_view name) {
  struct stat status;
  if (::stat(std::string(name).c_str(), &status) == 0) return status;
  if (errno == ENOENT)
    non_fatal("'%s': No such file", name);
  else
    non_fatal("Warning: could not locate '%s'.  reason: %s", name, xstrerror(errno));
  return std::nullopt;
}

std::optional<uint64_t> get_file_size(std::string_view name) {
  const auto status = locate_file(name);
  if (!status) return std::nullopt;
  if (!S_ISREG(status->st_mode))
    non_fatal("Warning: '%s' is not an ordinary file", name);
  else if (status->st_size < 0)
    non_fatal("Warning: '%s' has negative size, probably it is too large", name);
  else
    return status->st_size;
  return std::nullopt;
}

bool is_usable_input(std::string_view name) {
  const auto size = get_file_size(name);
  if (size == 0u) non_fatal("error: the input file '%s' is empty", name);
  return size > 0u;
}

void set_times(std::string_view name, time_t accessed, time_t modified) {
  const utimbuf times = {.actime = accessed, .modtime = modified};
  if (::utime(std::string(name).c_str(), &times) != 0) non_fatal("%s: cannot set time: %s", name, xstrerror(errno));
}

bool is_valid_archive_path(std::string_view name) {
  // The system would end a name at a NUL, and so make another file than the one that was checked.
  return !name.starts_with('/') && name.find('\0') == std::string_view::npos &&
         format("/%s/", name).find("/../") == std::string::npos;
}

std::string mode_string(uint32_t mode) {
  std::string text = type_letter(mode) + std::string("rwxrwxrwx");
  for (size_t i = 1; i < text.size(); ++i)
    if (!(mode & (S_IRUSR >> (i - 1)))) text[i] = '-';
  const auto mark = [&](uint32_t bit, char &letter, std::string_view marks) {
    if (mode & bit) letter = marks[letter == 'x' ? 0 : 1];
  };
  mark(S_ISUID, text[3], "sS");
  mark(S_ISGID, text[6], "sS");
  mark(S_ISVTX, text[9], "tT");
  return text;
}

void print_arelt_descr(output_stream &out, const orx &member, bool verbose) {
  if (const auto status = verbose ? orx_stat_arch_elt(member) : std::nullopt)
    out.print("%s %lu/%lu %6lu %s ", mode_string(status->mode).substr(1), status->uid, status->gid, status->size,
              date_text(status->mtime));
  out.print("%s\n", member.filename);
}

bool is_recognised_as(orx &file, orx_format format, std::string_view name) {
  std::vector<std::string_view> matching;
  if (orx_check_format_matches(file, format, matching)) return true;
  report_unrecognised(name, matching);
  return false;
}

bool for_each_member(orx &archive, const std::function<void(orx &)> &visit) {
  orx *member = orx_openr_next_archived_file(archive, nullptr);
  while (member) {
    visit(*member);
    orx *const next = orx_openr_next_archived_file(archive, member);
    // A thin archive can list the same member of another archive twice in a row.
    if (next != member) orx_close_member(*member);
    member = next;
  }
  return orx_get_error() == orx_error_no_more_archived_files;
}

} // namespace corvel
