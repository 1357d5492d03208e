// The single pass over the source: labels, assignments, directives, macro calls and instructions.
#pragma once

#include <string_view>

namespace sorna {

class assembly;

/// Assembles one file of the command line; the empty name is standard input.
void read_a_source_file(assembly &as, std::string_view name);

} // namespace sorna
