// The commands that inspect the program's preprocessor macros and define the user's own: macro, info macro and
// info macros.
#pragma once

namespace vesk {

void _initialize_macrocmd();

} // namespace vesk
