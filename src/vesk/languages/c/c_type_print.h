// The C family's type printer.
#pragma once

#include "vesk/symbols/symbol.h"
#include "vesk/types/type_print_options.h"

#include <string_view>

namespace vesk {

class ui_file;
struct type;

/// The type declared around the variable name (which may be empty): int (*f)(char), char *argv[3].
void c_print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                  const type_print_options &flags);
void c_print_typedef(type *t, symbol *new_symbol, ui_file &stream);
void c_type_print_base(type *t, ui_file &stream, int show, int level, const type_print_options &flags);
void c_type_print_varspec_prefix(type *t, ui_file &stream, int show, bool passed_a_ptr, bool need_post_space,
                                 const type_print_options &flags);
void c_type_print_varspec_suffix(type *t, ui_file &stream, int show, bool passed_a_ptr, bool demangled_args,
                                 const type_print_options &flags);
void c_type_print_args(type *t, ui_file &stream, bool linkage_name, enum language language,
                       const type_print_options &flags);
void c_type_print_modifier(type *t, ui_file &stream, bool need_pre_space, bool need_post_space);
/// The part of a qualified name after its last top-level "::".
std::string_view remove_qualifiers(std::string_view name);

} // namespace vesk
