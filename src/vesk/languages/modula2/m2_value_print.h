// Values in Modula-2 notation: character arrays as strings, other arrays in braces, word sets and long sets as
// {1, 3..5}, open arrays with their contents and HIGH, const pointers as the address in brackets and the value, and
// TRUE and FALSE.
#pragma once

#include "vesk/support/core_addr.h"

namespace vesk {

class ui_file;
class value;
struct type;
struct value_print_options;

void m2_val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                  const value_print_options &options);

} // namespace vesk
