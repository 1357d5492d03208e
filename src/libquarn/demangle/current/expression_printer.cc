// The printing of expressions and literals.
#include "libquarn/demangle/current/printer.h"

namespace demangling {
namespace {

/// For the types whose literals need no cast.
std::optional<std::string_view> integer_suffix(d_builtin_type_print kind) {
  // An unsigned long 5 prints as 5ul. The empty suffix of int is still a value; only nullopt sends
  // print_literal on to the bool and cast forms.
  switch (kind) {
  case D_PRINT_INT: return "";
  case D_PRINT_UNSIGNED: return "u";
  case D_PRINT_LONG: return "l";
  case D_PRINT_UNSIGNED_LONG: return "ul";
  case D_PRINT_LONG_LONG: return "ll";
  case D_PRINT_UNSIGNED_LONG_LONG: return "ull";
  default: return std::nullopt;
  }
}

// Tells the callers that operand->left is the bare name of a function, which they print without
// its parameter types.
bool is_function_name(node operand) {
  return is(operand, DEMANGLE_COMPONENT_TYPED_NAME) && is(operand->right, DEMANGLE_COMPONENT_FUNCTION_TYPE);
}

} // namespace

void d_print_info::print_expression(node dc) {
  const node operands = dc->right;
  switch (dc->type) {
  case DEMANGLE_COMPONENT_NUMBER: return write(dc->number());
  case DEMANGLE_COMPONENT_FUNCTION_PARAM: return dc->number() == 0 ? write("this") : write("{parm#", dc->number(), "}");
  case DEMANGLE_COMPONENT_LITERAL:
  case DEMANGLE_COMPONENT_LITERAL_NEG: return print_literal(dc);
  case DEMANGLE_COMPONENT_INITIALIZER_LIST:
    if (dc->left) write(dc->left);
    return write("{", operands, "}");
  case DEMANGLE_COMPONENT_NULLARY: return d_print_expr_op(dc->left);
  case DEMANGLE_COMPONENT_UNARY: return print_unary(dc->left, operands);
  case DEMANGLE_COMPONENT_BINARY:
    // The shape is checked before the links are followed, because the tree to print can be handed
    // in by a caller and may be malformed.
    if (!is(operands, DEMANGLE_COMPONENT_BINARY_ARGS)) return fail();
    return print_binary(dc->left, operands->left, operands->right);
  case DEMANGLE_COMPONENT_TRINARY:
    if (!is(operands, DEMANGLE_COMPONENT_TRINARY_ARG1) || !is(operands->right, DEMANGLE_COMPONENT_TRINARY_ARG2))
      return fail();
    return print_trinary(dc->left, operands->left, operands->right->left, operands->right->right);
  default: return fail();
  }
}

void d_print_info::print_unary(node op, node operand) {
  const std::string_view code = operator_code(op);
  // A pair as operand marks a postfix operator. Both halves are the same node, so only the left
  // one is written, before the operator.
  if (!code.empty() && is(operand, DEMANGLE_COMPONENT_BINARY_ARGS)) {
    d_print_subexpr(operand->left);
    return d_print_expr_op(op);
  }
  // The address of a function is taken without its parameter list.
  if (code == "ad" && is_function_name(operand)) operand = operand->left;

  if (is(op, DEMANGLE_COMPONENT_CAST)) {
    write("(");
    d_print_cast(op);
    write(")");
  } else {
    d_print_expr_op(op);
  }
  // The global scope prefix attaches to the name directly; parentheses after it would not read as
  // a qualified name.
  if (code == "gs") return write(operand);
  // The parentheses are written here because the operand is a type, and d_print_subexpr would
  // leave a plain class name bare.
  if (code == "st") return write("(", operand, ")");
  d_print_subexpr(operand);
}

void d_print_info::print_binary(node op, node left, node right) {
  const std::string_view code = operator_code(op);
  // The cast supplies its own angle brackets and parentheses, as in static_cast<int>({parm#1}), so
  // the operands are written without d_print_subexpr.
  if (op_is_new_cast(op)) return write(op->op().name, "<", left, ">(", right, ")");
  if (code == "cl" && is(left, DEMANGLE_COMPONENT_TYPED_NAME)) {
    // A call shows the arguments, not the parameter types.
    if (!is_function_name(left)) return fail();
    left = left->left;
  }
  // A bare ">" would close the template argument list.
  const bool enclosed = code == "gt";
  // With two parameters as operands this gives ({parm#1}>{parm#2}).
  if (enclosed) write("(");
  d_print_subexpr(left);
  if (code == "ix") return write("[", right, "]");
  // A call shows no operator. Its argument list is not one of the simple forms of d_print_subexpr,
  // so the parentheses around the arguments come from there.
  if (code != "cl") d_print_expr_op(op);
  d_print_subexpr(right);
  if (enclosed) write(")");
}

void d_print_info::print_trinary(node op, node first, node second, node third) {
  if (operator_code(op) == "qu") {
    d_print_subexpr(first);
    d_print_expr_op(op);
    d_print_subexpr(second);
    write(" : ");
    return d_print_subexpr(third);
  }
  write("new ");
  // The parser makes a list node even for no placement arguments, so its content is tested too;
  // otherwise "new int" would gain an empty pair of parentheses.
  if (first && first->left) {
    d_print_subexpr(first);
    write(" ");
  }
  write(second);
  // An argument list gets parentheses from d_print_subexpr, while an initialiser list is written
  // with its own braces alone: new int(5), but new int{5}.
  if (third) d_print_subexpr(third);
}

void d_print_info::print_literal(node dc) {
  const node type = dc->left;
  const node value = dc->right;
  const auto kind = is(type, DEMANGLE_COMPONENT_BUILTIN_TYPE) ? type->builtin().print : D_PRINT_DEFAULT;
  const std::string_view sign = dc->type == DEMANGLE_COMPONENT_LITERAL_NEG ? "-" : "";
  // Only a NAME has text to compare or to put a suffix on; another kind of value takes the cast
  // form below.
  if (is(value, DEMANGLE_COMPONENT_NAME)) {
    if (const auto suffix = integer_suffix(kind)) return write(sign, value, *suffix);
    // Only the exact texts 0 and 1 become words; a bool of 2 falls through and prints as (bool)2.
    if (kind == D_PRINT_BOOL && sign.empty() && value->text() == "0") return write("false");
    if (kind == D_PRINT_BOOL && sign.empty() && value->text() == "1") return write("true");
  }
  write("(", type, ")", sign);
  // The brackets show that a floating-point value is the encoded text and not a decimal number.
  kind == D_PRINT_FLOAT ? write("[", value, "]") : write(value);
}

void d_print_info::d_print_expr_op(node op) { is(op, DEMANGLE_COMPONENT_OPERATOR) ? write(op->op().name) : write(op); }

void d_print_info::d_print_subexpr(node dc) {
  // These forms are a single token or carry their own braces. Literals are not among them, so
  // adding 1 and 2 prints as (1)+(2).
  const bool simple = is(dc, DEMANGLE_COMPONENT_NAME, DEMANGLE_COMPONENT_QUAL_NAME, DEMANGLE_COMPONENT_INITIALIZER_LIST,
                         DEMANGLE_COMPONENT_FUNCTION_PARAM);
  simple ? write(dc) : write("(", dc, ")");
}

} // namespace demangling
