/*
 * Turns the names, literals and operators the grammar recognises into elements of the expression
 * under construction, operands before their operators. Name resolution works on encoded text,
 * tries the longest prefix first and follows renamings; it either returns a type and writes
 * nothing, or writes an object's elements and returns null. The writers that take a type rely on
 * that null to tell an object from a type. Text that must outlive a call goes into the parse
 * space, and a variable whose reading needs a frame narrows the parser state's innermost block.
 */
#include "vesk/languages/ada/ada_parse_actions.h"

#include "vesk/frames/stack.h"
#include "vesk/languages/ada/ada_lexer.h"
#include "vesk/languages/ada/ada_lookup.h"
#include "vesk/languages/ada/ada_names.h"
#include "vesk/languages/ada/ada_parse_state.h"
#include "vesk/languages/ada/ada_types.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/objfile.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/parse.h"
#include "vesk/values/variable_reading.h"

#include "libquarn/ascii.h"
#include "libquarn/format.h"

namespace vesk::ada_actions {
namespace {

// A single underscore belongs to the name: in "a_b__c" only index 3 starts a separator. The bound
// check keeps a final underscore from being read past the end.
bool is_separator_at(std::string_view text, size_t i) {
  return text[i] == '.' || (text[i] == '_' && i + 1 < text.size() && text[i + 1] == '_');
}

/// The text after a leading "." or "__".
std::string_view chop_separator(std::string_view text) {
  if (text.starts_with('.')) return text.substr(1);
  if (text.starts_with("__")) return text.substr(2);
  return text;
}

/// The length of the first component of `text`: up to the next "." or "__".
size_t component_length(std::string_view text) {
  // Gives the whole size when no separator follows and 0 when the text starts with one, which is
  // why callers chop the leading separator first.
  size_t i = 0;
  while (i < text.size() && !is_separator_at(text, i)) ++i;
  return i;
}

/// Among the results, the type symbol to take: none when a result is a local or an argument.
symbol *select_possible_type_sym(const std::vector<ada_symbol_info> &syms) {
  symbol *preferred = nullptr;
  for (const ada_symbol_info &entry : syms) {
    switch (entry.sym->aclass()) {
    case LOC_REGISTER:
    case LOC_ARG:
    case LOC_REF_ARG:
    case LOC_REGPARM_ADDR:
    case LOC_LOCAL:
    // One local or argument anywhere in the results hides the types, even one already preferred,
    // so the search ends here instead of skipping the entry.
    case LOC_COMPUTED: return nullptr;
    case LOC_TYPEDEF:
      // The first type symbol is taken because there is nothing to compare it with; a later one
      // has to win against it.
      if (ada_prefer_type(entry.sym->type, preferred != nullptr ? preferred->type : nullptr)) preferred = entry.sym;
      break;
    default: break;
    }
  }
  return preferred;
}

int ada_nget_field_index(struct type *t, std::string_view field_name, size_t len, bool maybe_missing) {
  return ada_get_field_index(t, field_name.substr(0, len), maybe_missing);
}

/// The type of the component path `rest` of the type that `type_sym` names.
struct type *get_symbol_field_type(symbol *type_sym, std::string_view rest, std::string_view name0) {
  struct type *t = check_typedef(type_sym->type);
  const auto invalid = [name0]() -> struct type * { error("Invalid attempt to select from type: \"%s\".", name0); };
  while (t != nullptr) {
    rest = chop_separator(rest);
    if (rest.empty()) return invalid();
    // The whole remaining path is tried as one field name before it is cut, so a field whose own
    // name contains a separator is still found. For "__inner__x" the first round looks for
    // "inner__x", then for "inner", and goes on with "__x" in that field's type.
    const int whole = ada_get_field_index(t, rest, true);
    if (whole >= 0) {
      struct type *field_type = t->fields()[size_t(whole)].type;
      return field_type != nullptr ? field_type : invalid();
    }
    const size_t length = component_length(rest);
    const int index = ada_nget_field_index(t, rest, length, true);
    if (index < 0) return invalid();
    t = t->fields()[size_t(index)].type;
    rest = rest.substr(length);
  }
  return invalid();
}

void update_innermost_block(const struct block *b) {
  parser_state &ps = pstate();
  // The recorded block only moves inward: a block that is not contained in the current one leaves
  // it unchanged.
  if (ps.innermost_block == nullptr || contained_in(b, ps.innermost_block)) ps.innermost_block = b;
}

/// A name that lookup left open: a placeholder that overload resolution replaces.
void write_ambiguous_var(const struct block *b, std::string_view name) {
  // The expression stores a pointer to the placeholder, so it has to live in the deque, where
  // later additions do not move it. UNDEF_DOMAIN is the mark by which the resolver recognises an
  // open name.
  symbol &placeholder = parse_space().placeholders.emplace_back();
  placeholder.domain = UNDEF_DOMAIN;
  placeholder.ginfo.name = keep_parse_text(std::string(name));
  placeholder.ginfo.language = language_ada;
  write_exp_elt_opcode(OP_VAR_VALUE);
  write_exp_elt_block(b);
  write_exp_elt_sym(&placeholder);
  write_exp_elt_opcode(OP_VAR_VALUE);
}

/// The position of the last component separator before `tail`: a "." or the first underscore of "__"; 0 for none.
size_t previous_separator(std::string_view name, size_t tail) {
  // Position 0 is not tested, since a separator there would leave an empty prefix. For "a__b__c"
  // and a tail of 7 the result is 4; called again with each result, it gives 1 and then 0.
  for (size_t p = tail; p-- > 1;)
    if (name[p] == '.' || (name[p] == '_' && p + 1 < tail && name[p + 1] == '_')) return p;
  return 0;
}

} // namespace

const builtin_type &parse_builtin_types() { return get_builtin_type(pstate().expout->veskarch); }

void write_int(int64_t value, struct type *t) {
  // The group is four elements long, the distance by which the resolver steps over an OP_LONG.
  write_exp_elt_opcode(OP_LONG);
  write_exp_elt_type(t);
  write_exp_elt_longcst(value);
  write_exp_elt_opcode(OP_LONG);
}

void write_float(const ada_typed_val_float &literal) {
  write_exp_elt_opcode(OP_DOUBLE);
  write_exp_elt_type(literal.type);
  write_exp_elt_dblcst(literal.dval);
  write_exp_elt_opcode(OP_DOUBLE);
}

int64_t convert_char_literal(struct type *qualifier, int64_t code) {
  if (qualifier == nullptr) return code;
  struct type *t = check_typedef(qualifier);
  if (t == nullptr || t->code() != TYPE_CODE_ENUM) return code;
  // Only the low byte of the code goes into the name: code 65 looks for an enumeration literal
  // called "QU41". Without such a literal the code itself is the value.
  const std::string name = format("QU%02x", int(code & 0xff));
  for (const field &f : t->fields())
    if (f.name == name) return f.loc.enumval;
  return code;
}

void write_char_literal(const ada_parse_context &context, const ada_typed_val &literal) {
  // The qualifier's type is written whenever there is one, also when no enumeration literal
  // matched and the plain code is used.
  write_int(convert_char_literal(context.type_qualifier, literal.val),
            context.type_qualifier != nullptr ? context.type_qualifier : literal.type);
}

void write_exp_op_with_string(exp_opcode opcode, std::string_view text) {
  write_exp_elt_opcode(opcode);
  write_exp_string(text);
  write_exp_elt_opcode(opcode);
}

void write_counted(exp_opcode opcode, int64_t count) {
  write_exp_elt_opcode(opcode);
  write_exp_elt_longcst(count);
  write_exp_elt_opcode(opcode);
}

namespace {
void write_typed(exp_opcode opcode, struct type *t) {
  write_exp_elt_opcode(opcode);
  write_exp_elt_type(t);
  write_exp_elt_opcode(opcode);
}
} // namespace

void write_type(struct type *t) { write_typed(OP_TYPE, t); }

void write_type_prefix(struct type *t) {
  // Null stands for an operand that was an object and is already written, so there is no type to
  // use here; the other checks for a required type below rest on the same convention.
  if (t == nullptr) error("Prefix must be type");
  write_type(t);
}

void write_call(int64_t count) { write_counted(OP_FUNCALL, count); }

void write_call_or_conversion(struct type *t, int64_t count) {
  // A type before the parentheses makes this a conversion, which takes exactly one operand. Null
  // means an object is already written, and the operands become the arguments of its call.
  if (t == nullptr) return write_call(count);
  if (count != 1) error("Invalid conversion");
  write_typed(UNOP_CAST, t);
}

void write_qualified(struct type *t) {
  if (t == nullptr) error("Type required for qualification");
  write_typed(UNOP_QUAL, t);
}

void write_slice_of(struct type *t) {
  // The test is the reverse of its neighbours: a slice needs an object, so here a type is the
  // error.
  if (t != nullptr) error("Cannot slice a type");
  write_exp_elt_opcode(TERNOP_SLICE);
}

void write_coercion(struct type *t) {
  if (t == nullptr) error("Type required within braces in coercion");
  write_typed(UNOP_MEMVAL, t);
}

void write_address_of() {
  write_exp_elt_opcode(UNOP_ADDR);
  // The cast gives the result the system address type instead of a pointer type that depends on
  // the operand.
  write_typed(UNOP_CAST, type_system_address());
}

void write_dimension_attribute(exp_opcode opcode, int64_t dimension) {
  // The dimension is a separate operand written ahead of the opcode, whereas write_in_bounds
  // stores it inside the operation's own elements.
  write_int(dimension, parse_builtin_types().builtin_int);
  write_exp_elt_opcode(opcode);
}

void write_in_bounds(int64_t dimension) { write_counted(BINOP_IN_BOUNDS, dimension); }

void write_in_range_type(struct type *t) {
  if (t == nullptr) error("Right operand of 'in' must be type");
  write_typed(UNOP_IN_RANGE, t);
}

struct type *access_of(struct type *t) {
  if (t != nullptr) return lookup_pointer_type(t);
  write_exp_elt_opcode(UNOP_ADDR);
  return nullptr;
}

void write_var_from_sym(const struct block *, const struct block *block, symbol *sym) {
  // The scope of a watched expression is the innermost block of the frame-dependent symbols it reads, whether the
  // name came with a block prefix or not.
  if (symbol_read_needs_frame(*sym)) update_innermost_block(block);
  write_exp_elt_opcode(OP_VAR_VALUE);
  // This is the block in which the symbol was found; the first parameter plays no part in what is
  // written.
  write_exp_elt_block(block);
  write_exp_elt_sym(sym);
  write_exp_elt_opcode(OP_VAR_VALUE);
}

void write_selectors(std::string_view sels) {
  // Each round takes an optional separator and one component: ".a__b" writes a selection of "a",
  // then one of "b". An empty text writes nothing, so callers can pass whatever follows the prefix
  // they resolved.
  while (!sels.empty()) {
    sels = chop_separator(sels);
    const size_t length = component_length(sels);
    write_exp_op_with_string(STRUCTOP_STRUCT, sels.substr(0, length));
    sels = sels.substr(length);
  }
}

void write_object_renaming(const struct block *orig_left_context, std::string_view renamed_entity,
                           std::string_view renaming_expr, int max_depth) {
  // Each nested renaming passes on one less, so a chain that leads back to itself ends in this
  // error and not in endless recursion.
  if (max_depth <= 0) error("Could not find renamed symbol");
  if (orig_left_context == nullptr) orig_left_context = get_selected_block(nullptr);
  const std::string_view entity = keep_parse_text(std::string(renamed_entity));
  ada_symbol_info found = ada_lookup_encoded_symbol(entity, orig_left_context, VAR_DOMAIN);
  if (found.sym == nullptr) error("Could not find renamed variable: %s", ada_decode(entity));
  if (found.sym->aclass() == LOC_TYPEDEF) found.block = orig_left_context;
  const ada_renaming inner = ada_parse_renaming(found.sym);
  const auto corrupt = [] { error("Internal error in encoding of renaming declaration"); };
  // The renamed entity has to be written before any step, because each step's operator applies to
  // what already stands in the expression. An entity that is itself an object renaming is expanded
  // first, with its own steps.
  switch (inner.category) {
  case ADA_NOT_RENAMING: write_var_from_sym(orig_left_context, found.block, found.sym); break;
  case ADA_OBJECT_RENAMING:
    write_object_renaming(found.block, inner.renamed_entity, inner.renaming_expr, max_depth - 1);
    break;
  default: corrupt();
  }

  // An 'L' step supplies a lower bound and the following 'S' step the upper one, and only then is
  // the slice operator written. "XL2XS5" writes 2, 5 and TERNOP_SLICE; "XS3" alone writes 3 and a
  // call with one argument. A field selection or the end of the text between the two bounds is
  // reported as corrupt.
  enum { SIMPLE_INDEX, LOWER_BOUND, UPPER_BOUND } slice_state = SIMPLE_INDEX;
  std::string_view expr = renaming_expr;
  const auto step_text = [&expr]() {
    // A step's text runs to the next capital X, which stays in `expr` to start the following step;
    // the last step takes all that is left.
    size_t end = expr.find('X');
    if (end == std::string_view::npos) end = expr.size();
    const std::string_view text = expr.substr(0, end);
    expr = expr.substr(end);
    return text;
  };
  while (expr.starts_with('X')) {
    // A lone 'X' at the end gives the step '\0', which no case accepts, so it ends as a corrupt
    // encoding.
    const char step = expr.size() > 1 ? expr[1] : '\0';
    expr = expr.substr(std::min<size_t>(2, expr.size()));
    switch (step) {
    case 'A': write_exp_elt_opcode(UNOP_IND); break;
    case 'L': slice_state = LOWER_BOUND; [[fallthrough]];
    case 'S':
      if (!expr.empty() && ascii::is_digit(expr[0])) {
        size_t digits = 0;
        int64_t value = 0;
        while (digits < expr.size() && ascii::is_digit(expr[digits])) {
          // Checked before the multiplication, so that value * 10 plus a digit of at most 9 still
          // fits in int64_t.
          if (value > (INT64_MAX - 9) / 10) corrupt();
          value = value * 10 + (expr[digits++] - '0');
        }
        expr = expr.substr(digits);
        write_int(value, parse_builtin_types().builtin_int);
      } else {
        const std::string_view index_name = keep_parse_text(std::string(step_text()));
        ada_symbol_info index = ada_lookup_encoded_symbol(index_name, nullptr, VAR_DOMAIN);
        if (index.sym == nullptr) error("Could not find %s", index_name);
        if (index.sym->aclass() == LOC_TYPEDEF) index.block = orig_left_context;
        write_var_from_sym(nullptr, index.block, index.sym);
      }
      if (slice_state == SIMPLE_INDEX) {
        // Ada writes indexing and calls alike, so a single index takes the form of a call with one
        // argument.
        write_call(1);
      } else if (slice_state == LOWER_BOUND) {
        slice_state = UPPER_BOUND;
      } else {
        write_exp_elt_opcode(TERNOP_SLICE);
        slice_state = SIMPLE_INDEX;
      }
      break;
    case 'R': {
      if (slice_state != SIMPLE_INDEX) corrupt();
      write_exp_op_with_string(STRUCTOP_STRUCT, step_text());
      break;
    }
    default: corrupt();
    }
  }
  if (slice_state != SIMPLE_INDEX) corrupt();
}

struct type *write_var_or_type(ada_parse_context &context, const struct block *block, std::string_view name0) {
  parser_state &ps = context.ps;
  if (block == nullptr) block = ps.expression_context_block;
  // The parse space owns the encoded text, so the views cut from it below stay valid even after
  // `name` moves on to a renamed entity.
  std::string_view name = keep_parse_text(ada_encode(name0));
  size_t tail = name.size();
  // Bounds the package, subprogram and exception renamings followed for one name: nine are
  // followed, the tenth is an error.
  int depth = 10;
  while (tail > 0) {
    // For "pkg__rec__field" the prefixes tried are the whole name, "pkg__rec" and "pkg". If
    // "pkg__rec" is the first to denote a variable, that variable is written and the rest,
    // "__field", becomes a selection.
    const std::string_view prefix = name.substr(0, tail);
    const std::string_view rest = name.substr(tail);
    std::vector<ada_symbol_info> syms = ada_lookup_symbol_list(prefix, block, VAR_DOMAIN);
    if (syms.size() == 1)
      if (symbol *renaming = ada_find_renaming_symbol(syms[0].sym, syms[0].block)) syms[0].sym = renaming;

    symbol *type_sym = select_possible_type_sym(syms);
    symbol *renaming_sym = type_sym != nullptr ? type_sym : syms.size() == 1 ? syms[0].sym : nullptr;
    const ada_renaming renaming = ada_parse_renaming(renaming_sym);
    switch (renaming.category) {
    case ADA_NOT_RENAMING: break;
    case ADA_EXCEPTION_RENAMING:
    case ADA_PACKAGE_RENAMING:
    case ADA_SUBPROGRAM_RENAMING:
      if (--depth == 0) error("Could not find renamed symbol \"%s\"", name0);
      // Only the prefix is replaced, and the search starts over with the full new name: when "p"
      // renames "pkg__inner", "p__x" becomes "pkg__inner__x".
      name = keep_parse_text(std::string(renaming.renamed_entity) + std::string(rest));
      tail = name.size();
      continue;
    case ADA_OBJECT_RENAMING:
      write_object_renaming(block, renaming.renamed_entity, renaming.renaming_expr, 10);
      write_selectors(rest);
      return nullptr;
    default: internal_error(__FILE__, __LINE__, "impossible value from ada_parse_renaming");
    }

    // A type found for a mere prefix means the rest must name components; the result is then the
    // type of the last one, and no elements are written.
    if (type_sym != nullptr) {
      if (tail == name.size()) return type_sym->type;
      return get_symbol_field_type(type_sym, rest, name0);
    }
    // Primitive types are asked only after the full name gave no symbols, so a program's own
    // symbol of that name is found first.
    if (syms.empty() && tail == name.size())
      if (struct type *primitive = find_primitive_type(name)) return primitive;

    if (syms.size() == 1) {
      write_var_from_sym(block, syms[0].block, syms[0].sym);
      write_selectors(rest);
      return nullptr;
    }
    if (syms.empty()) {
      // Without a full symbol for this prefix, a minimal symbol is accepted before the prefix is
      // shortened.
      if (const bound_minimal_symbol msymbol = ada_lookup_simple_minsym(prefix)) {
        write_exp_msymbol(msymbol);
        write_selectors(rest);
        return nullptr;
      }
      // A full name in Standard that is not found is reported at once and not retried with the
      // bare prefix "standard".
      if (tail == name.size() && name.starts_with("standard__")) error("No definition of \"%s\" found.", name0);
      // The result is 0 when no separator is left, which ends the loop and leads to the errors
      // below.
      tail = previous_separator(name, tail);
      continue;
    }
    // Reached with several symbols and no type to prefer. The selections can be written now, since
    // they apply to whichever candidate is chosen later.
    write_ambiguous_var(block, prefix);
    write_selectors(rest);
    return nullptr;
  }
  // `block` was replaced by the context block at the start, so it is null here only when the
  // expression has no context either.
  if (!have_full_symbols() && !have_partial_symbols() && block == nullptr)
    error("No symbol table is loaded.  Use the \"file\" command.");
  if (block == ps.expression_context_block) error("No definition of \"%s\" in current context.", name0);
  error("No definition of \"%s\" in specified context.", name0);
}

const struct block *block_lookup(ada_parse_context &, const struct block *context_block, std::string_view raw_name) {
  // A leading quote asks for the name as it stands: the quote is dropped and the rest is not
  // encoded.
  const std::string name = raw_name.starts_with('\'') ? std::string(raw_name.substr(1)) : ada_encode(raw_name);
  const std::vector<ada_symbol_info> syms = ada_lookup_symbol_list(name, context_block, VAR_DOMAIN);
  const bool function_first = !syms.empty() && syms[0].sym->aclass() == LOC_BLOCK;
  // A function wins over a source file of the same name, and a file is considered only when no
  // outer block was given. The file is represented by its static block.
  if (context_block == nullptr && !function_first) {
    if (symtab *file = lookup_symtab(name); file != nullptr && file->blockvector != nullptr)
      return file->blockvector->blocks.at(STATIC_BLOCK);
  }
  if (!function_first) {
    if (context_block == nullptr) error("No file or function \"%s\".", raw_name);
    error("No function \"%s\" in specified context.", raw_name);
  }
  if (syms.size() > 1) warning("Function name \"%s\" ambiguous here", raw_name);
  return syms[0].sym->ginfo.value.block;
}

void write_name_assoc(ada_parse_context &context, std::string_view name) {
  if (name.find('.') != std::string_view::npos) {
    // A dotted name cannot be a bare component name, so it has to denote an object, which the call
    // has written by the time it returns null.
    if (write_var_or_type(context, nullptr, name) != nullptr) error("Invalid use of type.");
    return;
  }
  const std::vector<ada_symbol_info> syms =
      ada_lookup_symbol_list(name, context.ps.expression_context_block, VAR_DOMAIN);
  // A simple name may be a component name or a variable used as an index. Only a single symbol
  // that is not a type counts as a variable; with none or several the name itself is written, and
  // its meaning is left open.
  if (syms.size() == 1 && syms[0].sym->aclass() != LOC_TYPEDEF)
    write_var_from_sym(nullptr, syms[0].block, syms[0].sym);
  else
    write_exp_op_with_string(OP_NAME, name);
}

struct type *find_primitive_type(std::string_view name) {
  const expression &exp = *pstate().expout;
  struct type *t = language_lookup_primitive_type_by_name(exp.language_defn, exp.veskarch, name);
  // type_system_address falls back to the data pointer, so this one name resolves even where the
  // language defines no such primitive.
  if (t == nullptr && name == "system__address") t = type_system_address();
  if (t != nullptr) {
    // A full definition read from the program beats the built-in one.
    const symbol *sym = ada_lookup_symbol(std::string("standard__") + std::string(name), nullptr, VAR_DOMAIN);
    if (sym != nullptr && sym->aclass() == LOC_TYPEDEF) t = sym->type;
  }
  return t;
}

struct type *type_system_address() {
  const expression &exp = *pstate().expout;
  if (struct type *t = language_lookup_primitive_type_by_name(exp.language_defn, exp.veskarch, "system__address"))
    return t;
  return get_builtin_type(exp.veskarch).builtin_data_ptr;
}

bool ada_prefer_type(struct type *type0, struct type *type1) {
  // The tests run in order of weight and the first that applies decides: a type beats none, a
  // non-void type beats void, a named one beats an unnamed one. Packed arrays, array descriptors
  // and names with "___XR" matter only after that.
  if (type1 == nullptr) return true;
  if (type0 == nullptr) return false;
  if (type1->code() == TYPE_CODE_VOID) return true;
  if (type0->code() == TYPE_CODE_VOID) return false;
  if (type1->name().empty() && !type0->name().empty()) return true;
  if (ada_is_constrained_packed_array_type(type0)) return true;
  if (ada_is_array_descriptor_type(type0) && !ada_is_array_descriptor_type(type1)) return true;
  const std::string_view name0 = type0->name(), name1 = type1->name();
  return name0.find("___XR") != std::string_view::npos && name1.find("___XR") == std::string_view::npos;
}

} // namespace vesk::ada_actions
