/*
 * Turns the expression stored in a symbol into a number and a section. A constant value only has
 * its fragment's address added; anything else goes to a resolver, which recurses through the
 * operand symbols and then combines their values. Sections are written to the symbols in both
 * phases, because an expression judges its operands by them, but values are stored only once
 * `finalize_syms` is set. Until then they live in a map that lasts for one outermost call. A
 * result that relocations depend on stays an expression, as a base symbol plus an offset.
 */
#include "sorna/expr/resolution.h"

#include "sorna/assembly.h"
#include "sorna/expr/operators.h"

#include <unordered_map>

namespace sorna {
namespace {

bool is_unsettled(const segment &section) { return section.is_expression() || section.is_undefined(); }

bool is_left_to_linker(const symbol &target) { return !target.is_defined() || target.is_common(); }

/// Whether resolution has left `target` as another symbol plus an offset, which it marks with the second operand.
bool is_kept_as_equate(const symbol &target) {
  return target.sy_resolved && target.is_equated() && target.value.X_op_symbol;
}

int64_t address_of(const fragment &frag) { return static_cast<int64_t>(frag.fr_address); }

/// The value of a label, a number or an undefined symbol.
int64_t resolve_constant(assembly &as, symbol &target) {
  // A resolved symbol already includes its fragment's address, so adding it again would count it
  // twice: 4 in a fragment at 0x100 is stored as 0x104 and stays so.
  if (target.sy_resolved) return target.value.X_add_number;
  const int64_t value = wrapping_add(target.value.X_add_number, address_of(*target.frag));
  if (target.section->is_expression()) target.section = &as.sections.absolute_section;
  if (as.symbols.finalize_syms) {
    target.value.X_add_number = value;
    target.sy_resolved = true;
  }
  return value;
}

/// Resolves one symbol and all that it depends on.
class resolver {
public:
  explicit resolver(assembly &as) : as_(as), final_(as.symbols.finalize_syms) {}

  int64_t resolve(symbol &target) {
    if (target.value.is_constant()) return resolve_constant(as_, target);
    if (target.sy_resolved) return stored_value(target);
    if (const auto seen = provisional_.find(&target); seen != provisional_.end()) return seen->second;
    // `sy_resolving` marks the symbols on the current path, so meeting one again means a loop such
    // as a = b + 1, b = a + 1. The depth limit bounds the recursion for long chains without a
    // loop.
    if (target.sy_resolving || depth_ == max_expression_depth) return give_up(target);

    target.sy_resolving = true;
    ++depth_;
    const outcome result = evaluate(target);
    --depth_;
    target.sy_resolving = false;

    target.section = result.section;
    if (final_) {
      if (result.replaces_value) target.set_value(result.value);
      target.sy_resolved = true;
    } else if (depth_ != 0) {
      // Depth 0 is the outermost symbol, whose resolver is done. Without the map, thirty levels of
      // x = y + y would take about 2^30 evaluations.
      provisional_.emplace(&target, result.value);
    }
    return result.value;
  }

private:
  struct outcome {
    int64_t value;
    segment *section;
    /// False when relocations need the symbol's expression.
    bool replaces_value = true;
  };

  // Serves symbols resolved earlier. An equate kept as base plus offset is worked out from its
  // base each time, while one that the linker must settle counts as 0.
  int64_t stored_value(const symbol &target) {
    if (target.value.X_op == O_register || target.sy_mri_common) return target.value.X_add_number;
    if (!target.is_equated() || is_left_to_linker(target)) return 0;
    return wrapping_add(target.value.X_add_number, resolve(*target.value.X_add_symbol));
  }

  // The value is 0 in either phase. The final one also reports the fault and makes the symbol a
  // resolved absolute one, so that later uses neither recurse nor report again.
  int64_t give_up(symbol &target) {
    if (!final_) return 0;
    if (target.sy_resolving)
      as_bad(as_, "symbol definition loop encountered at `%s'", target.name);
    else
      as_bad_where(as_, origin_of(target), "expression is nested too deeply");
    target.place(as_.sections.absolute_section, as_.symbols.fixed_value());
    target.sy_resolved = true;
    return 0;
  }

  outcome evaluate(symbol &target) {
    // A copy, because resolving the operands can lead back to `target` and give it a new value.
    const expression value = target.value;
    if (value.X_op == O_register) return {value.X_add_number, target.section, false};
    if (!value.X_add_symbol) return {0, settled(target)};

    symbol &left = *value.X_add_symbol;
    const int64_t left_value = resolve(left);
    if (value.X_op == O_symbol) return offset_from(target, left, left_value, value.X_add_number);
    if (is_unary(value.X_op)) {
      if (value.X_op != O_logical_not && !left.section->is_absolute())
        report_op_error(target, nullptr, value.X_op, left);
      return {wrapping_add(apply_unary(value.X_op, left_value), value.X_add_number), settled(target)};
    }

    symbol &right = *value.X_op_symbol;
    const int64_t right_value = resolve(right);
    // A symbol plus or minus a number stays an offset from that symbol: a label worth 0x20 with
    // addend 4, minus 8, has the offset -4 and the value 0x1c. The mirrored case below holds for
    // addition alone, as a number minus a symbol is no offset from it.
    if ((value.X_op == O_add || value.X_op == O_subtract) && right.section->is_absolute())
      return offset_from(target, left, left_value, apply_binary(value.X_op, value.X_add_number, right_value));
    if (value.X_op == O_add && left.section->is_absolute())
      return offset_from(target, right, right_value, wrapping_add(value.X_add_number, left_value));
    return {wrapping_add(compute(target, value, left_value, right_value), value.X_add_number),
            section_of_operation(target, value)};
  }

