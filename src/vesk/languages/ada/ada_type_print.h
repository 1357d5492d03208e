// The Ada type printer: `ptype` and `whatis` in Ada syntax, with names decoded to their dotted form, index ranges
// (also those encoded in names or held in program variables), records with their variant parts and parents,
// enumerations, fixed-point and modular types, subprograms, and the C form in angle brackets for the rest.
#pragma once

#include "vesk/symbols/symbol.h"
#include "vesk/types/type_print_options.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesk {

class ui_file;
struct type;

/// The type declared with the variable name (which may be empty): "x: pkg.rec".
void ada_print_type(type *type0, std::string_view varstring, ui_file &stream, int show, int level,
                    const type_print_options &flags);
void ada_print_typedef(type *t, symbol *new_symbol, ui_file &stream);
/// The type's name in Ada form ("pkg.rec"), or nothing when it has none or it cannot be decoded.
std::optional<std::string> decoded_type_name(type *t);

} // namespace vesk
