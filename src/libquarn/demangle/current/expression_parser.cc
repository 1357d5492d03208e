// The productions for the expressions in template arguments, array bounds and decltype.
#include "libquarn/demangle/current/parser.h"

#include "libquarn/demangle/scoped_value.h"

namespace demangling {
namespace {

// Reads expressions by recursive descent over the cursor and builds them as component nodes.
// d_expression switches on the expression context and d_expression_1 picks a production from the
// next characters; what matches no literal, parameter, name or list is read as an operator. The
// operand count then selects the nullary, unary, binary or trinary reader, with an operator
// outside the table, such as a cast, counting as one operand. These readers call back into
// d_expression_1 for their operands, and budget_ bounds that recursion.
int64_t operand_count(node op) {
  if (is(op, DEMANGLE_COMPONENT_OPERATOR)) return op->op().args;
  return is(op, DEMANGLE_COMPONENT_EXTENDED_OPERATOR) ? op->number() : 1;
}

} // namespace

node d_info::d_expression() {
  // While this is set, d_operator_name takes "cv" for a cast and not for the name of a conversion
  // operator. Operands are read through d_expression_1 directly because the flag is already set by
  // then.
  const scoped_value expression(is_expression_, true);
  return d_expression_1();
}

node d_info::d_expression_1() {
  const auto level = budget_.descend();
  if (!level) return fail();
  if (in_.accept('L')) return d_expr_primary();
  if (in_.peek() == 'T') return d_template_param();
  if (in_.accept("sp")) return make(DEMANGLE_COMPONENT_PACK_EXPANSION, d_expression_1());
  // Number 0 is reserved for "fpT", which prints as "this", so real parameters are shifted up by
  // one: a compact number of 0 becomes {parm#1}.
  if (in_.accept("fp"))
    return make_numbered(DEMANGLE_COMPONENT_FUNCTION_PARAM, in_.accept('T') ? 0 : d_compact_number() + 1);
  if (in_.at_digit() || in_.accept("on")) return with_template_args(d_unqualified_name());
  if (in_.accept("sr")) {
    // The scope is read in a statement of its own because C++ does not fix the order in which
    // arguments are evaluated, and the scope comes first in the text.
    const node scope = cplus_demangle_type();
    return make(DEMANGLE_COMPONENT_QUAL_NAME, scope, with_template_args(d_unqualified_name()));
  }
  if (const bool typed = in_.accept("tl"); typed || in_.accept("il")) {
    // "tl" is followed by a type and "il" is not, so "tliLi1EE" prints as int{1} and "ilLi1EE" as
    // {1}. The printer accepts the null type.
    const node type = typed ? cplus_demangle_type() : nullptr;
    return make(DEMANGLE_COMPONENT_INITIALIZER_LIST, type, d_exprlist('E'));
  }
  return operator_expression();
}

node d_info::operator_expression() {
  const node op = d_operator_name();
  if (!op) return nullptr;
  const int64_t operands = operand_count(op);
  if (operands == 0) return make(DEMANGLE_COMPONENT_NULLARY, op);
  if (operands == 1) return unary_expression(op);
  // A vendor operator gets this far only with two or more operands, as in "v2", and is refused:
  // the readers below tell operators apart by their code in the table.
  if (!is(op, DEMANGLE_COMPONENT_OPERATOR)) return fail();
  return operands == 2 ? binary_expression(op) : trinary_expression(op);
}

node d_info::unary_expression(node op) {
  const std::string_view code = operator_code(op);
  // The operand of "st" is a type, so it cannot go through d_expression_1.
  if (code == "st") return make(DEMANGLE_COMPONENT_UNARY, op, cplus_demangle_type());
  // An underscore after the cast's type announces a list of operands up to 'E' in place of a
  // single one.
  if (is(op, DEMANGLE_COMPONENT_CAST) && in_.accept('_')) return make(DEMANGLE_COMPONENT_UNARY, op, d_exprlist('E'));

  // The tree marks a postfix operator by giving it its operand twice.
  const bool postfix = (code == "pp" || code == "mm") && !in_.accept('_');
  // The underscore that marks the prefix form has been consumed by now: "pp_fp_" prints as
  // ++{parm#1}, "ppfp_" as {parm#1}++.
  const node operand = d_expression_1();
  return make(DEMANGLE_COMPONENT_UNARY, op, postfix ? make(DEMANGLE_COMPONENT_BINARY_ARGS, operand, operand) : operand);
}

node d_info::binary_expression(node op) {
  const std::string_view code = operator_code(op);
  // The named casts, such as static_cast, have their target type where other operators have a left
  // operand.
  const node left = op_is_new_cast(op) ? cplus_demangle_type() : d_expression_1();
  node right = nullptr;
  if (code == "cl")
    right = d_exprlist('E');
  else if (code == "dt" || code == "pt")
    right = with_template_args(d_unqualified_name());
  else
    right = d_expression_1();
  return make(DEMANGLE_COMPONENT_BINARY, op, make(DEMANGLE_COMPONENT_BINARY_ARGS, left, right));
}

/// A conditional, or else a new-expression with its placement, type and initialiser.
node d_info::trinary_expression(node op) {
  const bool conditional = operator_code(op) == "qu";
  // Placement arguments end at '_', not 'E'. An empty list still yields a node, whose left is
  // null.
  const node first = conditional ? d_expression_1() : d_exprlist('_');
  const node second = conditional ? d_expression_1() : cplus_demangle_type();
  const node third = conditional ? d_expression_1() : new_initializer();
  // A node has two links, so three operands are nested as ARG1(first, ARG2(second, third));
  // print_expression checks for exactly this shape.
  const node last_two = make(DEMANGLE_COMPONENT_TRINARY_ARG2, second, third);
  return make(DEMANGLE_COMPONENT_TRINARY, op, make(DEMANGLE_COMPONENT_TRINARY_ARG1, first, last_two));
}

/// Null also when there is none.
node d_info::new_initializer() {
  if (in_.accept('E')) return nullptr;
  if (in_.accept("pi")) return d_exprlist('E');
  // "il" is only peeked at, since d_expression_1 has to consume it to recognise the braced list.
  return in_.at("il") ? d_expression_1() : fail();
}

node d_info::d_exprlist(char terminator) {
  list_ends list;
  while (!in_.accept(terminator) && !failed_) append(list, DEMANGLE_COMPONENT_ARGLIST, d_expression());
  // An empty list is a node without content, which keeps it distinct from the null of a failure.
  return list.first ? checked(list.first) : make(DEMANGLE_COMPONENT_ARGLIST, nullptr);
}

node d_info::d_expr_primary() {
  // Here the value is an entity, not a literal: a whole mangled name up to 'E', as in "L_Z1fvE".
  // Passing false also leaves clone suffixes unread.
  if (in_.at_one_of("_Z")) return closed_by('E', cplus_demangle_mangled_name(false));
  const node type = cplus_demangle_type();
  // The sign is kept in the node type and not in the text: "Lin5E" gives LITERAL_NEG with the text
  // "5".
  const auto kind = in_.accept('n') ? DEMANGLE_COMPONENT_LITERAL_NEG : DEMANGLE_COMPONENT_LITERAL;
  // The value stays text: a floating-point one is in the target's format.
  return closed_by('E', make(kind, type, d_make_name(in_.take_while([](char c) { return c != 'E'; }))));
}

} // namespace demangling
