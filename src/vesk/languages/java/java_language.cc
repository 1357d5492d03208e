// The Java language record, its primitive types, signatures, characters and strings, and the evaluator's Java nodes:
// dereferencing object references, subscripting Java array objects, and static fields as references.
#include "vesk/languages/java/java_language.h"

#include "vesk/support/charset.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/demangling.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/casts.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/members.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/parse.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/string_print.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/user_operators.h"
#include "vesk/values/value_format.h"

#include <map>
#include <memory>

namespace vesk {
namespace {

// The operators in this table are told apart by opcode, not by text: "-" and "*" each appear once
// as a binary and once as a prefix operator. The last flag is true for assignment alone, which
// groups from the right. The OP_NULL row closes the table and has to stay last.
const op_print java_op_print_tab[] = {
    {",", BINOP_COMMA, PREC_COMMA, false},
    {"=", BINOP_ASSIGN, PREC_ASSIGN, true},
    {"||", BINOP_LOGICAL_OR, PREC_LOGICAL_OR, false},
    {"&&", BINOP_LOGICAL_AND, PREC_LOGICAL_AND, false},
    {"|", BINOP_BITWISE_IOR, PREC_BITWISE_IOR, false},
    {"^", BINOP_BITWISE_XOR, PREC_BITWISE_XOR, false},
    {"&", BINOP_BITWISE_AND, PREC_BITWISE_AND, false},
    {"==", BINOP_EQUAL, PREC_EQUAL, false},
    {"!=", BINOP_NOTEQUAL, PREC_EQUAL, false},
    {"<=", BINOP_LEQ, PREC_ORDER, false},
    {">=", BINOP_GEQ, PREC_ORDER, false},
    {">", BINOP_GTR, PREC_ORDER, false},
    {"<", BINOP_LESS, PREC_ORDER, false},
    {">>", BINOP_RSH, PREC_SHIFT, false},
    {"<<", BINOP_LSH, PREC_SHIFT, false},
    {"+", BINOP_ADD, PREC_ADD, false},
    {"-", BINOP_SUB, PREC_ADD, false},
    {"*", BINOP_MUL, PREC_MUL, false},
    {"/", BINOP_DIV, PREC_MUL, false},
    {"%", BINOP_REM, PREC_MUL, false},
    {"-", UNOP_NEG, PREC_PREFIX, false},
    {"!", UNOP_LOGICAL_NOT, PREC_PREFIX, false},
    {"~", UNOP_COMPLEMENT, PREC_PREFIX, false},
    {"*", UNOP_IND, PREC_PREFIX, false},
    {"++", UNOP_PREINCREMENT, PREC_PREFIX, false},
    {"--", UNOP_PREDECREMENT, PREC_PREFIX, false},
    {"", OP_NULL, PREC_PREFIX, false},
};

struct java_state {
  // A null pointer under an architecture means its table has not been built yet. In the code here
  // entries are added and never removed, and each table sits in its own allocation, so references
  // to it stay good as the map grows.
  std::map<veskarch *, std::unique_ptr<builtin_java_type>> types;
};

// A function-local static is built at the first call, so the table can be used whatever order
// static objects are initialized in.
java_state &state() {
  static java_state s;
  return s;
}

// The widths are those the Java language fixes, not the target's C widths: long is 64 bits
// everywhere. Only char is created as unsigned, so a byte holding 0xff reads as -1 while a char
// holding 0xffff reads as 65535.
void build_java_types(veskarch *arch, builtin_java_type &t) {
  t.builtin_int = arch_integer_type(arch, 32, false, "int");
  t.builtin_byte = arch_integer_type(arch, 8, false, "byte");
  t.builtin_short = arch_integer_type(arch, 16, false, "short");
  t.builtin_long = arch_integer_type(arch, 64, false, "long");
  t.builtin_boolean = arch_boolean_type(arch, 8, false, "boolean");
  t.builtin_char = arch_character_type(arch, 16, true, "char");
  t.builtin_float = arch_float_type(arch, 32, "float", nullptr);
  t.builtin_double = arch_float_type(arch, 64, "double", nullptr);
  t.builtin_void = arch_type(arch, TYPE_CODE_VOID, 1, "void");
}

bool big_endian(veskarch *arch) { return get_type_layout(arch).order == ::byte_order::big; }

/// The signature letters and the types they stand for.
struct signature_row {
  char letter;
  const char *name;
  // A pointer to member rather than a type pointer, so that one constant table serves every
  // architecture; the type comes from applying it to that architecture's builtin_java_type.
  type *builtin_java_type::*member;
};
constexpr signature_row signatures[] = {
    {'B', "byte", &builtin_java_type::builtin_byte},       {'C', "char", &builtin_java_type::builtin_char},
    {'D', "double", &builtin_java_type::builtin_double},   {'F', "float", &builtin_java_type::builtin_float},
    {'I', "int", &builtin_java_type::builtin_int},         {'J', "long", &builtin_java_type::builtin_long},
    {'S', "short", &builtin_java_type::builtin_short},     {'V', "void", &builtin_java_type::builtin_void},
    {'Z', "boolean", &builtin_java_type::builtin_boolean},
};

// Either returns a row of the static table or raises an error, so callers need no check. Only
// primitive letters are present: 'L' and '[' raise the error too, and must be handled before
// coming here.
const signature_row &signature_of(int letter) {
  for (const signature_row &row : signatures)
    if (row.letter == letter) return row;
  error("unknown signature '%c' for primitive type", char(letter));
}

class java_exp_descriptor final : public exp_descriptor {
public:
  value_ref_ptr evaluate_exp(struct type *expect_type, const expression &exp, int *pos,
                             enum noside noside) const override {
    return evaluate_subexp_java(expect_type, exp, pos, noside);
  }
};

// The constructor sets the plain settings, and the overrides pass the calls on to the java_
// functions, so printing, parsing and evaluation can be changed there without touching this class.
class java_language_defn final : public language_defn {
public:
  java_language_defn() {
    la_name = "java";
    la_natural_name = "Java";
    la_language = language_java;
    la_range_check = range_check_off;
    la_case_sensitivity = case_sensitive_on;
    la_array_ordering = array_row_major;
    la_macro_expansion = macro_expansion_no;
    la_name_of_this = "this";
    la_op_print_tab = java_op_print_tab;
    c_style_arrays = false;
    string_lower_bound = 0;
  }
  const exp_descriptor &la_exp_desc() const override {
    // The descriptor has no state, so one static instance is enough, and the returned reference
    // outlives the call.
    static const java_exp_descriptor descriptor;
    return descriptor;
  }
  int la_parser(parser_state &state) const override { return java_parse(state); }
  // The hook receives only the message, so the position for the "near" text comes from the current
  // parser state.
  [[noreturn]] void la_error(const char *message) const override { java_error(pstate(), message); }
  void printchar(int c, type *char_type, ui_file &stream) const override { java_printchar(c, char_type, stream); }
  void printstr(ui_file &stream, type *elttype, const uint8_t *bytes, unsigned length, std::string_view encoding,
                bool force_ellipses, const value_print_options &options) const override {
    java_printstr(stream, elttype, bytes, length, encoding, force_ellipses, options);
  }
  void emitchar(int c, type *char_type, ui_file &stream, int quoter) const override {
    java_emit_char(c, char_type, stream, quoter);
  }
  void print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                  const type_print_options &flags) const override {
    java_print_type(t, varstring, stream, show, level, flags);
  }
  void val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                 const value_print_options &options) const override {
    java_val_print(t, embedded_offset, address, stream, recurse, original, options);
  }
  void value_print(value &v, ui_file &stream, const value_print_options &options) const override {
    java_value_print(v, stream, options);
  }
  std::string demangle(std::string_view mangled, int options) const override {
    // The caller's options are kept and the Java style is added to them. A name that does not
    // demangle gives an empty string, not an error.
    return vesk_demangle(mangled, demangle_options(options) | DEMANGLE_OPT_JAVA).value_or(std::string());
  }
  std::string class_name_from_physname(std::string_view physname) const override {
    // Having no class part is reported here as an empty string, where the function itself returns
    // nullopt.
    return java_class_name_from_physname(physname).value_or(std::string());
  }
  void language_arch_info(veskarch *arch, struct language_arch_info &info) const override {
    // This call builds the architecture's Java types if this is their first use, so the pointers
    // copied below are already filled in.
    const builtin_java_type &t = get_builtin_java_type(arch);
    info.primitive_type_vector = {t.builtin_int,  t.builtin_short, t.builtin_long,   t.builtin_byte, t.builtin_boolean,
                                  t.builtin_char, t.builtin_float, t.builtin_double, t.builtin_void};
    info.string_char_type = t.builtin_char;
    info.bool_type_symbol = "boolean";
    info.bool_type_default = t.builtin_boolean;
  }
};

