// How the debugger shows encoded names: whether symbols and disassembly show them demangled, and which demangling
// style the demangler uses.
#pragma once

#include "libquarn/demangle/demangle.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesk {

/// "set print demangle": show symbols with their demangled names (on at start).
bool &demangle();
/// "set print asm-demangle": demangle the names in disassembly listings (off at start).
bool &asm_demangle();
/// The style that "set demangle-style" chose; `auto_demangling` at start.
demangling_styles current_demangling_style();

/// Chooses the style of that name, as the setting does; false for a name that no style has.
bool set_demangling_style(const char *name);

/// The characters with which compilers mark the parts of generated C++ names: '$' and '.'.
constexpr bool is_cplus_marker(char c) { return c == '$' || c == '.'; }

/// The demangled form of a symbol's name, as the object-file library demangles one of no particular file; nothing
/// when it does not demangle.
std::optional<std::string> vesk_demangle(std::string_view name, demangle_options options);

/// Registers the three settings.
void _initialize_demangler();

} // namespace vesk
