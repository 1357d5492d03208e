// The object-file library's messages as the debugger gives them.
#pragma once

#include "orx/core/error.h"

#include <string>
#include <vector>

namespace vesk {

/// The library's message for `error`; for a file that several formats recognise, with the formats that matched and
/// how to choose one.
std::string vesk_orx_errmsg(orx_error_type error, const std::vector<std::string> &matching);

} // namespace vesk
