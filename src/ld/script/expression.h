// The trees of script expressions.
#pragma once

#include "ld/script/position.h"
#include "ld/script/token.h"
#include "orx/core/types.h"

#include <string>
#include <variant>

namespace ld {

/// Lets `std::visit` take one lambda for each alternative.
template <class... Cases> struct overloaded : Cases... {
  using Cases::operator()...;
};
template <class... Cases> overloaded(Cases...) -> overloaded<Cases...>;

struct etree_type;

/// The name of the location counter.
inline constexpr std::string_view dot_name = ".";

struct etree_value {
  orx_vma value;
  /// The digits of a hexadecimal literal, whose number gives the length of a fill pattern.
  std::string_view str = {};
};

/// An offset in an input section.
struct etree_rel {
  asection *section;
  orx_vma value;
};

/// A symbol (the code is NAME), or a function of a name.
struct etree_name {
  token_kind code;
  std::string_view name;
};

struct etree_unary {
  token_kind code;
  etree_type *child;
};

struct etree_binary {
  token_kind code;
  etree_type *lhs;
  etree_type *rhs;
};

struct etree_trinary {
  etree_type *cond;
  etree_type *lhs;
  etree_type *rhs;
};

enum class assignment_kind : uint8_t {
  assign,
  defsym,   ///< From the command line: the symbol exists before its value is known.
  provide,  ///< Only if the symbol is wanted and nothing else defines it.
  provided, ///< A PROVIDE that has taken effect.
};

struct etree_assign {
  assignment_kind kind;
  std::string_view dst;
  etree_type *src;
  bool hidden = false;

  bool is_provide() const { return kind == assignment_kind::provide || kind == assignment_kind::provided; }
};

struct etree_assert {
  etree_type *child;
  std::string_view message;
};

struct etree_type {
  /// No tree is deeper, so every walk may recurse.
  static constexpr unsigned max_depth = 2000;

  std::variant<etree_value, etree_rel, etree_name, etree_unary, etree_binary, etree_trinary, etree_assign, etree_assert>
      node;
  script_position position;
  unsigned depth = 1;
  bool has_assertion = false;

  /// The node, if it is of that class.
  template <class Node> const Node *as() const { return std::get_if<Node>(&node); }

  /// The name of a symbol or of the location counter; empty for any other node.
  std::string_view symbol_name() const {
    const auto *name = as<etree_name>();
    return name && name->code == token_kind::NAME ? name->name : std::string_view();
  }

  /// Calls `visit` for each operand, from left to right.
  template <class Visit> void for_each_operand(Visit &&visit) const {
    if (const auto *unary = as<etree_unary>()) visit(*unary->child);
    if (const auto *assertion = as<etree_assert>()) visit(*assertion->child);
    if (const auto *assignment = as<etree_assign>()) visit(*assignment->src);
    if (const auto *binary = as<etree_binary>())
      for (const etree_type *operand : {binary->lhs, binary->rhs}) visit(*operand);
    if (const auto *trinary = as<etree_trinary>())
      for (const etree_type *operand : {trinary->cond, trinary->lhs, trinary->rhs}) visit(*operand);
  }
};

/// The tree as the map shows it.
std::string exp_print_tree(const etree_type &tree);

} // namespace ld
