// Listings of the formats and architectures that the object-file library knows.
#pragma once

#include "libquarn/output_stream.h"
#include "orx/core/types.h"

namespace corvel {

/// One line, which begins with `program` unless that is empty.
void list_supported_targets(const orx_library &library, std::string_view program, output_stream &out);
void list_supported_architectures(std::string_view program, output_stream &out);

/// Prints each format with the architectures that it can be written for, and the same as a table. Gives 0, or 1 when
/// a format could not be tried.
int display_info(orx_library &library);

} // namespace corvel
