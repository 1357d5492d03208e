/*
 * Renders an expression tree as text in script syntax. exp_print_tree picks the `print` overload
 * for the node that the variant holds, and the overloads for nodes with operands call
 * exp_print_tree again, so the text is put together from the leaves up. Operand pointers must not
 * be null, and the depth limit of etree_type bounds the recursion.
 */
#include "ld/script/expression.h"

#include "libquarn/format.h"
#include "orx/core/handle.h"

namespace ld {
namespace {

std::string print(const etree_value &node) { return format("0x%lx", node.value); }

std::string print(const etree_rel &node) {
  // A section without an owner is shown by its name alone, with no file and no colon.
  const std::string file = node.section->owner ? node.section->owner->filename + ":" : "";
  return format("%s%s+0x%lx", file, node.section->name, node.value);
}

std::string print(const etree_name &node) {
  if (node.code == token_kind::NAME) return std::string(node.name);
  if (node.code == token_kind::SIZEOF_HEADERS) return std::string(token_text(node.code));
  return format("%s (%s)", token_text(node.code), node.name);
}

std::string print(const etree_unary &node) {
  return format("%s (%s)", token_text(node.code), exp_print_tree(*node.child));
}

std::string print(const etree_binary &node) {
  const std::string_view name = token_text(node.code);
  const std::string lhs = exp_print_tree(*node.lhs);
  const std::string rhs = exp_print_tree(*node.rhs);
  switch (node.code) {
  // The parser puts the value on the left and the segment's name on the right, so the two change
  // places again here.
  case token_kind::SEGMENT_START: return format("%s (\"%s\", %s)", name, rhs, lhs);
  case token_kind::ALIGN_K:
  case token_kind::DATA_SEGMENT_ALIGN:
  case token_kind::DATA_SEGMENT_RELRO_END:
  case token_kind::MAX_K:
  case token_kind::MIN_K: return format("%s (%s, %s)", name, lhs, rhs);
  // The parentheses keep the grouping visible: a + b * c prints as (a + (b * c)).
  default: return format("(%s %s %s)", lhs, name, rhs);
  }
}

std::string print(const etree_trinary &node) {
  return format("%s?%s:%s", exp_print_tree(*node.cond), exp_print_tree(*node.lhs), exp_print_tree(*node.rhs));
}

std::string print(const etree_assign &node) {
  if (node.is_provide()) return format("PROVIDE (%s, %s)", node.dst, exp_print_tree(*node.src));
  return format("%s = %s", node.dst, exp_print_tree(*node.src));
}

std::string print(const etree_assert &node) {
  return format("ASSERT (%s, %s)", exp_print_tree(*node.child), node.message);
}

} // namespace

std::string exp_print_tree(const etree_type &tree) {
  return std::visit([](const auto &node) { return print(node); }, tree.node);
}

} // namespace ld
