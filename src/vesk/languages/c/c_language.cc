#include "vesk/languages/c/c_language.h"

#include "vesk/languages/c/c_lexer.h"
#include "vesk/languages/c/c_type_print.h"
#include "vesk/languages/type_printing.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/cp_namespace.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/symbols/symbol_completion.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_lookup.h"
#include "vesk/values/parse.h"

namespace vesk {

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

const exp_descriptor &exp_descriptor_c() {
  static const c_exp_descriptor descriptor;
  return descriptor;
}

c_language_defn::c_language_defn(std::string_view name, std::string_view natural, enum language code) {
  la_name = name;
  la_natural_name = natural;
  la_language = code;
  la_macro_expansion = macro_expansion_c;
  la_op_print_tab = c_op_print_tab;
}

int c_language_defn::la_parser(parser_state &state) const { return c_parse(state); }

void c_language_defn::la_error(const char *message) const { c_error(pstate(), message); }

void c_language_defn::print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                                 const type_print_options &flags) const {
  c_print_type(t, varstring, stream, show, level, flags);
}

void c_language_defn::print_typedef(type *t, symbol *new_symbol, ui_file &stream) const {
  c_print_typedef(t, new_symbol, stream);
}

namespace {

/// The C primitive types in their table's order; C++ adds bool after double complex.
std::vector<type *> c_primitive_types(const builtin_type &b, bool cplus) {
  std::vector<type *> types = {b.builtin_int,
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
                               b.builtin_double_complex};
  if (cplus) types.push_back(b.builtin_bool);
  types.insert(types.end(), {b.builtin_decfloat, b.builtin_decdouble, b.builtin_declong});
  return types;
}

} // namespace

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

std::string cplus_language_defn::demangle(std::string_view mangled, int options) const {
  return cplus_demangle(mangled, demangle_options(options), current_demangling_style()).value_or(std::string());
}

void cplus_language_defn::language_arch_info(veskarch *arch, struct language_arch_info &info) const {
  const builtin_type &b = get_builtin_type(arch);
  info.primitive_type_vector = c_primitive_types(b, true);
  info.string_char_type = b.builtin_char;
  info.bool_type_symbol = "bool";
  info.bool_type_default = b.builtin_bool;
}

namespace {

/// The symbol tables ask the registry for the current language's rules.
class registry_language_hooks final : public symbol_language_hooks {
public:
  enum language current_language() const override {
    const language_defn *current = vesk::current_language();
    if (current == nullptr || current->la_language == language_unknown || current->la_language == language_auto)
      return language_c;
    return current->la_language;
  }
  std::string_view name_of_this(enum language lang) const override {
    const language_defn *defn = language_def(lang);
    return defn != nullptr ? defn->la_name_of_this : std::string_view();
  }
  symbol *lookup_symbol_nonlocal(enum language lang, std::string_view name, const block *context,
                                 domain_enum domain) const override {
    const language_defn *defn = language_def(lang);
    if (defn == nullptr) return basic_lookup_symbol_nonlocal(name, context, domain);
    return defn->lookup_symbol_nonlocal(name, context, domain);
  }
  std::vector<std::string> make_symbol_completion_list(std::string_view text, std::string_view word,
                                                       type_code code) const override {
    return vesk::current_language()->make_symbol_completion_list(text, word, code);
  }
};

type *typedef_symbol_type(std::string_view name, const block *scope) {
  const symbol *sym = lookup_symbol(name, scope, VAR_DOMAIN, nullptr);
  return sym != nullptr && sym->aclass() == LOC_TYPEDEF ? sym->type : nullptr;
}

type *tag_symbol_type(std::string_view name, const block *scope) {
  const symbol *sym = lookup_symbol(name, scope, STRUCT_DOMAIN, nullptr);
  return sym != nullptr ? sym->type : nullptr;
}

} // namespace

void install_type_symbol_services() {
  type_symbol_services services;
  services.lookup_struct_domain_type = [](std::string_view name) { return tag_symbol_type(name, nullptr); };
  services.lookup_transparent_type = [](std::string_view name) {
    return vesk::current_language()->lookup_transparent_type(name);
  };
  services.lookup_typedef_symbol = typedef_symbol_type;
  services.lookup_tag_symbol = tag_symbol_type;
  services.language_primitive_type = [](const language_defn *language, veskarch *arch, std::string_view name) {
    return language_lookup_primitive_type_by_name(language != nullptr ? language : vesk::current_language(), arch,
                                                  name);
  };
  services.type_to_string = [](type *t) { return type_to_string(t).value_or(std::string()); };
  set_type_symbol_services(services);
  static const registry_language_hooks hooks;
  install_language_hooks(&hooks);
}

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
  expected_language() = current_language();
}

} // namespace vesk

vesk::value_ref_ptr vesk::c_exp_descriptor::evaluate_exp(struct type *expect_type, const expression &exp, int *pos,
                                                         enum noside noside) const {
  if (exp.opcode(*pos) == OP_STRING) error("String literals cannot be evaluated yet.");
  return evaluate_subexp_standard(expect_type, exp, pos, noside);
}
