// The compiler from parsed expressions to agent bytecode, one expression node at a time. Each node's code leaves
// what its `axs_value` says: a value, an address, or nothing for a register; the callers make of it what they need.

#include "vesk/breakpoints/agent_compile.h"

#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/agent_compile_internal.h"
#include "vesk/breakpoints/trace_state_variable.h"
#include "vesk/frames/user_regs.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/stack_room.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/class_layout.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/expression.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/value.h"
#include "vesk/values/value_arithmetic.h"

namespace vesk {
namespace {

// Constants.

/// V of type T, as a value of T's width.
int64_t normalized(int64_t v, type *t) {
  // For a signed 8-bit type, 200 is 0xc8 with bit 7 set, so the upper bits are filled and the
  // result is -56. An unsigned 8-bit type keeps 200, and 300 becomes 44. Widths of 64 or more
  // return early, because shifting a 64-bit one that far is undefined.
  const int bits = type_bits(check_typedef(t));
  if (bits <= 0 || bits >= 64) return v;
  const uint64_t mask = (uint64_t(1) << bits) - 1;
  uint64_t u = uint64_t(v) & mask;
  if (!check_typedef(t)->is_unsigned() && (u >> (bits - 1)) != 0) u |= ~mask;
  return int64_t(u);
}

// The type travels with the number because gen_repeat checks that a count is an integer and
// gen_expr passes the type on to its result.
struct folded {
  int64_t value;
  type *type;
};

/// The constant that the node at *PC stands for, moving *PC past it; nothing (and *PC unchanged) otherwise.
std::optional<folded> maybe_const_expr(const expression &exp, int *pc) {
  // The function calls itself for nested negations, so a long chain of them could otherwise
  // exhaust the stack.
  check_expression_stack_room();
  const exp_element *elt = &exp.elts[size_t(*pc)];
  switch (elt[0].opcode) {
  case OP_LONG: *pc += 4; return folded{normalized(elt[2].longconst, elt[1].type), elt[1].type};
  case OP_VAR_VALUE: {
    const symbol *sym = elt[2].symbol;
    const symbol_impl &impl = symbol_impl_of(sym->aclass_index);
    // A symbol whose location is computed is not folded, whatever its class says; gen_expr then
    // leaves it to gen_var_ref.
    if (impl.ops_computed != nullptr) return std::nullopt;
    if (sym->aclass() == LOC_CONST) {
      *pc += 4;
      return folded{normalized(sym->ginfo.value.ivalue, sym->type), sym->type};
    }
    if (sym->aclass() == LOC_LABEL) {
      *pc += 4;
      // A label stands for its address, so the constant is a pointer to the label's type.
      return folded{int64_t(sym->ginfo.value.address), lookup_pointer_type(sym->type)};
    }
    return std::nullopt;
  }
  case UNOP_NEG: {
    // Works on a copy of the position, so that *PC still points at the negation if the operand
    // turns out not to be constant and gen_expr has to compile the whole node.
    int inner = *pc + 1;
    const std::optional<folded> operand = maybe_const_expr(exp, &inner);
    if (!operand) return std::nullopt;
    *pc = inner;
    // Subtracting as unsigned avoids signed overflow for the smallest 64-bit number. In a signed
    // 8-bit type, negating -128 gives 128, which normalized turns back into -128.
    return folded{normalized(int64_t(0 - uint64_t(operand->value)), operand->type), operand->type};
  }
  default: return std::nullopt;
  }
}

// Declared ahead because gen_assign_modify needs it. The left operand, described by VALUE1, must
// already be on the stack; the function compiles the right one from *PC itself.
void gen_expr_binop_rest(const expression &exp, exp_opcode op, int *pc, agent_expr &ax, axs_value &value,
                         axs_value &value1, axs_value &value2);

/// The name of a trace state variable or convenience variable node.
std::string_view internalvar_name_at(const expression &exp, int pc) {
  return exp.elts[size_t(pc) + 1].internalvar->name;
}

} // namespace

// Turns whatever the code left into the value itself on top of the stack. The callers use it
// before an operation that takes a plain number: storing into a variable, passing a printf
// argument or ending an evaluation.
void require_rvalue(agent_expr &ax, axs_value &value) {
  // Typedefs are resolved first, so that a typedef of a structure is refused like the structure
  // itself.
  value.type = check_typedef(value.type);
  switch (value.type->code()) {
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
  case TYPE_CODE_FUNC: error("Value not scalar: cannot be an rvalue.");
  default: break;
  }
  switch (value.kind) {
  case axs_rvalue: break;
  case axs_lvalue_memory:
    gen_fetch(ax, value.type);
    value.kind = axs_rvalue;
    break;
  // Up to here a register is only described and has no code; ax_reg emits the read. The extension
  // then makes the entry agree with the type's width and sign.
  case axs_lvalue_register:
    ax_reg(ax, value.u.reg);
    gen_extend(ax, value.type);
    value.kind = axs_rvalue;
    break;
  }
}

namespace {

/// The code of the next operand, its value through the usual unary conversions.
void gen_operand(const expression &exp, int *pc, agent_expr &ax, axs_value &value) {
  // Use this where an operand's value is wanted. Callers that need the object's own address or
  // type, such as `&`, `@` and `sizeof`, call gen_expr directly.
  gen_expr(exp, pc, ax, value);
  gen_usual_unary(ax, value);
}

/// `&&`: 1 when both operands are true, else 0, the right one tested only when the left is true.
void gen_logical_and(const expression &exp, int *pc, agent_expr &ax, axs_value &value) {
  const builtin_type &b = builtins(ax);
  axs_value value1, value2;
  ++*pc;
  gen_operand(exp, pc, ax, value1);
  // A jump is emitted before its target is known; ax_goto returns the place to patch, and ax_label
  // fills it in once the code has grown to the target.
  const int if1 = ax_goto(ax, aop_if_goto);
  const int go1 = ax_goto(ax, aop_goto);
  ax_label(ax, if1, ax.len());
  gen_operand(exp, pc, ax, value2);
  // For `1 && 0` the first test jumps over go1 to the right operand. The second test fails, so go2
  // leads to the constant 0. Both tests consume their operand, so every path ends with exactly one
  // entry on the stack.
  const int if2 = ax_goto(ax, aop_if_goto);
  const int go2 = ax_goto(ax, aop_goto);
  ax_label(ax, if2, ax.len());
  ax_const_l(ax, 1);
  const int end = ax_goto(ax, aop_goto);
  ax_label(ax, go1, ax.len());
  ax_label(ax, go2, ax.len());
  ax_const_l(ax, 0);
  ax_label(ax, end, ax.len());
  value.kind = axs_rvalue;
  value.type = b.builtin_int;
}

/// `||`: 1 when either operand is true, else 0, the right one tested only when the left is false.
void gen_logical_or(const expression &exp, int *pc, agent_expr &ax, axs_value &value) {
  const builtin_type &b = builtins(ax);
  axs_value value1, value2;
  ++*pc;
  gen_operand(exp, pc, ax, value1);
  // For `0 || 7` this test falls through to the right operand, whose own test jumps to the
  // constant 1. When both fail, 0 is pushed and `end` skips the 1.
  const int if1 = ax_goto(ax, aop_if_goto);
  gen_operand(exp, pc, ax, value2);
  const int if2 = ax_goto(ax, aop_if_goto);
  ax_const_l(ax, 0);
  const int end = ax_goto(ax, aop_goto);
  ax_label(ax, if1, ax.len());
  ax_label(ax, if2, ax.len());
  ax_const_l(ax, 1);
  ax_label(ax, end, ax.len());
  value.kind = axs_rvalue;
  value.type = b.builtin_int;
}

/// `?:`: the one of its two values that the condition chooses.
void gen_conditional(const expression &exp, int *pc, agent_expr &ax, axs_value &value) {
  const builtin_type &b = builtins(ax);
  axs_value value1, value2, value3;
  ++*pc;
  gen_operand(exp, pc, ax, value1);
  // if_goto jumps on true, so the condition is inverted: the then-part falls through.
  gen_logical_not(ax, value1, b.builtin_int);
  // With a condition of 5 the inverted value is 0, so the then-part runs and `end` skips the
  // else-part. With 0 the inverted value is 1 and the jump goes to the else-part. Only one of the
  // two parts is executed.
  const int if1 = ax_goto(ax, aop_if_goto);
  gen_operand(exp, pc, ax, value2);
  const int end = ax_goto(ax, aop_goto);
  ax_label(ax, if1, ax.len());
  gen_operand(exp, pc, ax, value3);
  ax_label(ax, end, ax.len());
  value.type = value2.type;
  value.kind = value2.kind;
}

/// `@`: an array of a constant number of objects in memory, the first of them the left operand.
void gen_repeat(const expression &exp, int *pc, agent_expr &ax, axs_value &value) {
  axs_value value1;
  ++*pc;
  gen_expr(exp, pc, ax, value1);
  // The operand is compiled without conversions because its address, already on the stack, becomes
  // the address of the whole array. Values and registers have no such address.
  if (value1.kind != axs_lvalue_memory) error("Left operand of `@' must be an object in memory.");
  // The count becomes part of the array's type, which is fixed during compilation, so it can't be
  // worked out by the agent. It adds no bytecode.
  const std::optional<folded> count = maybe_const_expr(exp, pc);
  if (!count) error("Right operand of `@' must be a constant, in agent expressions.");
  if (check_typedef(count->type)->code() != TYPE_CODE_INT) error("Right operand of `@' must be an integer.");
  if (count->value <= 0) error("Right operand of `@' must be positive.");
  value.kind = axs_lvalue_memory;
  // Bounds are inclusive: `x@3` gives an array from 0 to 2 whose elements have the type of x.
  value.type = lookup_array_range_type(value1.type, 0, count->value - 1);
}

/// `=`: only a trace state variable can be assigned to.
void gen_assign(const expression &exp, int *pc, agent_expr &ax, axs_value &value) {
  ++*pc;
  // The left side is never compiled as an operand. Only its name is taken, since the store names
  // the variable by number.
  if (exp.opcode(*pc) != OP_INTERNALVAR) error("May only assign to trace state variables");
  const std::string name(internalvar_name_at(exp, *pc));
  *pc += 3;
  gen_expr(exp, pc, ax, value);
  const trace_state_variable *tsv = find_trace_state_variable(name);
  if (tsv == nullptr) error("$%s is not a trace state variable, may not assign to it", name);
  // The variable takes the value itself, not the address of an object holding it.
  require_rvalue(ax, value);
  // VALUE goes on describing the stored number, so an assignment can itself be an operand, as in
  // `$a = $b = 1`.
  ax_tsv(ax, aop_setv, tsv->number);
  if (ax.tracing) ax_tsv(ax, aop_tracev, tsv->number);
}

/// `+=` and the like, on a trace state variable.
void gen_assign_modify(const expression &exp, int *pc, agent_expr &ax, axs_value &value) {
  const builtin_type &b = builtins(ax);
  const exp_element *elt = &exp.elts[size_t(*pc)];
  axs_value value1, value2;
  // The node holds the arithmetic operator in its second element, so `$n += 2` arrives here with
  // BINOP_ADD.
  const exp_opcode modify = elt[1].opcode;
  *pc += 3;
  if (exp.opcode(*pc) != OP_INTERNALVAR) error("May only assign to trace state variables");
  const std::string name(internalvar_name_at(exp, *pc));
  *pc += 3;
  const trace_state_variable *tsv = find_trace_state_variable(name);
  if (tsv == nullptr) error("$%s is not a trace state variable, may not assign to it", name);
  // The variable is the left operand; trace state variables are 64-bit integers.
  ax_tsv(ax, aop_getv, tsv->number);
  // While tracing, the variable is recorded both before the change, as it is read here, and after
  // it.
  if (ax.tracing) ax_tsv(ax, aop_tracev, tsv->number);
  value1.kind = axs_rvalue;
  value1.type = b.builtin_long_long;
  // Compiles the right operand and the operation on top of the variable's value. With $n at 5, `$n
  // += 2` leaves 7, which setv then stores.
  gen_expr_binop_rest(exp, modify, pc, ax, value, value1, value2);
  ax_tsv(ax, aop_setv, tsv->number);
  if (ax.tracing) ax_tsv(ax, aop_tracev, tsv->number);
}

/// `$NAME` of a register.
void gen_register(const expression &exp, int *pc, agent_expr &ax, axs_value &value) {
  // The expression's own architecture takes precedence; the one of the bytecode is used only when
  // the expression has none.
  veskarch *arch = exp.veskarch != nullptr ? exp.veskarch : ax.veskarch;
  const std::string name(expression_text(exp, *pc + 1));
  *pc += 2 + text_run_elements(int64_t(name.size()));
  const int reg = user_reg_map_name_to_regnum(arch, name);
  if (reg == -1) internal_error(__FILE__, __LINE__, "Register $%s not available", name);
  // Raw registers come first and pseudo registers after them. With 16 and 4 of them, numbers 0 to
  // 19 are accepted and 20 is a user-register.
  if (reg >= veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch))
    error("'%s' is a user-register; VESK cannot yet trace user-register contents.", name);
  // No code is emitted yet. The consumer decides whether to read the register, through
  // require_rvalue for example, or to use the description as it is.
  value.kind = axs_lvalue_register;
  value.u.reg = reg;
  value.type = register_type(arch, reg);
}

/// `$NAME` of a trace state variable, or of a convenience variable that knows its own code.
void gen_internalvar(const expression &exp, int *pc, agent_expr &ax, axs_value &value) {
  const builtin_type &b = builtins(ax);
  const exp_element *elt = &exp.elts[size_t(*pc)];
  const internalvar *variable = elt[1].internalvar;
  const std::string name(internalvar_name_at(exp, *pc));
  *pc += 3;
  // Trace state variables are looked up first, so one of them hides a convenience variable of the
  // same name.
  if (const trace_state_variable *tsv = find_trace_state_variable(name)) {
    ax_tsv(ax, aop_getv, tsv->number);
    if (ax.tracing) ax_tsv(ax, aop_tracev, tsv->number);
    value.kind = axs_rvalue;
    value.type = b.builtin_long_long;
    return;
  }
  // A computed variable may know how the agent computes it.
  if (!compile_internalvar_to_ax(variable, ax, value))
    error("$%s is not a trace state variable; VESK agent expressions cannot use convenience variables.", name);
}

/// The language's `this`, of the function at the code's scope.
void gen_this(const expression &exp, int *pc, agent_expr &ax, axs_value &value) {
  veskarch *arch = exp.veskarch != nullptr ? exp.veskarch : ax.veskarch;
  // The scope address leads to the block, the block to its function, and the function to the
  // language that decides what `this` is called. Without a function the language is unknown.
  const block *scope_block = block_for_pc(ax.scope);
  const symbol *function = scope_block != nullptr ? block_linkage_function(scope_block) : nullptr;
  const enum language lang = function != nullptr ? function->ginfo.language : language_unknown;
  const language_defn *defn = language_def(lang);
  const std::string_view this_name = defn != nullptr ? defn->la_name_of_this : std::string_view();
  symbol *sym = lookup_language_this(lang, scope_block);
  if (sym == nullptr) error("no `%s' found", this_name);
  // Once found, the object pointer is compiled like an ordinary variable.
  gen_var_ref(arch, ax, value, *sym);
  if (value.optimized_out) error("`%s' has been optimized out, cannot use", symbol_print_name(*sym));
  *pc += 2;
}

} // namespace

