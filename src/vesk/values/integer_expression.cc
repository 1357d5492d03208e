#include "vesk/values/integer_expression.h"

#include "libquarn/ascii.h"
#include "vesk/support/errors.h"
#include "vesk/types/type.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_history.h"

#include <array>
#include <vector>

namespace vesk {

struct integer_expression::node {
  enum kind_t { literal, string, variable, history, unary, binary, conditional, assign } kind;
  int64_t number = 0;
  /// The variable's name, the string's bytes, or the operator's spelling.
  std::string text;
  std::vector<std::shared_ptr<const node>> operands;
};

namespace {

using node = integer_expression::node;
using node_ptr = std::shared_ptr<const node>;

/// Deeper nesting than this is refused rather than risking the stack.
constexpr int max_depth = 200;

/// The binary operators by precedence, loosest first; each level is left-associative.
constexpr std::array<std::array<std::string_view, 4>, 10> binary_levels{{
    {"||"},
    {"&&"},
    {"|"},
    {"^"},
    {"&"},
    {"==", "!="},
    {"<=", ">=", "<", ">"},
    {"<<", ">>"},
    {"+", "-"},
    {"*", "/", "%"},
}};

class parser {
public:
  explicit parser(std::string_view text) : text_(text) {}

  node_ptr whole() {
    if (skip(), at_end()) syntax_error();
    node_ptr root = comma();
    if (skip(), !at_end()) syntax_error();
    return root;
  }

private:
  std::string_view text_;
  size_t pos_ = 0;
  int depth_ = 0;

