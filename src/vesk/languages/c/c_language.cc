/*
 * Defines the C family of languages, links the symbol tables and type lookup to the language
 * registry, and evaluates and prints string literals. `_initialize_c_language` registers the
 * language objects and then installs the services and hooks through which the other layers ask
 * language questions. The C++ definition builds on the C one and adds its own name lookup,
 * demangling and ABI rules. Expression nodes arrive at `c_exp_descriptor`, which handles
 * `OP_STRING` itself and leaves the rest to the standard routines; its printer and evaluator
 * decode a literal with the same reader, so both advance `*pos` alike.
 */
#include "vesk/languages/c/c_language.h"

#include "vesk/languages/c/c_lexer.h"
#include "vesk/languages/c/c_type_print.h"
#include "vesk/languages/c/c_value_print.h"
#include "vesk/languages/type_printing.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/charset.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/cp_namespace.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/symbols/symbol_completion.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_lookup.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/parse.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_services.h"

#include <cctype>

namespace vesk {

// Operator spellings with their precedence, for printing expressions. Several spellings occur
// twice, as with "-" for subtraction and negation, so a row is identified by its opcode and not
// its text. Assignment alone sets the last flag, being the one binary operator here that groups
// from the right. The `OP_NULL` row marks the end and must stay last.
const op_print c_op_print_tab[] = {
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
    {"@", BINOP_REPEAT, PREC_REPEAT, false},
    {"+", UNOP_PLUS, PREC_PREFIX, false},
    {"-", UNOP_NEG, PREC_PREFIX, false},
    {"!", UNOP_LOGICAL_NOT, PREC_PREFIX, false},
    {"~", UNOP_COMPLEMENT, PREC_PREFIX, false},
    {"*", UNOP_IND, PREC_PREFIX, false},
    {"&", UNOP_ADDR, PREC_PREFIX, false},
    {"sizeof ", UNOP_SIZEOF, PREC_PREFIX, false},
    {"++", UNOP_PREINCREMENT, PREC_PREFIX, false},
    {"--", UNOP_PREDECREMENT, PREC_PREFIX, false},
    {"", OP_NULL, PREC_PREFIX, false},
};

// The same rows as `c_op_print_tab` except for `UNOP_PLUS`; a change to a shared operator has to
// be made in both tables.
const op_print c_op_print_tab_without_unary_plus[] = {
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
    {"@", BINOP_REPEAT, PREC_REPEAT, false},
    {"-", UNOP_NEG, PREC_PREFIX, false},
    {"!", UNOP_LOGICAL_NOT, PREC_PREFIX, false},
    {"~", UNOP_COMPLEMENT, PREC_PREFIX, false},
    {"*", UNOP_IND, PREC_PREFIX, false},
    {"&", UNOP_ADDR, PREC_PREFIX, false},
    {"sizeof ", UNOP_SIZEOF, PREC_PREFIX, false},
    {"++", UNOP_PREINCREMENT, PREC_PREFIX, false},
    {"--", UNOP_PREDECREMENT, PREC_PREFIX, false},
    {"", OP_NULL, PREC_PREFIX, false},
};

// One shared descriptor, built on the first call; the reference stays valid for the rest of the
// run.
const exp_descriptor &exp_descriptor_c() {
  static const c_exp_descriptor descriptor;
  return descriptor;
}

// Sets what C, C++, assembly and the minimal language have in common; these differ here only in
// names and code, and C++ adds its own overrides.
c_language_defn::c_language_defn(std::string_view name, std::string_view natural, enum language code) {
  la_name = name;
  la_natural_name = natural;
  la_language = code;
  la_macro_expansion = macro_expansion_c;
  la_op_print_tab = c_op_print_tab;
}

int c_language_defn::la_parser(parser_state &state) const { return c_parse(state); }

// The hook receives only a message, so the state of the parse in progress is fetched through
// `pstate()`.
void c_language_defn::la_error(const char *message) const { c_error(pstate(), message); }

void c_language_defn::printchar(int c, type *char_type, ui_file &stream) const { c_printchar(c, char_type, stream); }

void c_language_defn::printstr(ui_file &stream, type *elttype, const uint8_t *bytes, unsigned length,
                               std::string_view encoding, bool force_ellipses,
                               const value_print_options &options) const {
  c_printstr(stream, elttype, bytes, length, encoding, force_ellipses, options);
}

void c_language_defn::emitchar(int c, type *char_type, ui_file &stream, int quoter) const {
  c_emit_char(c, char_type, stream, quoter);
}

void c_language_defn::val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                                value &original, const value_print_options &options) const {
  c_val_print(t, embedded_offset, address, stream, recurse, original, options);
}

