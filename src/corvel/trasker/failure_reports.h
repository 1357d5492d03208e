// Reports of the object-file library's last error, for the copier's steps, which answer false after a message.
#pragma once

#include "orx/core/types.h"

#include <string_view>

namespace corvel {

/// Reports the error about the file named `filename`, after `text` when there is one, and gives false.
bool report_failure(std::string_view filename, std::string_view text = {});
/// The same about `file`, named as a member of its archive when it is one.
bool report_failure(const orx &file, std::string_view text = {});
/// The same about a section, named after its file.
bool report_section_failure(const asection &section, std::string_view text = {});

} // namespace corvel
