// Printing types through the current language: the shared entry points, the typedef tables and the settings of
// `set print type`.
#pragma once

#include "vesk/types/type_print_options.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesk {

class ui_file;
struct symbol;
struct type;

/// Through the current language's printer at nesting 0 with `default_ptype_flags`.
void type_print(type *t, std::string_view varstring, ui_file &stream, int show);
/// What the current language prints for the type at level -1; nothing when printing failed.
std::optional<std::string> type_to_string(type *t);
void typedef_print(type *t, symbol *new_symbol, ui_file &stream);
/// A scalar in the form of its type: an enumerator, a number, a character, TRUE or FALSE.
void print_type_scalar(type *t, int64_t value, ui_file &stream);
/// The literals of the enumeration T in parentheses, each value that does not follow from the one before after
/// ASSIGN: "(RED, GREEN, BLUE = 7)".
void print_enum_literals(type *t, ui_file &stream, std::string_view assign);

/// Adds the typedefs declared in the class and its base classes; the first entry for a type stays.
void recursively_update_typedef_hash(typedef_hash_table *table, type *t);
/// Adds the class's template parameters that are types.
void add_template_parameters(typedef_hash_table *table, type *t);
/// The name to print instead of the type, or null.
const std::string *find_typedef_in_hash(const type_print_options &flags, type *t);
/// A name that the tables give for a type, with the type of the entry that gave it. Entries match by `types_equal`,
/// which ignores qualifiers: a `const int` finds the entry of a template parameter that stands for `int`, and is
/// printed "const T"; an `int` finds none in one that stands for `const int`.
struct typedef_name {
  const std::string *name;
  type *entry_type;
};
std::optional<typedef_name> find_typedef_name(const type_print_options &flags, type *t);

void _initialize_typeprint();

} // namespace vesk
