// The start-up of the frame machinery: its settings and commands, and what it installs in the floors below.
#pragma once

namespace vesk {

void _initialize_frame();
void _initialize_dummy_frame();

} // namespace vesk
