/*
 * Defines Pascal as a language: its operator table, the printing of characters and strings, the
 * recognition of string records and the search for the main program's name. The language object
 * mostly forwards to free functions, which the rest of the Pascal code can also call directly.
 * Character printing carries a quote state from one character to the next, so that literal text
 * and #NN codes join into one Pascal literal. _initialize_pascal_language registers the language
 * object and a hook that supplies the main program's name.
 */
#include "vesk/languages/pascal/pascal_language.h"

#include "vesk/languages/pascal/pascal_lexer.h"
#include "vesk/languages/pascal/pascal_type_print.h"
#include "vesk/languages/pascal/pascal_value_print.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/parse.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_format.h"

#include <cstring>

namespace vesk {

// Rows are told apart by opcode, not by text: "-" is both subtraction and negation, and "@" both
// repetition and address-of. The words and, or and xor stand for the bitwise opcodes. The row with
// OP_NULL ends the table and must stay last.
const op_print pascal_op_print_tab[] = {
    {",", BINOP_COMMA, PREC_COMMA, false},
    {":=", BINOP_ASSIGN, PREC_ASSIGN, true},
    {"or", BINOP_BITWISE_IOR, PREC_BITWISE_IOR, false},
    {"xor", BINOP_BITWISE_XOR, PREC_BITWISE_XOR, false},
    {"and", BINOP_BITWISE_AND, PREC_BITWISE_AND, false},
    {"=", BINOP_EQUAL, PREC_EQUAL, false},
    {"<>", BINOP_NOTEQUAL, PREC_EQUAL, false},
    {"<=", BINOP_LEQ, PREC_ORDER, false},
    {">=", BINOP_GEQ, PREC_ORDER, false},
    {">", BINOP_GTR, PREC_ORDER, false},
    {"<", BINOP_LESS, PREC_ORDER, false},
    {"shr", BINOP_RSH, PREC_SHIFT, false},
    {"shl", BINOP_LSH, PREC_SHIFT, false},
    {"+", BINOP_ADD, PREC_ADD, false},
    {"-", BINOP_SUB, PREC_ADD, false},
    {"*", BINOP_MUL, PREC_MUL, false},
    {"/", BINOP_DIV, PREC_MUL, false},
    {"div", BINOP_INTDIV, PREC_MUL, false},
    {"mod", BINOP_REM, PREC_MUL, false},
    {"@", BINOP_REPEAT, PREC_REPEAT, false},
    {"-", UNOP_NEG, PREC_PREFIX, false},
    {"not", UNOP_LOGICAL_NOT, PREC_PREFIX, false},
    {"^", UNOP_IND, PREC_SUFFIX, true},
    {"@", UNOP_ADDR, PREC_PREFIX, false},
    {"sizeof", UNOP_SIZEOF, PREC_PREFIX, false},
    {"", OP_NULL, PREC_NULL, false},
};

namespace {

// The symbols of one compiler family's programs: present in all of them, and the main program's two names.
constexpr const char *OPK_P_INITIALIZE = "_p_initialize";
constexpr const char *OPK_MAIN_PROGRAM_NAME_1 = "_p__M0_main_program";
constexpr const char *OPK_MAIN_PROGRAM_NAME_2 = "pascal_main_program";

/// Shown literally between apostrophes; everything else is #NN.
bool printable(int64_t c) {
  // Codes 128 to 159 and 127 are never literal. Codes from 160 to 255 are literal unless
  // sevenbit_strings is set, so 233 appears either as itself or as #233.
  return ((c >= 32 && c <= 126) || (c >= 160 && c <= 255)) && (c < 128 || !pager().sevenbit_strings);
}

// in_quotes says whether an apostrophe is still open, and the caller must close it after the last
// character. The characters A, 10, B give 'A'#10'B': the 10 closes the first quote and the B opens
// another. An apostrophe is doubled inside quotes, so one printed alone comes out as four.
void pascal_one_char(int64_t c, ui_file &stream, bool &in_quotes) {
  if (c == '\'' || printable(c)) {
    if (!in_quotes) fputs_filtered("'", stream);
    in_quotes = true;
    if (c == '\'')
      fputs_filtered("''", stream);
    else
      fprintf_filtered(stream, "%c", char(c));
    return;
  }
  if (in_quotes) fputs_filtered("'", stream);
  in_quotes = false;
  fprintf_filtered(stream, "#%d", int(c));
}

} // namespace

void pascal_printchar(int c, type *, ui_file &stream) {
  bool in_quotes = false;
  pascal_one_char(c, stream, in_quotes);
  if (in_quotes) fputs_filtered("'", stream);
}

// The length counts elements, not bytes. Runs of equal elements are folded, and print_max limits
// how much is shown.
void pascal_printstr(ui_file &stream, type *elttype, const uint8_t *bytes, unsigned length, bool force_ellipses,
                     const value_print_options &options) {
  const orx_endian order = type_byte_order(elttype);
  // Elements wider than the widest integer cannot be characters; they are read by their first eight bytes.
  const size_t width = check_typedef(elttype)->length;
  // The read is capped at eight bytes because the result has to fit an int64_t; stepping between
  // elements still uses the full width.
  const size_t read_width = std::min<size_t>(width, 8);
  const auto element = [&](unsigned i) -> int64_t {
    if (width == 0) return 0;
    return int64_t(extract_unsigned_integer(bytes + size_t(i) * width, read_width, order));
  };
  // One trailing zero is taken as the terminator and dropped; further zeros are content, so a, b,
  // 0, 0 prints as 'ab'#0. With force_ellipses the text is known to be cut off, and its last
  // element is kept whatever it is.
  if (!force_ellipses && length > 0 && element(length - 1) == 0) --length;
  // A width of zero also ends here, before the loop compares or steps through elements that have
  // no size.
  if (length == 0 || width == 0) {
    fputs_filtered("''", stream);
    return;
  }
  unsigned i = 0, things_printed = 0;
  bool in_quotes = false, need_comma = false;
  while (i < length && things_printed < options.print_max) {
    quit_if_interrupted();
    if (need_comma) {
      fputs_filtered(", ", stream);
      need_comma = false;
    }
    unsigned reps = 1;
    // The full width is compared, so wide elements that differ beyond the bytes read for printing
    // are not folded together. The count runs to the end of the string and is not limited by
    // print_max.
    while (i + reps < length && std::memcmp(bytes + size_t(i) * width, bytes + size_t(i + reps) * width, width) == 0)
      ++reps;
    const int64_t c = element(i);
    // With a threshold of 10, a run of 10 is printed one by one, while ab followed by twelve x
    // prints as 'ab', 'x' <repeats 12 times>. The open quote is closed first because
    // pascal_printchar writes its own pair.
    if (reps > options.repeat_count_threshold) {
      if (in_quotes) {
        fputs_filtered("', ", stream);
        in_quotes = false;
      }
      pascal_printchar(int(c), elttype, stream);
      fprintf_filtered(stream, " <repeats %u times>", reps);
      i += reps;
      // A folded run costs the threshold and not its real length, so a long run does not use up
      // print_max by itself.
      things_printed += options.repeat_count_threshold;
      need_comma = true;
    } else {
      pascal_one_char(c, stream, in_quotes);
      ++i;
      ++things_printed;
    }
  }
  if (in_quotes) fputs_filtered("'", stream);
  // If i is short of the length, print_max stopped the loop: with a limit of 3, abcd prints as
  // 'abc'... with the dots outside the quotes.
  if (force_ellipses || i < length) fputs_filtered("...", stream);
}

// A string is recognised by the number and names of its fields, and layout is that number, which
// index_string_record relies on to find the characters. Null and anything but a struct give no
// layout.
std::optional<pascal_string_layout> is_pascal_string_type(type *t) {
  if (t == nullptr || t->code() != TYPE_CODE_STRUCT) return std::nullopt;
  const field_list &f = t->fields();
  // Bit positions become byte offsets: with a one-byte length at bit 0 and the characters at bit
  // 8, length_pos is 0, length_size 1 and string_pos 1. A length field without a type gives size
  // 0.
  const auto string_from = [&](int layout, size_t length_field, size_t chars_field, type *char_type) {
    pascal_string_layout result;
    result.layout = layout;
    result.length_pos = f[length_field].loc.bitpos / 8;
    result.length_size = f[length_field].type != nullptr ? int(f[length_field].type->length) : 0;
    result.string_pos = f[chars_field].loc.bitpos / 8;
    result.char_type = char_type;
    result.arrayname = f[chars_field].name;
    return result;
  };
  if (f.size() == 2 && f[0].name == "length" && f[1].name == "st") {
    type *chars = f[1].type;
    return string_from(2, 0, 1, chars != nullptr ? chars->target() : nullptr);
  }
  if (f.size() == 3 && f[0].name == "Capacity" && f[1].name == "length") {
    type *char_type = f[2].type != nullptr ? f[2].type->target() : nullptr;
    // The third field may be an array of characters or a pointer to such an array; the second case
    // needs one more step to reach the character type. char_type stays null if the field leads to
    // no type, and the record still counts as a string.
    if (char_type != nullptr && char_type->code() == TYPE_CODE_ARRAY) char_type = char_type->target();
    return string_from(3, 1, 2, char_type);
  }
  return std::nullopt;
}

// The initialisation symbol is required first, so a program that merely has one of the main names
// is not taken for Pascal. If both main names exist, the first is returned.
const char *pascal_main_name() {
  if (!lookup_minimal_symbol(OPK_P_INITIALIZE)) return nullptr;
  if (lookup_minimal_symbol(OPK_MAIN_PROGRAM_NAME_1)) return OPK_MAIN_PROGRAM_NAME_1;
  if (lookup_minimal_symbol(OPK_MAIN_PROGRAM_NAME_2)) return OPK_MAIN_PROGRAM_NAME_2;
  return nullptr;
}

pascal_language_defn::pascal_language_defn() {
  la_name = "pascal";
  la_natural_name = "Pascal";
  la_language = language_pascal;
  la_range_check = range_check_on;
  la_name_of_this = "this";
  la_op_print_tab = pascal_op_print_tab;
}

int pascal_language_defn::la_parser(parser_state &state) const { return pascal_parse(state); }

void pascal_language_defn::la_error(const char *message) const { pascal_error(pstate(), message); }

void pascal_language_defn::printchar(int c, type *char_type, ui_file &stream) const {
  pascal_printchar(c, char_type, stream);
}

void pascal_language_defn::printstr(ui_file &stream, type *elttype, const uint8_t *bytes, unsigned length,
                                    std::string_view, bool force_ellipses, const value_print_options &options) const {
  pascal_printstr(stream, elttype, bytes, length, force_ellipses, options);
}

// The last argument is ignored: the character comes out as a complete literal with its own quotes,
// or as a #NN code.
void pascal_language_defn::emitchar(int c, type *char_type, ui_file &stream, int) const {
  pascal_printchar(c, char_type, stream);
}

void pascal_language_defn::print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                                      const type_print_options &flags) const {
  pascal_print_type(t, varstring, stream, show, level, flags);
}

