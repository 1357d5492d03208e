/*
 * Reads an expression from the cursor in one pass, folding as it goes, and tracks the section that
 * the value lies in. `expr` starts `read`, which climbs by operator rank and takes its operands
 * from `operand`; brackets and unary signs lead back into these two through `nested`, which counts
 * the depth. Each operator is folded by `combine`, and what cannot be folded yet becomes a symbol
 * whose value is the expression. Two things are shared through the assembly: the digits of the
 * last big number, and the symbol for ".", which must be replaced by `bind_location` before an
 * expression keeps it.
 */
#include "sorna/expr/parser.h"

#include "libquarn/ascii.h"
#include "sorna/assembly.h"
#include "sorna/expr/numbers.h"
#include "sorna/expr/operators.h"
#include "sorna/expr/resolution.h"

namespace sorna {
namespace {

struct operator_token {
  // This default stops the loop in `read`, so whatever is no operator simply ends the expression.
  expression_kind kind = O_illegal;
  size_t length = 1;
};

// Only looks; the caller advances by `length`. Besides the spellings in the operator table, "!!"
// is exclusive or, "<>" is "not equal", and a single "!" between operands is or-not. A single "="
// is no operator.
operator_token operator_at(const cursor &in) {
  const auto followed_by = [&](char c) { return in.peek(1) == c; };
  switch (in.peek()) {
  case '+': return {O_add};
  case '-': return {O_subtract};
  case '*': return {O_multiply};
  case '/': return {O_divide};
  case '%': return {O_modulus};
  case '^': return {O_bit_exclusive_or};
  case '&': return followed_by('&') ? operator_token{O_logical_and, 2} : operator_token{O_bit_and};
  case '|': return followed_by('|') ? operator_token{O_logical_or, 2} : operator_token{O_bit_inclusive_or};
  case '=': return followed_by('=') ? operator_token{O_eq, 2} : operator_token{};
  case '!':
    if (followed_by('!')) return {O_bit_exclusive_or, 2};
    return followed_by('=') ? operator_token{O_ne, 2} : operator_token{O_bit_or_not};
  case '<':
    if (followed_by('<')) return {O_left_shift, 2};
    if (followed_by('>')) return {O_ne, 2};
    return followed_by('=') ? operator_token{O_le, 2} : operator_token{O_lt};
  case '>':
    if (followed_by('>')) return {O_right_shift, 2};
    return followed_by('=') ? operator_token{O_ge, 2} : operator_token{O_gt};
  default: return {};
  }
}

// These two keep the 65th bit.

void add_to_result(expression &result, int64_t amount, bool high_bit) {
  // This is a 65-bit addition. The sum wrapped if it is below `amount`, and the top bit is the
  // exclusive or of both top bits and that carry: all 64 bits set, plus 1, gives 0 with the 65th
  // bit set.
  result.X_add_number = wrapping_add(result.X_add_number, amount);
  const bool carry = static_cast<uint64_t>(result.X_add_number) < static_cast<uint64_t>(amount);
  result.X_extrabit ^= high_bit != carry;
}

void subtract_from_result(expression &result, int64_t amount, bool high_bit) {
  // The borrow has to be found before the number changes. 0 - 1 borrows, which gives -1 with the
  // 65th bit set.
  const bool borrow = static_cast<uint64_t>(result.X_add_number) < static_cast<uint64_t>(amount);
  result.X_add_number = wrapping_subtract(result.X_add_number, amount);
  result.X_extrabit ^= high_bit != borrow;
}

/// Whether the operator can only rearrange bits, and so never makes a negative value of two that are not.
constexpr bool is_bitwise(expression_kind kind) {
  return kind >= O_left_shift && kind <= O_bit_and && kind != O_bit_or_not;
}

class expression_parser {
public:
  expression_parser(assembly &as, cursor &in, expr_mode mode) : as_(as), in_(in), mode_(mode) {}

