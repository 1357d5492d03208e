#include "corvel/trasker/file_copy.h"

#include "corvel/common/files.h"
#include "corvel/common/messages.h"
#include "corvel/trasker/archive_copy.h"
#include "corvel/trasker/failure_reports.h"
#include "corvel/trasker/object_copy.h"
#include "libquarn/file_name.h"
#include "orx/core/error.h"
#include "orx/core/open.h"

namespace corvel {
namespace {

bool recognise(orx &input) {
  std::vector<std::string_view> object_formats, core_formats;
  if (orx_check_format(input, orx_archive) || orx_check_format_matches(input, orx_object, object_formats)) return true;
  const orx_error_type object_error = orx_get_error();
  if (orx_check_format_matches(input, orx_core, core_formats)) return true;

  const orx_error_type core_error = orx_get_error();
  orx_set_error(object_error);
  report_failure(input.filename);
  if (object_error == orx_error_file_ambiguously_recognized) list_matching_formats(object_formats);
  if (core_error == orx_error_file_ambiguously_recognized) list_matching_formats(core_formats);
  return false;
}

/// Null after a message.
std::unique_ptr<orx> open_input(orx_library &library, const copy_settings &settings, std::string_view name) {
  auto input = orx_openr(library, name, settings.input_target);
  if (!input) {
    report_failure(name);
    return nullptr;
  }
  input->flags |= settings.debug_section_flags;
  return recognise(*input) ? std::move(input) : nullptr;
}

/// The times to give the output, if any. They are taken before reading changes them.
std::optional<struct stat> dates_to_keep(const copy_settings &settings, std::string_view input) {
  return settings.preserve_dates ? locate_file(input) : std::nullopt;
}

/// Fills and closes the output.
bool write_copy(const copy_settings &settings, orx &input, std::unique_ptr<orx> output,
                const std::optional<struct stat> &dates) {
  const std::string name = output->filename;
  archive_copy members(settings);
  if (input.format == orx_archive ? !members.copy(input, *output)
                                  : copy_object(settings, input, *output) != copy_outcome::copied)
    return false;
  if (!orx_close(std::move(output))) return report_failure(name);
  if (dates) set_times(name, dates->st_atime, dates->st_mtime);
  return true;
}

std::string_view output_target(const copy_settings &settings, const orx &input) {
  return settings.output_target.value_or(input.xvec->name);
}

} // namespace

bool is_same_file(std::string_view a, std::string_view b) {
  struct stat first, second;
  return ::stat(std::string(a).c_str(), &first) == 0 && ::stat(std::string(b).c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool copy_file(orx_library &library, const copy_settings &settings, std::string_view input_name,
               std::string_view output_name) {
  const auto dates = dates_to_keep(settings, input_name);
  const auto input = open_input(library, settings, input_name);
  if (!input) return false;
  auto output = orx_openw(library, output_name, output_target(settings, *input));
  if (!output) return report_failure(output_name);
  if (write_copy(settings, *input, std::move(output), dates)) return true;
  // A symbolic link goes as well, since what it leads to is no more the result than an old file would be.
  unlink_if_ordinary(output_name);
  return false;
}

bool rewrite_file(orx_library &library, const copy_settings &settings, std::string_view name,
                  replacement_file replacement) {
  const auto dates = dates_to_keep(settings, name);
  const auto input = open_input(library, settings, name);
  if (!input) return false;
  auto output = orx_openw(library, name, std::move(replacement), output_target(settings, *input));
  return output ? write_copy(settings, *input, std::move(output), dates) : report_failure(name);
}

} // namespace corvel
