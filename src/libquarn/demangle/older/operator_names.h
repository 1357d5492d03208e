// Conversion between operators and the function names that the older C++ schemes give them.
#pragma once

#include "libquarn/demangle/demangle.h"

/// "operator<<" for "__ls", "operator int" for "__opi"; nothing when `opname` names no operator.
[[nodiscard]] std::optional<std::string> cplus_demangle_opname(std::string_view opname, demangle_options options,
                                                               char marker = default_cplus_marker);

/// The code for an operator such as "+": "pl" with DEMANGLE_OPT_ANSI, "plus" without.
[[nodiscard]] std::optional<std::string_view> cplus_mangle_opname(std::string_view opname, demangle_options options);
