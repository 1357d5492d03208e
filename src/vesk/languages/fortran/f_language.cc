// The Fortran language record, its types, its operator spellings (.AND., .EQ., ** for a dereference) and its
// characters and strings.
#include "vesk/languages/fortran/f_language.h"

#include "vesk/languages/c/c_value_print.h"
#include "vesk/support/charset.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/cp_namespace.h"
#include "vesk/symbols/symbol_completion.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/parse.h"
#include "vesk/values/string_print.h"

#include <map>
#include <memory>

namespace vesk {
namespace {

// The same spelling can stand for a binary and a unary operator, as "+" and "-" do, so a row is
// told apart by its opcode and not by its text. The row with the empty text and OP_NULL ends the
// table and must stay last.
const op_print f_op_print_tab[] = {
    {"+", BINOP_ADD, PREC_ADD, false},
    {"+", UNOP_PLUS, PREC_PREFIX, false},
    {"-", BINOP_SUB, PREC_ADD, false},
    {"-", UNOP_NEG, PREC_PREFIX, false},
    {"*", BINOP_MUL, PREC_MUL, false},
    {"/", BINOP_DIV, PREC_MUL, false},
    {"DIV", BINOP_INTDIV, PREC_MUL, false},
    {"MOD", BINOP_REM, PREC_MUL, false},
    {"=", BINOP_ASSIGN, PREC_ASSIGN, true},
    {".OR.", BINOP_LOGICAL_OR, PREC_LOGICAL_OR, false},
    {".AND.", BINOP_LOGICAL_AND, PREC_LOGICAL_AND, false},
    {".NOT.", UNOP_LOGICAL_NOT, PREC_PREFIX, false},
    {".EQ.", BINOP_EQUAL, PREC_EQUAL, false},
    {".NE.", BINOP_NOTEQUAL, PREC_EQUAL, false},
    {".LE.", BINOP_LEQ, PREC_ORDER, false},
    {".GE.", BINOP_GEQ, PREC_ORDER, false},
    {".GT.", BINOP_GTR, PREC_ORDER, false},
    {".LT.", BINOP_LESS, PREC_ORDER, false},
    {"**", UNOP_IND, PREC_PREFIX, false},
    {"@", BINOP_REPEAT, PREC_REPEAT, false},
    {"", OP_NULL, PREC_REPEAT, false},
};

// Holds the type tables already built, one for each architecture asked about. The tables sit
// behind unique_ptr, so the references that get_builtin_f_type returns stay good as more
// architectures are added.
struct f_state {
  std::map<veskarch *, std::unique_ptr<builtin_f_type>> types;
};

// A local static is built on the first call, so the state is ready whichever initializer asks for
// it first.
f_state &state() {
  static f_state s;
  return s;
}

// Widths come from the architecture's layout while the names are fixed: "integer*2" is as wide as
// the target's short, and "real*16" as wide as its long double, whatever that width is. The real
// types have to be made before the complex types, which take them as their component types.
void build_fortran_types(veskarch *arch, builtin_f_type &t) {
  const type_layout &layout = get_type_layout(arch);
  t.builtin_void = arch_type(arch, TYPE_CODE_VOID, 1, "VOID");
  t.builtin_character = arch_integer_type(arch, 8, false, "character");
  t.builtin_logical_s1 = arch_boolean_type(arch, 8, true, "logical*1");
  t.builtin_integer_s2 = arch_integer_type(arch, int(layout.short_bit), false, "integer*2");
  t.builtin_logical_s2 = arch_boolean_type(arch, int(layout.short_bit), true, "logical*2");
  t.builtin_logical_s8 = arch_boolean_type(arch, int(layout.long_long_bit), true, "logical*8");
  t.builtin_integer = arch_integer_type(arch, int(layout.int_bit), false, "integer");
  t.builtin_logical = arch_boolean_type(arch, int(layout.int_bit), true, "logical*4");
  t.builtin_real = arch_float_type(arch, int(layout.float_bit), "real", layout.float_format);
  t.builtin_real_s8 = arch_float_type(arch, int(layout.double_bit), "real*8", layout.double_format);
  t.builtin_real_s16 = arch_float_type(arch, int(layout.long_double_bit), "real*16", layout.long_double_format);
  t.builtin_complex_s8 = arch_complex_type(arch, "complex*8", t.builtin_real);
  t.builtin_complex_s16 = arch_complex_type(arch, "complex*16", t.builtin_real_s8);
  t.builtin_complex_s32 = arch_complex_type(arch, "complex*32", t.builtin_real_s16);
}

bool big_endian(veskarch *arch) { return get_type_layout(arch).order == ::byte_order::big; }

// Mostly forwards to the Fortran functions declared in the header. Top-level value printing and
// nonlocal symbol lookup go to the C and C++ code instead, so a change there reaches Fortran as
// well.
class f_language_defn final : public language_defn {
public:
  f_language_defn() {
    la_name = "fortran";
    la_natural_name = "Fortran";
    la_language = language_fortran;
    la_range_check = range_check_on;
    // The next settings are where Fortran departs from C: names ignore case, arrays are stored by
    // column, and strings count from 1.
    la_case_sensitivity = case_sensitive_off;
    la_array_ordering = array_column_major;
    la_macro_expansion = macro_expansion_no;
    la_op_print_tab = f_op_print_tab;
    c_style_arrays = false;
    string_lower_bound = 1;
  }
  int la_parser(parser_state &state) const override { return f_parse(state); }
  // The interface passes no parser state here, so the current one from pstate() is used.
  [[noreturn]] void la_error(const char *message) const override { f_error(pstate(), message); }
  void printchar(int c, type *char_type, ui_file &stream) const override { f_printchar(c, char_type, stream); }
  void printstr(ui_file &stream, type *elttype, const uint8_t *bytes, unsigned length, std::string_view encoding,
                bool force_ellipses, const value_print_options &options) const override {
    f_printstr(stream, elttype, bytes, length, encoding, force_ellipses, options);
  }
  void emitchar(int c, type *char_type, ui_file &stream, int quoter) const override {
    f_emit_char(c, char_type, stream, quoter);
  }
  void print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                  const type_print_options &flags) const override {
    f_print_type(t, varstring, stream, show, level, flags);
  }
  void val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                 const value_print_options &options) const override {
    f_val_print(t, embedded_offset, address, stream, recurse, original, options);
  }
  void value_print(value &v, ui_file &stream, const value_print_options &options) const override {
    c_value_print(v, stream, options);
  }
  symbol *lookup_symbol_nonlocal(std::string_view name, const block *context, domain_enum domain) const override {
    return cp_lookup_symbol_nonlocal(name, context, domain);
  }
  std::string_view word_break_characters() const override { return f_word_break_characters(); }
  std::vector<std::string> make_symbol_completion_list(std::string_view text, std::string_view word,
                                                       int code) const override {
    // The colon that f_word_break_characters leaves out is passed here as an extra break
    // character, so the two belong together: a change to how mod::var is split has to consider
    // both.
    return default_make_symbol_completion_list_break_on(text, word, ":", type_code(code));
  }
  void language_arch_info(veskarch *arch, struct language_arch_info &info) const override {
    const builtin_f_type &t = get_builtin_f_type(arch);
    // These are the types offered as the language's primitives. Their names come from
    // build_fortran_types, so renaming a type there changes the name it is offered under.
    info.primitive_type_vector = {t.builtin_character,  t.builtin_logical,  t.builtin_logical_s1, t.builtin_logical_s2,
                                  t.builtin_logical_s8, t.builtin_integer,  t.builtin_integer_s2, t.builtin_real,
                                  t.builtin_real_s8,    t.builtin_real_s16, t.builtin_complex_s8, t.builtin_complex_s16,
                                  t.builtin_void};
    info.string_char_type = t.builtin_character;
    info.bool_type_symbol = "logical";
    info.bool_type_default = t.builtin_logical_s2;
  }
};

} // namespace

