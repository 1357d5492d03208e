/*
 * Turns what the C grammar recognises into elements of the expression being built, and resolves
 * the names and types those actions need. Composite nodes are written with the same opcode before
 * and after their operands. A plain name is tried as a symbol, then as a member of `this`, then as
 * a minimal symbol; plain and block-qualified variables that need a frame also update the
 * innermost block in the parser state. Objective-C messages go through a replaceable set of hooks,
 * called first by the receiver writers and then by the message-call writer.
 */
#include "vesk/languages/c/c_grammar_actions.h"

#include "vesk/languages/c/c_lexer.h"
#include "vesk/languages/c/objc_parse_hooks.h"
#include "vesk/languages/language.h"
#include "vesk/languages/type_printing.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_lookup.h"
#include "vesk/types/type_print_options.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/members.h"
#include "vesk/values/variable_reading.h"

#include <limits>

namespace vesk {
namespace {

// Used only for error texts, so that an anonymous class or enumeration still leaves something
// readable between the quotes.
std::string_view type_name_or_unnamed(struct type *t) {
  return t->name().empty() ? std::string_view("<unnamed type>") : t->name();
}

} // namespace

// Integer constants of this file end up here, with booleans, sizes and class addresses differing
// only in the type passed.
void write_long(struct type *t, int64_t value) {
  write_exp_elt_opcode(OP_LONG);
  write_exp_elt_type(t);
  write_exp_elt_longcst(value);
  write_exp_elt_opcode(OP_LONG);
}

void write_struct_member(exp_opcode opcode, std::string_view name) {
  write_exp_elt_opcode(opcode);
  write_exp_string(name);
  write_exp_elt_opcode(opcode);
}

// The joined string is a temporary that lives until the call returns, so the view passed on stays
// valid for as long as `write_struct_member` needs it.
void write_struct_destructor(exp_opcode opcode, std::string_view name) {
  write_struct_member(opcode, "~" + std::string(name));
}

// Writes only the node with the argument count; the callee and the arguments are not written here.
void write_call(int count) {
  write_exp_elt_opcode(OP_FUNCALL);
  write_exp_elt_longcst(count);
  write_exp_elt_opcode(OP_FUNCALL);
}

void write_adl_function(c_parse_context &context, std::string_view name) {
  write_exp_elt_opcode(OP_ADL_FUNC);
  write_exp_elt_block(context.ps.expression_context_block);
  // The symbol slot stays null: the node records just the block and the name, because
  // argument-dependent lookup cannot choose a function before the argument types are known.
  write_exp_elt_sym(nullptr);
  write_exp_string(name);
  write_exp_elt_opcode(OP_ADL_FUNC);
}

void write_type_instance(const type_list *types) {
  // The qualifiers written after the list are left on the type stack: they are the method's own, of its `this`.
  int64_t qualifiers = 0;
  const type_stack_up left = get_type_stack();
  for (const type_stack_elt &element : left->elements)
    if (const type_pieces *piece = std::get_if<type_pieces>(&element)) {
      // Qualifiers are collected as flag bits, so a repeated `const` changes nothing, and stack
      // elements other than these two pieces are passed over.
      if (*piece == tp_const) qualifiers |= TYPE_INSTANCE_FLAG_CONST;
      if (*piece == tp_volatile) qualifiers |= TYPE_INSTANCE_FLAG_VOLATILE;
    }
  // A null list and an empty one give the same node, with a count of 0 and no types.
  const int count = types != nullptr ? int(types->size()) : 0;
  write_exp_elt_opcode(TYPE_INSTANCE);
  write_exp_elt_longcst(qualifiers);
  write_exp_elt_longcst(count);
  if (types != nullptr)
    for (struct type *t : *types) write_exp_elt_type(t);
  // The count stands on both sides of the types, so the node's extent can be worked out from its
  // end as well as from its start.
  write_exp_elt_longcst(count);
  write_exp_elt_opcode(TYPE_INSTANCE);
}

void write_string_vector(int kind, const std::vector<typed_string> &pieces) {
  // The views point into `pieces`, which therefore has to stay unchanged until the vector has been
  // written.
  std::vector<typed_stoken> views;
  views.reserve(pieces.size());
  for (const typed_string &piece : pieces) views.push_back({piece.type, piece.text});
  write_exp_string_vector(kind, views);
}

// Plain pieces adapt to the one wide kind present: "a" L"b" becomes a wide string, while L"a" u"b"
// is an error. With plain pieces alone the kind stays `C_STRING`.
void write_string_literal(std::vector<typed_string> pieces) {
  int kind = C_STRING;
  for (const typed_string &piece : pieces) {
    switch (piece.type) {
    case C_STRING: break;
    case C_WIDE_STRING:
    case C_STRING_16:
    case C_STRING_32:
      // Only a second, different wide kind is refused; repeating the same one is fine, and the
      // order of plain and wide pieces does not matter.
      if (kind != C_STRING && kind != piece.type) error("Undefined string concatenation.");
      kind = piece.type;
      break;
    default: internal_error(__FILE__, __LINE__, "unrecognized type in string concatenation");
    }
  }
  write_string_vector(kind, pieces);
}

// NAME is a word that also reads as a number, as ff does in base 16. This is the action for taking
// it as the number, so it is parsed again to get the value and its type.
void write_name_or_int(c_parse_context &context, std::string_view name) {
  const std::optional<c_parser::symbol_type> number = parse_number(context.ps, name, false);
  // The lexer read the name this way once already.
  vesk_assert(number && number->kind() == c_parser::symbol_kind::S_INT);
  const typed_val_int &value = number->value.as<typed_val_int>();
  write_long(value.type, value.val);
}

// The constant gets the signed type `int`, and the length is worked out under the language of the
// expression.
void write_sizeof_type(c_parse_context &context, struct type *t) {
  struct type *int_type = signed_type(context, "int");
  write_long(int_type, int64_t(sizeof_length(t, context.ps.expout->language_defn)));
}

void write_bool(c_parse_context &context, bool value) {
  write_long(get_builtin_type(context.ps.expout->veskarch).builtin_bool, value ? 1 : 0);
}

void write_objc_class_receiver(c_parse_context &context, const ttype &name) {
  veskarch *arch = context.ps.expout->veskarch;
  const objc_parse_hooks &objc = installed_objc_parse_hooks();
  const CORE_ADDR klass = objc.lookup_objc_class(arch, name.name);
  // The test comes before the first write, so a type that names no class adds no elements to the
  // expression.
  if (klass == 0) error("%s is not an ObjC Class", std::string(name.name));
  write_long(get_builtin_type(arch).builtin_int, int64_t(klass));
  objc.start_msglist();
}

void write_objc_class_address(c_parse_context &context, const objc_class_token &name) {
  write_long(get_builtin_type(context.ps.expout->veskarch).builtin_int, name.klass);
  installed_objc_parse_hooks().start_msglist();
}

void write_objc_msgcall(c_parse_context &context) {
  write_exp_elt_opcode(OP_OBJC_MSGCALL);
  installed_objc_parse_hooks().end_msglist(context.ps.expout->veskarch);
  write_exp_elt_opcode(OP_OBJC_MSGCALL);
}

namespace {
// The slot starts at the default hooks, so it can be read before anything is installed.
// Function-local statics also make it independent of the order in which files are initialised.
const objc_parse_hooks *&objc_hooks_slot() {
  static const objc_parse_hooks defaults;
  static const objc_parse_hooks *installed = &defaults;
  return installed;
}
} // namespace

void objc_parse_hooks::start_msglist() const { error("Objective-C message expressions are not supported."); }

// No value is returned because `error` does not come back; the same holds for the default
// `start_msglist`, so without installed hooks a message expression stops at its receiver.
int objc_parse_hooks::end_msglist(veskarch *) const { error("Objective-C message expressions are not supported."); }

const objc_parse_hooks &installed_objc_parse_hooks() { return *objc_hooks_slot(); }

// Only the address is kept, so the hooks object must outlive every later parse.
void install_objc_parse_hooks(const objc_parse_hooks &hooks) { objc_hooks_slot() = &hooks; }

// Checks that there is a symbol but not its class, so callers must pass a token whose symbol is a
// function; `nested_function_block` makes that test itself.
const struct block *function_block(const symtoken &name) {
  if (name.sym == nullptr) error("No file or function \"%s\".", std::string(name.name));
  return name.sym->ginfo.value.block;
}

const struct block *nested_function_block(const struct block *outer, std::string_view name) {
  const std::string copy(name);
  symbol *tem = lookup_symbol(copy, outer, VAR_DOMAIN, nullptr);
  // A variable or type of that name is rejected like a missing one, since only a `LOC_BLOCK`
  // symbol has a block in its value.
  if (tem == nullptr || tem->aclass() != LOC_BLOCK) error("No function \"%s\" in specified context.", copy);
  return tem->ginfo.value.block;
}

void write_entry_value(const symtoken &name) {
  symbol *sym = name.sym;
  // All three conditions matter: a local variable is no argument, and an argument readable without
  // a frame is refused as well.
  if (sym == nullptr || !sym->is_argument || !symbol_read_needs_frame(*sym))
    error("@entry can be used only for function parameters, not for \"%s\"", std::string(name.name));
  write_exp_elt_opcode(OP_VAR_ENTRY_VALUE);
  write_exp_elt_sym(sym);
  write_exp_elt_opcode(OP_VAR_ENTRY_VALUE);
}

void write_block_variable(c_parse_context &context, const struct block *b, std::string_view name) {
  const std::string copy(name);
  symbol *sym = lookup_symbol(copy, b, VAR_DOMAIN, nullptr);
  if (sym == nullptr) error("No symbol \"%s\" in specified context.", copy);
  if (symbol_read_needs_frame(*sym)) update_innermost_block(context.ps);
  // `block_found()` belongs to the lookup just made, so no other symbol lookup may be put between
  // the two.
  write_var_value(block_found(), sym);
}

void write_global_variable(const symtoken &name) {
  const std::string copy(name.name);
  // The null block keeps local scopes out of the search, so a local variable of the same name
  // cannot hide the global one.
  if (symbol *sym = lookup_symbol(copy, nullptr, VAR_DOMAIN, nullptr)) {
    write_var_value(nullptr, sym);
    return;
  }
  write_minimal_symbol_or_fail(copy);
}

void write_variable(c_parse_context &context, const symtoken &name) {
  if (symbol *sym = name.sym) {
    // Symbols that can be read without a frame leave the innermost block alone, so they do not tie
    // the expression to a scope.
    if (symbol_read_needs_frame(*sym)) update_innermost_block(context.ps);
    write_var_value(nullptr, sym);
    return;
  }
  if (name.is_a_field_of_this) {
    update_innermost_block(context.ps);
    // Writes `this->NAME`: the complete `OP_THIS` node first, as the operand, then the member
    // access. Reading `this` takes a frame, hence the update above.
    write_exp_elt_opcode(OP_THIS);
    write_exp_elt_opcode(OP_THIS);
    write_struct_member(STRUCTOP_PTR, name.name);
    return;
  }
  write_minimal_symbol_or_fail(name.name);
}

void write_scope(const ttype &scope, std::string_view name) {
  // Typedefs are resolved before the kind is tested, so an alias of a class works as a scope, and
  // the resolved type is the one written.
  struct type *t = check_typedef(scope.type);
  // The lexer has taken every enumerator that an enumeration's scope holds.
  if (t->code() == TYPE_CODE_ENUM)
    error("No enumerator \"%s\" in enumeration \"%s\".", std::string(name), type_name_or_unnamed(t));
  if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION && t->code() != TYPE_CODE_NAMESPACE)
    error("`%s' is not defined as an aggregate type.", type_name_or_unnamed(t));
  write_exp_elt_opcode(OP_SCOPE);
  write_exp_elt_type(t);
  write_exp_string(name);
  write_exp_elt_opcode(OP_SCOPE);
}