  /// `target` is `base`, which is worth `base_value`, plus `addend`.
  outcome offset_from(symbol &target, symbol &base, int64_t base_value, int64_t addend) {
    // Only a loop can have resolved it in the meantime.
    if (target.sy_resolved) return {0, target.section};
    if (target.sy_mri_common) return {addend, target.section, false};
    if (final_ && addend == 0) as_.symbols.copy_symbol_attributes(target, base);

    // The linker supplies the address of such a base, so the value is 0 and the offset survives
    // only in the kept expression.
    const int64_t value = is_left_to_linker(base) ? 0 : wrapping_add(base_value, addend);
    if (is_left_to_linker(base) || target.sy_weakrefr || relocates_against_base(target)) {
      if (final_ && &base != &target) keep_as_equate(target, base, addend);
      return {value, base.section, false};
    }
    return {value, is_unsettled(*target.section) ? base.section : target.section};
  }

  /// A symbol that the object will not list leaves its relocations to the symbol that it is an offset from.
  static bool relocates_against_base(const symbol &target) {
    if (target.sy_shadow) return true;
    const bool is_listed = target.flags.any(BSF_GLOBAL | BSF_WEAK) || (target.sy_chained && target.is_equated());
    return target.section->is_expression() && !is_listed;
  }

  /// Chains of equates are cut short, so that following one later takes a single step.
  static void keep_as_equate(symbol &target, symbol &base, int64_t addend) {
    // With b kept as a + 8, c = b + 4 becomes a + 12.
    target.value = is_kept_as_equate(base) ? base.value : expression::of(base);
    target.value.X_add_number = wrapping_add(target.value.X_add_number, addend);
    target.value.X_op_symbol = target.value.X_add_symbol;
  }

  segment *settled(const symbol &target) const {
    return is_unsettled(*target.section) ? &as_.sections.absolute_section : target.section;
  }

  /// Whether the values of the operands are offsets from the same address.
  static bool are_comparable(const expression &value) {
    // Two different undefined symbols can share a section but have no known distance, so there a
    // symbol compares only with itself.
    const symbol &left = *value.X_add_symbol, &right = *value.X_op_symbol;
    return left.section == right.section && (!is_left_to_linker(left) || &left == &right);
  }

  int64_t compute(const symbol &target, const expression &value, int64_t left, int64_t right) {
    // Keeps the count within 0 to 63, as C++ leaves wider shifts of 64-bit values undefined; a
    // count of 65 shifts by 1.
    constexpr int64_t shift_mask = 63;
    const expression_kind kind = value.X_op;
    if ((kind == O_eq || kind == O_ne) && !are_comparable(value)) return kind == O_ne ? all_ones : 0;
    if (kind == O_left_shift) return apply_binary(kind, left, right & shift_mask);
    if (kind == O_right_shift) return left >> (right & shift_mask);
    // A zero divisor becomes 1, so 7 / 0 gives 7 and 7 % 0 gives 0. When the divisor is not
    // absolute, `section_of_operation` reports the operands instead.
    if (right == 0 && (kind == O_divide || kind == O_modulus)) {
      if (value.X_op_symbol->section->is_absolute()) report(target, "division by zero");
      right = 1;
    }
    return apply_binary(kind, left, right);
  }

  segment *section_of_operation(const symbol &target, const expression &value) {
    const symbol &left = *value.X_add_symbol, &right = *value.X_op_symbol;
    const bool is_number = (left.section->is_absolute() && right.section->is_absolute()) || value.X_op == O_eq ||
                           value.X_op == O_ne || (compares_places(value.X_op) && are_comparable(value));
    if (!is_number) report_op_error(target, &left, value.X_op, right);
    // Before the final phase the section is only a forecast: undefined if an operand still is,
    // otherwise that of an operand that is not absolute, if there is one.
    if (is_number || final_ || !is_unsettled(*target.section)) return settled(target);
    if (!left.is_defined() || !right.is_defined()) return &as_.sections.undefined_section;
    return left.section->is_absolute() ? right.section : left.section;
  }

  void report_op_error(const symbol &target, const symbol *left, expression_kind kind, const symbol &right) {
    const std::string operands = left
                                     ? format("operands (%s and %s sections)", left->section->name, right.section->name)
                                     : format("operand (%s section)", right.section->name);
    report(target, format("invalid %s for `%s'", operands, operator_name(kind)));
  }

  static source_position origin_of(const symbol &target) {
    return target.extras ? target.extras->origin : source_position{};
  }

  /// A nameless symbol is known by where it was made.
  void report(const symbol &target, std::string_view fault) {
    if (!final_) return;
    if (origin_of(target).has_file())
      as_bad_where(as_, origin_of(target), "%s", fault);
    else
      as_bad(as_, "%s when setting `%s'", fault, target.name);
  }

  assembly &as_;
  bool final_;
  /// Values that may not be stored yet, so that a symbol which several operands share is still worked out only once.
  std::unordered_map<const symbol *, int64_t> provisional_;
  int depth_ = 0;
};

} // namespace

int64_t resolve_symbol_value(assembly &as, symbol &target) {
  return target.value.is_constant() ? resolve_constant(as, target) : resolver(as).resolve(target);
}

int64_t S_GET_VALUE(assembly &as, symbol &target) {
  // Must come first, since it settles the section and the flag tested below. For a resolved s = u
  // + 8 with u undefined, it gives 0 and the answer is 8.
  const int64_t value = resolve_symbol_value(as, target);
  return target.sy_resolved && target.is_equated() && is_left_to_linker(target) ? target.value.X_add_number : value;
}

} // namespace sorna
