#include "corvel/ar/archive_files.h"

#include "corvel/common/files.h"
#include "corvel/common/messages.h"
#include "libquarn/replacement_file.h"
#include "orx/archive/archive.h"
#include "orx/core/error.h"
#include "orx/core/open.h"

#include <cerrno>
#include <unistd.h>

namespace corvel {
namespace {

bool is_symbolic_link(const std::string &path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool leads_through_link(const std::string &path) {
  for (size_t slash = 0; (slash = path.find('/', slash + 1)) != std::string::npos;)
    if (is_symbolic_link(path.substr(0, slash))) return true;
  return false;
}

std::unique_ptr<orx> begin_archive(orx_library &library, std::string_view name, orx_target_name target) {
  auto replacement = replacement_file::update(name);
  if (!replacement) {
    non_fatal("could not create temporary file whilst writing archive");
    orx_set_error(orx_error_system_call);
    return nullptr;
  }
  auto archive = orx_openw(library, name, std::move(*replacement), target);
  return archive && orx_set_format(*archive, orx_archive) ? std::move(archive) : nullptr;
}

} // namespace

bool archive_exists(std::string_view name) {
  struct stat status;
  if (::stat(std::string(name).c_str(), &status) == 0) return true;
  if (errno != ENOENT) fatal("%s: %s", name, xstrerror(errno));
  return false;
}

void report_missing_archive(std::string_view name) { non_fatal("%s: %s", name, xstrerror(ENOENT)); }

std::unique_ptr<orx> open_inarch(orx_library &library, std::string_view name, orx_target_name target) {
  auto archive = orx_openr(library, name, target);
  if (!archive) orx_fatal(name);
  if (!is_recognised_as(*archive, orx_archive, name)) xexit(1);
  return archive;
}

void read_members(orx &archive, member_list &members) {
  for (orx *member = nullptr; (member = orx_openr_next_archived_file(archive, member));)
    members.insert(members.end(), *member);
  if (orx_get_error() != orx_error_no_more_archived_files) orx_fatal(archive.filename);
}

bool write_archive(orx_library &library, std::string_view name, orx_target_name target, const member_list &members,
                   const archiver_settings &settings) {
  if (auto archive = begin_archive(library, name, target)) {
    archive->has_armap = settings.write_armap.value_or(true);
    archive->is_thin_archive = settings.make_thin_archive;
    archive->flags.set(ORX_TRADITIONAL_FORMAT, settings.ar_truncate);
    archive->flags.set(ORX_DETERMINISTIC_OUTPUT, settings.deterministic.value_or(true));
    orx_set_archive_members(*archive, {members.begin(), members.end()});
    if (orx_close(std::move(archive))) return true;
  }
  orx_nonfatal(name);
  return false;
}

int ranlib_only(orx_library &library, std::string_view name, archiver_settings settings) {
  if (!is_usable_input(name)) return 1;
  const auto archive = open_inarch(library, name, settings.target);
  member_list members;
  read_members(*archive, members);
  settings.write_armap = true;
  settings.make_thin_archive |= archive->is_thin_archive;
  if (!write_archive(library, name, archive->xvec->name, members, settings)) xexit(1);
  return 0;
}

bool extract_file(const orx &member, const archiver_settings &settings) {
  const std::string &name = member.filename;
  if (!is_valid_archive_path(name) || leads_through_link(name)) {
    non_fatal("illegal pathname found in archive member: %s", name);
    return false;
  }
  const orx_file_status status = member_status(member);
  if (settings.verbose) standard_output().print("x - %s\n", name);

  // A link of that name is replaced, never followed.
  if (is_symbolic_link(name) && ::unlink(name.c_str()) != 0) fatal("%s: %s", name, xstrerror(errno));
  auto file = replacement_file::create(name);
  if (!file) {
    standard_error().print("%s: %s\n", name, xstrerror(errno));
    xexit(1);
  }
  // Some file systems have no modes to set.
  ::fchmod(file->descriptor(), status.mode & (S_IRWXU | S_IRWXG | S_IRWXO));
  if (!file->write(member.image) || !file->commit()) fatal("%s: %s", name, xstrerror(errno));
  if (settings.preserve_dates) set_times(name, status.mtime, status.mtime);
  return true;
}

orx_file_status member_status(const orx &member) {
  // A script can ask about a file that it has only just added.
  const auto status = member.arelt_data ? orx_stat_arch_elt(member) : orx_stat(member);
  if (!status) fatal("internal stat error on %s", member.filename);
  if (member.my_archive && status->size > member.image.size())
    fatal("%s is not a valid archive", member.my_archive->filename);
  return *status;
}

} // namespace corvel
