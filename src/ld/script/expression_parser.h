// The grammar of expressions, assignments and assertions, which all kinds of script share.
#pragma once

#include "ld/script/expression_builder.h"
#include "ld/script/token_stream.h"

namespace ld {

class expression_parser {
public:
  expression_parser(token_stream &in, expression_builder &build) : in_(in), build_(build) {}

  /// An expression, scanned in the lexer's present state.
  etree_type *expression() { return continue_expression(unary()); }
  /// The rest of an expression whose first operand has been read.
  etree_type *continue_expression(etree_type *first);
  /// An expression, scanned by the rules for expressions.
  etree_type *mustbe_exp();
  /// "(" expression ")"
  etree_type *parenthesized();

  /// Whether an assignment operator comes next.
  bool at_assignment();
  /// The operator and the value of an assignment to `name`.
  etree_type *assignment_to(std::string_view name);
  /// A HIDDEN, PROVIDE or PROVIDE_HIDDEN assignment; null when none comes next.
  etree_type *qualified_assignment();
  /// What follows the keyword ASSERT.
  etree_type *assertion();

private:
  etree_type *binary(etree_type *lhs, int lowest_precedence);
  etree_type *unary();
  etree_type *function(token_kind keyword);

  token_stream &in_;
  expression_builder &build_;
};

} // namespace ld