void c_language_defn::value_print(value &v, ui_file &stream, const value_print_options &options) const {
  c_value_print(v, stream, options);
}

language_defn::string_contents c_language_defn::get_string(value &v, int length) const {
  return c_get_string(v, length);
}

void c_language_defn::print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                                 const type_print_options &flags) const {
  c_print_type(t, varstring, stream, show, level, flags);
}

void c_language_defn::print_typedef(type *t, symbol *new_symbol, ui_file &stream) const {
  c_print_typedef(t, new_symbol, stream);
}

// In C a comparison yields an `int`, hence the default truth type; the C++ version names the type
// `bool` and asks for the primitive types with the flag set.
void c_language_defn::language_arch_info(veskarch *arch, struct language_arch_info &info) const {
  const builtin_type &b = get_builtin_type(arch);
  info.primitive_type_vector = c_primitive_types(b, false);
  info.string_char_type = b.builtin_char;
  info.bool_type_default = b.builtin_int;
}

cplus_language_defn::cplus_language_defn() : c_language_defn("c++", "C++", language_cplus) { la_name_of_this = "this"; }

symbol *cplus_language_defn::lookup_symbol_nonlocal(std::string_view name, const block *context,
                                                    domain_enum domain) const {
  return cp_lookup_symbol_nonlocal(name, context, domain);
}

type *cplus_language_defn::lookup_transparent_type(std::string_view name) const {
  return cp_lookup_transparent_type(name, nullptr);
}

// A name that cannot be demangled gives an empty string, which callers must read as no result.
// `class_name_from_physname` reports failure in the same way.
std::string cplus_language_defn::demangle(std::string_view mangled, int options) const {
  return cplus_demangle(mangled, demangle_options(options), current_demangling_style()).value_or(std::string());
}

std::string cplus_language_defn::class_name_from_physname(std::string_view physname) const {
  return installed_cplus_name_services().class_name_from_physname(physname).value_or(std::string());
}

// Thunks and the rule for passing class values belong to the C++ ABI.
CORE_ADDR cplus_language_defn::skip_trampoline(frame_info *frame, CORE_ADDR pc) const {
  return cplus_abi().skip_trampoline(frame, pc);
}

bool cplus_language_defn::pass_by_reference(type *t) const { return cplus_abi().pass_by_reference(t); }

void cplus_language_defn::language_arch_info(veskarch *arch, struct language_arch_info &info) const {
  const builtin_type &b = get_builtin_type(arch);
  info.primitive_type_vector = c_primitive_types(b, true);
  info.string_char_type = b.builtin_char;
  // Both the name and a default are given, the default being the architecture's built-in `bool`.
  info.bool_type_symbol = "bool";
  info.bool_type_default = b.builtin_bool;
}

