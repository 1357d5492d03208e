// The commands that inspect the program's preprocessor macros and define the user's own: macro, info macro and
// info macros.
#pragma once

#include <memory>

namespace vesk {

struct macro_scope;

/// The scope of the position last shown, or the user's scope when there is none; never null.
std::unique_ptr<macro_scope> default_macro_scope();

void _initialize_macrocmd();

} // namespace vesk
