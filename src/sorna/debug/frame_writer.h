// Writing `.eh_frame` and `.debug_frame`.
#pragma once

#include "sorna/debug/frame_description.h"

#include <span>

namespace sorna {

class assembly;

enum class frame_section { eh_frame, debug_frame };

/// Writes an entry for each function, and before it the common entry that it needs, unless that is there already.
void write_frame_section(assembly &as, frame_section kind, std::span<const fde_entry> functions);

} // namespace sorna
