// D: the C parser and printers, the D compiler's symbol names in their dotted form, and dynamic arrays (a length
// and a pointer) shown as the arrays they describe.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

/// The dotted name of a D symbol followed by "()" ("foo.bar()" for "_D3foo3barFZv"), "D main" for "_Dmain", or an
/// empty text when the name is none of D's.
std::string d_demangle(std::string_view symbol);

void _initialize_d_language();

} // namespace vesk
