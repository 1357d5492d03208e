// The commands of convenience variables and the debugger's own convenience functions.
#pragma once

namespace vesk {

void _initialize_convenience_functions();

} // namespace vesk