namespace {

/// The symbol tables ask the registry for the current language's rules.
class registry_language_hooks final : public symbol_language_hooks {
public:
  enum language current_language() const override {
    // The qualification is needed: inside this class the plain name would find the member being
    // defined.
    const language_defn *current = vesk::current_language();
    // No language, unknown and automatic are all answered with C, so the symbol tables get a
    // concrete language to work with.
    if (current == nullptr || current->la_language == language_unknown || current->la_language == language_auto)
      return language_c;
    return current->la_language;
  }
  // Empty both for an unregistered language and for one without an implicit object; C++ gives
  // "this".
  std::string_view name_of_this(enum language lang) const override {
    const language_defn *defn = language_def(lang);
    return defn != nullptr ? defn->la_name_of_this : std::string_view();
  }
  symbol *lookup_symbol_nonlocal(enum language lang, std::string_view name, const block *context,
                                 domain_enum domain) const override {
    const language_defn *defn = language_def(lang);
    // An unregistered language still gets the basic lookup, so its symbols can be found without
    // language rules.
    if (defn == nullptr) return basic_lookup_symbol_nonlocal(name, context, domain);
    return defn->lookup_symbol_nonlocal(name, context, domain);
  }
  std::vector<std::string> make_symbol_completion_list(std::string_view text, std::string_view word,
                                                       type_code code) const override {
    return vesk::current_language()->make_symbol_completion_list(text, word, code);
  }
  std::string name_for_lookup(enum language lang, std::string_view name) const override {
    const language_defn *defn = language_def(lang);
    return defn != nullptr ? defn->name_for_lookup(name) : symbol_language_hooks::name_for_lookup(lang, name);
  }
  bool symbol_name_matches(enum language lang, std::string_view symbol_name,
                           std::string_view lookup_name) const override {
    const language_defn *defn = language_def(lang);
    // The comparison is chosen from the lookup name, so a language may match different forms of
    // name by different rules. Having no language and having no comparison both lead to the
    // default match.
    const symbol_compare_ftype compare = defn != nullptr ? defn->get_symbol_name_cmp(lookup_name) : nullptr;
    if (compare == nullptr) return symbol_language_hooks::symbol_name_matches(lang, symbol_name, lookup_name);
    // The comparison works like strcmp, where 0 means equal.
    return compare(symbol_name, lookup_name) == 0;
  }
  void iterate_over_symbols(enum language lang, const block *b, std::string_view name, domain_enum domain,
                            const std::function<bool(symbol *)> &callback) const override {
    const language_defn *defn = language_def(lang);
    if (defn == nullptr) return symbol_language_hooks::iterate_over_symbols(lang, b, name, domain, callback);
    defn->iterate_over_symbols(b, name, domain, callback);
  }
  std::string decode_ada_name(std::string_view linkage_name) const override {
    const language_defn *ada = language_def(language_ada);
    if (ada == nullptr) return symbol_language_hooks::decode_ada_name(linkage_name);
    // The Ada decoder gives back every name, the ones that are no encoding in angle brackets.
    std::string decoded = ada->demangle(linkage_name, 0);
    // An empty result from the decoder goes to the default decoding, while a bracketed one is
    // turned into an empty string: the caller learns that the name is no Ada encoding.
    if (decoded.empty()) return symbol_language_hooks::decode_ada_name(linkage_name);
    if (decoded.starts_with('<')) decoded.clear();
    return decoded;
  }
};

// Looks among ordinary identifiers and takes only typedefs. A variable of that name found first
// gives null, even where an outer scope has such a typedef.
type *typedef_symbol_type(std::string_view name, const block *scope) {
  const symbol *sym = lookup_symbol(name, scope, VAR_DOMAIN, nullptr);
  return sym != nullptr && sym->aclass() == LOC_TYPEDEF ? sym->type : nullptr;
}

// Tags of structs, unions and enumerations have a domain of their own, so no test of the symbol's
// class is made here.
type *tag_symbol_type(std::string_view name, const block *scope) {
  const symbol *sym = lookup_symbol(name, scope, STRUCT_DOMAIN, nullptr);
  return sym != nullptr ? sym->type : nullptr;
}

} // namespace

