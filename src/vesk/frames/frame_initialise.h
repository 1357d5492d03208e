// The start-up of the frame machinery: its settings and commands, and what it installs in the floors below.
#pragma once

namespace vesk {

void _initialize_frame();
void _initialize_dummy_frame();
/// Gives values the frames' registers and the selected frame.
void install_frame_value_services();

} // namespace vesk
