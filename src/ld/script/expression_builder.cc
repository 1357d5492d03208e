/*
 * Builds expression trees from the leaves up and owns them in nodes_. The raw pointers it hands
 * out stay valid because a deque does not move its elements when it grows at the end. Operands
 * must be built first, since keep derives depth and assertion flag from them. Names, operators and
 * conditionals pass through fold_or_keep, which turns a computable tree into its value, while
 * assignments and assertions go to keep alone and so remain nodes.
 */
#include "ld/script/expression_builder.h"

#include "ld/report/messages.h"
#include "ld/script/evaluator.h"

namespace ld {

etree_type *expression_builder::exp_intop(orx_vma value, std::string_view hex_digits) {
  return keep({etree_value{value, hex_digits}, position_});
}

etree_type *expression_builder::exp_relop(asection &section, orx_vma value) {
  return keep({etree_rel{&section, value}, position_});
}

etree_type *expression_builder::exp_nameop(token_kind code, std::string_view name) {
  return fold_or_keep({etree_name{code, name}, position_});
}

etree_type *expression_builder::exp_unop(token_kind code, etree_type *child) {
  return fold_or_keep({etree_unary{code, child}, child->position});
}

etree_type *expression_builder::exp_binop(token_kind code, etree_type *lhs, etree_type *rhs) {
  return fold_or_keep({etree_binary{code, lhs, rhs}, lhs->position});
}

etree_type *expression_builder::exp_trinop(etree_type *cond, etree_type *lhs, etree_type *rhs) {
  return fold_or_keep({etree_trinary{cond, lhs, rhs}, cond->position});
}

etree_type *expression_builder::exp_assign(std::string_view dst, etree_type *src, bool hidden) {
  return keep({etree_assign{assignment_kind::assign, dst, src, hidden}, src->position});
}

etree_type *expression_builder::exp_defsym(std::string_view dst, etree_type *src) {
  return keep({etree_assign{assignment_kind::defsym, dst, src}, src->position});
}

etree_type *expression_builder::exp_provide(std::string_view dst, etree_type *src, bool hidden) {
  return keep({etree_assign{assignment_kind::provide, dst, src, hidden}, src->position});
}

etree_type *expression_builder::exp_assert(etree_type *child, std::string_view message) {
  // The flag starts here and keep passes it upwards, so no operator above an assertion is folded.
  return keep({.node = etree_assert{child, message}, .position = child->position, .has_assertion = true});
}

etree_type *expression_builder::keep(etree_type tree) {
  tree.for_each_operand([&tree](const etree_type &operand) {
    tree.depth = std::max(tree.depth, operand.depth + 1);
    tree.has_assertion |= operand.has_assertion;
  });
  // An operand of depth 2000 is still accepted, but a node above it would have depth 2001 and ends
  // here.
  if (tree.depth > etree_type::max_depth) report_.fatal("%F%S: expression nested too deeply\n", tree.position);
  return &nodes_.emplace_back(tree);
}

etree_type *expression_builder::fold_or_keep(const etree_type &tree) {
  etree_type *kept = keep(tree);
  // An assertion is checked only in the final phase, so it must not be folded away now.
  if (kept->has_assertion) return kept;
  // Overwriting the node in place keeps its address. For 1 + 2 the kept node has depth 2, then
  // becomes the value 3 with depth 1, so long constant sums do not grow deep. The digits of a
  // hexadecimal literal are not carried over.
  if (const etree_value_type result = expld_.exp_fold_tree_no_dot(*kept); result.valid_p)
    *kept = {etree_value{result.value}, position_};
  return kept;
}

} // namespace ld