void pascal_language_defn::print_typedef(type *t, symbol *new_symbol, ui_file &stream) const {
  pascal_print_typedef(t, new_symbol, stream);
}

void pascal_language_defn::val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                                     value &original, const value_print_options &options) const {
  pascal_val_print(t, embedded_offset, address, stream, recurse, original, options);
}

void pascal_language_defn::value_print(value &v, ui_file &stream, const value_print_options &options) const {
  pascal_value_print(v, stream, options);
}

// The null entry ends the vector and must stay last. The character and boolean types are the
// built-ins that the grammar actions use for string literals and comparison results.
void pascal_language_defn::language_arch_info(veskarch *arch, struct language_arch_info &info) const {
  const builtin_type &b = get_builtin_type(arch);
  info.primitive_type_vector = {b.builtin_int,
                                b.builtin_long,
                                b.builtin_short,
                                b.builtin_char,
                                b.builtin_float,
                                b.builtin_double,
                                b.builtin_void,
                                b.builtin_long_long,
                                b.builtin_signed_char,
                                b.builtin_unsigned_char,
                                b.builtin_unsigned_short,
                                b.builtin_unsigned_int,
                                b.builtin_unsigned_long,
                                b.builtin_unsigned_long_long,
                                b.builtin_long_double,
                                b.builtin_complex,
                                b.builtin_double_complex,
                                nullptr};
  info.string_char_type = b.builtin_char;
  info.bool_type_symbol = "boolean";
  info.bool_type_default = b.builtin_bool;
}

// The language object is static because add_language takes it by name and it has to outlive this
// call.
void _initialize_pascal_language() {
  static const pascal_language_defn pascal_language;
  add_language(pascal_language);
  // Asked when neither Ada's nor Go's main program is found.
  add_main_name_hook(
      [] {
        // A std::string must not be built from a null pointer, so a missing main program is passed
        // on as an empty string.
        const char *name = pascal_main_name();
        return std::string(name != nullptr ? name : "");
      },
      true);
}

} // namespace vesk