  /// Reads operands for as long as the operators between them rank above `rank`.
  located_expression read(int rank) {
    located_expression left = operand();
    for (operator_token op = operator_at(in_); op.kind != O_illegal && op_rank(op.kind) > rank; op = operator_at(in_)) {
      in_.advance(op.length);
      // Passing the operator's own rank leaves equal ranks to the loop, so 10-4-3 is (10-4)-3 = 3,
      // while in 2+3*4 the right side takes in the whole product. Ranks rise with each call, so
      // this recursion stays shallow without being counted.
      located_expression right = read(op_rank(op.kind));
      if (right.value.X_op == O_absent) {
        as_warn(as_, "missing operand; zero assumed");
        right.value = expression::constant(0);
      }
      // A big number can stand only by itself, since `generic_bignum` holds the digits of just
      // one.
      refuse_big(left.value, "left");
      refuse_big(right.value, "right");
      combine(left, op.kind, right);
      // This comes after `combine`, which may have changed both sections to absolute for a
      // difference of labels.
      left.section = merge_sections(left.section, right.section);
    }
    if (left.value.is_constant()) left.section = absolute();
    return left;
  }

  located_expression operand() {
    in_.skip_blank();
    // An empty operand is no error here. It comes back as `O_absent` with the cursor left on the
    // comma or the end, so that the caller can tell it from a zero.
    if (in_.at_end_of_statement() || in_.peek() == ',') return {{.X_unsigned = true}, absolute()};
    const char first = in_.peek();
    if (first == '(' || first == '[') return nested(&expression_parser::bracketed);
    if (first == '-' || first == '+' || first == '~' || first == '!') return nested(&expression_parser::unary);

    expression value = primary();
    value.X_unsigned = true;
    in_.skip_blank();
    if (value.X_op != O_symbol) return {value, value.X_op == O_register ? &as_.sections.reg_section : absolute()};
    value.X_add_symbol->mark_used();
    // "." is left alone so that `bind_location` can still recognise it by its address. When
    // deferring, the symbol stays as named, to be worked out at its use.
    if (mode_ != expr_defer && value.X_add_symbol != &as_.symbols.dot_symbol)
      value.X_add_symbol = &as_.symbols.symbol_clone_if_forward_ref(*value.X_add_symbol);
    return {value, value.X_add_symbol->section};
  }

  /// Gives "." a symbol of its own. That waits until it is needed, since most uses fold into a distance.
  void bind_location(expression &value) {
    // The next "." in the source moves the shared symbol, and an expression that still held it
    // would move too.
    if (mode_ != expr_defer && value.X_add_symbol == &as_.symbols.dot_symbol)
      value.X_add_symbol = &as_.symbols.symbol_temp_new_now();
  }

private:
  segment *absolute() const { return &as_.sections.absolute_section; }

  located_expression nested(located_expression (expression_parser::*reader)()) {
    if (depth_ == max_expression_depth) {
      as_bad(as_, "expression is nested too deeply");
      // Every bracket still open would otherwise report its missing closer on the way out. Taking
      // the rest of the statement gives those outer levels nothing more to read.
      abandoned_ = true;
      in_.take_rest_of_statement();
      return {expression::constant(0), absolute()};
    }
    ++depth_;
    const located_expression result = (this->*reader)();
    --depth_;
    return result;
  }

  located_expression bracketed() {
    const char closer = in_.take() == '(' ? ')' : ']';
    // All binary operators rank above 0, so this reads up to the closer or to something that is no
    // operator.
    const located_expression inner = read(0);
    if (!in_.accept(closer) && !abandoned_) as_bad(as_, "missing '%c'", closer);
    in_.skip_blank();
    return inner;
  }

  located_expression unary() {
    const char sign = in_.take();
    // Takes a single operand and not a whole expression, so -a+b is (-a)+b.
    located_expression result = operand();
    expression &value = result.value;
    bind_location(value);
    // A '+' also falls through to `O_logical_not`, but the branches below finish with it before
    // `kind` is used.
    const expression_kind kind = sign == '-' ? O_uminus : sign == '~' ? O_bit_not : O_logical_not;
    if (value.X_op == O_absent)
      as_warn(as_, "Unary operator %c ignored because bad operand follows", sign);
    else if (sign == '+' || (sign == '-' && value.is_float()))
      return result;
    else if (value.is_constant())
      fold_unary(kind, value);
    else if (value.is_bignum())
      fold_big_unary(kind, value);
    else
      value = {.X_add_symbol = &make_expr_symbol(as_, value), .X_op = kind, .X_unsigned = true};
    return {value, absolute()};
  }

