// Makes and owns expression trees. What can be computed while a script is read becomes a plain value at once.
#pragma once

#include "ld/script/expression.h"

#include <deque>

namespace ld {

class evaluator;
class messages;

class expression_builder {
public:
  /// `position` is the lexer's, which leaves take as theirs.
  expression_builder(evaluator &expld, messages &report, const script_position &position)
      : expld_(expld), report_(report), position_(position) {}

  etree_type *exp_intop(orx_vma value, std::string_view hex_digits = {});
  etree_type *exp_relop(asection &section, orx_vma value);
  etree_type *exp_nameop(token_kind code, std::string_view name);
  etree_type *exp_unop(token_kind code, etree_type *child);
  etree_type *exp_binop(token_kind code, etree_type *lhs, etree_type *rhs);
  etree_type *exp_trinop(etree_type *cond, etree_type *lhs, etree_type *rhs);
  etree_type *exp_assign(std::string_view dst, etree_type *src, bool hidden = false);
  etree_type *exp_defsym(std::string_view dst, etree_type *src);
  etree_type *exp_provide(std::string_view dst, etree_type *src, bool hidden = false);
  etree_type *exp_assert(etree_type *child, std::string_view message);

  /// The location counter.
  etree_type *exp_dot() { return exp_nameop(token_kind::NAME, dot_name); }

private:
  etree_type *keep(etree_type tree);
  etree_type *fold_or_keep(const etree_type &tree);

  evaluator &expld_;
  messages &report_;
  const script_position &position_;
  std::deque<etree_type> nodes_;
};

} // namespace ld
