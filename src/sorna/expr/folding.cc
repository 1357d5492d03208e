// Folding an expression by what is known while the source is still being read.
#include "sorna/assembly.h"
#include "sorna/expr/operators.h"
#include "sorna/expr/resolution.h"

#include <unordered_map>

namespace sorna {
namespace {

/// A value as far as it is known: a number, or an offset from a label or from a symbol that only the linker knows.
struct snapshot {
  segment *section;
  // Null when `offset` is the whole value: an absolute number or, in the register section, a
  // register's number.
  symbol *base = nullptr;
  int64_t offset = 0;

  bool is_absolute() const { return section->is_absolute(); }
  bool is(int64_t number) const { return is_absolute() && offset == number; }
  snapshot plus(int64_t amount) const { return {section, base, wrapping_add(offset, amount)}; }
};

// Serves one call of resolve_expression. `fold` and `snapshot_symbol` call each other down through
// the symbols' values, and a loop or too deep a chain ends as an unknown value, with no message.
class folder {
public:
  explicit folder(assembly &as) : as_(as) {}

  std::optional<snapshot> fold(const expression &value) {
    if (value.is_constant()) return number(value.X_add_number);
    if (value.X_op == O_register) return snapshot{&as_.sections.reg_section, nullptr, value.X_add_number};
    // An absent operand and a big number have no symbol, so they count as unknown.
    if (!value.X_add_symbol) return std::nullopt;

    std::optional<snapshot> result = snapshot_symbol(*value.X_add_symbol);
    if (result && is_unary(value.X_op)) {
      if (!result->is_absolute()) return std::nullopt;
      result = number(apply_unary(value.X_op, result->offset));
    } else if (result && is_binary(value.X_op)) {
      const auto right = snapshot_symbol(*value.X_op_symbol);
      result = right ? combine(*result, value.X_op, *right) : std::nullopt;
    }
    if (!result) return std::nullopt;
    // The addend lies outside the operator: the negation of a symbol worth 5, with an addend of 3,
    // gives -5 + 3 = -2.
    return result->plus(value.X_add_number);
  }

private:
  snapshot number(int64_t value) const { return {&as_.sections.absolute_section, nullptr, value}; }

  std::optional<snapshot> snapshot_symbol(symbol &target) {
    // A label's value is a constant too, but one that counts within its section. Outside the
    // absolute and expression sections the symbol therefore becomes its own base, at offset 0.
    if (target.value.is_constant()) {
      const bool is_number = target.section->is_absolute() || target.section->is_expression();
      return is_number ? number(target.value.X_add_number) : snapshot{target.section, &target};
    }
    if (const auto seen = known_.find(&target); seen != known_.end()) return seen->second;
    // A marked symbol is already being folded further up, as when a is b+1 and b is a+1. Failures
    // are not remembered, since they can depend on the depth at which the symbol was reached.
    if (target.sy_resolving || depth_ == max_expression_depth) return std::nullopt;

    target.sy_resolving = true;
    ++depth_;
    const auto result = fold(target.value);
    --depth_;
    target.sy_resolving = false;
    if (result) known_.emplace(&target, *result);
    return result;
  }

  /// How far `left` lies beyond `right`, if nothing can change that any more.
  std::optional<int64_t> distance(const snapshot &left, const snapshot &right) const {
    if (left.section != right.section) return std::nullopt;
    const int64_t offsets = wrapping_subtract(left.offset, right.offset);
    // With a common base its place does not matter: x+12 lies 8 beyond x+4 even while x is
    // undefined.
    if (left.base == right.base) return offsets;
    if (!left.section->is_ordinary()) return std::nullopt;

    // Until `finalize_syms` is set, two frags are comparable only if the offset between them is
    // fixed; that offset is then taken off the difference of the values.
    const auto correction = as_.symbols.finalize_syms ? 0 : frag_offset_fixed_p(*left.base->frag, *right.base->frag);
    if (!correction) return std::nullopt;
    const int64_t bases = wrapping_subtract(S_GET_VALUE(as_, *left.base), S_GET_VALUE(as_, *right.base));
    return wrapping_add(offsets, wrapping_subtract(bases, *correction));
  }

  std::optional<snapshot> combine(const snapshot &left, expression_kind kind, const snapshot &right) const {
    if (left.is_absolute() && right.is_absolute()) {
      // apply_binary must not be given a zero divisor, so such an expression stays unfolded.
      if (right.offset == 0 && (kind == O_divide || kind == O_modulus)) return std::nullopt;
      return number(apply_binary(kind, left.offset, right.offset));
    }
    if (kind == O_add && right.is_absolute()) return left.plus(right.offset);
    if (kind == O_add && left.is_absolute()) return right.plus(left.offset);
    if (kind == O_subtract && right.is_absolute()) return left.plus(wrapping_subtract(0, right.offset));

    const auto apart = distance(left, right);
    // An unknown distance counts as 1, so == gives 0 and != gives -1 for it.
    if (kind == O_eq || kind == O_ne) return number(apply_binary(kind, apart.value_or(1), 0));
    // For a subtraction this is the distance itself, and for an ordering it is the sign of the
    // distance that decides: 8 > 0 makes "x+12 > x+4" hold.
    if (apart && compares_places(kind)) return number(apply_binary(kind, *apart, 0));
    // An unknown distance does not equal 0, so the last argument is true only for one register, or
    // one place relative to a base outside the ordinary sections.
    return simplify(left, kind, right, apart == 0 && !left.section->is_ordinary());
  }

  /// The results that do not depend on the value of the operand that is not known.
  std::optional<snapshot> simplify(const snapshot &left, expression_kind kind, const snapshot &right, bool same) const {
    switch (kind) {
    case O_bit_inclusive_or:
    case O_bit_exclusive_or:
      if (left.is(0)) return right;
      if (right.is(0)) return left;
      if (same) return kind == O_bit_inclusive_or ? left : number(0);
      break;
    case O_left_shift:
    case O_right_shift:
      if (left.is(0) || right.is(0)) return left;
      break;
    case O_multiply:
      if (left.is(0) || right.is(1)) return left;
      if (right.is(0) || left.is(1)) return right;
      break;
    case O_divide:
      if (right.is(1)) return left;
      break;
    case O_bit_and:
      if (left.is(0) || same) return left;
      if (right.is(0)) return right;
      break;
    case O_bit_or_not:
      if (right.is(0) || same) return number(all_ones);
      break;
    default: break;
    }
    return std::nullopt;
  }

  assembly &as_;
  /// A symbol that several operands share is folded once.
  std::unordered_map<const symbol *, snapshot> known_;
  int depth_ = 0;
};

} // namespace

// On failure `value` is left as it was. On success it may still be a symbol plus an offset, so a
// caller that needs a number must check for one.
bool resolve_expression(assembly &as, expression &value) {
  if (value.is_constant()) return true;
  const auto folded = folder(as).fold(value);
  if (!folded) return false;
  // Only a register gives a snapshot that has no base and is not absolute.
  value.X_op = folded->base ? O_symbol : folded->is_absolute() ? O_constant : O_register;
  value.X_add_symbol = folded->base;
  value.X_op_symbol = nullptr;
  value.X_add_number = folded->offset;
  value.X_extrabit = folded->offset < 0;
  return true;
}

} // namespace sorna