// Gives the type code its access to symbols and the symbol code its access to languages, through
// callbacks in place of direct dependencies.
void install_type_symbol_services() {
  type_symbol_services services;
  // The service without a scope argument searches with a null block, so tags local to a function
  // are not considered.
  services.lookup_struct_domain_type = [](std::string_view name) { return tag_symbol_type(name, nullptr); };
  services.lookup_transparent_type = [](std::string_view name) {
    return vesk::current_language()->lookup_transparent_type(name);
  };
  // True while at least one symbol table is being read in.
  services.reading_symbols = [] { return currently_reading_symtab() > 0; };
  services.lookup_typedef_symbol = typedef_symbol_type;
  services.lookup_tag_symbol = tag_symbol_type;
  services.language_primitive_type = [](const language_defn *language, veskarch *arch, std::string_view name) {
    // A null language stands for the current one, looked up at the time of the call and not at
    // installation.
    return language_lookup_primitive_type_by_name(language != nullptr ? language : vesk::current_language(), arch,
                                                  name);
  };
  services.type_to_string = [](type *t) { return type_to_string(t).value_or(std::string()); };
  set_type_symbol_services(services);
  // Static because its address is handed over: the hooks object has to live as long as symbols are
  // looked up.
  static const registry_language_hooks hooks;
  install_language_hooks(&hooks);
}

// Registers the languages, installs the services and only then picks a starting language. The
// objects are static since the registry is given references to them.
void _initialize_c_language() {
  static const c_language_defn c_language("c", "C", language_c);
  static const cplus_language_defn cplus_language;
  static const c_language_defn asm_language("asm", "assembly", language_asm);
  static const c_language_defn minimal_language("minimal", "Minimal", language_minimal);
  add_language(c_language);
  add_language(cplus_language);
  add_language(asm_language);
  add_language(minimal_language);
  install_type_symbol_services();
  // Until a program says otherwise, automatic mode means C, as for a program whose main has no known language.
  if (language_mode() == language_mode_auto) set_language(language_c);
  // Brings the expected language in line with the one just chosen; it has to follow
  // `set_language`, or it would keep the previous one.
  expected_language() = current_language();
}

} // namespace vesk

