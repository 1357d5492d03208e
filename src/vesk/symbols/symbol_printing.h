// Names of symbols as the user reads them: demangled, when demangling is on and the language can.
#pragma once

#include "vesk/languages/language.h"

namespace vesk {

class ui_file;

/// Prints `name` through the pager, demangled by `lang`'s demangler when the `demangle` setting is on and the name
/// demangles; nothing for a null name.
void fprintf_symbol_filtered(ui_file &stream, const char *name, enum language lang, int options);

} // namespace vesk