  static void fold_unary(expression_kind kind, expression &value) {
    value.X_add_number = apply_unary(kind, value.X_add_number);
    if (kind == O_uminus) {
      value.X_unsigned = false;
      // Negation in 65 bits flips the top bit unless the number is 0: 5 becomes -5 with the bit
      // set, and negating again clears it.
      value.X_extrabit ^= value.X_add_number != 0;
    } else {
      value.X_extrabit = value.X_add_number < 0;
    }
  }

  void fold_big_unary(expression_kind kind, expression &value) {
    bignum &digits = as_.generic_bignum;
    if (kind == O_logical_not) {
      // 1 if no digit is set, otherwise 0, and from here on an ordinary constant.
      value = {.X_add_number = digits == bignum{}, .X_op = O_constant, .X_unsigned = true};
      return;
    }
    kind == O_uminus ? negate(digits) : complement(digits);
    // The digits were changed in place, and the leading zeros have become 0xffff, so all 20 now
    // count.
    value.X_add_number = static_cast<int64_t>(digits.size());
  }

  expression primary() {
    if (ascii::is_digit(in_.peek())) return read_number(as_, in_);
    if (in_.peek() == '.') {
      // A dot that no name character follows is the current place; otherwise it begins a name such
      // as ".L1".
      if (!in_.is_part_of_name(in_.peek(1))) return current_location();
      if (const auto bound = section_bound()) return *bound;
    }
    if (in_.at_name()) return named(in_.take_name());
    // A quote takes the one character after it and expects no closing quote. A newline is refused
    // so that the end of the statement is not swallowed.
    if (in_.take() == '\'' && in_.peek() != '\n') {
      // Bytes from 0x80 up are negative: 0xe9 gives -23.
      const auto code = static_cast<int8_t>(in_.take());
      return {.X_add_number = code, .X_op = O_constant, .X_extrabit = code < 0};
    }
    as_bad(as_, "bad expression");
    return expression::constant(0);
  }

  expression current_location() {
    in_.advance();
    // In the absolute section the place is just a number and needs no symbol.
    if (as_.sections.now_seg().is_absolute())
      return expression::constant(static_cast<int64_t>(as_.sections.abs_section_offset));
    as_.symbols.symbol_set_value_now(as_.symbols.dot_symbol);
    return expression::of(as_.symbols.dot_symbol);
  }

  /// ".startof.(name)" and ".sizeof.(name)" are symbols for the linker to define.
  std::optional<expression> section_bound() {
    if (ascii::to_lower(in_.peek(1)) != 's') return std::nullopt;
    // Looks ahead on a copy, so that any other name starting with ".s" is still unread when
    // `primary` goes on to take it.
    cursor ahead = in_;
    std::string name = ascii::to_lower(ahead.take_name());
    if (name != ".startof." && name != ".sizeof.") return std::nullopt;
    in_ = ahead;

    in_.skip_blank();
    if (in_.accept('(')) {
      in_.skip_blank();
      // ".sizeof.(.data)" becomes the symbol ".sizeof..data". Only the prefix is put in lower
      // case.
      name += in_.take_name();
      in_.skip_blank();
      if (in_.accept(')')) return expression::of(as_.symbols.symbol_make(name));
    }
    as_bad(as_, "syntax error in .startof. or .sizeof.");
    return expression::constant(0);
  }

  expression named(std::string_view name) {
    symbol &found = as_.symbols.symbol_find_or_make(name);
    // An absolute symbol is replaced by its value now, so assigning it again later does not affect
    // this expression. A deferred expression keeps the symbol instead.
    if (mode_ != expr_defer && found.section->is_absolute() && !found.forces_reloc(false))
      return {.X_add_number = S_GET_VALUE(as_, found), .X_op = O_constant, .X_extrabit = found.value.X_extrabit};
    if (mode_ != expr_defer && found.section->is_register())
      return {.X_add_number = S_GET_VALUE(as_, found), .X_op = O_register};
    return expression::of(found);
  }

