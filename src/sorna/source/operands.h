// The small readers with which a directive takes its operands from the assembly's cursor.
#pragma once

#include "sorna/expr/expression.h"
#include "sorna/messages.h"
#include "sorna/source/cursor.h"

#include <optional>
#include <string>

namespace sorna {

class assembly;

/// An absent expression is 0; so, after an error, is one that is not constant.
int64_t get_absolute_expression(assembly &as);
/// The same, as a record that tells an absent expression (`O_absent`) from a constant.
expression get_absolute_expr(assembly &as);

/// An address that is known by now; anything else is reported and becomes 0.
located_expression get_known_segmented_expression(assembly &as);

/// Takes a comma if one comes next, and a blank on either side of it.
bool accept_comma(cursor &in);

/// Skips a blank and looks whether the statement ends there.
bool is_it_end_of_statement(cursor &in);
/// Steps past the statement's terminator; anything before it is reported as junk.
void demand_empty_rest_of_line(assembly &as);
/// Steps past the statement's terminator without complaint.
void ignore_rest_of_line(assembly &as);

/// Reports an error and skips the rest of the statement.
template <class... Args> void refuse_statement(assembly &as, format_string<Args...> text, const Args &...arguments) {
  as_bad<Args...>(as, text, arguments...);
  ignore_rest_of_line(as);
}

/// Takes the rest of the statement without its terminator. Separators within strings and after a backslash do not end
/// it; with `mri_string`, apostrophes make strings too.
std::string_view find_end_of_line(assembly &as, bool mri_string = false);

/// The same with no warning about a string that is left open.
void skip_statement(cursor &in);

/// The next character of a string whose opening quote has been read; nothing at the closing quote.
std::optional<uint8_t> next_char_of_string(assembly &as);
/// Reads a quoted string. Without one: an error, and the statement is skipped.
std::optional<std::string> demand_copy_string(assembly &as);
/// The same for a string that may not hold a NUL; when it does, the cursor stays behind the string.
std::optional<std::string> demand_copy_C_string(assembly &as);

/// Reads a name, bare or quoted, and the blank after it. Without one: an error, and the statement is skipped.
/// The view is good to the end of the statement.
std::optional<std::string_view> read_symbol_name(assembly &as);

} // namespace sorna