void gen_expr(const expression &exp, int *pc, agent_expr &ax, axs_value &value) {
  // Nested operands make this function call itself, so room on the stack is checked at every
  // level.
  check_expression_stack_room();
  // Folding comes before the switch, so `-5` becomes a single constant and not a subtraction. When
  // nothing is folded, *PC hasn't moved and the switch sees the same node.
  if (const std::optional<folded> constant = maybe_const_expr(exp, pc)) {
    ax_const_l(ax, constant->value);
    value.kind = axs_rvalue;
    value.type = check_typedef(constant->type);
    return;
  }

  veskarch *arch = exp.veskarch != nullptr ? exp.veskarch : ax.veskarch;
  const builtin_type &b = builtins(ax);
  const exp_element *elt = &exp.elts[size_t(*pc)];
  const exp_opcode op = elt[0].opcode;
  axs_value value1, value2;

  switch (op) {
  case BINOP_ADD:
  case BINOP_SUB:
  case BINOP_MUL:
  case BINOP_DIV:
  case BINOP_REM:
  case BINOP_LSH:
  case BINOP_RSH:
  case BINOP_SUBSCRIPT:
  case BINOP_BITWISE_AND:
  case BINOP_BITWISE_IOR:
  case BINOP_BITWISE_XOR:
  case BINOP_EQUAL:
  case BINOP_NOTEQUAL:
  case BINOP_LESS:
  case BINOP_GTR:
  case BINOP_LEQ:
  case BINOP_GEQ:
    // Nodes are stored with the operator before its operands, so one step past the opcode reaches
    // the left operand.
    ++*pc;
    gen_operand(exp, pc, ax, value1);
    gen_expr_binop_rest(exp, op, pc, ax, value, value1, value2);
    break;

  case BINOP_LOGICAL_AND: gen_logical_and(exp, pc, ax, value); break;
  case BINOP_LOGICAL_OR: gen_logical_or(exp, pc, ax, value); break;
  case TERNOP_COND: gen_conditional(exp, pc, ax, value); break;
  case BINOP_REPEAT: gen_repeat(exp, pc, ax, value); break;

  case BINOP_COMMA:
    ++*pc;
    // Compiled without conversions, so that gen_traced_pop still knows whether the left side is an
    // object in memory, a register or a value.
    gen_expr(exp, pc, ax, value1);
    // The left value is recorded or dropped; only the right one is the result.
    gen_traced_pop(arch, ax, value1);
    gen_expr(exp, pc, ax, value);
    break;

  case BINOP_ASSIGN: gen_assign(exp, pc, ax, value); break;
  case BINOP_ASSIGN_MODIFY: gen_assign_modify(exp, pc, ax, value); break;

  case OP_VAR_VALUE: {
    const symbol *sym = elt[2].symbol;
    gen_var_ref(arch, ax, value, *sym);
    if (value.optimized_out) error("`%s' has been optimized out, cannot use", symbol_print_name(*sym));
    *pc += 4;
    break;
  }

  case OP_REGISTER: gen_register(exp, pc, ax, value); break;
  case OP_INTERNALVAR: gen_internalvar(exp, pc, ax, value); break;

  case UNOP_CAST: {
    type *t = elt[1].type;
    *pc += 3;
    gen_expr(exp, pc, ax, value);
    gen_cast(ax, value, t);
    break;
  }
  case UNOP_CAST_TYPE: {
    ++*pc;
    // The type is itself an operand here. Evaluating it without side effects yields the type and
    // moves *PC on to the operand to be cast, without adding bytecode.
    type *t = evaluate_subexp(nullptr, exp, pc, EVAL_AVOID_SIDE_EFFECTS)->type;
    gen_expr(exp, pc, ax, value);
    gen_cast(ax, value, t);
    break;
  }

  case UNOP_MEMVAL:
  case UNOP_MEMVAL_TYPE: {
    type *t;
    if (op == UNOP_MEMVAL) {
      t = check_typedef(elt[1].type);
      *pc += 3;
    } else {
      ++*pc;
      t = evaluate_subexp(nullptr, exp, pc, EVAL_AVOID_SIDE_EFFECTS)->type;
    }
    gen_expr(exp, pc, ax, value);
    // An rvalue or an address is already the address wanted; a register holds it.
    if (value.kind == axs_lvalue_register) require_rvalue(ax, value);
    // Only the description changes: the number on the stack is now taken as the address of an
    // object of type T, and its contents are fetched when a consumer asks for them.
    value.type = t;
    value.kind = axs_lvalue_memory;
    break;
  }

  case UNOP_NEG:
    ++*pc;
    // -X is 0 - X.
    gen_int_literal(ax, value1, 0, b.builtin_int);
    // The zero has to be pushed before the operand because subtraction takes the top entry from
    // the one below: 0 and then 7 gives -7. Constant operands were folded earlier and don't reach
    // this case.
    gen_usual_unary(ax, value1);
    gen_operand(exp, pc, ax, value2);
    gen_usual_arithmetic(ax, value1, value2);
    gen_binop(ax, value, value1, value2, aop_sub, aop_sub, true, "negation");
    break;

  case UNOP_LOGICAL_NOT:
    ++*pc;
    gen_operand(exp, pc, ax, value);
    gen_logical_not(ax, value, b.builtin_int);
    break;

  case UNOP_COMPLEMENT:
    ++*pc;
    gen_operand(exp, pc, ax, value);
    // Promotion comes first, so that the complement is taken in the promoted type and not in a
    // narrower one.
    gen_integral_promotions(ax, value);
    gen_complement(ax, value);
    break;

  case UNOP_IND:
    ++*pc;
    gen_operand(exp, pc, ax, value);
    if (!is_pointer(value.type)) error("Argument of unary `*' is not a pointer.");
    // The pointer's value is already the address of the object, so no code is added; VALUE just
    // becomes an object in memory.
    gen_deref(value);
    break;

  case UNOP_ADDR:
    ++*pc;
    gen_expr(exp, pc, ax, value);
    // Works on the description alone and can't emit code, which is why the operand is compiled
    // without conversions that might fetch it.
    gen_address_of(value);
    break;

  case UNOP_SIZEOF: {
    ++*pc;
    // Only the operand's type matters: its code is generated and thrown away again.
    const size_t start = ax.buf.size();
    // The operand skips the usual conversions, so its own type gives the size: an array of ten
    // 4-byte integers counts as 40.
    gen_expr(exp, pc, ax, value1);
    ax.buf.resize(start);
    gen_int_literal(ax, value, check_typedef(value1.type)->length, b.builtin_int);
    break;
  }

  case UNOP_PLUS:
    ++*pc;
    gen_operand(exp, pc, ax, value);
    break;

  case STRUCTOP_STRUCT:
  case STRUCTOP_PTR: {
    // The field name comes before the operand in the node, so it is read and skipped first, and
    // *PC then points at the structure's expression.
    const std::string name(expression_text(exp, *pc + 1));
    *pc += 2 + text_run_elements(int64_t(name.size()));
    gen_expr(exp, pc, ax, value);
    if (op == STRUCTOP_STRUCT)
      gen_struct_ref(arch, ax, value, name, ".", "structure or union");
    else
      gen_struct_ref(arch, ax, value, name, "->", "pointer to a structure or union");
    break;
  }

  case OP_THIS: gen_this(exp, pc, ax, value); break;

  case OP_SCOPE: {
    type *t = elt[1].type;
    const std::string name(expression_text(exp, *pc + 2));
    *pc += 3 + text_run_elements(int64_t(name.size()));
    // The type comes from the node and there is no operand to compile; a false result means that
    // the type has no such member.
    if (!gen_aggregate_elt_ref(arch, ax, value, t, name)) error("There is no field named %s", name);
    break;
  }

  case OP_TYPE:
  case OP_TYPEOF:
  case OP_DECLTYPE: error("Attempt to use a type name as an expression.");

  // OP_LONG has no case above because maybe_const_expr folds it every time.
  default: error("Unsupported operator %s (%d) in expression.", op_name_standard(op), int(op));
  }
}

