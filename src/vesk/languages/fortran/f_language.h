// Fortran: the language record, the Fortran types of each architecture, characters and strings, types in Fortran's
// notation, values with Fortran's arrays, logicals and complex numbers, and the COMMON blocks of a frame.
#pragma once

#include "vesk/languages/language.h"

#include <string>
#include <string_view>

namespace vesk {

class ui_file;
class value;
class veskarch;
struct type;

/// The Fortran types of one architecture.
struct builtin_f_type {
  type *builtin_character, *builtin_integer, *builtin_integer_s2, *builtin_logical, *builtin_logical_s1,
      *builtin_logical_s2, *builtin_logical_s8, *builtin_real, *builtin_real_s8, *builtin_real_s16, *builtin_complex_s8,
      *builtin_complex_s16, *builtin_complex_s32, *builtin_void;
};

/// The architecture's table, made on first use.
const builtin_f_type &get_builtin_f_type(veskarch *arch);

void f_printchar(int c, type *char_type, ui_file &stream);
void f_emit_char(int c, type *char_type, ui_file &stream, int quoter);
void f_printstr(ui_file &stream, type *char_type, const uint8_t *bytes, unsigned length, std::string_view encoding,
                bool force_ellipses, const value_print_options &options);
/// The character set of a character type by its length: "unrecognized character type" for one of 2 bytes, say.
std::string f_get_encoding(type *char_type);
/// The default word-break characters without the colon, so that mod::var completes as one word.
std::string_view f_word_break_characters();

void f_print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                  const type_print_options &flags);
void f_type_print_base(type *t, ui_file &stream, int show, int level);
void f_type_print_varspec_prefix(type *t, ui_file &stream, int show, bool passed_a_ptr);
void f_type_print_varspec_suffix(type *t, ui_file &stream, int show, bool passed_a_ptr, int arrayprint_recurse_level);
/// The bounds of an array or string type's index range: "Lower bound may not be '*' in F77" for an undefined low
/// bound; an undefined high bound (an assumed-size array) reads as the low bound.
int f77_get_lowerbound(type *t);
int f77_get_upperbound(type *t);

void f_val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                 const value_print_options &options);
/// Settles the length of an array or string type (and of its element arrays) from its bounds.
void f77_get_dynamic_length_of_aggregate(type *t);

int f_parse(parser_state &state);
[[noreturn]] void f_error(parser_state &state, const char *message);

void _initialize_f_language();
void _initialize_f_valprint();

} // namespace vesk