// The result for a node that is skipped: an int of 1 whose value means nothing. The caller must
// already have moved *pos past the node.
value_ref_ptr placeholder(const expression &exp) {
  return value_from_longest(get_builtin_type(exp.veskarch).builtin_int, 1);
}

/// A structure whose name ends in "]" is the run-time type of a Java array object.
bool is_java_array_object(type *t) {
  // The tag name stands in when the type has no name of its own. The size test demands text before
  // the brackets: "int[]" qualifies and a bare "[]" does not.
  std::string_view name = t->name();
  if (name.empty()) name = t->main_type->tag_name;
  return t->code() == TYPE_CODE_STRUCT && name.size() > 2 && name.back() == ']';
}

// Reads one element straight from target memory. After the object header comes a 4-byte length,
// then the elements. With an 8-byte header and an int array at 0x1000, the length is at 0x1008,
// element 0 at 0x100c and element 3 at 0x100c + 3 * 4 = 0x1018.
value_ref_ptr subscript_java_array(value &array_object, value &index, const expression &exp, enum noside noside) {
  veskarch *arch = exp.veskarch;
  // The array class keeps its element class where other classes keep their methods.
  value_ref_ptr clas = java_class_from_object(array_object);
  value_ref_ptr methods = value_struct_elt(clas, nullptr, "methods", nullptr, "structure");
  // The field is declared with another type, so it is relabelled as a pointer to a class object;
  // type_from_class then reads the element class through it.
  methods->type = lookup_pointer_type(clas->type);
  type *element = type_from_class(arch, *methods);
  // type_from_class gives null for a null class pointer, and without an element type there is no
  // stride to compute with.
  if (element == nullptr) error("cannot subscript requested type");
  // Elements of class type are stored as references, so the element becomes a pointer. Its length,
  // not the size of the whole object, is then the stride used below.
  if (check_typedef(element)->code() == TYPE_CODE_STRUCT) element = lookup_pointer_type(element);
  // Only the type is wanted here, so the array's length and element are not read and the index is
  // not checked.
  if (noside == EVAL_AVOID_SIDE_EFFECTS) return value_zero(element, array_object.lval);
  const CORE_ADDR address = value_address(array_object) + CORE_ADDR(get_java_object_header_size(arch));
  const int64_t length = read_memory_integer(address, 4, big_endian(arch));
  const int64_t i = value_as_long(index);
  // The last valid index is length - 1, so an array of length 0 refuses every index. The check
  // comes before the address is computed, because a negative index would wrap in the unsigned
  // CORE_ADDR arithmetic.
  if (i < 0 || i >= length) error("array index (%ld) out of bounds (length: %ld)", long(i), long(length));
  return value_at(element, address + 4 + CORE_ADDR(i) * check_typedef(element)->length);
}

