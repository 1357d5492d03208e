/*
 * Parses expressions by recursive descent, with precedence climbing for binary operators, and
 * gives each construct to the builder once its operands are complete. unary reads one operand,
 * binary extends it while the operators bind tightly enough, and continue_expression puts a
 * conditional on top. Assignments and assertions wrap such an expression. The caller of assertion
 * or function must already have taken the keyword.
 */
#include "ld/script/expression_parser.h"

namespace ld {
namespace {

using enum token_kind;

/// How tightly a binary operator binds, from 1 up; 0 for any other token.
int precedence_of(token_kind kind) {
  constexpr std::pair<token_kind, int> operators[] = {
      {OROR, 1}, {ANDAND, 2}, {BAR, 3},    {AMPERSAND, 4}, {EQ, 5},    {NE, 5},   {LESS, 6},  {GREATER, 6}, {LE, 6},
      {GE, 6},   {LSHIFT, 7}, {RSHIFT, 7}, {PLUS, 8},      {MINUS, 8}, {STAR, 9}, {SLASH, 9}, {PERCENT, 9},
  };
  for (const auto &[code, precedence] : operators)
    if (code == kind) return precedence;
  // The levels passed to binary start at 1, so 0 ends its loop at any token that is not a binary
  // operator.
  return 0;
}

/// The operator of a compound assignment.
std::optional<token_kind> operator_of(token_kind kind) {
  constexpr std::pair<token_kind, token_kind> assignments[] = {
      {PLUSEQ, PLUS},     {MINUSEQ, MINUS},   {MULTEQ, STAR},     {DIVEQ, SLASH},
      {LSHIFTEQ, LSHIFT}, {RSHIFTEQ, RSHIFT}, {ANDEQ, AMPERSAND}, {OREQ, BAR},
  };
  for (const auto &[code, operation] : assignments)
    if (code == kind) return operation;
  // Plain ASSIGN ends up here too, so at_assignment tests for it separately and assignment_to adds
  // no operation.
  return std::nullopt;
}

} // namespace

etree_type *expression_parser::mustbe_exp() {
  // The state holds until the return, so the token after the expression, at which binary peeks, is
  // also looked up under it.
  const token_stream::state_scope state(in_, lexer_state::expression);
  return expression();
}

etree_type *expression_parser::parenthesized() {
  in_.expect(LPAREN);
  etree_type *inner = expression();
  in_.expect(RPAREN);
  return inner;
}

etree_type *expression_parser::continue_expression(etree_type *first) {
  etree_type *condition = binary(first, 1);
  if (!in_.accept(QUESTION)) return condition;
  const token_stream::nesting_scope nesting(in_);
  etree_type *if_true = expression();
  in_.expect(COLON);
  // The last branch is a whole expression, so a ? b : c ? d : e groups as a ? b : (c ? d : e).
  return build_.exp_trinop(condition, if_true, expression());
}

etree_type *expression_parser::binary(etree_type *lhs, int lowest_precedence) {
  while (precedence_of(in_.peek()) >= lowest_precedence) {
    const token_kind code = in_.take().kind;
    const token_stream::nesting_scope nesting(in_);
    // The + 1 groups equal operators to the left: in a - b - c the right operand is read at level
    // 9, so the second minus, of level 8, is left to this loop and gives (a - b) - c. In a + b * c
    // the star has level 9 and takes b first.
    lhs = build_.exp_binop(code, lhs, binary(unary(), precedence_of(code) + 1));
  }
  return lhs;
}

etree_type *expression_parser::unary() {
  const token_stream::nesting_scope nesting(in_);
  if (in_.peek() == LPAREN) return parenthesized();
  const token first = in_.take();
  switch (first.kind) {
  case INT: return build_.exp_intop(first.value, first.text);
  case NAME: return build_.exp_nameop(NAME, first.text);
  case SIZEOF_HEADERS: return build_.exp_nameop(SIZEOF_HEADERS, {});
  // A unary plus makes no node, so a literal after it keeps its digits.
  case PLUS: return unary();
  case MINUS:
  case BANG:
  case TILDE: return build_.exp_unop(first.kind, unary());
  case DEFINED:
  case ALIGNOF:
  case SIZEOF:
  case ADDR:
  case LOADADDR:
  case CONSTANT:
  case ORIGIN:
  case LENGTH: return build_.exp_nameop(first.kind, in_.parenthesized_name());
  case NEXT:
  case ABSOLUTE:
  case DATA_SEGMENT_END:
  case LOG2CEIL: return build_.exp_unop(first.kind, parenthesized());
  case BLOCK: return build_.exp_unop(ALIGN_K, parenthesized());
  case ALIGN_K:
  case DATA_SEGMENT_ALIGN:
  case DATA_SEGMENT_RELRO_END:
  case MAX_K:
  case MIN_K:
  case SEGMENT_START: return function(first.kind);
  case ASSERT_K: return assertion();
  default: in_.syntax_error();
  }
}

/// The functions of two arguments, and ALIGN, which may have one.
etree_type *expression_parser::function(token_kind keyword) {
  in_.expect(LPAREN);
  etree_type *first = keyword == SEGMENT_START ? build_.exp_nameop(NAME, in_.name()) : expression();
  // ALIGN with one argument is a unary node and with two a binary one, both under the code
  // ALIGN_K.
  if (keyword == ALIGN_K && in_.accept(RPAREN)) return build_.exp_unop(ALIGN_K, first);
  in_.expect(COMMA);
  etree_type *second = expression();
  in_.expect(RPAREN);
  // The operand that gives the result its value goes to the left.
  if (keyword == SEGMENT_START || keyword == DATA_SEGMENT_RELRO_END) std::swap(first, second);
  return build_.exp_binop(keyword, first, second);
}

bool expression_parser::at_assignment() { return in_.peek() == ASSIGN || operator_of(in_.peek()); }

etree_type *expression_parser::assignment_to(std::string_view name) {
  if (!at_assignment()) in_.syntax_error();
  const auto operation = operator_of(in_.take().kind);
  etree_type *value = mustbe_exp();
  // The value is already a complete tree, so x *= a + b means x = x * (a + b).
  if (operation) value = build_.exp_binop(*operation, build_.exp_nameop(NAME, name), value);
  return build_.exp_assign(name, value);
}

etree_type *expression_parser::qualified_assignment() {
  const token_kind keyword = in_.peek();
  // Nothing has been taken yet, so after a null result the caller can try another rule on the same
  // token.
  if (keyword != HIDDEN && keyword != PROVIDE && keyword != PROVIDE_HIDDEN) return nullptr;
  in_.take();
  in_.expect(LPAREN);
  const std::string_view name = in_.name();
  in_.expect(ASSIGN);
  etree_type *value = mustbe_exp();
  in_.expect(RPAREN);
  if (keyword == HIDDEN) return build_.exp_assign(name, value, true);
  return build_.exp_provide(name, value, keyword == PROVIDE_HIDDEN);
}

etree_type *expression_parser::assertion() {
  in_.expect(LPAREN);
  etree_type *condition = expression();
  in_.expect(COMMA);
  const std::string_view message = in_.name();
  in_.expect(RPAREN);
  return build_.exp_assert(condition, message);
}

} // namespace ld