namespace {

void gen_expr_binop_rest(const expression &exp, exp_opcode op, int *pc, agent_expr &ax, axs_value &value,
                         axs_value &value1, axs_value &value2) {
  const builtin_type &b = builtins(ax);
  gen_operand(exp, pc, ax, value2);
  // Both operands are brought to a common type before the operator is chosen, so the cases below
  // can mostly go by the left type.
  gen_usual_arithmetic(ax, value1, value2);
  switch (op) {
  case BINOP_ADD:
    // gen_ptradd expects the integer on top of the pointer. In `2 + p` the pointer is on top, so
    // the entries are swapped and the descriptions are passed in the opposite order too.
    if (is_integer(value1.type) && is_pointer(value2.type)) {
      ax_simple(ax, aop_swap);
      gen_ptradd(ax, value, value2, value1);
    } else if (is_pointer(value1.type) && is_integer(value2.type)) {
      gen_ptradd(ax, value, value1, value2);
    } else {
      gen_binop(ax, value, value1, value2, aop_add, aop_add, true, "addition");
    }
    break;
  case BINOP_SUB:
    // Subtracting an integer moves the pointer, while subtracting two pointers gives a long. Other
    // combinations go to the integer rule in gen_binop.
    if (is_pointer(value1.type) && is_integer(value2.type))
      gen_ptrsub(ax, value, value1, value2);
    else if (is_pointer(value1.type) && is_pointer(value2.type))
      gen_ptrdiff(ax, value, value1, value2, b.builtin_long);
    else
      gen_binop(ax, value, value1, value2, aop_sub, aop_sub, true, "subtraction");
    break;
  case BINOP_MUL: gen_binop(ax, value, value1, value2, aop_mul, aop_mul, true, "multiplication"); break;
  // The left type selects the opcode because the same bits divide differently: all ones is -1 when
  // signed and the largest number when unsigned. Remainder and right shift make the same choice.
  case BINOP_DIV: gen_binop(ax, value, value1, value2, aop_div_signed, aop_div_unsigned, true, "division"); break;
  case BINOP_REM: gen_binop(ax, value, value1, value2, aop_rem_signed, aop_rem_unsigned, true, "remainder"); break;
  case BINOP_LSH: gen_binop(ax, value, value1, value2, aop_lsh, aop_lsh, true, "left shift"); break;
  case BINOP_RSH: gen_binop(ax, value, value1, value2, aop_rsh_signed, aop_rsh_unsigned, true, "right shift"); break;
  case BINOP_SUBSCRIPT: {
    if (binop_types_user_defined_p(op, value1.type, value2.type))
      error("cannot subscript requested type: cannot call user defined functions");
    type *t = check_typedef(value1.type);
    if (t->code() != TYPE_CODE_ARRAY && t->code() != TYPE_CODE_PTR) {
      if (!t->name().empty()) error("cannot subscript something of type `%s'", t->name());
      error("cannot subscript requested type");
    }
    if (!is_integral_type(value2.type)) error("Argument to arithmetic operation not a number or boolean.");
    gen_ptradd(ax, value, value1, value2);
    // `a[i]` is compiled as `*(a + i)`: the addition leaves the element's address and this marks
    // it as an object in memory.
    gen_deref(value);
    break;
  }
  // The bitwise operators pass false for may_carry because, unlike an addition, they can't carry
  // into bits above the operands' type.
  case BINOP_BITWISE_AND: gen_binop(ax, value, value1, value2, aop_bit_and, aop_bit_and, false, "bitwise and"); break;
  case BINOP_BITWISE_IOR: gen_binop(ax, value, value1, value2, aop_bit_or, aop_bit_or, false, "bitwise or"); break;
  case BINOP_BITWISE_XOR:
    gen_binop(ax, value, value1, value2, aop_bit_xor, aop_bit_xor, false, "bitwise exclusive-or");
    break;
  case BINOP_EQUAL:
  case BINOP_NOTEQUAL:
    // If either side is a pointer the two entries are compared directly, since gen_binop is the
    // rule for integers.
    if (is_pointer(value1.type) || is_pointer(value2.type))
      ax_simple(ax, aop_equal);
    else
      gen_binop(ax, value, value1, value2, aop_equal, aop_equal, false, "equal");
    // The agent code tests only for equality, so `!=` is its inverse: 3 and 5 give 0, which
    // becomes 1.
    if (op == BINOP_NOTEQUAL) ax_simple(ax, aop_log_not);
    value.kind = axs_rvalue;
    value.type = b.builtin_int;
    break;
  case BINOP_LESS:
  case BINOP_GTR:
  case BINOP_LEQ:
  case BINOP_GEQ:
    // A > B is B < A; A <= B is !(B < A); A >= B is !(A < B).
    if (op == BINOP_GTR || op == BINOP_LEQ) ax_simple(ax, aop_swap);
    // Addresses are compared as unsigned, so one with its top bit set counts as high and not as
    // negative.
    if (is_pointer(value1.type) || is_pointer(value2.type))
      ax_simple(ax, aop_less_unsigned);
    else
      gen_binop(ax, value, value1, value2, aop_less_signed, aop_less_unsigned, false, "less than");
    // For `3 <= 5` the swap above makes the test 5 < 3, which gives 0, and the inversion turns it
    // into 1.
    if (op == BINOP_LEQ || op == BINOP_GEQ) ax_simple(ax, aop_log_not);
    value.kind = axs_rvalue;
    value.type = b.builtin_int;
    break;
  default: error("Unsupported operator %s (%d) in expression.", op_name_standard(op), int(op));
  }
}

/// A new expression for SCOPE that frees itself if compilation fails.
agent_expr_up new_agent_expr(veskarch *arch, CORE_ADDR scope) { return std::make_unique<agent_expr>(arch, scope); }

} // namespace