// Handles both Java array objects, which are structures carrying their own length, and plain
// debugger array types. *pos first steps over the opcode and then over each operand as it is
// evaluated.
value_ref_ptr evaluate_subscript(const expression &exp, int *pos, enum noside noside) {
  *pos += 1;
  value_ref_ptr array = evaluate_subexp_with_coercion(exp, pos, noside);
  value_ref_ptr index = evaluate_subexp_with_coercion(exp, pos, noside);
  // The skip test comes after both operands because evaluating them is what moves *pos past them.
  // Returning earlier would leave the next node to be read from the middle of this one.
  if (noside == EVAL_SKIP) return placeholder(exp);
  array = coerce_ref(*array);
  type *t = check_typedef(array->type);
  // The pointer is followed in the type only, to find out what is being subscripted; the value is
  // still the reference.
  if (t->code() == TYPE_CODE_PTR) t = check_typedef(t->target());
  if (is_java_array_object(t)) {
    // The object itself, whether given as a reference or not.
    value_ref_ptr object = check_typedef(array->type)->code() == TYPE_CODE_PTR ? value_ind(*array) : array;
    return subscript_java_array(*object, *index, exp, noside);
  }
  if (t->code() == TYPE_CODE_ARRAY) {
    if (noside == EVAL_AVOID_SIDE_EFFECTS) return value_zero(t->target(), array->lval);
    return value_subscript(*array, value_as_long(*index));
  }
  // The type is named in the message only when it has a name to show.
  if (!t->name().empty()) error("cannot subscript something of type `%s'", std::string(t->name()));
  error("cannot subscript requested type");
}

} // namespace

