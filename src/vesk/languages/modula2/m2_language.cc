/*
 * Registers Modula-2 as a language and supplies the behaviour that differs from the shared code.
 * Expressions enter at evaluate_exp, where HIGH and subscripts get their own evaluators and other
 * opcodes go to the standard one. Characters and strings pass from the language record to
 * m2_printchar and m2_printstr, which come back to the current language's emitchar for each
 * character. The built-in types are cached per architecture, while the evaluation descriptor and
 * the language record are single static objects handed out by reference.
 */
#include "vesk/languages/modula2/m2_language.h"

#include "vesk/languages/c/c_value_print.h"
#include "vesk/languages/modula2/m2_lexer.h"
#include "vesk/languages/modula2/m2_type_print.h"
#include "vesk/languages/modula2/m2_value_print.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/casts.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/members.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/parse.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/user_operators.h"
#include "vesk/values/value_arithmetic.h"
#include "vesk/values/value_format.h"

#include <map>

namespace vesk {

// Rows are told apart by opcode, not by spelling: `+` and `-` each stand once as a binary and once
// as a prefix operator. The last column is true for `:=` alone, which groups from the right. The
// OP_NULL row ends the table and has to stay last. The array is const, so it is the extern
// declaration in the header that lets other sources link to it.
const op_print m2_op_print_tab[] = {
    {"+", BINOP_ADD, PREC_ADD, false},
    {"+", UNOP_PLUS, PREC_PREFIX, false},
    {"-", BINOP_SUB, PREC_ADD, false},
    {"-", UNOP_NEG, PREC_PREFIX, false},
    {"*", BINOP_MUL, PREC_MUL, false},
    {"/", BINOP_DIV, PREC_MUL, false},
    {"DIV", BINOP_INTDIV, PREC_MUL, false},
    {"MOD", BINOP_REM, PREC_MUL, false},
    {":=", BINOP_ASSIGN, PREC_ASSIGN, true},
    {"OR", BINOP_LOGICAL_OR, PREC_LOGICAL_OR, false},
    {"AND", BINOP_LOGICAL_AND, PREC_LOGICAL_AND, false},
    {"NOT", UNOP_LOGICAL_NOT, PREC_PREFIX, false},
    {"=", BINOP_EQUAL, PREC_EQUAL, false},
    {"<>", BINOP_NOTEQUAL, PREC_EQUAL, false},
    {"<=", BINOP_LEQ, PREC_ORDER, false},
    {">=", BINOP_GEQ, PREC_ORDER, false},
    {">", BINOP_GTR, PREC_ORDER, false},
    {"<", BINOP_LESS, PREC_ORDER, false},
    {"^", UNOP_IND, PREC_PREFIX, false},
    {"@", BINOP_REPEAT, PREC_REPEAT, false},
    {"CAP", UNOP_CAP, PREC_BUILTIN_FUNCTION, false},
    {"CHR", UNOP_CHR, PREC_BUILTIN_FUNCTION, false},
    {"ORD", UNOP_ORD, PREC_BUILTIN_FUNCTION, false},
    {"FLOAT", UNOP_FLOAT, PREC_BUILTIN_FUNCTION, false},
    {"HIGH", UNOP_HIGH, PREC_BUILTIN_FUNCTION, false},
    {"MAX", UNOP_MAX, PREC_BUILTIN_FUNCTION, false},
    {"MIN", UNOP_MIN, PREC_BUILTIN_FUNCTION, false},
    {"ODD", UNOP_ODD, PREC_BUILTIN_FUNCTION, false},
    {"TRUNC", UNOP_TRUNC, PREC_BUILTIN_FUNCTION, false},
    {"", OP_NULL, PREC_NULL, false},
};

namespace {

// CHAR is 8 bits on every architecture; the other widths come from the architecture's layout.
// INTEGER and CARDINAL share the width of an int and differ in the unsigned flag, so with a 32-bit
// int CARDINAL reaches 4294967295 and INTEGER 2147483647.
builtin_m2_type build_m2_types(veskarch *arch) {
  const type_layout &layout = get_type_layout(arch);
  builtin_m2_type t;
  t.builtin_char = arch_character_type(arch, 8, true, "CHAR");
  t.builtin_int = arch_integer_type(arch, int(layout.int_bit), false, "INTEGER");
  t.builtin_card = arch_integer_type(arch, int(layout.int_bit), true, "CARDINAL");
  t.builtin_real = arch_float_type(arch, int(layout.float_bit), "REAL", nullptr);
  t.builtin_bool = arch_boolean_type(arch, int(layout.int_bit), true, "BOOLEAN");
  return t;
}

} // namespace

const builtin_m2_type &get_builtin_m2_type(veskarch *arch) {
  // Made once for each architecture, as the built-in types are.
  static std::map<const veskarch *, builtin_m2_type> tables;
  // try_emplace inserts an empty entry for a new architecture and reports it in `made`, so the
  // types are built on the first request. A std::map does not move its nodes, which keeps
  // references returned earlier valid as more architectures are added.
  auto [it, made] = tables.try_emplace(arch);
  if (made) it->second = build_m2_types(arch);
  return it->second;
}

namespace {

veskarch *expression_arch(const expression &exp) { return exp.veskarch; }

value_ref_ptr evaluate_high(const expression &exp, int *pos, enum noside noside) {
  // Steps over the UNOP_HIGH opcode, so that `pos` stands at the operand.
  ++*pos;
  value_ref_ptr arg = evaluate_subexp_with_coercion(exp, pos, noside);
  // Outside normal evaluation the operand is evaluated just to move `pos` past it, and the
  // `_m2_high` field is not looked up.
  if (noside != EVAL_NORMAL) return arg;
  arg = coerce_ref(*arg);
  type *t = check_typedef(arg->type);
  if (!m2_is_unbounded_array(t)) return arg;
  type *high_type = t->fields()[1].type;
  value_ref_ptr object = arg;
  value_ref_ptr high = value_struct_elt(object, nullptr, "_m2_high", nullptr, "unbounded structure");
  // Types are compared by address, and the cast gives the result exactly the type the structure
  // declares for its second field.
  if (high->type != high_type) high = value_cast(high_type, *high);
  return high;
}

value_ref_ptr evaluate_subscript(struct type *expect_type, const expression &exp, int *pos, enum noside noside) {
  // Kept so that the fallback below can go back to the opcode and let the standard evaluator read
  // the whole subexpression again.
  const int start = *pos;
  ++*pos;
  // Array and index are evaluated in the order they are stored, and in every mode, since this is
  // what carries `pos` past both of them.
  value_ref_ptr array = evaluate_subexp_with_coercion(exp, pos, noside);
  value_ref_ptr index = evaluate_subexp_with_coercion(exp, pos, noside);
  // A skipped subscript still has to return some value; an int 1 serves as the placeholder.
  if (noside == EVAL_SKIP) return value_from_longest(get_builtin_type(expression_arch(exp)).builtin_int, 1);
  array = coerce_ref(*array);
  type *t = check_typedef(array->type);
  if (m2_is_unbounded_array(t)) {
    type *contents_type = t->fields()[0].type;
    if (check_typedef(contents_type)->code() != TYPE_CODE_PTR) {
      warning("internal error: unbounded array structure is unknown");
      *pos = start;
      return evaluate_subexp_standard(expect_type, exp, pos, noside);
    }
    value_ref_ptr object = array;
    value_ref_ptr contents = value_struct_elt(object, nullptr, "_m2_contents", nullptr, "unbounded structure");
    if (contents->type != contents_type) contents = value_cast(contents_type, *contents);
    // Pointer arithmetic counts in elements: with 4-byte elements, index 3 refers to the element
    // 12 bytes past the start of the contents.
    value_ref_ptr element = value_ptradd(*contents, value_as_long(*index));
    return value_ind(*element);
  }
  if (t->code() != TYPE_CODE_ARRAY) {
    if (!t->name().empty()) error("cannot subscript something of type `%s'", t->name());
    error("cannot subscript requested type");
  }
  // Gives a zero of the element type with the array's own lvalue kind, so a caller that wants just
  // the type gets it without the subscript being carried out.
  if (noside == EVAL_AVOID_SIDE_EFFECTS) return value_zero(t->target(), array->lval);
  return value_subscript(*array, value_as_long(*index));
}

} // namespace

value_ref_ptr evaluate_subexp_modula2(struct type *expect_type, const expression &exp, int *pos, enum noside noside) {
  // Looks at the opcode without moving `pos`: each of the evaluators called here expects to find
  // it still at the opcode.
  switch (exp.opcode(*pos)) {
  case UNOP_HIGH: return evaluate_high(exp, pos, noside);
  case BINOP_SUBSCRIPT: return evaluate_subscript(expect_type, exp, pos, noside);
  default: return evaluate_subexp_standard(expect_type, exp, pos, noside);
  }
}

value_ref_ptr m2_exp_descriptor::evaluate_exp(struct type *expect_type, const expression &exp, int *pos,
                                              enum noside noside) const {
  return evaluate_subexp_modula2(expect_type, exp, pos, noside);
}

const exp_descriptor &exp_descriptor_modula2() {
  static const m2_exp_descriptor descriptor;
  return descriptor;
}

void m2_emit_char(int c, ui_file &stream, int quoter) {
  // Drops the sign extension of a byte held in a signed char: -23 becomes 233.
  c &= 0xff;
  // Codes 32 to 126 print as they are, and those from 160 up do so unless seven-bit output is set.
  // 127 to 159 are always escaped.
  const bool printable = ((c >= 32 && c <= 126) || c >= 160) && (c < 128 || !pager().sevenbit_strings);
  if (printable) {
    if (c == '\\' || c == quoter) fputs_filtered("\\", stream);
    fprintf_filtered(stream, "%c", char(c));
    return;
  }
  switch (c) {
  case 7: fputs_filtered("\\a", stream); break;
  case 8: fputs_filtered("\\b", stream); break;
  case 9: fputs_filtered("\\t", stream); break;
  case 10: fputs_filtered("\\n", stream); break;
  case 12: fputs_filtered("\\f", stream); break;
  case 13: fputs_filtered("\\r", stream); break;
  case 27: fputs_filtered("\\e", stream); break;
  // Three octal digits, padded with zeros, so a digit that follows cannot be taken as part of the
  // escape: code 1 prints as \001.
  default: fprintf_filtered(stream, "\\%.3o", unsigned(c)); break;
  }
}

void m2_printchar(int c, type *char_type, ui_file &stream) {
  fputs_filtered("'", stream);
  // Goes through the current language, not straight to m2_emit_char, so the escapes are those of
  // the language in force. The quote is passed along to be escaped inside the literal.
  current_language()->emitchar(c, char_type, stream, '\'');
  fputs_filtered("'", stream);
}

void m2_printstr(ui_file &stream, type *char_type, const uint8_t *bytes, unsigned length, bool force_ellipses,
                 const value_print_options &options) {
  // An empty string returns here, before the ellipsis test, so `force_ellipses` has no effect on
  // it.
  if (length == 0) {
    fputs_filtered("\"\"", stream);
    return;
  }
  // `i` counts bytes consumed and `things_printed` counts output against print_max; the two part
  // ways at a repeated run. With a threshold of 10, three a's, twenty b's and one c print as
  // "aaa", 'b' <repeats 20 times>, "c".
  unsigned i = 0, things_printed = 0;
  bool in_quotes = false, need_comma = false;
  while (i < length && things_printed < options.print_max) {
    quit_if_interrupted();
    if (need_comma) {
      fputs_filtered(", ", stream);
      need_comma = false;
    }
    // Measures the run from `i` up to the end of the string, not up to print_max, so the count
    // printed is that of the whole run.
    unsigned reps = 1;
    while (i + reps < length && bytes[i + reps] == bytes[i]) ++reps;
    if (reps > options.repeat_count_threshold) {
      if (in_quotes) {
        fputs_filtered("\", ", stream);
        in_quotes = false;
      }
      m2_printchar(bytes[i], char_type, stream);
      fprintf_filtered(stream, " <repeats %u times>", reps);
      i += reps;
      // A collapsed run is charged as `repeat_count_threshold` elements, whatever its real length.
      things_printed += options.repeat_count_threshold;
      // The comma is held back until something follows, so a run at the end leaves none behind.
      need_comma = true;
    } else {
      if (!in_quotes) {
        fputs_filtered("\"", stream);
        in_quotes = true;
      }
      current_language()->emitchar(bytes[i], char_type, stream, '"');
      ++i;
      ++things_printed;
    }
  }
  if (in_quotes) fputs_filtered("\"", stream);
  // `i` short of `length` means the loop stopped at print_max with bytes left over.
  if (force_ellipses || i < length) fputs_filtered("...", stream);
}

m2_language_defn::m2_language_defn() {
  la_name = "modula-2";
  la_natural_name = "Modula-2";
  la_language = language_m2;
  // Under this setting read_number checks literals for overflow; it leaves them unchecked when
  // range checking is off.
  la_range_check = range_check_on;
  c_style_arrays = false;
  la_op_print_tab = m2_op_print_tab;
}

int m2_language_defn::la_parser(parser_state &state) const { return m2_parse(state); }

// The caller hands over a message alone, so the parser state is taken from pstate().
void m2_language_defn::la_error(const char *message) const { m2_error(pstate(), message); }

void m2_language_defn::printchar(int c, type *char_type, ui_file &stream) const { m2_printchar(c, char_type, stream); }

void m2_language_defn::printstr(ui_file &stream, type *elttype, const uint8_t *bytes, unsigned length, std::string_view,
                                bool force_ellipses, const value_print_options &options) const {
  m2_printstr(stream, elttype, bytes, length, force_ellipses, options);
}

void m2_language_defn::emitchar(int c, type *, ui_file &stream, int quoter) const { m2_emit_char(c, stream, quoter); }

void m2_language_defn::print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                                  const type_print_options &flags) const {
  m2_print_type(t, varstring, stream, show, level, flags);
}