void write_scope_destructor(c_parse_context &, const ttype &scope, std::string_view name) {
  struct type *t = check_typedef(scope.type);
  if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION && t->code() != TYPE_CODE_NAMESPACE)
    error("`%s' is not defined as an aggregate type.", type_name_or_unnamed(t));
  const std::string destructor = "~" + std::string(name);
  // The result is dropped: the call is here for the error it can raise, and it gets the type as
  // written, with typedefs unresolved.
  destructor_name_p(destructor, scope.type);
  write_exp_elt_opcode(OP_SCOPE);
  write_exp_elt_type(t);
  write_exp_string(destructor);
  write_exp_elt_opcode(OP_SCOPE);
}

void no_type_within(const ttype &scope, std::string_view name) {
  error("No type \"%s\" within class or namespace \"%s\".", std::string(name), type_name_or_unnamed(scope.type));
}

int checked_array_count(int64_t count) {
  // Negative counts that fit are passed through unchanged. With a 32-bit int, 2147483647 is
  // accepted and 2147483648 is an error.
  if (count < std::numeric_limits<int>::min() || count > std::numeric_limits<int>::max()) error("Value out of range.");
  return int(count);
}

// The type follows the expression's own language and architecture, not the debugger's current
// ones; the two functions below do the same.
struct type *signed_type(c_parse_context &context, std::string_view name) {
  const expression &exp = *context.ps.expout;
  return lookup_signed_typename(exp.language_defn, exp.veskarch, name);
}

