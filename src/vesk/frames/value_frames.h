// The frames answer for values: selected and innermost frames, their registers and their bases.
#pragma once

namespace vesk {

/// Installs the frames as the values' frame services.
void install_value_frame_services();

} // namespace vesk