const builtin_java_type &get_builtin_java_type(veskarch *arch) {
  // Indexing the map inserts a null entry for a new architecture. Because this is a reference to
  // that entry, filling it below stores the table for later calls.
  std::unique_ptr<builtin_java_type> &table = state().types[arch];
  if (table == nullptr) {
    table = std::make_unique<builtin_java_type>();
    build_java_types(arch, *table);
  }
  return *table;
}

// For example 'J' selects builtin_long from this architecture's table. An unknown letter raises an
// error instead of giving null.
type *java_primitive_type(veskarch *arch, int signature) {
  return get_builtin_java_type(arch).*(signature_of(signature).member);
}

// The view points to a string literal in the signature table, so it never goes stale.
std::string_view java_primitive_type_name(int signature) { return signature_of(signature).name; }

// Compares the full name, case included, so "void" is found while "Int" or "String" gives null.
type *java_primitive_type_from_name(veskarch *arch, std::string_view name) {
  for (const signature_row &row : signatures)
    if (name == row.name) return get_builtin_java_type(arch).*(row.member);
  return nullptr;
}

std::string java_demangle_type_signature(std::string_view signature) {
  // The brackets lead in a signature but trail in source form, so they are counted first and
  // written back last: "[[I" gives 2 dimensions, then "int", then "[][]".
  size_t dims = 0;
  while (dims < signature.size() && signature[dims] == '[') ++dims;
  std::string result;
  const std::string_view rest = signature.substr(dims);
  // A class signature is copied up to its ';' with slashes turned into dots. Without a ';' the
  // copy runs to the end, and text after the ';' is ignored.
  if (!rest.empty() && rest[0] == 'L') {
    for (char c : rest.substr(1)) {
      if (c == ';') break;
      result += c == '/' ? '.' : c;
    }
  } else {
    // Only the first letter counts. When nothing follows the brackets, 0 is passed, which matches
    // no row and raises the unknown signature error.
    result = java_primitive_type_name(rest.empty() ? 0 : rest[0]);
  }
  for (size_t i = 0; i < dims; ++i) result += "[]";
  return result;
}

// Takes what stands before the last dot ahead of the parameter list. A name demangled to
// "a.B.f(java.lang.Object)" gives "a.B".
std::optional<std::string> java_class_name_from_physname(std::string_view physname) {
  const std::optional<std::string> demangled =
      vesk_demangle(physname, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI | DEMANGLE_OPT_JAVA);
  if (!demangled) return std::nullopt;
  // The parenthesis marks the name as a method's; data names have none and give nothing.
  const size_t paren = demangled->find('(');
  if (paren == std::string::npos) return std::nullopt;
  // Searching backwards from the parenthesis keeps dots in the parameter types out of it.
  const size_t dot = demangled->rfind('.', paren);
  // A dot at position 0 would leave an empty class name, so it counts as no class.
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  return demangled->substr(0, dot);
}

