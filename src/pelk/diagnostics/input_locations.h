// What the diagnostics ask about a location. Without line maps, only the reserved locations are known.
#pragma once

#include "preproc/source_location.h"

#include <string>

class line_maps;

namespace pelk {

/// Where the outermost macro around `location` was used.
expanded_location expand_location(const line_maps *maps, source_location location);
/// Where the token at `location` was written.
expanded_location expand_location_to_spelling_point(const line_maps *maps, source_location location);
source_location expansion_point_location_if_in_system_header(const line_maps &maps, source_location location);

/// The text of that line, without its newline.
std::optional<std::string> location_get_source_line(const expanded_location &place);

/// Writes the memory figures of the maps to standard error.
void dump_line_table_statistics(const line_maps &maps);

/// The value of COLUMNS, when it is a positive number.
std::optional<int> columns_from_environment();

} // namespace pelk
