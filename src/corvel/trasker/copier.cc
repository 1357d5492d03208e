#include "corvel/trasker/copier.h"

#include <cerrno>

#include "corvel/common/files.h"
#include "corvel/common/messages.h"
#include "corvel/trasker/file_copy.h"
#include "corvel/trasker/pe_options.h"

namespace corvel {

int copier::execute() {
  const std::vector<std::string_view> files = decode_options(copier_syntax);
  check_byte_lane();
  if (files.empty() || files.size() > 2) exit_with_usage(copier_syntax.usage, 1);
  if (settings.input_target) settings.input_target = convert_efi_target(*settings.input_target, "input");
  if (settings.output_target) settings.output_target = convert_efi_target(*settings.output_target, "output");
  if (has_bad_option) return 1;

  const bool copied = copy(files.front(), files.size() == 2 ? std::optional(files.back()) : std::nullopt);
  if (change_warnings) settings.change_sections.warn_of_unused();
  return copied ? 0 : 1;
}

void copier::check_byte_lane() const {
  const byte_lane &lane = settings.lane;
  if (lane.is_chosen() && lane.byte < 0) fatal("interleave start byte must be set with --byte");
  if (lane.byte >= lane.interleave) fatal("byte number must be less than interleave");
  if (lane.width > lane.interleave - lane.byte)
    fatal("interleave width must be less than or equal to interleave - byte`");
}

bool copier::copy(std::string_view input, std::optional<std::string_view> output) {
  if (struct stat status; settings.preserve_dates && ::stat(std::string(input).c_str(), &status) != 0)
    fatal("warning: could not locate '%s'.  System error message: %s", input, xstrerror(errno));
  if (!is_usable_input(input)) return false;
  if (output && !is_same_file(input, *output)) return copy_file(library, settings, input, *output);

  auto replacement = replacement_file::update(input);
  if (!replacement)
    fatal("warning: could not create temporary file whilst copying '%s', (error: %s)", input, xstrerror(errno));
  return rewrite_file(library, settings, input, std::move(*replacement));
}

} // namespace corvel
