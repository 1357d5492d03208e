// Types in Modula-2 notation: POINTER TO T, ARRAY [lo..hi] OF T, SET [lo..hi], RECORD ... END, PROCEDURE (args) :
// result, enumerations and subranges; and the two record shapes a Modula-2 compiler emits, the long set (a record
// of consecutive set fields) and the open array (a record of "_m2_contents" and "_m2_high").
#pragma once

#include "vesk/symbols/symbol.h"
#include "vesk/types/type_print_options.h"

#include <cstdint>
#include <string_view>

namespace vesk {

class ui_file;
struct type;

void m2_print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                   const type_print_options &flags);
void m2_print_typedef(type *t, symbol *new_symbol, ui_file &stream);
bool m2_is_long_set(type *t);
/// For a long set, its element type through OF_TYPE; whether the set covers all of that type's range.
bool m2_is_long_set_of_type(type *t, type **of_type);
bool m2_is_unbounded_array(type *t);
/// The long set's first and last member; false for a record without fields.
bool get_long_set_bounds(type *t, int64_t *low, int64_t *high);
void m2_print_bounds(type *t, ui_file &stream, bool print_high);

} // namespace vesk
