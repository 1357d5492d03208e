// The Ada value printer: records as (name => value, ...), arrays as (value, ...) with a low bound that is not the
// index type's first value, strings in double quotes with repeated runs collapsed, enumeration literals by name,
// fixed-point values as real numbers, and access values with the object's real type when it is tagged.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/values/value.h"

#include <cstdint>
#include <string_view>

namespace vesk {

class ui_file;
struct type;
struct value_print_options;

/// Prints the part of `original` that `t` describes at `embedded_offset` of its contents; `address` is where it lives.
void ada_val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                   const value_print_options &options);
/// Prints a top-level value, as `print` does.
void ada_value_print(value &v, ui_file &stream, const value_print_options &options);
void ada_printchar(int c, type *t, ui_file &stream);
void ada_printstr(ui_file &stream, type *elttype, const uint8_t *bytes, unsigned length, std::string_view encoding,
                  bool force_ellipses, const value_print_options &options);
/// One character inside a literal quoted by `quoter`; `type_len` is the character's width in bytes.
void ada_emit_char(int c, type *t, ui_file &stream, int quoter, int type_len);
/// A discrete value in Ada syntax: an enumeration literal, a number, a character, true or false.
void ada_print_scalar(type *t, int64_t v, ui_file &stream);

} // namespace vesk