agent_expr_up gen_trace_for_expr(CORE_ADDR scope, const expression &expr, int trace_string) {
  agent_expr_up ax = new_agent_expr(expr.veskarch, scope);
  // Set before any code is generated, because the generators look at this flag to decide whether
  // to add recording instructions.
  ax->tracing = true;
  ax->trace_string = trace_string;
  axs_value value;
  int pc = 0;
  gen_expr(expr, &pc, *ax, value);
  // The final object is recorded, then dropped.
  gen_traced_pop(expr.veskarch, *ax, value);
  ax_simple(*ax, aop_end);
  return ax;
}

agent_expr_up gen_trace_for_var(CORE_ADDR scope, veskarch *arch, const symbol &var, int trace_string) {
  agent_expr_up ax = new_agent_expr(arch, scope);
  ax->tracing = true;
  ax->trace_string = trace_string;
  axs_value value;
  gen_var_ref(arch, *ax, value, var);
  // An optimized-out variable gives null here, whereas gen_expr throws an error for it. Callers
  // have to test the result before using it.
  if (value.optimized_out) return nullptr;
  gen_traced_pop(arch, *ax, value);
  ax_simple(*ax, aop_end);
  return ax;
}

agent_expr_up gen_trace_for_return_address(CORE_ADDR scope, veskarch *arch, int trace_string) {
  agent_expr_up ax = new_agent_expr(arch, scope);
  ax->tracing = true;
  ax->trace_string = trace_string;
  axs_value value;
  // The architecture emits the code and fills in VALUE, which is then recorded like any other
  // result.
  veskarch_gen_return_address(arch, ax.get(), &value, scope);
  gen_traced_pop(arch, *ax, value);
  ax_simple(*ax, aop_end);
  return ax;
}