namespace vesk {
namespace {

// The cast matters: `isxdigit` is undefined for negative values, which a plain char above 127 can
// have.
bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool is_octal(char c) { return c >= '0' && c <= '7'; }

/// Appends a character of `t` with the value, in the target's byte order.
void emit_numeric_character(struct type *t, uint64_t number, std::string &out) {
  // The buffer has the width of the target's character type, so the number 65 takes one byte as a
  // `char` and two as a `char16_t`.
  std::vector<uint8_t> bytes(check_typedef(t)->length);
  pack_long(bytes.data(), t, int64_t(number));
  out.append(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

/// The bytes of one piece of a literal in the destination character set, escapes converted.
void convert_piece(std::string_view piece, struct type *char_type, const std::string &dest, std::string &out) {
  const std::string host = host_charset();
  // Ordinary text goes through the character sets, unlike numeric escapes, whose value is stored
  // as it stands.
  const auto convert_host = [&](std::string_view text) {
    convert_between_encodings(host, dest, byte_view(reinterpret_cast<const uint8_t *>(text.data()), text.size()), 1,
                              out, translit_none);
  };
  size_t i = 0;
  while (i < piece.size()) {
    // Each round converts the text up to the next backslash in one go, then handles a single
    // escape. Without another backslash, the rest of the piece is the last run.
    const size_t backslash = piece.find('\\', i);
    const size_t end = backslash == std::string_view::npos ? piece.size() : backslash;
    if (end > i) convert_host(piece.substr(i, end - i));
    if (backslash == std::string_view::npos) break;
    i = backslash + 1;
    // A lone backslash at the end of a piece is an error, because an escape cannot continue into
    // the next piece.
    if (i == piece.size()) error("Malformed escape sequence");
    const char c = piece[i];
    if (c == '\\') {
      convert_host("\\");
      ++i;
    } else if (c == 'x') {
      ++i;
      if (i == piece.size()) error("Malformed escape sequence");
      if (!is_hex(piece[i])) error("\\x used with no following hex digits.");
      // A hexadecimal escape takes all the hex digits that follow, however many, and gives one
      // character: \x41 is the single value 65.
      uint64_t n = 0;
      while (i < piece.size() && is_hex(piece[i])) n = n * 16 + unsigned(host_hex_value(piece[i++]));
      emit_numeric_character(char_type, n, out);
    } else if (is_octal(c)) {
      uint64_t n = 0;
      // At most three octal digits are taken. In \1234 the escape is 123, which is 1*64 + 2*8 + 3
      // = 83, and the 4 is left as ordinary text.
      for (int k = 0; k < 3 && i < piece.size() && is_octal(piece[i]); ++k) n = n * 8 + unsigned(piece[i++] - '0');
      emit_numeric_character(char_type, n, out);
    } else if (c == 'u' || c == 'U') {
      // Four or eight digits are the upper limit, not a requirement; a shorter run ends at the
      // first character that is no hex digit.
      const int digits = c == 'u' ? 4 : 8;
      ++i;
      if (i == piece.size()) error("Malformed escape sequence");
      if (!is_hex(piece[i])) error("\\u used with no following hex digits");
      uint32_t code = 0;
      for (int k = 0; k < digits && i < piece.size() && is_hex(piece[i]); ++k)
        code = code * 16 + unsigned(host_hex_value(piece[i++]));
      // The code point is laid out big-endian by hand to match the "UTF-32BE" source named below,
      // so the host's byte order plays no part.
      const uint8_t be[4] = {uint8_t(code >> 24), uint8_t(code >> 16), uint8_t(code >> 8), uint8_t(code)};
      convert_between_encodings("UTF-32BE", dest, byte_view(be, 4), 4, out, translit_none);
    }
    // Any other escaped character is read again as text, the backslash dropped.
  }
}

/// A string or character literal in the vector form that the C parser writes: OP_STRING, the total length, the kind,
/// each piece as its length and its bytes, the total length again, OP_STRING.
struct string_literal {
  int kind;
  // These are views into the expression's own elements, so a literal must not outlive the
  // expression it was read from.
  std::vector<std::string_view> pieces;
  /// The position after the literal.
  int end;
};

// START is the position of the opening `OP_STRING`. Nothing is evaluated or converted here, and
// the caller moves its own position to `end`.
string_literal read_string_literal(const expression &exp, int start) {
  const int64_t total = exp.elts[size_t(start) + 1].longconst;
  // A stored total of 47 gives an end of start + 5 + (47 - 15) / 16 = start + 7. The pieces then
  // occupy start + 3 and start + 4, after the three leading elements and before the two closing
  // ones.
  string_literal literal{
      .kind = int(exp.elts[size_t(start) + 2].longconst), .pieces = {}, .end = start + 5 + (int(total) - 15) / 16};
  int at = start + 3;
  // The last two elements, the repeated total and opcode, are not pieces, so reading stops before
  // them.
  while (at < literal.end - 2) {
    const int64_t length = exp.elts[size_t(at)].longconst;
    // Text fills whole elements, so the view is cut to the stored length to drop the padding.
    literal.pieces.push_back(exp.bytes(at + 1, bytes_to_exp_elem(length)).substr(0, size_t(length)));
    // Steps over the length element and the text: a piece whose text takes one element moves the
    // position by 2.
    at += 1 + bytes_to_exp_elem(length);
  }
  return literal;
}

struct type *literal_char_type(const expression &exp, int kind) {
  // The character flag is masked out, so 'a' and "a" have the same element type.
  switch (kind & ~C_CHAR) {
  case C_STRING: return language_string_char_type(exp.language_defn, exp.veskarch);
  case C_WIDE_STRING: return lookup_typename(exp.language_defn, exp.veskarch, "wchar_t", nullptr, false);
  case C_STRING_16: return lookup_typename(exp.language_defn, exp.veskarch, "char16_t", nullptr, false);
  case C_STRING_32: return lookup_typename(exp.language_defn, exp.veskarch, "char32_t", nullptr, false);
  default: internal_error(__FILE__, __LINE__, "unhandled c_string_type");
  }
}

// Gives a character constant as an integer value and a string as an array with its terminator.
// When an array of integers or characters is expected, the string takes that array's type, and
// must fit it.
value_ref_ptr evaluate_string_literal(struct type *expect_type, const expression &exp, int *pos, enum noside noside) {
  const string_literal literal = read_string_literal(exp, *pos);
  const int kind = literal.kind;
  struct type *char_type = literal_char_type(exp, kind);
  check_typedef(char_type);
  bool satisfy_expected = false;
  if (expect_type != nullptr && check_typedef(expect_type)->code() == TYPE_CODE_ARRAY) {
    // The element's typedefs are resolved too, so an array of a typedef for `char` also counts as
    // expected. Arrays of other elements are ignored and the literal keeps its own type.
    struct type *element = check_typedef(check_typedef(expect_type)->target());
    if (element->code() == TYPE_CODE_INT || element->code() == TYPE_CODE_CHAR) {
      char_type = element;
      satisfy_expected = true;
    }
  }
  // The character set follows the literal's kind even when the element type was replaced by that
  // of the expected array.
  const std::string dest = charset_for_string_type(kind, exp.veskarch);

  std::string out;
  // Skipping converts nothing, so a malformed escape raises no error in a part of the expression
  // that is not evaluated.
  if (noside != EVAL_SKIP)
    for (const std::string_view piece : literal.pieces) convert_piece(piece, char_type, dest, out);
  *pos = literal.end;

  // Measured after the element type is settled, so that the terminator and the counts below use
  // the array's own element size.
  const unsigned width = check_typedef(char_type)->length;
  if (noside == EVAL_SKIP) {
    // A skipped literal still returns a value of a suitable type, and the position has already
    // moved past it.
    if (expect_type != nullptr) return allocate_value(expect_type);
    if (kind & C_CHAR) return allocate_value(char_type);
    return value_cstring(nullptr, 0, char_type);
  }
  if (kind & C_CHAR) {
    // The constant must come out as exactly one character. With a one-byte type, 'ab' converts to
    // two bytes and is refused, as is an empty constant.
    if (out.size() != width) error("Could not convert character constant to target character set");
    return value_from_longest(char_type, unpack_long(char_type, reinterpret_cast<const uint8_t *>(out.data())));
  }
  // The terminator is one whole character, two zero bytes for a two-byte type. Character constants
  // have returned by now and get none.
  out.append(width, '\0');
  // A C++ string literal is an array of const characters: a function overloaded for `char *` and `const char *`
  // takes it as the latter.
  if (!satisfy_expected && exp.language_defn->la_language == language_cplus)
    char_type = make_cv_type(true, false, char_type, nullptr);
  if (satisfy_expected) {
    struct type *array = check_typedef(expect_type);
    int64_t low = 0, high = 0;
    // When the index type gives no usable bounds, the count comes from the sizes: 12 bytes of
    // 4-byte elements give a high bound of 2, hence 3 elements.
    if (get_discrete_bounds(array->fields()[0].type, low, high) < 0) {
      low = 0;
      high = int64_t(array->length / width) - 1;
    }
    // The terminator counts as an element: for bounds 0 to 3 there are 4, so "abc" just fits and
    // "abcd", with 5, is an error.
    const int64_t elements = high - low + 1;
    // An array of unknown bound has no room at all, whatever its bounds say.
    if (int64_t(out.size() / width) > elements || out.size() > array->length) error("Too many array elements");
    value_ref_ptr result = allocate_value(expect_type);
    // Copies only the converted bytes, so a shorter literal leaves the tail of the array as
    // `allocate_value` made it.
    std::copy(out.begin(), out.end(), result->contents.begin());
    return result;
  }
  return value_cstring(reinterpret_cast<const uint8_t *>(out.data()), out.size(), char_type);
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

/// One piece of a literal as the user wrote it. The lexer keeps numeric escapes and an escaped backslash as their
/// text, so a backslash always starts an escape of the source; only the characters it turned into bytes (controls)
/// and the quote itself need an escape again.
void print_literal_piece(std::string_view piece, char quote, ui_file &stream) {
  // Two characters for each control code from 7 to 13, in order. Code 10 takes the pair at (10 -
  // 7) * 2 = 6, which is \n.
  static constexpr std::string_view controls = "\\a\\b\\t\\n\\v\\f\\r";
  for (size_t i = 0; i < piece.size(); ++i) {
    const unsigned char c = uint8_t(piece[i]);
    // Copies the backslash with the character after it and skips both, so that an escaped
    // backslash or quote is not escaped again.
    if (c == '\\' && i + 1 < piece.size()) {
      fputs_filtered(piece.substr(i, 2), stream);
      ++i;
    } else if (c == uint8_t(quote)) {
      // Only the literal's own quote needs this: a double quote inside a character constant is
      // printed plain.
      fprintf_filtered(stream, "\\%c", quote);
    } else if (c >= 7 && c <= 13) {
      fputs_filtered(controls.substr(size_t(c - 7) * 2, 2), stream);
    } else if (c == 27) {
      fputs_filtered("\\e", stream);
    } else if (c < 0x20 || c == 0x7f) {
      // Three digits are always printed: an octal escape ends after three, so a digit that follows
      // in the text cannot be taken as part of it.
      fprintf_filtered(stream, "\\%03o", unsigned(c));
    } else {
      fputs_filtered(piece.substr(i, 1), stream);
    }
  }
}

/// A string or character literal in the vector form, as source text: its kind's prefix, then the pieces joined.
void print_string_literal(const expression &exp, int *pos, ui_file &stream) {
  // The order must follow the numbering of the kinds, since the low two bits of the kind are the
  // index.
  static constexpr const char *prefixes[] = {"", "L", "u", "U"};
  const string_literal literal = read_string_literal(exp, *pos);
  const char quote = (literal.kind & C_CHAR) != 0 ? '\'' : '"';
  fprintf_filtered(stream, "%s%c", prefixes[literal.kind & 3], quote);
  // The pieces are printed inside one pair of quotes, so adjacent literals come out as a single
  // one.
  for (const std::string_view piece : literal.pieces) print_literal_piece(piece, quote, stream);
  fprintf_filtered(stream, "%c", quote);
  *pos = literal.end;
}

} // namespace
} // namespace vesk

// Precedence is not needed for a literal, which never takes parentheses; it is passed on for the
// other nodes.
void vesk::c_exp_descriptor::print_subexp(const expression &exp, int *pos, ui_file &stream, precedence prec) const {
  // The C parser writes string and character literals in the vector form, which the standard printer cannot read.
  if (exp.opcode(*pos) == OP_STRING) {
    print_string_literal(exp, pos, stream);
    return;
  }
  print_subexp_standard(exp, pos, stream, prec);
}

// The same split as in printing: both functions must recognise the vector form, or the standard
// routines would misread its elements and leave `*pos` at the wrong place.
vesk::value_ref_ptr vesk::c_exp_descriptor::evaluate_exp(struct type *expect_type, const expression &exp, int *pos,
                                                         enum noside noside) const {
  if (exp.opcode(*pos) == OP_STRING) return evaluate_string_literal(expect_type, exp, pos, noside);
  return evaluate_subexp_standard(expect_type, exp, pos, noside);
}
