// Types in Pascal notation: "name : type" declarations, "^" pointers, "array [lo..hi] of", "set of", ranges lo..hi,
// enumerations (a, b := 5, c), records and objects with their sections and methods, and functions and procedures.
// A type prints as a prefix (before the declared name), a base and a suffix (after it).
#pragma once

#include "vesk/symbols/symbol.h"
#include "vesk/types/type_print_options.h"

#include <string_view>

namespace vesk {

class ui_file;
struct type;

void pascal_print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                       const type_print_options &flags);
void pascal_print_typedef(type *t, symbol *new_symbol, ui_file &stream);
void pascal_type_print_base(type *t, ui_file &stream, int show, int level, const type_print_options &flags);
void pascal_type_print_varspec_prefix(type *t, ui_file &stream, int show, bool passed_a_ptr,
                                      const type_print_options &flags);
void pascal_type_print_varspec_suffix(type *t, ui_file &stream, int show, bool passed_a_ptr, bool demangled_args,
                                      const type_print_options &flags);
/// The method's name and the argument types its physical name spells: __ct__4TFOO7integer named init prints
/// "init (TFOO, integer)".
void pascal_type_print_method_args(std::string_view physname, std::string_view methodname, ui_file &stream);
void pascal_print_func_args(type *t, ui_file &stream, const type_print_options &flags);

} // namespace vesk