type *java_array_type(type *t, int dims) {
  // Each turn wraps the previous type with bounds 0 to 0, so int with 2 dimensions becomes an
  // array of arrays of int.
  for (int i = 0; i < dims; ++i) t = lookup_array_range_type(t, 0, 0);
  return t;
}

// Java's char is recognised by pointer identity with this architecture's own type, so another
// 16-bit character type gets the target's character set instead. A type without an architecture
// also takes that path and is treated as big-endian.
std::string java_get_encoding(type *char_type) {
  veskarch *arch = get_type_arch(char_type);
  if (arch != nullptr && char_type == get_builtin_java_type(arch).builtin_char)
    return big_endian(arch) ? "UTF-16BE" : "UTF-16LE";
  return target_charset(arch == nullptr || big_endian(arch));
}

void java_emit_char(int c, type *char_type, ui_file &stream, int quoter) {
  generic_emit_char(c, char_type, stream, quoter, java_get_encoding(char_type));
}

// The character goes out through the current language's emitchar, not directly through
// java_emit_char, so its form follows whichever language is current. The quote is passed along as
// the character that needs escaping.
void java_printchar(int c, type *char_type, ui_file &stream) {
  fputs_filtered("'", stream);
  current_language()->emitchar(c, char_type, stream, '\'');
  fputs_filtered("'", stream);
}

void java_printstr(ui_file &stream, type *char_type, const uint8_t *bytes, unsigned length, std::string_view encoding,
                   bool force_ellipses, const value_print_options &options) {
  // An encoding given by the caller wins; the one derived from the character type is only the
  // default.
  const std::string own = encoding.empty() ? java_get_encoding(char_type) : std::string(encoding);
  generic_printstr(stream, char_type, bytes, length, own, force_ellipses, '"', false, options);
}

// Treats the few nodes where Java differs and hands the rest to the standard evaluator. That
// evaluator must find *pos at the node's opcode, so a case that falls through to it must not have
// moved *pos.
value_ref_ptr evaluate_subexp_java(type *expect_type, const expression &exp, int *pos, enum noside noside) {
  const int pc = *pos;
  switch (exp.opcode(pc)) {
  case UNOP_IND: {
    // *pos is still at the opcode here, so the standard evaluator below can step over the whole
    // node.
    if (noside == EVAL_SKIP) break;
    *pos += 1;
    // The operand is evaluated for real whatever noside says, because the object's run-time class
    // can only be read from an actual object.
    value_ref_ptr operand = evaluate_subexp(nullptr, exp, pos, EVAL_NORMAL);
    if (is_object_type(operand->type)) {
      // The reference is cast to the class the object really has. A variable declared Object that
      // holds a String is therefore dereferenced as a String; when no type is found, the declared
      // one stays.
      value_ref_ptr clas = java_class_from_object(*operand);
      if (type *real = type_from_class(exp.veskarch, *clas)) operand = value_cast(lookup_pointer_type(real), *operand);
    }
    return value_ind(*operand);
  }
  case BINOP_SUBSCRIPT: return evaluate_subscript(exp, pos, noside);
  case OP_STRING: {
    // The text follows the opcode and its length. *pos is moved past all of it before the skip
    // test, so a skipped string leaves the evaluator at the next node.
    const std::string_view text = expression_text(exp, pc + 1);
    *pos += 2 + text_run_elements(int64_t(text.size()));
    if (noside == EVAL_SKIP) return placeholder(exp);
    error("not implemented - java_value_string");
  }
  case STRUCTOP_PTR: {
    // The access itself is standard; only a structure result is changed afterwards. Under
    // EVAL_SKIP the result is no real field, so it is returned as it is.
    value_ref_ptr result = evaluate_subexp_standard(expect_type, exp, pos, noside);
    // A class's static object field gives a reference, as Java code sees it.
    if (noside != EVAL_SKIP && result->type->code() == TYPE_CODE_STRUCT) return value_addr(*result);
    return result;
  }
  default: break;
  }
  return evaluate_subexp_standard(expect_type, exp, pos, noside);
}

void _initialize_java_language() {
  // Static storage keeps the record in existence after this function returns.
  static const java_language_defn java_language;
  add_language(java_language);
}

} // namespace vesk
