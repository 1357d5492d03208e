// Symbol versions in an ELF output: which version each definition gets, and the sections that list the versions that
// the output defines and needs. Names in those sections are indices of the dynamic string table until that is final.
#pragma once

#include <optional>

#include "orx/link/generic/link_info.h"

/// Gives every regular definition its version, and hides those that the script makes local. False, after a report,
/// for a version that does not exist or a script's symbol that does not.
[[nodiscard]] bool elf_assign_symbol_versions(orx_link_info &info);

/// Builds `.gnu.version_d` and its dynamic entries, or excludes it. The base version is named `soname`, or after the
/// file.
[[nodiscard]] bool elf_build_version_definitions(orx_link_info &info, const std::optional<std::string> &soname);

/// Builds `.gnu.version_r` and its dynamic entries, or excludes it.
void elf_build_version_needs(orx_link_info &info);

/// Turns the string indices in both sections into offsets.
void elf_finalize_version_strings(orx_link_info &info);
