// C++ names in their one canonical spelling, so that names the user types and names the compiler wrote compare
// equal: blanks where the demangler puts them, qualifiers in its order.
#pragma once

#include "vesk/symbols/cplus_names.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesk {

/// The canonical form of NAME, or nothing when NAME is already canonical, cannot be parsed or prints back the same.
std::optional<std::string> cp_canonicalize_string(std::string_view name);
/// The same with typedefs replaced: by the FINDER's names when one is given, else by the types they stand for.
std::optional<std::string> cp_canonicalize_string_full(std::string_view name, const typedef_finder *finder);
std::optional<std::string> cp_canonicalize_string_no_typedefs(std::string_view name);
/// The class part of a method's physical name (all before its last component), or nothing.
std::optional<std::string> cp_class_name_from_physname(std::string_view physname);
/// The unqualified name of a method or function, with its template arguments when it is a template.
std::optional<std::string> method_name_from_physname(std::string_view physname);
std::optional<std::string> cp_func_name(std::string_view full_name);
/// A function's name without its parameters and the qualifiers after them; nothing when it names no function.
std::optional<std::string> cp_remove_params(std::string_view demangled_name);

/// Lets the symbol tables reach these through their own interface.
void install_cplus_name_services();

} // namespace vesk
