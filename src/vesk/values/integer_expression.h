// Expressions of C's operators over integer literals, character constants and convenience variables, with
// assignment to convenience variables. It stands in for the full expression machinery, which keeps its entry points.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vesk {

/// The value of an expression: nothing (an unset variable), an integer or a string.
using integer_expression_value = std::variant<std::monostate, int64_t, std::string>;

/// A parsed expression, evaluated again on each call.
class integer_expression {
public:
  struct node;
  explicit integer_expression(std::shared_ptr<const node> root) : root_(std::move(root)) {}
  integer_expression_value evaluate() const;
  /// The convenience variable that the expression assigns with a plain "=", when that is its outermost operation.
  std::optional<std::string_view> assigned_variable() const;

private:
  std::shared_ptr<const node> root_;
};

/// Parses the whole text; errors name what is wrong ("A syntax error in expression, near `%s'.").
integer_expression parse_integer_expression(std::string_view text);
/// Parses and evaluates the text, which must give an integer.
int64_t parse_and_eval_integer(std::string_view text);
/// Parses and evaluates the text for what it does (an assignment).
integer_expression_value evaluate_integer_expression(std::string_view text);

} // namespace vesk
