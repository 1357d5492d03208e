// The choice among the schemes, for the demanglers themselves: the older schemes embed whole names in template
// arguments.
#pragma once

#include "libquarn/demangle/budget.h"
#include "libquarn/demangle/demangle.h"

namespace demangling {

/// Tries the schemes that the style bits of `options` name.
std::optional<std::string> demangle_by_options(std::string_view mangled, demangle_options options, char marker,
                                               budget &allowance);

} // namespace demangling
