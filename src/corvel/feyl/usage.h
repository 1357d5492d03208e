// The dumper's help text.
#pragma once

#include "orx/core/types.h"

namespace corvel {

/// The occasions for showing it; each value is the exit status.
enum class usage_reason { asked_for = 0, bad_option = 1, nothing_to_display = 2 };

[[noreturn]] void exit_with_dumper_usage(const orx_library &library, usage_reason reason);

} // namespace corvel