agent_expr_up gen_eval_for_expr(CORE_ADDR scope, const expression &expr) {
  agent_expr_up ax = new_agent_expr(expr.veskarch, scope);
  axs_value value;
  int pc = 0;
  gen_expr(expr, &pc, *ax, value);
  // The result has to be a single number left on the stack, so an expression that yields a whole
  // structure or array is refused.
  require_rvalue(*ax, value);
  ax_simple(*ax, aop_end);
  return ax;
}

agent_expr_up gen_printf(CORE_ADDR scope, veskarch *arch, int64_t function, int64_t channel, std::string_view format,
                         const std::vector<const expression *> &exprs) {
  // The number of arguments is written as one byte after the printf opcode, so a larger count
  // wouldn't fit.
  if (exprs.size() > 255) error("Too many arguments for the agent's printf (at most 255).");
  agent_expr_up ax = new_agent_expr(arch, scope);
  // Pushed last first, which is the order in which the agent collects them.
  for (size_t i = exprs.size(); i-- > 0;) {
    axs_value value;
    int pc = 0;
    gen_expr(*exprs[i], &pc, *ax, value);
    require_rvalue(*ax, value);
  }
  // For two arguments a and b the stack is b, a, channel, function, with the function on top. The
  // opcode is followed by the byte 2 and the format text, so these have to be emitted in exactly
  // this order.
  ax_const_l(*ax, channel);
  ax_const_l(*ax, function);
  ax_simple(*ax, aop_printf);
  ax->buf.push_back(uint8_t(exprs.size()));
  ax_string(*ax, format);
  ax_simple(*ax, aop_end);
  return ax;
}

} // namespace vesk
