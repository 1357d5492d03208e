// #if expressions: an operator-precedence parser over macro-expanded tokens, evaluating in `cpp_num`.
#include "preproc/expressions.h"

#include "preproc/diagnostics.h"
#include "preproc/directives.h"
#include "preproc/lexer.h"
#include "preproc/macro_definitions.h"
#include "preproc/macro_expansion.h"

namespace {

using namespace preprocessor_numbers;

// OP_NO_LEFT_OPERAND marks a token that begins an operand, such as '(' or '!'. OP_LEFT_ASSOC lets
// an incoming operator reduce one of equal priority. OP_CHECK_PROMOTION asks for the sign-change
// warning when the two operands differ in signedness.
enum operator_flag : uint8_t { OP_NO_LEFT_OPERAND = 0x01, OP_LEFT_ASSOC = 0x02, OP_CHECK_PROMOTION = 0x04 };

// A higher priority binds tighter. ')' and the end of the line have 0, so they reduce everything
// above the matching '(' or the stack bottom. '(' has 1, which is below what any binary operator
// compares with, so operators inside the parentheses never reduce past it.
struct operator_row {
  uint8_t priority;
  uint8_t flags;
};

constexpr unsigned operator_count = CPP_UNARY_MINUS + 1;

// The table is indexed by token code, and codes that are not set here keep priority 0 and no
// flags. The parser must therefore reject other tokens before it looks up a row.
constexpr std::array<operator_row, operator_count> make_optab() {
  std::array<operator_row, operator_count> table{};
  const auto set = [&](unsigned op, uint8_t priority, uint8_t flags) { table[op] = {priority, flags}; };
  constexpr uint8_t arithmetic = OP_LEFT_ASSOC | OP_CHECK_PROMOTION;
  set(CPP_EQ, 0, 0);
  set(CPP_NOT, 16, OP_NO_LEFT_OPERAND);
  set(CPP_GREATER, 12, arithmetic);
  set(CPP_LESS, 12, arithmetic);
  set(CPP_PLUS, 14, arithmetic);
  set(CPP_MINUS, 14, arithmetic);
  set(CPP_MULT, 15, arithmetic);
  set(CPP_DIV, 15, arithmetic);
  set(CPP_MOD, 15, arithmetic);
  set(CPP_AND, 9, arithmetic);
  set(CPP_OR, 7, arithmetic);
  set(CPP_XOR, 8, arithmetic);
  set(CPP_RSHIFT, 13, OP_LEFT_ASSOC);
  set(CPP_LSHIFT, 13, OP_LEFT_ASSOC);
  set(CPP_COMPL, 16, OP_NO_LEFT_OPERAND);
  set(CPP_AND_AND, 6, OP_LEFT_ASSOC);
  set(CPP_OR_OR, 5, OP_LEFT_ASSOC);
  set(CPP_QUERY, 4, 0);
  set(CPP_COLON, 4, arithmetic);
  set(CPP_COMMA, 4, OP_LEFT_ASSOC);
  set(CPP_OPEN_PAREN, 1, OP_NO_LEFT_OPERAND);
  set(CPP_CLOSE_PAREN, 0, 0);
  set(CPP_EOF, 0, 0);
  set(CPP_EQ_EQ, 11, OP_LEFT_ASSOC);
  set(CPP_NOT_EQ, 11, OP_LEFT_ASSOC);
  set(CPP_GREATER_EQ, 12, arithmetic);
  set(CPP_LESS_EQ, 12, arithmetic);
  set(CPP_UNARY_PLUS, 16, OP_NO_LEFT_OPERAND);
  set(CPP_UNARY_MINUS, 16, OP_NO_LEFT_OPERAND);
  return table;
}
constexpr std::array<operator_row, operator_count> optab = make_optab();
static_assert(optab[CPP_MULT].priority == 15 && optab[CPP_UNARY_MINUS].flags == OP_NO_LEFT_OPERAND);

/// Thrown to end the parse at a syntax error, which has been reported.
struct syntax_error {};

// Each stack entry pairs an operator with the operand on its right, and the bottom entry pairs
// CPP_EOF with the first operand. For 1 + 2 * 3 the stack is [EOF 1] [+ 2] [* 3]. A binary
// operator thus finds its left operand in the entry below its own. `state.skip_eval` counts the
// enclosing operands whose value cannot matter; they are still parsed, but evaluation complaints
// are held back while it is above zero.
class expression_parser {
public:
  expression_parser(cpp_reader *pfile, bool is_if) : pfile_(pfile), precision_(pfile->opts.precision), is_if_(is_if) {}