  bool at_end() const { return pos_ >= text_.size(); }
  char peek(size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
  void skip() {
    while (!at_end() && ascii::is_space(text_[pos_])) ++pos_;
  }
  [[noreturn]] void syntax_error() const {
    error("A syntax error in expression, near `%s'.", text_.substr(std::min(pos_, text_.size())));
  }
  /// The operator at the current place, the longest that matches.
  std::string_view token() {
    skip();
    static constexpr std::array<std::string_view, 36> operators{
        "<<=", ">>=", "<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=",
        "+",   "-",   "*",  "/",  "%",  "<",  ">",  "=",  "!",  "~",  "&",  "|",  "^",  "?",  ":",  ",",  "(",  ")"};
    for (std::string_view op : operators)
      if (text_.substr(pos_).starts_with(op)) return op;
    return {};
  }
  bool accept(std::string_view op) {
    if (token() != op) return false;
    pos_ += op.size();
    return true;
  }

  struct depth_guard {
    explicit depth_guard(parser &p) : p(p) {
      if (++p.depth_ > max_depth) error("Expression too complex.");
    }
    ~depth_guard() { --p.depth_; }
    parser &p;
  };

  static node_ptr make(node::kind_t kind, std::string text, std::vector<node_ptr> operands, int64_t number = 0) {
    return std::make_shared<const node>(node{kind, number, std::move(text), std::move(operands)});
  }

  node_ptr comma() {
    node_ptr left = assignment();
    while (accept(",")) left = make(node::binary, ",", {left, assignment()});
    return left;
  }

  node_ptr assignment() {
    depth_guard guard(*this);
    node_ptr left = conditional();
    const std::string_view op = token();
    if (op.size() >= 1 && op.back() == '=' && op != "==" && op != "!=" && op != "<=" && op != ">=") {
      pos_ += op.size();
      if (left->kind != node::variable) error("Left operand of assignment is not an lvalue.");
      return make(node::assign, std::string(op.substr(0, op.size() - 1)), {left, assignment()});
    }
    return left;
  }

  node_ptr conditional() {
    depth_guard guard(*this);
    node_ptr condition = binary(0);
    if (!accept("?")) return condition;
    node_ptr then = comma();
    if (!accept(":")) syntax_error();
    return make(node::conditional, "?", {condition, then, conditional()});
  }

  node_ptr binary(size_t level) {
    if (level == binary_levels.size()) return unary();
    depth_guard guard(*this);
    node_ptr left = binary(level + 1);
    for (bool more = true; more;) {
      more = false;
      for (std::string_view op : binary_levels[level]) {
        if (op.empty() || !accept(op)) continue;
        left = make(node::binary, std::string(op), {left, binary(level + 1)});
        more = true;
        break;
      }
    }
    return left;
  }

  node_ptr unary() {
    depth_guard guard(*this);
    for (std::string_view op : {"-", "+", "!", "~"})
      if (accept(op)) return make(node::unary, std::string(op), {unary()});
    return primary();
  }

  node_ptr primary() {
    skip();
    if (accept("(")) {
      node_ptr inner = comma();
      if (!accept(")")) syntax_error();
      return inner;
    }
    const char c = peek();
    if (ascii::is_digit(c)) return number();
    if (c == '\'') return character();
    if (c == '"') return string();
    if (c == '$') return dollar();
    syntax_error();
  }

  node_ptr number() {
    const size_t start = pos_;
    while (ascii::is_alnum(peek()) || peek() == '_') ++pos_;
    std::string_view digits = text_.substr(start, pos_ - start);
    const std::string_view spelled = digits;
    while (!digits.empty() &&
           (digits.back() == 'u' || digits.back() == 'U' || digits.back() == 'l' || digits.back() == 'L'))
      digits.remove_suffix(1);
    int base = 10;
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
      base = 16, digits.remove_prefix(2);
    else if (digits.size() > 1 && digits[0] == '0')
      base = 8, digits.remove_prefix(1);
    uint64_t value = 0;
    if (digits.empty()) error("Invalid number \"%s\".", spelled);
    for (char d : digits) {
      const int digit = ascii::is_digit(d) ? d - '0' : ascii::is_xdigit(d) ? ascii::to_lower(d) - 'a' + 10 : 99;
      if (digit >= base) error("Invalid number \"%s\".", spelled);
      if (value > (UINT64_MAX - uint64_t(digit)) / uint64_t(base)) error("Numeric constant too large.");
      value = value * uint64_t(base) + uint64_t(digit);
    }
    return make(node::literal, {}, {}, static_cast<int64_t>(value));
  }

  [[noreturn]] static void unterminated(char quote) {
    if (quote == '\'') error("Unmatched single quote.");
    error("Unterminated string in expression.");
  }

  /// One character of a quoted constant, with C's escapes.
  int quoted_char(char quote) {
    if (at_end()) unterminated(quote);
    char c = text_[pos_++];
    if (c != '\\') return static_cast<unsigned char>(c);
    if (at_end()) unterminated(quote);
    c = text_[pos_++];
    static constexpr std::string_view from = "abfnrtve", to = "\a\b\f\n\r\t\v\x1b";
    if (const size_t at = from.find(c); at != std::string_view::npos) return to[at];
    if (ascii::is_octal_digit(c)) {
      int value = c - '0';
      for (int i = 0; i < 2 && ascii::is_octal_digit(peek()); ++i) value = value * 8 + (text_[pos_++] - '0');
      return value;
    }
    if (c == 'x') {
      if (!ascii::is_xdigit(peek())) error("\\x escape without a following hex digit");
      int value = 0;
      while (ascii::is_xdigit(peek())) {
        const char d = text_[pos_++];
        value = value * 16 + (ascii::is_digit(d) ? d - '0' : ascii::to_lower(d) - 'a' + 10);
      }
      return value & 0xff;
    }
    return static_cast<unsigned char>(c);
  }

  node_ptr character() {
    ++pos_;
    if (peek() == '\'') error("Empty character constant.");
    const int value = quoted_char('\'');
    if (peek() != '\'') error("Unmatched single quote.");
    ++pos_;
    return make(node::literal, {}, {}, static_cast<signed char>(value));
  }

  node_ptr string() {
    ++pos_;
    std::string bytes;
    while (peek() != '"') bytes += static_cast<char>(quoted_char('"'));
    ++pos_;
    return make(node::string, std::move(bytes), {});
  }

  node_ptr dollar() {
    ++pos_;
    const size_t start = pos_;
    if (peek() == '$' || ascii::is_digit(peek()) || !(ascii::is_idnum(peek()))) {
      // A value-history reference: "$", "$$", "$N" or "$$N".
      if (peek() == '$') ++pos_;
      while (ascii::is_digit(peek())) ++pos_;
      return make(node::history, std::string(text_.substr(start, pos_ - start)), {});
    }
    while (ascii::is_idnum(peek())) ++pos_;
    return make(node::variable, std::string(text_.substr(start, pos_ - start)), {});
  }
};

int64_t as_integer(const integer_expression_value &value) {
  if (const auto *number = std::get_if<int64_t>(&value)) return *number;
  error("Argument to arithmetic operation not a number or boolean.");
}

int64_t apply(std::string_view op, int64_t a, int64_t b) {
  const auto ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
  if (op == "+") return static_cast<int64_t>(ua + ub);
  if (op == "-") return static_cast<int64_t>(ua - ub);
  if (op == "*") return static_cast<int64_t>(ua * ub);
  if (op == "/" || op == "%") {
    if (b == 0) error("Division by zero");
    if (a == INT64_MIN && b == -1) return op == "/" ? a : 0;
    return op == "/" ? a / b : a % b;
  }
  if (op == "<<") return static_cast<int64_t>(ua << (ub & 63));
  if (op == ">>") return a >> (ub & 63);
  if (op == "&") return a & b;
  if (op == "|") return a | b;
  if (op == "^") return a ^ b;
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == "<") return a < b;
  if (op == ">") return a > b;
  if (op == "<=") return a <= b;
  if (op == ">=") return a >= b;
  internal_error(__FILE__, __LINE__, "unknown operator %s", op);
}

/// The history entry that "$" and SPELLED name, which this evaluator can compute with only when it is an integer.
integer_expression_value history_entry(std::string_view spelled) {
  const std::string text = "$" + std::string(spelled);
  const std::optional<history_reference> reference = value_from_history_ref(text);
  value &entry = *reference->entry;
  const type_code code = check_typedef(entry.type)->code();
  if (is_integral_code(code) || code == TYPE_CODE_PTR) return value_as_long(entry);
  error("Argument to arithmetic operation not a number or boolean.");
}

/// What a convenience variable holds, as this evaluator computes with it.
integer_expression_value content_of(const internalvar &variable) {
  return std::visit(
      [&](const auto &content) -> integer_expression_value {
        using held = std::decay_t<decltype(content)>;
        if constexpr (std::is_same_v<held, function_content>) {
          error("Argument to arithmetic operation not a number or boolean.");
        } else if constexpr (std::is_same_v<held, value_ref_ptr>) {
          if (const std::optional<int64_t> number = get_internalvar_integer(&variable)) return *number;
          error("Argument to arithmetic operation not a number or boolean.");
        } else {
          return content;
        }
      },
      variable.content);
}

integer_expression_value evaluate(const node &n) {
  switch (n.kind) {
  case node::literal: return n.number;
  case node::string: return n.text;
  case node::variable: return content_of(*lookup_internalvar(n.text));
  case node::history: return history_entry(n.text);
  case node::unary: {
    const int64_t operand = as_integer(evaluate(*n.operands[0]));
    if (n.text == "-") return static_cast<int64_t>(0 - static_cast<uint64_t>(operand));
    if (n.text == "!") return int64_t(operand == 0);
    if (n.text == "~") return ~operand;
    return operand;
  }
  case node::binary: {
    if (n.text == ",") {
      evaluate(*n.operands[0]);
      return evaluate(*n.operands[1]);
    }
    const int64_t left = as_integer(evaluate(*n.operands[0]));
    if (n.text == "&&") return int64_t(left != 0 && as_integer(evaluate(*n.operands[1])) != 0);
    if (n.text == "||") return int64_t(left != 0 || as_integer(evaluate(*n.operands[1])) != 0);
    return apply(n.text, left, as_integer(evaluate(*n.operands[1])));
  }
  case node::conditional:
    return as_integer(evaluate(*n.operands[0])) != 0 ? evaluate(*n.operands[1]) : evaluate(*n.operands[2]);
  case node::assign: {
    internalvar *variable = lookup_internalvar(n.operands[0]->text);
    if (const auto *held = std::get_if<function_content>(&variable->content); held && held->canonical)
      error("Cannot overwrite convenience function %s", variable->name);
    integer_expression_value value = evaluate(*n.operands[1]);
    if (!n.text.empty()) value = apply(n.text, as_integer(content_of(*variable)), as_integer(value));
    std::visit([&](const auto &content) { variable->content = content; }, value);
    return value;
  }
  }
  return {};
}

} // namespace

integer_expression_value integer_expression::evaluate() const { return vesk::evaluate(*root_); }

std::optional<std::string_view> integer_expression::assigned_variable() const {
  if (root_->kind != node::assign || !root_->text.empty()) return std::nullopt;
  return root_->operands[0]->text;
}

integer_expression parse_integer_expression(std::string_view text) { return integer_expression(parser(text).whole()); }

int64_t parse_and_eval_integer(std::string_view text) { return as_integer(parse_integer_expression(text).evaluate()); }

integer_expression_value evaluate_integer_expression(std::string_view text) {
  return parse_integer_expression(text).evaluate();
}

} // namespace vesk
