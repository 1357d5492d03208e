// Copying one file, whatever it turns out to hold: an object, a core dump or an archive.
#pragma once

#include "corvel/trasker/settings.h"
#include "libquarn/replacement_file.h"

namespace corvel {

/// Whether both names lead to the same file, by whatever links.
bool is_same_file(std::string_view a, std::string_view b);

/// Copies to another file. False after a message. Once the input has been understood, a failure also removes what
/// `output` held before, which could be mistaken for the result.
[[nodiscard]] bool copy_file(orx_library &library, const copy_settings &settings, std::string_view input,
                             std::string_view output);

/// Copies a file into its own `replacement`. False after a message; the file is then as it was.
[[nodiscard]] bool rewrite_file(orx_library &library, const copy_settings &settings, std::string_view name,
                                replacement_file replacement);

} // namespace corvel