  bool parse();

private:
  std::string_view directive_name() const { return is_if_ ? "#if" : "#elif"; }
  std::string_view text_of(const cpp_token *token) const { return cpp_token_as_text(pfile_, *token); }
  // The message has to go out before the throw, because `_cpp_parse_expr` catches the exception
  // without printing anything.
  template <class... Args>
  [[noreturn]] void fail(source_location location, format_string<Args...> format, const Args &...arguments) {
    cpp_error_with_line(pfile_, CPP_DL_ERROR, location, 0, format, arguments...);
    throw syntax_error{};
  }
  op *reduce(op *top, unsigned incoming);
  cpp_num eval_token(const cpp_token *token, source_location location);
  cpp_num parse_defined();
  void check_promotion(const op *top);
  cpp_num unary(const op &entry);
  cpp_num binary(const cpp_num &lhs, const op &entry);

  cpp_reader *pfile_;
  size_t precision_;
  bool is_if_;
};

// When one operand is unsigned the signed one is converted, which alters its value only if it is
// negative. In -1 > 0u the left operand is reported. This must run before the reduction, while
// both operands still hold their own signedness.
void expression_parser::check_promotion(const op *top) {
  const cpp_num &left = top[-1].value, &right = top->value;
  if (left.unsignedp == right.unsignedp) return;
  const std::string_view spelling = text_of(top->token);
  if (left.unsignedp) {
    if (num_negative(right, precision_))
      cpp_error_with_line(pfile_, CPP_DL_WARNING, top->loc, 0, "the right operand of \"%s\" changes sign when promoted",
                          spelling);
  } else if (num_negative(left, precision_)) {
    cpp_error_with_line(pfile_, CPP_DL_WARNING, top[-1].loc, 0, "the left operand of \"%s\" changes sign when promoted",
                        spelling);
  }
}

// The operand is in the operator's own entry; `reduce` stores the result in the entry below, which
// has been waiting for a value.
cpp_num expression_parser::unary(const op &entry) {
  const cpp_num &value = entry.value;
  switch (entry.op) {
  case CPP_UNARY_PLUS:
    if (pfile_->opts.cpp_warn_traditional && pfile_->state.skip_eval == 0)
      cpp_warning(pfile_, CPP_W_TRADITIONAL, "traditional C rejects the unary plus operator");
    return with_bits(bits_of(value), value.unsignedp);
  case CPP_UNARY_MINUS: return num_negate(value, precision_);
  case CPP_COMPL: return num_complement(value, precision_);
  default: return num_truth(num_zerop(value));
  }
}

// `lhs` comes from the entry below and the right operand from the operator's own entry. Operators
// without a case of their own end in the comma branch, so a new binary operator needs a case here
// as well as a row in the table.
cpp_num expression_parser::binary(const cpp_num &lhs, const op &entry) {
  const cpp_num &rhs = entry.value;
  switch (entry.op) {
  case CPP_PLUS: return num_add(lhs, rhs, precision_);
  case CPP_MINUS: return num_subtract(lhs, rhs, precision_);
  case CPP_MULT: return num_mul(lhs, rhs, precision_);
  case CPP_DIV:
  case CPP_MOD: {
    const division_result result = num_div(lhs, rhs, precision_, entry.op == CPP_MOD);
    // An operand that is not evaluated may divide by zero without complaint: in 0 && 1 / 0 the
    // division is reduced while `skip_eval` is still 1.
    if (result.by_zero && pfile_->state.skip_eval == 0)
      cpp_error_with_line(pfile_, CPP_DL_ERROR, entry.loc, 0, "division by zero in #if");
    return result.value;
  }
  case CPP_LSHIFT:
  case CPP_RSHIFT: return num_shift(lhs, rhs, precision_, entry.op == CPP_LSHIFT);
  // The four orderings share one primitive: a > b is computed as not (b >= a), and a <= b as b >=
  // a.
  case CPP_GREATER: return num_truth(!num_greater_eq(rhs, lhs, precision_));
  case CPP_LESS: return num_truth(!num_greater_eq(lhs, rhs, precision_));
  case CPP_GREATER_EQ: return num_truth(num_greater_eq(lhs, rhs, precision_));
  case CPP_LESS_EQ: return num_truth(num_greater_eq(rhs, lhs, precision_));
  // Equality compares bit patterns alone, so the signedness of the operands plays no part.
  case CPP_EQ_EQ: return num_truth(bits_of(lhs) == bits_of(rhs));
  case CPP_NOT_EQ: return num_truth(bits_of(lhs) != bits_of(rhs));
  case CPP_AND:
  case CPP_OR:
  case CPP_XOR: {
    const pattern a = bits_of(lhs), b = bits_of(rhs);
    const pattern bits = entry.op == CPP_AND ? a & b : entry.op == CPP_OR ? a | b : a ^ b;
    return with_bits(bits, lhs.unsignedp || rhs.unsignedp);
  }
  default: // CPP_COMMA
    // Before C99 the pedantic complaint is given even in an unevaluated operand; from C99 on it is
    // given only in an evaluated one.
    if (pfile_->opts.cpp_pedantic && (!pfile_->opts.c99 || pfile_->state.skip_eval == 0))
      cpp_error(pfile_, CPP_DL_PEDWARN, "comma operator in operand of #if");
    return rhs;
  }
}

// Applies the stacked operators that bind at least as tightly as the incoming one allows, and
// returns the new top, which the caller must use in place of its old pointer. The incoming
// operator is not pushed here.
op *expression_parser::reduce(op *top, unsigned incoming) {
  if (top->op <= CPP_EQ || top->op >= operator_count) {
    cpp_error(pfile_, CPP_DL_ICE, "impossible operator '%u'", top->op);
    throw syntax_error{};
  }
  // '(' starts a new operand, so nothing before it is complete yet. Its low priority would
  // otherwise reduce operators that still wait for their right operand.
  if (incoming == CPP_OPEN_PAREN) return top;

  // Left-associative operators reduce operators of the same priority.
  const unsigned priority = optab[incoming].priority - ((optab[incoming].flags & OP_LEFT_ASSOC) ? 1 : 0);
  // In 8 - 3 - 2 the second '-' compares as 13 against 14, so 8 - 3 is reduced first. In 2 + 3 * 4
  // the '*' compares as 14 against 14, so '+' stays. '?' is not left-associative and compares as 4
  // against a stacked ':' of 4, so a ? b : c ? d : e groups to the right.
  while (priority < optab[top->op].priority) {
    if (pfile_->opts.warn_num_sign_change && (optab[top->op].flags & OP_CHECK_PROMOTION)) check_promotion(top);
    switch (top->op) {
    case CPP_UNARY_PLUS:
    case CPP_UNARY_MINUS:
    case CPP_NOT:
    case CPP_COMPL:
      top[-1].value = unary(*top);
      top[-1].loc = top->loc;
      break;
    case CPP_OR_OR:
    case CPP_AND_AND: {
      // These cases lower `top` themselves and use `continue`, so that the shared decrement after
      // the switch does not drop a second entry.
      --top;
      const bool left = !num_zerop(top->value), right = !num_zerop(top[1].value);
      const bool is_or = top[1].op == CPP_OR_OR;
      // The left side decided the result, and its right operand was skipped.
      if (is_or ? left : !left) --pfile_->state.skip_eval;
      top->value = num_truth(is_or ? left || right : left && right);
      top->loc = top[1].loc;
      continue;
    }
    case CPP_OPEN_PAREN:
      if (incoming != CPP_CLOSE_PAREN) fail(top->token->src_loc, "missing ')' in expression");
      // The value in parentheses moves into the entry below, where it becomes the operand of
      // whatever preceded '('. Returning at once keeps ')' from reducing beyond its own '('.
      --top;
      top->value = top[1].value;
      top->loc = top[1].loc;
      return top;
    case CPP_COLON: {
      // Three entries take part: the condition is in the lowest, the second operand in the '?'
      // entry and the third in the ':' entry.
      top -= 2;
      const cpp_num &middle = top[1].value, &last = top[2].value;
      const bool unsignedp = middle.unsignedp || last.unsignedp;
      if (!num_zerop(top->value)) {
        // A true condition raised the count at ':' to skip the third operand. A false one was
        // already balanced there, so only this branch lowers it.
        --pfile_->state.skip_eval;
        top->value = middle;
        top->loc = top[1].loc;
      } else {
        top->value = last;
        top->loc = top[2].loc;
      }
      // The result is unsigned if either branch is, whichever was chosen: 1 ? -1 : 0u yields an
      // unsigned value.
      top->value.unsignedp = unsignedp;
      continue;
    }
    case CPP_QUERY:
      // The '?' stays open for its ':', and a comma may stand in the middle operand, as in 1 ? 2,
      // 3 : 4. A ')' or the end of the line reaching this point means that the ':' never came.
      if (incoming == CPP_COMMA || incoming == CPP_COLON) return top;
      cpp_error(pfile_, CPP_DL_ERROR, "'?' without following ':'");
      throw syntax_error{};
    default:
      top[-1].value = binary(top[-1].value, *top);
      top[-1].loc = top->loc;
      break;
    }
    --top;
    // Checked after each unary or binary reduction, on the entry that received the result, and
    // kept quiet in unevaluated operands.
    if (top->value.overflow && pfile_->state.skip_eval == 0)
      cpp_error(pfile_, CPP_DL_PEDWARN, "integer overflow in preprocessor expression");
  }
  // A matching '(' would have returned from inside the loop, so a ')' that gets here reached the
  // bottom of the stack.
  if (incoming == CPP_CLOSE_PAREN) {
    cpp_error(pfile_, CPP_DL_ERROR, "missing '(' in expression");
    throw syntax_error{};
  }
  return top;
}

// Reads the operand of `defined`, with or without parentheses. Errors here do not throw: the
// result is 0 and the parse goes on.
cpp_num expression_parser::parse_defined() {
  cpp_context *initial_context = pfile_->context;
  // The operand must be read as a bare name; if it were expanded, a defined macro would be
  // replaced before it could be tested. Each path has to reach the matching decrement.
  ++pfile_->state.prevent_expansion;
  const cpp_token *token = cpp_get_token(pfile_);
  bool paren = false;
  if (token->type == CPP_OPEN_PAREN) {
    paren = true;
    token = cpp_get_token(pfile_);
  }
  cpp_hashnode *node = nullptr;
  if (token->type == CPP_NAME) {
    node = token->val.node.node;
    if (paren && cpp_get_token(pfile_)->type != CPP_CLOSE_PAREN) {
      cpp_error(pfile_, CPP_DL_ERROR, "missing ')' after \"defined\"");
      node = nullptr;
    }
  } else {
    cpp_error(pfile_, CPP_DL_ERROR, "operator \"defined\" requires an identifier");
    if (token->flags & TF_NAMED_OP) {
      // A token of the same type without the named-operator flag is spelled as the symbol, so the
      // message can show both spellings.
      cpp_token plain;
      plain.type = token->type;
      cpp_error(pfile_, CPP_DL_ERROR, "(\"%s\" is an alternative token for \"%s\" in C++)", text_of(token),
                text_of(&plain));
    }
  }
  if (node != nullptr) {
    // The context differs when reading the operand entered or left a macro expansion.
    if (pfile_->context != initial_context && pfile_->opts.cpp_pedantic)
      cpp_error(pfile_, CPP_DL_WARNING, "this use of \"defined\" may not be portable");
    _cpp_note_macro_test(pfile_, node);
    // This is a provisional guard name; `parse` clears it unless the whole expression has the
    // right shape.
    pfile_->mi_ind_cmacro = node;
  }
  --pfile_->state.prevent_expansion;
  return num_truth(node != nullptr && _cpp_defined_macro_p(node));
}

// Turns one operand into a number. Unusable constants are reported and count as 0, so that the
// rest of the expression is still checked.
cpp_num expression_parser::eval_token(const cpp_token *token, source_location location) {
  switch (token->type) {
  case CPP_NUMBER: {
    const unsigned kind = cpp_classify_number(pfile_, *token, nullptr, location);
    if (kind & CPP_NUM_USERDEF) cpp_error(pfile_, CPP_DL_ERROR, "user-defined literal in preprocessor expression");
    switch (kind & CPP_NUM_CATEGORY) {
    case CPP_NUM_FLOATING:
      cpp_error_with_line(pfile_, CPP_DL_ERROR, location, 0, "floating constant in preprocessor expression");
      break;
    case CPP_NUM_INTEGER:
      if (!(kind & CPP_NUM_IMAGINARY)) return cpp_interpret_integer(pfile_, *token, kind);
      cpp_error_with_line(pfile_, CPP_DL_ERROR, location, 0, "imaginary number in preprocessor expression");
      break;
    default: break;
    }
    return cpp_num{};
  }
  case CPP_CHAR:
  case CPP_WCHAR:
  case CPP_CHAR16:
  case CPP_CHAR32: {
    const charconst_value constant = cpp_interpret_charconst(pfile_, *token);
    // A negative signed character has its 32-bit sign carried into the upper bits: 0xFFFFFFFF
    // becomes all ones before it is trimmed to the precision. The trim works on a number marked
    // unsigned, so the constant's own signedness is put back afterwards.
    cpp_num result{.low = constant.value, .unsignedp = constant.unsignedp};
    if (!constant.unsignedp && static_cast<cppchar_signed_t>(constant.value) < 0)
      result = num_trim(with_bits(~pattern(0) << 32 | constant.value, true), precision_);
    result.unsignedp = constant.unsignedp;
    return result;
  }
  case CPP_NAME: {
    const cpp_hashnode *node = token->val.node.node;
    // `defined` has to be recognised before the fallback below, which gives remaining identifiers
    // the value 0.
    if (node == pfile_->spec_nodes.n_defined) return parse_defined();
    if (pfile_->opts.cplusplus && (node == pfile_->spec_nodes.n_true || node == pfile_->spec_nodes.n_false))
      return num_truth(node == pfile_->spec_nodes.n_true);
    if (pfile_->opts.warn_undef && pfile_->state.skip_eval == 0)
      cpp_warning_with_line(pfile_, CPP_W_UNDEF, location, 0, "\"%s\" is not defined", node->name());
    return cpp_num{};
  }
  default: { // CPP_HASH
    if (!pfile_->state.skipping) {
      if (pfile_->opts.cpp_pedantic)
        cpp_error_with_line(pfile_, CPP_DL_PEDWARN, location, 0, "assertions are a PELK extension");
      else if (pfile_->opts.cpp_warn_deprecated)
        cpp_warning_with_line(pfile_, CPP_W_DEPRECATED, location, 0, "assertions are a deprecated extension");
    }
    unsigned value = 0;
    _cpp_test_assertion(pfile_, &value);
    return num_truth(value != 0);
  }
  }
}

bool expression_parser::parse() {
  // A syntax error leaves by exception and can leave the count raised, as in 1 || ), so each
  // expression starts it afresh.
  pfile_->state.skip_eval = 0;
  pfile_->mi_ind_cmacro = nullptr;
  if (pfile_->op_stack == nullptr) _cpp_expand_op_stack(pfile_);
  op *top = pfile_->op_stack;
  top->op = CPP_EOF;
  // `want_value` is true where an operand must come next. It tells a unary '-' from a binary one
  // and exposes missing operands and operators.
  bool want_value = true, saw_leading_not = false;
  unsigned lex_count = 0;
  source_location location = unknown_location;

  for (;;) {
    // Counts the tokens this loop reads, without padding. `! defined NAME` gives 3, namely '!',
    // `defined` and the end, because `parse_defined` reads the name and any parentheses itself.
    ++lex_count;
    op incoming;
    incoming.token = cpp_get_token_with_location(pfile_, &location);
    incoming.op = incoming.token->type;
    incoming.loc = location;

    switch (incoming.op) {
    case CPP_NUMBER:
    case CPP_CHAR:
    case CPP_WCHAR:
    case CPP_CHAR16:
    case CPP_CHAR32:
    case CPP_NAME:
    case CPP_HASH:
      if (!want_value) fail(incoming.loc, "missing binary operator before token \"%s\"", text_of(incoming.token));
      want_value = false;
      top->value = eval_token(incoming.token, incoming.loc);
      continue;
    case CPP_NOT: saw_leading_not = lex_count == 1; break;
    case CPP_PLUS:
      if (want_value) incoming.op = CPP_UNARY_PLUS;
      break;
    case CPP_MINUS:
      if (want_value) incoming.op = CPP_UNARY_MINUS;
      break;
    case CPP_PADDING: --lex_count; continue;
    default:
      if (incoming.op <= CPP_EQ || incoming.op > CPP_LAST_CPP_OP)
        fail(incoming.loc, "token \"%s\" is not valid in preprocessor expressions", text_of(incoming.token));
      break;
    }

    if (optab[incoming.op].flags & OP_NO_LEFT_OPERAND) {
      if (!want_value) fail(incoming.loc, "missing binary operator before token \"%s\"", text_of(incoming.token));
    } else if (want_value) {
      // The order of these checks picks the most exact message. Two cases pass through to
      // `reduce`: a lone ')' is reported there as a missing '(', and a '(' cut off by the end of
      // the line as a missing ')'.
      if (incoming.op == CPP_CLOSE_PAREN && top->op == CPP_OPEN_PAREN)
        fail(incoming.loc, "missing expression between '(' and ')'");
      if (incoming.op == CPP_EOF && top->op == CPP_EOF) fail(incoming.loc, "%s with no expression", directive_name());
      if (top->op != CPP_EOF && top->op != CPP_OPEN_PAREN)
        fail(incoming.loc, "operator '%s' has no right operand", text_of(top->token));
      if (incoming.op != CPP_CLOSE_PAREN && incoming.op != CPP_EOF)
        fail(incoming.loc, "operator '%s' has no left operand", text_of(incoming.token));
    }

    // The reduction must come before `skip_eval` changes below: the finished operand is evaluated
    // under its own state, and the tests below need its final value.
    top = reduce(top, incoming.op);
    if (incoming.op == CPP_EOF) break;

    switch (incoming.op) {
    // The closed parentheses form a complete operand, so `want_value` stays false and nothing is
    // pushed.
    case CPP_CLOSE_PAREN: continue;
    case CPP_OR_OR:
      if (!num_zerop(top->value)) ++pfile_->state.skip_eval;
      break;
    case CPP_AND_AND:
    case CPP_QUERY:
      if (num_zerop(top->value)) ++pfile_->state.skip_eval;
      break;
    case CPP_COLON:
      if (top->op != CPP_QUERY) fail(incoming.loc, " ':' without preceding '?'");
      // A true condition skips the third operand; a false one has skipped the second.
      if (!num_zerop(top[-1].value))
        ++pfile_->state.skip_eval;
      else
        --pfile_->state.skip_eval;
      break;
    default: break;
    }

    want_value = true;
    // Growing moves the stack, so `top` is taken from the return value, which is the same position
    // in the new storage.
    if (++top == pfile_->op_limit) top = _cpp_expand_op_stack(pfile_);
    top->op = incoming.op;
    top->token = incoming.token;
    top->loc = incoming.loc;
  }

  // Only `! defined NAME` as the whole expression may name a guard.
  if (pfile_->mi_ind_cmacro != nullptr && !(saw_leading_not && lex_count == 3)) pfile_->mi_ind_cmacro = nullptr;
  if (top != pfile_->op_stack) {
    cpp_error_with_line(pfile_, CPP_DL_ICE, location, 0, "unbalanced stack in %s", directive_name());
    return false;
  }
  return !num_zerop(top->value);
}

} // namespace

// A syntax error makes the condition false. `is_if` affects only the directive name in messages.
bool _cpp_parse_expr(cpp_reader *pfile, bool is_if) {
  try {
    return expression_parser(pfile, is_if).parse();
  } catch (const syntax_error &) {
    return false;
  }
}

// The first call finds both pointers null and makes 20 entries; later sizes are 60 and 140. It
// returns the first entry past the old ones, and pointers into the former stack no longer refer to
// the live one.
op *_cpp_expand_op_stack(cpp_reader *pfile) {
  const size_t old_size = static_cast<size_t>(pfile->op_limit - pfile->op_stack);
  const size_t new_size = old_size * 2 + 20;
  std::span<op> storage = pfile->hash_ob.make_array<op>(new_size);
  std::copy(pfile->op_stack, pfile->op_limit, storage.begin());
  pfile->op_stack = storage.data();
  pfile->op_limit = storage.data() + new_size;
  return pfile->op_stack + old_size;
}
