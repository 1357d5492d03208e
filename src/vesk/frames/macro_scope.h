// Where the preprocessor macros of an expression or a macro command are looked up when the user names no place: at
// the selected frame's line, else where the listing stands.
#pragma once

#include <memory>

namespace vesk {

struct macro_scope;

/// The scope of the selected frame's pc, or of the current source line when no frame is selected; the user's own
/// scope when neither has macro information. Never null.
std::unique_ptr<macro_scope> default_macro_scope();

} // namespace vesk
