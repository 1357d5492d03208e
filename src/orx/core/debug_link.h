// Separate debug files: the sections that name them, and the search for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orx/core/types.h"

/// What ".gnu_debuglink" says: the base name of the file with the debugging information, and its CRC.
struct orx_debug_link {
  std::string_view name;
  uint32_t crc;
};

/// What ".gnu_debugaltlink" says: the name of a shared supplementary file, and its build id.
struct orx_alt_debug_link {
  std::string_view name;
  byte_view build_id;
};

/// Continues the standard CRC-32, which starts at 0, over `data`.
uint32_t orx_calc_gnu_debuglink_crc32(uint32_t crc, byte_view data);

// Nothing when the section is missing or too short.
std::optional<orx_debug_link> orx_get_debug_link_info(orx &file);
std::optional<orx_alt_debug_link> orx_get_alt_debug_link_info(orx &file);

/// The path of the linked file whose CRC matches. It is looked for beside `file`, in ".debug" there, and in that
/// directory's counterpart under `global_directory`.
std::optional<std::string> orx_follow_gnu_debuglink(orx &file, std::string_view global_directory = ".");

/// The same search for the supplementary file, which only has to exist.
std::optional<std::string> orx_follow_gnu_debugaltlink(orx &file, std::string_view global_directory = ".");

/// Adds a ".gnu_debuglink" section of the right size to an output; null when it has one already.
asection *orx_create_gnu_debuglink_section(orx &file, std::string_view debug_filename);

/// Writes the name and the CRC of the debug file into that section.
[[nodiscard]] bool orx_fill_in_gnu_debuglink_section(asection &section, std::string_view debug_filename);
