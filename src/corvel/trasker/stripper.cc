#include "corvel/trasker/stripper.h"

#include "corvel/common/files.h"
#include "corvel/common/messages.h"
#include "corvel/trasker/failure_reports.h"
#include "corvel/trasker/file_copy.h"
#include "orx/core/error.h"

namespace corvel {

int stripper::execute() {
  const std::vector<std::string_view> files = decode_options(stripper_syntax);
  if (files.empty() || (output_file && files.size() > 1)) exit_with_usage(stripper_syntax.usage, 1);
  if (settings.strip_symbols == STRIP_UNDEF && settings.discard_locals == LOCALS_UNDEF &&
      settings.strip_specific.empty())
    settings.strip_symbols = STRIP_ALL;

  int status = 0;
  for (const std::string_view name : files)
    if (!strip(name)) status = 1;
  return status;
}

bool stripper::strip(std::string_view name) {
  if (get_file_size(name).value_or(0) == 0) return false;
  if (output_file && !is_same_file(name, *output_file)) return copy_file(library, settings, name, *output_file);

  auto replacement = replacement_file::update(name);
  if (!replacement) {
    orx_set_error(orx_error_system_call);
    return report_failure(name, "could not create temporary file to hold stripped copy");
  }
  return rewrite_file(library, settings, name, std::move(*replacement));
}

} // namespace corvel