struct type *unsigned_type(c_parse_context &context, std::string_view name) {
  const expression &exp = *context.ps.expout;
  return lookup_unsigned_typename(exp.language_defn, exp.veskarch, name);
}

struct type *named_type(c_parse_context &context, std::string_view name) {
  const expression &exp = *context.ps.expout;
  return lookup_typename(exp.language_defn, exp.veskarch, name, nullptr, false);
}

// Accepts `(void)` and leaves that entry in the list; `(void, int)` and `(int, void)` each get
// their own error. Null entries are skipped, and a typedef of void counts as void.
void check_parameter_typelist(type_list &types) {
  for (size_t i = 0; i < types.size(); ++i) {
    if (types[i] == nullptr) continue;
    if (check_typedef(types[i])->code() != TYPE_CODE_VOID) continue;
    if (i == 0 && types.size() == 1) return;
    if (i == 0) error("parameter types following 'void'");
    error("'void' invalid as parameter type");
  }
}

std::string_view operator_stoken(c_parse_context &context, std::string_view op) {
  return context.keep("operator" + std::string(op));
}

// Gives the compound form of a binary opcode, so `BINOP_ADD` yields "+=". An opcode without one
// yields the word "unknown" instead of an error.
std::string_view assign_modify_spelling(exp_opcode opcode) {
  switch (opcode) {
  case BINOP_ADD: return "+=";
  case BINOP_SUB: return "-=";
  case BINOP_MUL: return "*=";
  case BINOP_DIV: return "/=";
  case BINOP_REM: return "%=";
  case BINOP_LSH: return "<<=";
  case BINOP_RSH: return ">>=";
  case BINOP_BITWISE_AND: return "&=";
  case BINOP_BITWISE_IOR: return "|=";
  case BINOP_BITWISE_XOR: return "^=";
  default: return "unknown";
  }
}

std::string conversion_name(struct type *t) {
  string_file stream;
  // The C printer is used whatever the current language is, so C must already be registered when
  // this runs.
  const language_defn *c = language_def(language_c);
  c->print_type(t, "", stream, -1, 0, type_print_raw_options);
  return stream.string();
}

// Builds the same kind of token as an ordinary name, so `write_variable` can take it. A failed
// lookup is no error here: it leaves `sym` null. The token keeps a view of NAME, whose text must
// outlive it.
symtoken operator_symbol(c_parse_context &context, std::string_view name) {
  field_of_this_result is_a_field_of_this;
  symtoken result;
  result.name = name;
  result.sym = lookup_symbol(std::string(name), context.ps.expression_context_block, VAR_DOMAIN, &is_a_field_of_this);
  result.is_a_field_of_this = is_a_field_of_this.type != nullptr;
  return result;
}

} // namespace vesk