  void refuse_big(expression &value, std::string_view side) {
    if (value.X_op != O_big) return;
    as_warn(as_, "%s operand is a %s; integer 0 assumed", side, value.is_bignum() ? "bignum" : "float");
    value = expression::constant(0);
  }

  /// Leaves in `left` the result of the operator, folded as far as it can be now.
  void combine(located_expression &left, expression_kind kind, located_expression &right) {
    expression &result = left.value;
    const expression &other = right.value;
    const bool both_symbols = result.X_op == O_symbol && other.X_op == O_symbol;
    // This is tried before "." is bound, so that a length such as ". - start" needs no new symbol
    // when it folds.
    if (kind == O_subtract && both_symbols && fold_distance(left, right)) return;
    bind_location(left.value);
    bind_location(right.value);

    // Two constants are added here too, and not in `fold_constants`, because this way carries the
    // 65th bit along.
    if (kind == O_add && other.is_constant()) {
      add_to_result(result, other.X_add_number, other.X_extrabit);
    } else if (kind == O_subtract && other.is_constant()) {
      subtract_from_result(result, other.X_add_number, other.X_extrabit);
    } else if (kind == O_add && result.is_constant()) {
      // Addition may swap its sides, so 5+x becomes x with an addend of 5, and the right side's
      // operator and symbols move over.
      result.X_op = other.X_op;
      result.X_add_symbol = other.X_add_symbol;
      result.X_op_symbol = other.X_op_symbol;
      add_to_result(result, other.X_add_number, other.X_extrabit);
      left.section = right.section;
    } else if (result.is_constant() && other.is_constant()) {
      fold_constants(result, kind, other);
    } else if (both_symbols && (kind == O_add || kind == O_subtract || (!result.X_add_number && !other.X_add_number))) {
      // The distance between two labels of one section is a plain number even before it is known.
      // Both sections are set so that `merge_sections` then finds them equal.
      if (kind == O_subtract && share_fixed_section(left, right)) left.section = right.section = absolute();
      result.X_op = kind;
      // The addends meet outside the operator: (a+4)-(b+1) is kept as a-b with an addend of 3.
      // Other operators get here only when both addends are 0, since a*b could not absorb them.
      result.X_op_symbol = other.X_add_symbol;
      (kind == O_subtract ? subtract_from_result : add_to_result)(result, other.X_add_number, false);
    } else {
      // One expression has room for two symbols and a number, so each side that needs more is
      // wrapped in a symbol of its own.
      symbol &first = make_expr_symbol(as_, result), &second = make_expr_symbol(as_, other);
      result = {.X_add_symbol = &first, .X_op_symbol = &second, .X_op = kind, .X_unsigned = true};
    }
  }

  /// Whether two symbols lie in one section, where the linker cannot move them apart.
  static bool share_fixed_section(const located_expression &left, const located_expression &right) {
    return left.section == right.section && left.section->is_ordinary() &&
           !left.value.X_add_symbol->forces_reloc(false) && !right.value.X_add_symbol->forces_reloc(false);
  }

  bool fold_distance(located_expression &left, const located_expression &right) {
    symbol &to = *left.value.X_add_symbol, &from = *right.value.X_add_symbol;
    int64_t distance = 0;
    // A symbol minus itself is 0 even if it is undefined, so neither frags nor sections matter
    // then.
    if (&to != &from) {
      const auto offset = frag_offset_fixed_p(*to.frag, *from.frag);
      // `left` is still untouched here, so `combine` can go on to build the difference as an
      // expression.
      if (!offset || !share_fixed_section(left, right)) return false;
      // With values 32 and 8 and an offset of 0 the distance is 24; for (to+2)-(from+1) the
      // addends below then make it 25.
      distance = wrapping_subtract(wrapping_subtract(S_GET_VALUE(as_, to), S_GET_VALUE(as_, from)), *offset);
    }
    expression &result = left.value;
    subtract_from_result(result, right.value.X_add_number, right.value.X_extrabit);
    add_to_result(result, distance, distance < 0);
    result.X_op = O_constant;
    result.X_add_symbol = nullptr;
    return true;
  }

