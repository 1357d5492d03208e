// Expanding C preprocessor macros in the text that users type: object-like and function-like macros with
// stringification, token pasting and variable arguments, and the scopes that say which definitions are in force.
#pragma once

#include "vesk/symbols/c_source_scanner.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

struct macro_definition;
struct macro_source_file;
struct macro_table;
struct symtab_and_line;

/// The definition in force for a name, or null.
using macro_lookup_ftype = std::function<const macro_definition *(std::string_view name)>;

/// Every macro invocation in TEXT, fully expanded.
std::string macro_expand(std::string_view text, const macro_lookup_ftype &lookup);
/// When TEXT begins with a complete macro invocation: its expansion, with TEXT moved past it. Otherwise nothing,
/// and TEXT unchanged.
std::optional<std::string> macro_expand_next(std::string_view &text, const macro_lookup_ftype &lookup);
[[noreturn]] void macro_expand_once(std::string_view text, const macro_lookup_ftype &lookup);
/// TEXT as a C string literal.
std::string macro_stringify(std::string_view text);

constexpr bool macro_is_whitespace(int c) { return c_is_whitespace(c); }
constexpr bool macro_is_digit(int c) { return c_is_digit(c); }
constexpr bool macro_is_identifier_nondigit(int c) { return c_is_identifier_nondigit(c); }

/// A place in a table's inclusion tree at which definitions are looked up.
struct macro_scope {
  macro_source_file *file = nullptr;
  int line = 0;
};

/// The table of the user's own definitions, made when first needed.
macro_table &macro_user_macros();
std::unique_ptr<macro_scope> user_macro_scope();
/// The scope of a source position; null when its symtab has no macro information.
std::unique_ptr<macro_scope> sal_macro_scope(const symtab_and_line &position);
/// The user's definitions first, then those in force at the scope.
const macro_definition *standard_macro_lookup(std::string_view name, const macro_scope &scope);

} // namespace vesk
