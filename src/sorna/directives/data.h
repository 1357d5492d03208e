// Data: integers, floating-point numbers, strings and LEB128 values.
#pragma once

#include "libquarn/bytes.h"
#include "sorna/directives/directive_table.h"
#include "sorna/expr/expression.h"
#include "sorna/sparc/data_form.h"

namespace sorna {

pseudo_table data_directives();

/// A list of integers of `size` bytes each.
void cons(assembly &as, int size);
/// A list of strings. `format` is the width of a character in bits, plus 1 for a zero after each string.
void stringer(assembly &as, int format);

/// Adds one integer to the current section: its bytes if they are known, else a fix-up.
void emit_expr(assembly &as, expression value, unsigned size, data_form form = data_form::plain);
/// Adds a LEB128 value, which need not be known yet.
void emit_leb128_expr(assembly &as, expression value, bool is_signed);

/// Reads a floating-point literal of the kind 'f', 'd' or 'x', in decimal or as ":" and its bytes in hexadecimal.
/// After a fault the statement has been skipped.
std::optional<byte_vector> read_float(assembly &as, char kind);

} // namespace sorna