  void fold_constants(expression &result, expression_kind kind, const expression &right) {
    constexpr int64_t max_shift = 63;
    int64_t operand = right.X_add_number;
    if (operand == 0 && (kind == O_divide || kind == O_modulus)) {
      as_warn(as_, "division by zero");
      // apply_binary must not divide by 0. With 1 in its place the quotient is the left operand
      // and the remainder is 0.
      operand = 1;
    }
    if ((operand < 0 || operand > max_shift) && (kind == O_left_shift || kind == O_right_shift))
      as_warn_value_out_of_range(as_, "shift count", operand, {0, max_shift});
    result.X_add_number = apply_binary(kind, result.X_add_number, operand);
    // A result with its highest bit set is taken as negative if an operand was, or if the operator
    // can make one. 1<<63 therefore stays a large positive number, while 1<2 gives a true -1.
    result.X_extrabit = result.X_add_number < 0 && (result.X_extrabit || right.X_extrabit || !is_bitwise(kind));
  }

  /// The less that is known about an operand, the more it decides.
  segment *merge_sections(segment *left, segment *right) {
    if (left == right) return left;
    // The order decides: undefined wins over an expression, and that over a register. After these
    // an absolute operand gives way to the other, so label+4 stays in the label's section.
    for (const segment_kind kind : {segment_kind::undefined, segment_kind::expressions, segment_kind::registers}) {
      if (left->kind == kind) return left;
      if (right->kind == kind) return right;
    }
    if (left->is_absolute()) return right;
    // Two different sections of any other kind cannot be combined; after the message the left one
    // stands.
    if (!right->is_absolute()) as_bad(as_, "operation combines symbols in different segments");
    return left;
  }

  assembly &as_;
  cursor &in_;
  expr_mode mode_;
  int depth_ = 0;
  // Set once the depth limit was hit, to silence the messages that would only follow from it.
  bool abandoned_ = false;
};

} // namespace

located_expression expr(assembly &as, cursor &in, expr_mode mode) {
  expression_parser parser(as, in, mode);
  located_expression result = parser.read(0);
  parser.bind_location(result.value);
  // The section changes only if folding ended in a number. A result that is still relative to a
  // symbol keeps the section that parsing gave it.
  if (mode == expr_evaluate && !result.value.is_constant() && resolve_expression(as, result.value) &&
      result.value.is_constant())
    result.section = &as.sections.absolute_section;
  return result;
}

int64_t get_single_number(assembly &as, cursor &in) {
  // Reads one operand and stops: "4+1" gives 4 and leaves "+1" unread, while "(4+1)" gives 5. An
  // empty operand gives 0, and the kind of the operand is not checked.
  return expression_parser(as, in, expr_normal).operand().value.X_add_number;
}

symbol &make_expr_symbol(assembly &as, const expression &value) {
  // A bare symbol already stands for its own value, so it is returned itself and no node is made.
  if (value.X_op == O_symbol && value.X_add_number == 0) return *value.X_add_symbol;
  if (value.X_op == O_big) {
    as_bad(as, "%s invalid", value.is_bignum() ? "bignum" : "floating point number");
    return make_expr_symbol(as, expression::constant(0));
  }

  section_table &sections = as.sections;
  segment &section = value.is_constant()        ? sections.absolute_section
                     : value.X_op == O_register ? sections.reg_section
                                                : sections.expr_section;
  // Nodes all share one temporary name, so they are reached through the expression that holds them
  // and not by lookup.
  symbol &node = as.symbols.symbol_create(temporary_name, section, as.symbols.fixed_value());
  node.value = value;
  // Keeps the place in the source where the expression stood, as the node may be worked out much
  // later. Constants need no working out.
  if (!value.is_constant()) as.symbols.extras_of(node).origin = as.input.as_where();
  return node;
}

} // namespace sorna
