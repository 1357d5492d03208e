/*
 * Turns recognised Pascal constructs into expression elements, operands before the operators that
 * use them, while tracking a guess at the type of the latest operand. That guess, current_type in
 * the parse context, is null when unknown, and real division, subscripts of string records and
 * casts of pointers to records depend on it. The calls must therefore follow the order in which
 * the operands are read, after start_parse has cleared the state. Nested parts can save and
 * restore the guess through a stack. An unknown file, function or scoped variable is reported
 * through error().
 */
#include "vesk/languages/pascal/pascal_grammar_actions.h"

#include "vesk/languages/language.h"
#include "vesk/languages/pascal/pascal_language.h"
#include "vesk/languages/pascal/pascal_lexer.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_lookup.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/variable_reading.h"

namespace vesk {
namespace {

const builtin_type &builtins(pascal_parse_context &context) { return get_builtin_type(context.ps.expout->veskarch); }

} // namespace

// The returned view points into the string held in kept. Adding at the front leaves references to
// earlier elements valid, so views handed out before survive later calls for as long as the
// context holds the strings.
std::string_view pascal_parse_context::keep(std::string text) { return kept.emplace_front(std::move(text)); }

// The guess is cleared after saving, so that a nested expression starts with an unknown type
// instead of the outer operand's.
void pascal_parse_context::push_current_type() {
  type_stack.push_back(current_type);
  current_type = nullptr;
}

// With nothing saved, the current guess is left as it is rather than cleared.
void pascal_parse_context::pop_current_type() {
  if (type_stack.empty()) return;
  current_type = type_stack.back();
  type_stack.pop_back();
}

void start_parse(pascal_parse_context &context) {
  context.current_type = nullptr;
  context.intvar = nullptr;
  context.search_field = false;
  context.leftdiv_is_integer = false;
}

struct type *target_of(struct type *t) { return t != nullptr ? check_typedef(t)->target() : nullptr; }

struct type *pointer_made_for(struct type *t) { return t != nullptr ? t->pointer_type() : nullptr; }

struct type *int_type(pascal_parse_context &context) { return builtins(context).builtin_int; }

// The opcode stands on both sides of its operand, as it does for the casts, booleans, arrays and
// scopes below.
void write_type_operand(struct type *t) {
  write_exp_elt_opcode(OP_TYPE);
  write_exp_elt_type(t);
  write_exp_elt_opcode(OP_TYPE);
}

// The member is written and search_field reset even when the operand's type is unknown; just the
// new guess is skipped then.
void write_member(pascal_parse_context &context, std::string_view name) {
  write_struct_member(STRUCTOP_STRUCT, name);
  context.search_field = false;
  if (context.current_type == nullptr) return;
  // Pointers are followed to their end: for a pointer to a pointer to a record, the field is
  // looked up in the record.
  struct type *record = context.current_type;
  while (check_typedef(record)->code() == TYPE_CODE_PTR) record = check_typedef(record)->target();
  context.current_type = lookup_struct_elt_type(record, name, false);
}

// The characters are field 1 of a two-field string and field 2 of a three-field one, matching the
// layouts is_pascal_string_type reports. The guess becomes that field's type, so the subscript
// that follows sees the character array and not the record. Other types, and null, pass unchanged.
void index_string_record(pascal_parse_context &context) {
  const std::optional<pascal_string_layout> layout = is_pascal_string_type(context.current_type);
  if (!layout) return;
  const field &chars = context.current_type->fields()[layout->layout == 2 ? 1 : 2];
  write_struct_member(STRUCTOP_STRUCT, layout->arrayname);
  context.current_type = chars.type;
}

// Casting a pointer to a record type means casting the record it points to, so UNOP_IND is written
// first and applies to the operand before the cast does. If the new type is not a record, or the
// operand's type is unknown, a plain cast is written.
void write_record_cast(pascal_parse_context &context, struct type *t) {
  // Pascal's record types are usually typedefs: both sides are compared as what they name.
  struct type *operand = context.current_type != nullptr ? check_typedef(context.current_type) : nullptr;
  struct type *pointed = operand != nullptr && operand->code() == TYPE_CODE_PTR && operand->target() != nullptr
                             ? check_typedef(operand->target())
                             : nullptr;
  if (pointed != nullptr && pointed->code() == TYPE_CODE_STRUCT && check_typedef(t)->code() == TYPE_CODE_STRUCT)
    write_exp_elt_opcode(UNOP_IND);
  write_exp_elt_opcode(UNOP_CAST);
  write_exp_elt_type(t);
  write_exp_elt_opcode(UNOP_CAST);
  context.current_type = t;
}

// Belongs between the dividend and the divisor: by the time write_division runs, current_type
// describes the divisor.
void note_integer_dividend(pascal_parse_context &context) {
  if (context.current_type != nullptr && is_integral_type(context.current_type)) context.leftdiv_is_integer = true;
}

// For 7 / 2 the flag comes from the 7 and current_type from the 2, so the elements are 7, 2, a
// cast to long double, BINOP_DIV. The cast follows the divisor and converts that operand alone,
// which is enough for a result of 3.5.
void write_division(pascal_parse_context &context) {
  // Pascal's "/" divides as real numbers even between integers.
  if (context.leftdiv_is_integer && context.current_type != nullptr && is_integral_type(context.current_type)) {
    struct type *real = builtins(context).builtin_long_double;
    write_exp_elt_opcode(UNOP_CAST);
    write_exp_elt_type(real);
    write_exp_elt_opcode(UNOP_CAST);
    context.current_type = real;
    context.leftdiv_is_integer = false;
  }
  write_exp_elt_opcode(BINOP_DIV);
}

void write_comparison(pascal_parse_context &context, exp_opcode opcode) {
  write_exp_elt_opcode(opcode);
  context.current_type = builtins(context).builtin_bool;
}

void write_boolean(pascal_parse_context &context, bool value) {
  write_exp_elt_opcode(OP_BOOL);
  write_exp_elt_longcst(value ? 1 : 0);
  write_exp_elt_opcode(OP_BOOL);
  context.current_type = builtins(context).builtin_bool;
}

void write_number_name(pascal_parse_context &context, std::string_view name) {
  const std::optional<pascal_parser::symbol_type> number = pascal_parse_number(context.ps, name, false);
  // The lexer read the name this way once already.
  vesk_assert(number && number->kind() == pascal_parser::symbol_kind::S_INT);
  const typed_val_int &value = number->value.as<typed_val_int>();
  write_long(value.type, value.val);
  context.current_type = value.type;
}

// The guess is cleared before the attempt because an error skips the assignment and would
// otherwise leave the previous operand's type in place.
void note_internalvar_type(pascal_parse_context &context) {
  if (context.intvar == nullptr) return;
  const builtin_type &b = builtins(context);
  const internalvar_types types{b.builtin_void, b.builtin_int, b.internal_fn};
  // Only the type is wanted: a variable computed on reading that cannot be computed now leaves it unknown.
  context.current_type = nullptr;
  (void)catch_exception(RETURN_MASK_ERROR,
                        [&] { context.current_type = value_of_internalvar(context.intvar, types)->type; });
}

void write_size_of_type(pascal_parse_context &context, struct type *t) {
  struct type *int_t = int_type(context);
  write_long(int_t, int64_t(check_typedef(t)->length));
  context.current_type = int_t;
}

// For AB the elements are 65, 66 and 0 with bounds 0 and 2: the upper bound equals the byte count
// because the terminator takes the last index. Bytes pass through int8_t, so 200 is written as
// -56.
void write_string(pascal_parse_context &context, const std::string &bytes) {
  struct type *char_type = builtins(context).builtin_char;
  for (const char c : bytes) write_long(char_type, int64_t(int8_t(c)));
  write_long(char_type, 0);
  write_exp_elt_opcode(OP_ARRAY);
  write_exp_elt_longcst(0);
  write_exp_elt_longcst(int64_t(bytes.size()));
  write_exp_elt_opcode(OP_ARRAY);
}

// OP_THIS is written before the lookup, so the expression is complete even when there is no object
// at the moment; its type is then unknown. A pointer is dereferenced, so that operand and guess
// both stand for the object.
void write_this(pascal_parse_context &context) {
  write_exp_elt_opcode(OP_THIS);
  write_exp_elt_opcode(OP_THIS);
  value_ref_ptr self = value_of_this_silent(*context.ps.expout->language_defn);
  if (!self) {
    context.current_type = nullptr;
    return;
  }
  struct type *t = self->type;
  if (t->code() == TYPE_CODE_PTR) {
    write_exp_elt_opcode(UNOP_IND);
    t = t->target();
  }
  context.current_type = t;
}

// A symbol takes precedence over a file of the same name. Its value is read as a block, so it must
// be of a kind that has one, as a function does.
const struct block *block_of(pascal_parse_context &, const symtoken &name) {
  if (name.sym != nullptr) return name.sym->ginfo.value.block;
  const std::string copy(name.name);
  if (symtab *file = lookup_symtab(copy)) return file->blockvector->blocks[STATIC_BLOCK];
  error("No file or function \"%s\".", copy);
}

void write_variable_in_block(pascal_parse_context &context, const struct block *b, std::string_view name) {
  const std::string copy(name);
  symbol *sym = lookup_symbol(copy, b, VAR_DOMAIN, nullptr);
  if (sym == nullptr) error("No symbol \"%s\" in specified context.", copy);
  if (symbol_read_needs_frame(*sym)) update_innermost_block(context.ps);
  // block_found() is read after lookup_symbol with no other lookup in between, so that the block
  // belongs to this symbol.
  write_var_value(block_found(), sym);
  context.current_type = sym->type;
}

// A symbol wins over a field of this, and such a field over a global. The field is reached with
// STRUCTOP_PTR on the bare OP_THIS, unlike write_this, which dereferences first.
void write_plain_variable(pascal_parse_context &context, const symtoken &name) {
  if (symbol *sym = name.sym) {
    if (symbol_read_needs_frame(*sym)) update_innermost_block(context.ps);
    write_var_value(nullptr, sym);
    context.current_type = sym->type;
    return;
  }
  if (name.is_a_field_of_this) {
    update_innermost_block(context.ps);
    write_exp_elt_opcode(OP_THIS);
    write_exp_elt_opcode(OP_THIS);
    write_struct_member(STRUCTOP_PTR, name.name);
    value_ref_ptr self = value_of_this_silent(*context.ps.expout->language_defn);
    context.current_type = self ? lookup_struct_elt_type(self->type, name.name, false) : nullptr;
    return;
  }
  write_global_variable(name);
}

void write_qualified_name(struct type *t, std::string_view name) {
  // As for casts, a record type that is a typedef is taken for the record it names.
  const std::string_view written = t->name();
  // The name was taken before this step, so the error shows the typedef's name and not that of the
  // type behind it.
  t = check_typedef(t);
  if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION)
    error("`%s' is not defined as an aggregate type.", written);
  write_exp_elt_opcode(OP_SCOPE);
  write_exp_elt_type(t);
  write_exp_string(name);
  write_exp_elt_opcode(OP_SCOPE);
}

} // namespace vesk
