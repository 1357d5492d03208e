// The C family's value, character and string printers.
#pragma once

#include "vesk/languages/c/c_lexer.h"
#include "vesk/languages/language.h"
#include "vesk/support/core_addr.h"

#include <string>
#include <string_view>

namespace vesk {

class ui_file;
class value;
class veskarch;
struct type;
struct value_print_options;

/// The character kind of an element type, and with `charset` the name of its character set.
c_string_type classify_type(type *elttype, veskarch *arch, std::string *charset);
std::string charset_for_string_type(int kind, veskarch *arch);
/// Whether an array of, or a pointer to, this type prints as text under the format letter (0 for none).
bool c_textual_element_type(type *t, char format);
void c_emit_char(int c, type *t, ui_file &stream, int quoter);
void c_printchar(int c, type *t, ui_file &stream);
void c_printstr(ui_file &stream, type *t, const uint8_t *bytes, unsigned length, std::string_view encoding,
                bool force_ellipses, const value_print_options &options);
void c_val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                 const value_print_options &options);
void c_value_print(value &v, ui_file &stream, const value_print_options &options);
/// The string a C array or pointer holds: `length` characters, or with -1 up to the first null.
language_defn::string_contents c_get_string(value &v, int length);

} // namespace vesk
