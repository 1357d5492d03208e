// Overload resolution after the parse. The finished expression is walked in prefix order; every subexpression's
// static type is computed by evaluating it without side effects, and the types choose among the candidates of
// names the parser left open, turn a parameterless function named where a value is expected into a call, and turn
// an operator on operands of the program's own types into a call of its operator function.
#include "vesk/languages/ada/ada_lookup.h"

#include "vesk/languages/ada/ada_language.h"
#include "vesk/languages/ada/ada_names.h"
#include "vesk/languages/ada/ada_parse_state.h"
#include "vesk/languages/ada/ada_types.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/stack_room.h"
#include "vesk/symbols/block.h"
#include "vesk/types/builtin_types.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/parse.h"

#include <algorithm>

namespace vesk {
namespace {

struct type *value_type_of(const value_ref_ptr &v) { return v ? v->type : nullptr; }

/// A range type's base: its target, unless the range is its own target or has none.
struct type *range_base(struct type *t) {
  while (t != nullptr && t->code() == TYPE_CODE_RANGE && t->target() != nullptr && t->target() != t) t = t->target();
  return t;
}

bool numeric_type_p(struct type *t) {
  if (t == nullptr) return false;
  switch (t->code()) {
  case TYPE_CODE_INT:
  case TYPE_CODE_FLT: return true;
  // A range is numeric if its target is, so a range over an enumeration is not. A range that is
  // its own target is refused, which keeps the recursion finite.
  case TYPE_CODE_RANGE: return t->target() != nullptr && t->target() != t && numeric_type_p(t->target());
  default: return false;
  }
}

// Wider than numeric_type_p: enumerations and all ranges count, whatever their target, because the
// predefined comparisons apply to them too.
bool scalar_type_p(struct type *t) {
  if (t == nullptr) return false;
  switch (t->code()) {
  case TYPE_CODE_INT:
  case TYPE_CODE_RANGE:
  case TYPE_CODE_ENUM:
  case TYPE_CODE_FLT: return true;
  default: return false;
  }
}

bool possible_user_operator_p(exp_opcode op, const std::vector<value_ref_ptr> &args) {
  struct type *t0 = args.empty() ? nullptr : check_typedef(value_type_of(args[0]));
  // When the first operand has no static type the predefined operator is kept. A missing second
  // type does the opposite for arithmetic and comparisons: numeric_type_p and scalar_type_p reject
  // null, so a user's function remains possible.
  if (t0 == nullptr) return false;
  struct type *t1 = args.size() > 1 && args[1] ? check_typedef(value_type_of(args[1])) : nullptr;
  switch (op) {
  case BINOP_ADD:
  case BINOP_SUB:
  case BINOP_MUL:
  // Adding two integers is settled as predefined here, while a record plus an integer goes on to
  // the search for a function.
  case BINOP_DIV: return !(numeric_type_p(t0) && numeric_type_p(t1));
  case BINOP_REM:
  case BINOP_MOD:
  case BINOP_BITWISE_AND:
  case BINOP_BITWISE_IOR:
  case BINOP_BITWISE_XOR: return !(integer_type_p(t0) && integer_type_p(t1));
  case BINOP_EQUAL:
  case BINOP_NOTEQUAL:
  case BINOP_LESS:
  case BINOP_GTR:
  case BINOP_LEQ:
  case BINOP_GEQ: return !(scalar_type_p(t0) && scalar_type_p(t1));
  case BINOP_CONCAT: return !(ada_is_array_type(t0) && ada_is_array_type(t1));
  case BINOP_EXP: return !(numeric_type_p(t0) && integer_type_p(t1));
  case UNOP_NEG:
  case UNOP_PLUS:
  case UNOP_LOGICAL_NOT:
  // Being numeric is the only test for unary operators, so `not` on an enumeration is looked up as
  // well; if no function matches, the operator stays as it is.
  case UNOP_ABS: return !numeric_type_p(t0);
  default: return false;
  }
}

bool is_user_operator_candidate(exp_opcode op) {
  // BINOP_LOGICAL_AND and BINOP_LOGICAL_OR are not listed, so they are not replaced by calls
  // whatever their operands are.
  switch (op) {
  case BINOP_ADD:
  case BINOP_SUB:
  case BINOP_MUL:
  case BINOP_DIV:
  case BINOP_REM:
  case BINOP_MOD:
  case BINOP_CONCAT:
  case BINOP_BITWISE_AND:
  case BINOP_BITWISE_IOR:
  case BINOP_BITWISE_XOR:
  case BINOP_EQUAL:
  case BINOP_NOTEQUAL:
  case BINOP_LESS:
  case BINOP_GTR:
  case BINOP_LEQ:
  case BINOP_GEQ:
  case BINOP_EXP:
  case UNOP_NEG:
  case UNOP_PLUS:
  case UNOP_LOGICAL_NOT:
  case UNOP_ABS: return true;
  default: return false;
  }
}

bool is_enumeral(const symbol *sym) {
  return sym->aclass() == LOC_CONST && sym->type != nullptr && sym->type->code() == TYPE_CODE_ENUM;
}

bool ada_args_match(const symbol *sym, std::span<value *const> args) {
  // An enumeration literal behaves like a function without parameters, so it fits an empty
  // argument list.
  if (is_enumeral(sym) && args.empty()) return true;
  struct type *func = sym->type != nullptr ? ada_check_typedef(sym->type) : nullptr;
  // The counts must agree exactly; a call that leaves out a parameter does not match.
  if (func == nullptr || func->code() != TYPE_CODE_FUNC || func->fields().size() != args.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    // A null entry comes from an operand without a static value, such as a type or a register, and
    // rules the candidate out.
    if (args[i] == nullptr) return false;
    if (!ada_type_match(func->fields()[i].type, ada_check_typedef(args[i]->type), true)) return false;
  }
  return true;
}

bool return_match(struct type *func_type, struct type *context_type) {
  if (func_type == nullptr) return true;
  func_type = ada_check_typedef(func_type);
  struct type *result = func_type->code() == TYPE_CODE_FUNC ? func_type->target() : func_type;
  result = range_base(result);
  if (result == nullptr) return true;
  struct type *context = range_base(context_type);
  // Enumerations have to be the very same type, since different ones may share literal names. For
  // other types an equal type code is enough, so a function returning one integer type fits a
  // context of another.
  if (result->code() == TYPE_CODE_ENUM) return context == nullptr || context == result;
  // Without a context every result but void is acceptable, which keeps procedures out of places
  // that want a value.
  if (context == nullptr) return result->code() != TYPE_CODE_VOID;
  return result->code() == context->code();
}

/// A new expression with the `oplen` elements at `pc` replaced by a call of `sym` whose `nargs` arguments are the
/// subexpressions that follow.
void replace_operator_with_call(expression_up &expp, int pc, int64_t nargs, int oplen, symbol *sym,
                                const struct block *b) {
  auto replaced = std::make_unique<expression>();
  replaced->language_defn = expp->language_defn;
  replaced->veskarch = expp->veskarch;
  const auto &old = expp->elts;
  // Elements before `pc` keep their positions, so enclosing calls can go on using theirs. What
  // follows moves by 7 - oplen: 6 for a one-element operator, 3 for a four-element variable.
  replaced->elts.assign(old.begin(), old.begin() + pc);
  const auto add = [&replaced](auto set) {
    exp_element e{};
    set(e);
    replaced->elts.push_back(e);
  };
  add([](exp_element &e) { e.opcode = OP_FUNCALL; });
  add([nargs](exp_element &e) { e.longconst = nargs; });
  add([](exp_element &e) { e.opcode = OP_FUNCALL; });
  add([](exp_element &e) { e.opcode = OP_VAR_VALUE; });
  add([b](exp_element &e) { e.block = b; });
  add([sym](exp_element &e) { e.symbol = sym; });
  add([](exp_element &e) { e.opcode = OP_VAR_VALUE; });
  replaced->elts.insert(replaced->elts.end(), old.begin() + pc + oplen, old.end());
  // This has to come last, because `old` refers to the expression that is destroyed here.
  expp = std::move(replaced);
}

void note_innermost_block(const struct block *b) {
  // The parser could not narrow the block for a name it left open, so that happens here once a
  // candidate is chosen.
  parser_state &ps = pstate();
  if (ps.innermost_block == nullptr || contained_in(b, ps.innermost_block)) ps.innermost_block = b;
}

/// The candidates of a name left open: variables hide the types of the same name.
std::vector<ada_symbol_info> open_name_candidates(const expression &exp, int pc) {
  // The placeholder carries only the name, so the candidates are looked up afresh from the block
  // recorded beside it.
  const symbol *placeholder = exp.elts[size_t(pc) + 2].symbol;
  std::vector<ada_symbol_info> candidates =
      ada_lookup_symbol_list(placeholder->ginfo.name, exp.elts[size_t(pc) + 1].block, VAR_DOMAIN);
  if (candidates.size() > 1) {
    const bool has_object = std::any_of(candidates.begin(), candidates.end(), [](const ada_symbol_info &c) {
      switch (c.sym->aclass()) {
      case LOC_REGISTER:
      case LOC_ARG:
      case LOC_REF_ARG:
      case LOC_REGPARM_ADDR:
      case LOC_LOCAL:
      case LOC_COMPUTED: return true;
      default: return false;
      }
    });
    if (has_object) {
      for (size_t i = 0; i < candidates.size();) {
        if (candidates[i].sym->aclass() == LOC_TYPEDEF) {
          // The last entry fills the gap and `i` stays put, so that the moved entry is tested as
          // well. The order of the candidates is not kept.
          candidates[i] = candidates.back();
          candidates.pop_back();
        } else {
          ++i;
        }
      }
    }
  }
  return candidates;
}

bool is_open_name(const expression &exp, int pc) {
  // write_ambiguous_var sets this mark, and it disappears when the chosen candidate's symbol is
  // stored over the placeholder.
  return exp.opcode(pc) == OP_VAR_VALUE && exp.elts[size_t(pc) + 2].symbol->domain == UNDEF_DOMAIN;
}

std::vector<value *> raw_values(const std::vector<value_ref_ptr> &values) {
  std::vector<value *> raw;
  // The pointers are borrowed, so `values` has to outlive the result.
  for (const value_ref_ptr &v : values) raw.push_back(v.get());
  return raw;
}

// Resolves the subexpression at `*pos`, leaves `*pos` just past it and returns a value that
// carries its static type, or nothing for a type or a register. The first switch steps over the
// operator's own elements and resolves the operands; the second settles the operator itself, now
// that their types are known. `deprocedure_p` asks for a function name to become a call, and
// `context_type` helps to choose among overloads.
value_ref_ptr resolve_subexp(expression_up &expp, int *pos, bool deprocedure_p, struct type *context_type) {
  check_expression_stack_room();
  const int pc = *pos;
  // Reading the opcode once is enough: operands lie after `pc`, so a replacement inside them
  // leaves this element in place.
  const exp_opcode op = expp->opcode(pc);
  std::vector<value_ref_ptr> argvec;
  const auto operands = [&](int count, bool deprocedure = true, struct type *context = nullptr) {
    for (int i = 0; i < count; ++i) argvec.push_back(resolve_subexp(expp, pos, deprocedure, context));
  };
  const auto name_elements = [&](int at) { return int(bytes_to_exp_elem(expp->elts[size_t(at)].longconst + 1)); };

  switch (op) {
  case OP_FUNCALL: {
    const int nargs = int(expp->elts[size_t(pc) + 1].longconst);
    // An open callee is stepped over, three elements for the call and four for the name, because
    // choosing it needs the argument types. Any other callee is resolved now, without turning it
    // into a call of its own.
    if (is_open_name(*expp, pc + 3)) {
      *pos += 7;
    } else {
      *pos += 3;
      resolve_subexp(expp, pos, false, nullptr);
    }
    operands(nargs);
    break;
  }
  case UNOP_ADDR:
    *pos += 1;
    // Taking the address of a function must not call it, so the operand is resolved without that
    // conversion.
    operands(1, false);
    break;
  case UNOP_QUAL: {
    struct type *qualifier = check_typedef(expp->elts[size_t(pc) + 1].type);
    *pos += 3;
    // The qualifier is the context in which an overloaded operand is chosen.
    operands(1, true, qualifier);
    break;
  }
  case OP_NAME:
  case BINOP_IN_BOUNDS:
  case TERNOP_IN_RANGE:
  case OP_ATR_FIRST:
  case OP_ATR_LAST:
  case OP_ATR_LENGTH:
  case OP_ATR_MAX:
  case OP_ATR_MIN:
  case OP_ATR_MODULUS:
  case OP_ATR_POS:
  case OP_ATR_SIZE:
  case OP_ATR_TAG:
  case OP_ATR_VAL:
  case UNOP_IN_RANGE:
  case OP_AGGREGATE:
  case OP_OTHERS:
  case OP_CHOICES:
  case OP_POSITIONAL:
  case OP_DISCRETE_RANGE: {
    int oplen = 0, nargs = 0;
    ada_forward_operator_length(*expp, pc, &oplen, &nargs);
    *pos += oplen;
    operands(nargs);
    break;
  }
  case BINOP_ASSIGN: {
    *pos += 1;
    // The left side goes first because its type is the context for the right one; it names a place
    // to store into, so it is not turned into a call.
    value_ref_ptr left = resolve_subexp(expp, pos, false, nullptr);
    struct type *left_type = value_type_of(left);
    argvec.push_back(left);
    argvec.push_back(resolve_subexp(expp, pos, true, left_type));
    break;
  }
  case UNOP_CAST:
  case UNOP_MEMVAL:
    *pos += 3;
    // Unlike a qualification, a conversion passes no context, as its operand may well have another
    // type than the target.
    operands(1);
    break;
  case BINOP_ADD:
  case BINOP_SUB:
  case BINOP_MUL:
  case BINOP_DIV:
  case BINOP_REM:
  case BINOP_MOD:
  case BINOP_EXP:
  case BINOP_CONCAT:
  case BINOP_LOGICAL_AND:
  case BINOP_LOGICAL_OR:
  case BINOP_BITWISE_AND:
  case BINOP_BITWISE_IOR:
  case BINOP_BITWISE_XOR:
  case BINOP_EQUAL:
  case BINOP_NOTEQUAL:
  case BINOP_LESS:
  case BINOP_GTR:
  case BINOP_LEQ:
  case BINOP_GEQ:
  case BINOP_REPEAT:
  case BINOP_SUBSCRIPT:
  case BINOP_COMMA:
    *pos += 1;
    operands(2);
    break;
  case UNOP_NEG:
  case UNOP_PLUS:
  case UNOP_LOGICAL_NOT:
  case UNOP_ABS:
  case UNOP_IND:
    *pos += 1;
    operands(1);
    break;
  case OP_LONG:
  case OP_DOUBLE:
  case OP_VAR_VALUE: *pos += 4; break;
  case OP_TYPE:
  case OP_BOOL:
  case OP_LAST:
  case OP_INTERNALVAR: *pos += 3; break;
  // No value is returned for a register, so an operator with one as its first operand stays
  // predefined.
  case OP_REGISTER: *pos += 4 + name_elements(pc + 1); return {};
  case STRUCTOP_STRUCT:
    *pos += 4 + name_elements(pc + 1);
    operands(1);
    break;
  case TERNOP_SLICE:
    *pos += 1;
    operands(3);
    break;
  // Nothing needs stepping over, since the position goes back to `pc` before the evaluation that
  // moves it past the string.
  case OP_STRING: break;
  default: error("Unexpected operator during name resolution");
  }

  switch (op) {
  case OP_VAR_VALUE: {
    if (expp->elts[size_t(pc) + 2].symbol->domain == UNDEF_DOMAIN) {
      const symbol *placeholder = expp->elts[size_t(pc) + 2].symbol;
      const std::string name(symbol_print_name(*placeholder));
      std::vector<ada_symbol_info> candidates = open_name_candidates(*expp, pc);
      if (candidates.empty()) error("No definition found for %s", name);
      if (candidates.size() > 1) {
        // With an empty argument list only functions without parameters and enumeration literals
        // can match. If the candidates include something other than a function, or no call is
        // wanted, the user is asked.
        if (deprocedure_p && !is_nonfunction(candidates)) {
          if (ada_resolve_function(candidates, {}, name, context_type) < 0)
            error("Could not find a match for %s", name);
        } else if (!pstate().parse_completion) {
          // A completion takes the first candidate without asking (see ada_resolve_function).
          printf_filtered("Multiple matches for %s\n", name);
          user_select_syms(candidates, 1);
        }
      }
      // Whether there was one candidate, a resolved one or a selected one, the choice is at index
      // 0 here.
      expp->elts[size_t(pc) + 1].block = candidates[0].block;
      expp->elts[size_t(pc) + 2].symbol = candidates[0].sym;
      note_innermost_block(candidates[0].block);
    }
    symbol *sym = expp->elts[size_t(pc) + 2].symbol;
    // This also covers names the parser settled itself: the four elements of the variable become a
    // call with no arguments.
    if (deprocedure_p && sym->type != nullptr && check_typedef(sym->type)->code() == TYPE_CODE_FUNC)
      replace_operator_with_call(expp, pc, 0, 4, sym, expp->elts[size_t(pc) + 1].block);
    break;
  }
  case OP_FUNCALL: {
    // The callee's own elements start at pc + 3, so its block is at pc + 4 and its symbol at pc +
    // 5. `argvec` holds the arguments alone.
    if (!is_open_name(*expp, pc + 3)) break;
    const std::string name(symbol_print_name(*expp->elts[size_t(pc) + 5].symbol));
    std::vector<ada_symbol_info> candidates = open_name_candidates(*expp, pc + 3);
    if (candidates.empty()) error("No definition found for %s", name);
    if (candidates.size() > 1) {
      const std::vector<value *> args = raw_values(argvec);
      if (ada_resolve_function(candidates, args, name, context_type) < 0) error("Could not find a match for %s", name);
    }
    expp->elts[size_t(pc) + 4].block = candidates[0].block;
    expp->elts[size_t(pc) + 5].symbol = candidates[0].sym;
    note_innermost_block(candidates[0].block);
    break;
  }
  case OP_TYPE:
  case OP_REGISTER: return {};
  default:
    if (is_user_operator_candidate(op) && possible_user_operator_p(op, argvec)) {
      const std::string_view operator_name = ada_decoded_op_name(op);
      std::vector<ada_symbol_info> candidates = ada_lookup_symbol_list(ada_encode(operator_name), nullptr, VAR_DOMAIN);
      const std::vector<value *> args = raw_values(argvec);
      // A failed search is no error: the predefined operator stays. Otherwise its single element
      // gives way to a call, and the operands that already follow become the arguments.
      if (ada_resolve_function(candidates, args, operator_name, nullptr) >= 0)
        replace_operator_with_call(expp, pc, int64_t(argvec.size()), 1, candidates[0].sym, candidates[0].block);
    }
    break;
  }

  *pos = pc;
  // The evaluation starts again at `pc` over the elements as they now stand. It yields the type
  // without carrying out calls or assignments, and it moves `*pos` to where the caller expects the
  // next operand.
  return evaluate_subexp(nullptr, *expp, pos, EVAL_AVOID_SIDE_EFFECTS);
}

} // namespace

bool ada_type_match(struct type *ftype, struct type *atype, bool may_deref) {
  ftype = ada_check_typedef(ftype);
  atype = ada_check_typedef(atype);
  if (ftype == nullptr || atype == nullptr) return false;
  // References are looked through on both sides, so passing by reference makes no difference to
  // the match.
  if (ftype->code() == TYPE_CODE_REF) ftype = ada_check_typedef(ftype->target());
  if (atype->code() == TYPE_CODE_REF) atype = ada_check_typedef(atype->target());
  if (ftype == nullptr || atype == nullptr) return false;
  switch (ftype->code()) {
  case TYPE_CODE_PTR:
    if (atype->code() == TYPE_CODE_PTR) return ada_type_match(ftype->target(), atype->target(), false);
    // A pointer parameter accepts a value of its target type, but only one level deep, as the
    // recursion passes false: a T fits a pointer to T, not a pointer to a pointer to T.
    return may_deref && ada_type_match(ftype->target(), atype, false);
  case TYPE_CODE_INT:
  case TYPE_CODE_ENUM:
  case TYPE_CODE_RANGE:
    // Any two of these kinds match, so overloads that differ only in such parameters all remain
    // candidates.
    return atype->code() == TYPE_CODE_INT || atype->code() == TYPE_CODE_ENUM || atype->code() == TYPE_CODE_RANGE;
  case TYPE_CODE_ARRAY: return atype->code() == TYPE_CODE_ARRAY || ada_is_array_descriptor_type(atype);
  case TYPE_CODE_STRUCT:
    // An array descriptor is a structure that stands for an array, so it pairs with arrays and
    // other descriptors and not with ordinary records.
    if (ada_is_array_descriptor_type(ftype))
      return atype->code() == TYPE_CODE_ARRAY || ada_is_array_descriptor_type(atype);
    return atype->code() == TYPE_CODE_STRUCT && !ada_is_array_descriptor_type(atype);
  default: return ftype->code() == atype->code();
  }
}

int ada_resolve_function(std::vector<ada_symbol_info> &syms, std::span<value *const> args, std::string_view name,
                         struct type *context_type) {
  const auto gather = [&](bool with_context) {
    size_t m = 0;
    for (size_t k = 0; k < syms.size(); ++k) {
      if (ada_args_match(syms[k].sym, args) && (!with_context || return_match(syms[k].sym->type, context_type))) {
        // Matches are swapped to the front, so the first `m` entries are the matching ones. The
        // rest are kept behind them for a second pass.
        std::swap(syms[m], syms[k]);
        ++m;
      }
    }
    return m;
  };
  size_t m = gather(true);
  // The context is a preference and not a condition: when no candidate returns a fitting type, the
  // arguments alone decide.
  if (m == 0) m = gather(false);
  if (m == 0) return -1;
  // A completion only wants a type to complete from: it does not stop the line being edited to ask; the first
  // candidate serves.
  if (m > 1 && !pstate().parse_completion) {
    printf_filtered("Multiple matches for %s\n", name);
    // Only the matching candidates are offered. The user's choice then goes to syms[0], where the
    // callers read it.
    std::vector<ada_symbol_info> matching(syms.begin(), syms.begin() + ptrdiff_t(m));
    user_select_syms(matching, 1);
    syms[0] = matching[0];
  }
  return 0;
}

void ada_resolve(expression_up &expp, bool void_context_p) {
  // Evaluating parts of the expression can start a nested parse, and the hold keeps that parse
  // from clearing placeholders the expression still contains.
  ada_parse_space_hold hold;
  // The types come from evaluating the parts; what that warns of, evaluating the expression warns of again.
  const scoped_restore quiet(ada_warnings_quiet(), true);
  int pc = 0;
  // The top level wants a value, so a bare function name becomes a call. A void context makes the
  // first pass prefer procedures, because only a void result has the same type code.
  resolve_subexp(expp, &pc, true, void_context_p ? get_builtin_type(expp->veskarch).builtin_void : nullptr);
}

} // namespace vesk
