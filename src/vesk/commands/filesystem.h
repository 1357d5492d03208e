// The target file-system kind: how file names that the target reports are split into directory and base name.
#pragma once

#include <string_view>

namespace vesk {

extern const char file_system_kind_auto[], file_system_kind_unix[], file_system_kind_dos_based[];

/// "unix" or "dos-based": the setting, or for "auto" what the target's architecture declares.
const char *effective_target_file_system_kind();
/// The base name of `name` under the rules of `kind`: DOS rules take drive letters and both slashes.
std::string_view target_lbasename(const char *kind, std::string_view name);

void _initialize_filesystem();

} // namespace vesk
