// The constants of an expression shown as source text: numbers, characters and strings, and a function at a
// constant address.
#pragma once

#include "vesk/values/expression.h"

#include <string_view>

namespace vesk {

class ui_file;

/// The `OP_LONG` or `OP_DOUBLE` block at `pc`.
void print_literal(const expression &exp, int pc, ui_file &stream);
/// Text as a string literal of the architecture's char.
void print_literal_string(const expression &exp, std::string_view text, ui_file &stream);
/// The function of type `t` at the address of the `OP_LONG` at `pc`; false when it cannot be shown so.
bool print_function_at(const expression &exp, struct type *t, int pc, ui_file &stream);

} // namespace vesk