const builtin_f_type &get_builtin_f_type(veskarch *arch) {
  // The first request for an architecture inserts an empty pointer, which is what the test below
  // detects; later requests find the finished table and return the same reference.
  std::unique_ptr<builtin_f_type> &table = state().types[arch];
  if (table == nullptr) {
    table = std::make_unique<builtin_f_type>();
    build_fortran_types(arch, *table);
  }
  return *table;
}

// Goes by length after typedefs are resolved: 1 byte gives the target's character set, 4 bytes
// give UTF-32 in the target's byte order, and every other length is an error. A type without an
// architecture counts as big-endian.
std::string f_get_encoding(type *char_type) {
  veskarch *arch = get_type_arch(char_type);
  switch (check_typedef(char_type)->length) {
  case 1: return target_charset(arch == nullptr || big_endian(arch));
  case 4: return arch == nullptr || big_endian(arch) ? "UTF-32BE" : "UTF-32LE";
  default: error("unrecognized character type");
  }
}

void f_emit_char(int c, type *char_type, ui_file &stream, int quoter) {
  generic_emit_char(c, char_type, stream, quoter, f_get_encoding(char_type));
}

void f_printchar(int c, type *char_type, ui_file &stream) {
  fputs_filtered("'", stream);
  // Goes through the current language and not straight to f_emit_char, so if another language is
  // current, its way of writing characters applies between the apostrophes.
  current_language()->emitchar(c, char_type, stream, '\'');
  fputs_filtered("'", stream);
}

void f_printstr(ui_file &stream, type *char_type, const uint8_t *bytes, unsigned length, std::string_view encoding,
                bool force_ellipses, const value_print_options &options) {
  // Worked out even when the caller names an encoding, so a character type of an unsupported
  // length is an error in either case. The string is a named local because the view passed below
  // points into it.
  const std::string own = f_get_encoding(char_type);
  // The kind prefix of a 4-byte character literal, so such a string reads as 4_'abc'.
  if (check_typedef(char_type)->length == 4) fputs_filtered("4_", stream);
  generic_printstr(stream, char_type, bytes, length, encoding.empty() ? std::string_view(own) : encoding,
                   force_ellipses, '\'', false, options);
}

std::string_view f_word_break_characters() {
  // Built once and kept for the life of the program, which keeps the returned view valid. Filling
  // the gap with the last character changes the order, "ab:cd" becoming "abdc", which does no harm
  // in a set of characters. If the colon is itself last, it is simply removed.
  static const std::string characters = [] {
    std::string text(default_word_break_characters_text());
    // The copy's last character takes the colon's place.
    if (const size_t colon = text.find(':'); colon != std::string::npos) {
      text[colon] = text.back();
      text.pop_back();
    }
    return text;
  }();
  return characters;
}

void _initialize_f_language() {
  // Static, since the record is registered by reference and has to stay alive after this function
  // returns.
  static const f_language_defn f_language;
  add_language(f_language);
}

} // namespace vesk