void m2_language_defn::print_typedef(type *t, symbol *new_symbol, ui_file &stream) const {
  m2_print_typedef(t, new_symbol, stream);
}

void m2_language_defn::val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                                 value &original, const value_print_options &options) const {
  m2_val_print(t, embedded_offset, address, stream, recurse, original, options);
}

// Top-level values use the C printer, while val_print above uses the Modula-2 one.
void m2_language_defn::value_print(value &v, ui_file &stream, const value_print_options &options) const {
  c_value_print(v, stream, options);
}

void m2_language_defn::language_arch_info(veskarch *arch, struct language_arch_info &info) const {
  const builtin_m2_type &m2 = get_builtin_m2_type(arch);
  // The null pointer closes the list, so a new type goes in before it.
  info.primitive_type_vector = {m2.builtin_char, m2.builtin_int,  m2.builtin_card,
                                m2.builtin_real, m2.builtin_bool, nullptr};
  info.string_char_type = m2.builtin_char;
  info.bool_type_symbol = "BOOLEAN";
  info.bool_type_default = m2.builtin_bool;
}

void _initialize_m2_language() {
  // Static, because the registry is given a reference to the object and it must outlive this call.
  static const m2_language_defn m2_language;
  add_language(m2_language);
}

} // namespace vesk
