// The specs that are compiled in.
#pragma once

#include "pelk/specs/spec_table.h"

namespace pelk {

/// The specs that the driver itself reads or that every target has.
std::deque<named_spec> general_specs(target_system system);
/// Those that only SPARC's specs refer to.
std::deque<named_spec> target_specs();
std::string_view builtin_link_command();
std::deque<compiler> builtin_compilers();

} // namespace pelk
