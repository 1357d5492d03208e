#include "corvel/trasker/archive_copy.h"

#include <ctime>
#include <unistd.h>

#include "corvel/common/files.h"
#include "corvel/common/messages.h"
#include "corvel/trasker/failure_reports.h"
#include "corvel/trasker/object_copy.h"
#include "libquarn/file_descriptor.h"
#include "orx/archive/archive.h"
#include "orx/core/open.h"

namespace corvel {
namespace {

/// The permissions that a new file would get.
uint32_t new_file_mode(bool is_program) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return (is_program ? program_file_mode : data_file_mode) & ~mask;
}

} // namespace

bool archive_copy::copy(orx &input, orx &output) {
  if (input.is_thin_archive) {
    // Its members are files of their own, which the user has not named.
    non_fatal("error: '%s' is a thin archive, which cannot be copied or stripped", input.filename);
    return false;
  }
  output.has_armap = input.has_armap && settings_.strip_symbols != STRIP_ALL;
  output.flags.set(ORX_DETERMINISTIC_OUTPUT, settings_.deterministic);
  if (!orx_set_format(output, orx_archive)) return report_failure(output);

  bool sound = true;
  const bool is_whole = for_each_member(input, [&](orx &member) { sound = sound && add_member(member, output); });
  if (!sound) return false;
  if (!is_whole) return report_failure(input);

  std::vector<orx *> members;
  for (const auto &member : members_) members.push_back(member.get());
  orx_set_archive_members(output, std::move(members));
  return true;
}

bool archive_copy::add_member(orx &member, const orx &output) {
  if (!is_valid_archive_path(member.filename)) {
    non_fatal("illegal pathname found in archive member: %s", member.filename);
    return false;
  }
  if (!orx_check_format(member, orx_object)) {
    orx_nonfatal_message({}, &member, nullptr, "Unable to recognise the format of file");
    return add_unchanged(member, output);
  }

  auto copy =
      std::make_unique<orx>(member.library, member.filename, settings_.output_target ? *output.xvec : *member.xvec);
  if (!orx_make_writable(*copy)) return report_failure(*copy);
  const copy_outcome outcome = copy_object(settings_, member, *copy);
  if (outcome == copy_outcome::refused && member.arch() == orx_arch_unknown) return add_unchanged(member, output);
  if (outcome != copy_outcome::copied) return false;
  if (!orx_make_readable(*copy)) return report_failure(*copy);
  add(std::move(copy), member, new_file_mode(member.flags.any(EXEC_P | DYNAMIC)));
  return true;
}

bool archive_copy::add_unchanged(const orx &member, const orx &output) {
  const auto status = orx_stat_arch_elt(member);
  auto copy = status ? orx_openr_memory(member.library, member.filename, {member.image.begin(), member.image.end()},
                                        output.xvec->name)
                     : nullptr;
  if (!copy) return report_failure(member);
  if (settings_.verbose)
    standard_output().print("copy from `%s' [unknown] to `%s' [unknown]\n", orx_get_archive_filename(member),
                            copy->filename);
  add(std::move(copy), member, (status->mode & ALLPERMS) | S_IRUSR);
  return true;
}

void archive_copy::add(std::unique_ptr<orx> copy, const orx &member, uint32_t mode) {
  const auto old = settings_.preserve_dates ? orx_stat_arch_elt(member) : std::nullopt;
  if (settings_.preserve_dates && !old) non_fatal("internal stat error on %s", member.filename);
  if (!settings_.deterministic)
    orx_set_member_status(*copy, {.mtime = old ? old->mtime : std::time(nullptr),
                                  .uid = ::geteuid(),
                                  .gid = ::getegid(),
                                  .mode = S_IFREG | mode});
  members_.push_back(std::move(copy));
}

} // namespace corvel
