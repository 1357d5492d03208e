// Ada aggregates on the right of an assignment, such as A := (1, 2, others => 0) or R := (X => 1, Y => 2): each
// component association is assigned into the container's contents, the indices covered are kept as intervals so that
// "others" fills exactly the rest, and the evaluator then writes the whole container back at once.

#include "vesk/languages/ada/ada_eval.h"
#include "vesk/languages/ada/ada_language.h"
#include "vesk/languages/ada/ada_types.h"
#include "vesk/languages/ada/ada_values.h"

#include "vesk/arch/veskarch.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/casts.h"
#include "vesk/values/scalar_conversion.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vesk {
namespace {

/// The covered indices: pairs [low, high], sorted, with a sentinel below and above the target's range.
struct component_intervals {
  std::vector<int64_t> indices;
  // Counts the entries in use, two for each interval; the vector is sized once beforehand and is
  // longer than this.
  int size = 0;
};

// Reads a number from the expression, with the position checked first so that a malformed
// expression ends in an error and not in a read past its elements.
int64_t count_at(const expression &exp, int pos) {
  if (pos < 0 || pos >= exp.nelts()) error("Invalid expression");
  return exp.elts[size_t(pos)].longconst;
}

bool in_convenience_variable(const value &v) {
  return v.lval == lval_internalvar || v.lval == lval_internalvar_component;
}

/// How many bytes into CONTAINER its part COMPONENT starts.
int64_t component_distance(const value &container, const value &component) {
  // The parts of a convenience variable have no address; they lie at their offsets within it.
  if (in_convenience_variable(container) && in_convenience_variable(component))
    return int64_t(component.offset) - int64_t(container.offset);
  // Both parts have addresses here, so their difference is the distance in bytes.
  return int64_t(value_address(component)) - int64_t(value_address(container));
}

/// Copies VAL, converted to COMPONENT's type, into CONTAINER's contents where COMPONENT lies.
void value_assign_to_component(value &container, value &component, value &val0) {
  const int64_t offset = component_distance(container, component);
  const int bit_offset = component.bitpos - container.bitpos;
  value_ref_ptr val = value_cast(component.type, val0);
  type *component_type = check_typedef(component.type);
  // A bit size of 0 marks a component that is not a bit-field, which takes the full length of its
  // type.
  const int bits = component.bitsize == 0 ? int(component_type->length) * 8 : component.bitsize;
  std::span<uint8_t> contents = value_contents_writeable(container);
  // The negative cases are tested first, because the sum is unsigned. A 32-bit component at byte 2
  // needs 2 * 8 + 32 = 48 bits, so a container of 6 bytes just holds it.
  if (offset < 0 || bit_offset + container.bitpos < 0 ||
      uint64_t(offset) * 8 + uint64_t(container.bitpos + bit_offset + bits) > uint64_t(contents.size()) * 8)
    error("Component of aggregate lies outside its container.");
  const std::span<const uint8_t> source = value_contents(*val);
  const bool big_endian = veskarch_byte_order(get_type_arch(container.type)) == ORX_ENDIAN_BIG;
  const int source_bits = int(source.size()) * 8;
  // On a big-endian target the low-order bits of a value lie at its end, so the unused leading
  // bits are skipped: a 3-bit component of a one-byte type starts at bit 8 - 3 = 5. The count
  // never exceeds the bits the source has.
  move_bits(contents.subspan(size_t(offset)), container.bitpos + bit_offset, source,
            big_endian ? std::max(0, int(component_type->length) * 8 - bits) : 0, std::min(bits, source_bits),
            big_endian);
}

// Assigns the expression at *pos to one component and moves *pos past it. The component is picked
// out of lhs to learn its type and place, while the bytes go into container. A nested aggregate
// gets the component as its new left side with the same container, so inner levels also write into
// the outermost contents.
void assign_component(value &container, value &lhs, int64_t index, const expression &exp, int *pos) {
  const value_mark mark;
  value_ref_ptr elt;
  if (check_typedef(lhs.type)->code() == TYPE_CODE_ARRAY) {
    value_ref_ptr index_val = value_from_longest(get_builtin_type(exp.veskarch).builtin_int, index);
    value *subscripts[] = {index_val.get()};
    elt = unwrap_value(*ada_value_subscript(lhs, subscripts));
  } else {
    elt = ada_index_struct_field(int(index), lhs, 0, lhs.type);
    if (!elt) error("Index in component association out of bounds.");
    elt = ada_to_fixed_value(*elt);
  }
  if (*pos < exp.nelts() && exp.opcode(*pos) == OP_AGGREGATE)
    assign_aggregate(container, *elt, exp, pos, EVAL_NORMAL);
  else
    value_assign_to_component(container, *elt, *ada_evaluate_subexp(nullptr, exp, pos, EVAL_NORMAL));
}

/// The number of choices and other associations of the aggregate at PC.
int num_component_specs(const expression &exp, int pc) {
  // The number of associations is the second element of the aggregate's header, which takes three
  // elements.
  const int64_t m = count_at(exp, pc + 1);
  pc += 3;
  int n = 0;
  for (int64_t i = 0; i < m; ++i) {
    // Each choice may add an interval of its own, so "1 | 3 => 5" counts as two. The skipping
    // evaluation then moves pc to the next association.
    n += exp.opcode(pc) == OP_CHOICES ? int(count_at(exp, pc + 1)) : 1;
    ada_evaluate_subexp(nullptr, exp, &pc, EVAL_SKIP);
  }
  return n;
}

void aggregate_assign_positional(value &container, value &lhs, const expression &exp, int *pos,
                                 component_intervals &covered, int64_t low, int64_t high) {
  // The stored position is relative to the lower bound: position 1 in an array starting at 5 means
  // index 6.
  const int64_t ind = count_at(exp, *pos + 1) + low;
  // True only for the first index past the end, so a run of extra components warns once.
  if (ind - 1 == high) warning("Extra components in aggregate ignored.");
  if (ind <= high) {
    add_component_interval(ind, ind, covered.indices, &covered.size, int(covered.indices.size()));
    *pos += 3;
    assign_component(container, lhs, ind, exp, pos);
  } else {
    // The extra component is still stepped over, so that *pos reaches the next association.
    ada_evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
  }
}

void aggregate_assign_from_choices(value &container, value &lhs, const expression &exp, int *pos,
                                   component_intervals &covered, int64_t low, int64_t high) {
  const int n_choices = int(count_at(exp, *pos + 1));
  const bool is_array = ada_is_direct_array_type(lhs.type);
  *pos += 3;
  // The choices come before their shared expression. A first pass skips them to find where the
  // expression starts, then skips that too, which leaves *pos behind the whole association. The
  // second pass walks the choices again with choice_pos.
  int choice_pos = *pos;
  for (int j = 0; j < n_choices; ++j) ada_evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
  const int expr_pc = *pos;
  ada_evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);

  for (int j = 0; j < n_choices; ++j) {
    int64_t lower = 0, upper = 0;
    const exp_opcode op = exp.opcode(choice_pos);
    if (op == OP_DISCRETE_RANGE) {
      // The bounds are those of the choice itself.
      choice_pos += 1;
      lower = value_as_long(*ada_evaluate_subexp(nullptr, exp, &choice_pos, EVAL_NORMAL));
      upper = value_as_long(*ada_evaluate_subexp(nullptr, exp, &choice_pos, EVAL_NORMAL));
    } else if (is_array) {
      lower = upper = value_as_long(*ada_evaluate_subexp(nullptr, exp, &choice_pos, EVAL_NORMAL));
    } else {
      std::string name;
      // A record choice is a name that may have been parsed as a plain name or already resolved to
      // a variable of that name. Only its text counts, so it is skipped and not evaluated.
      switch (op) {
      case OP_NAME: name = exp.text(choice_pos + 1); break;
      case OP_VAR_VALUE: name = symbol_natural_name(*exp.elts[size_t(choice_pos) + 2].symbol); break;
      default: error("Invalid record component association.");
      }
      ada_evaluate_subexp(nullptr, exp, &choice_pos, EVAL_SKIP);
      int ind = 0;
      if (!find_struct_field(name.c_str(), lhs.type, 0, nullptr, nullptr, nullptr, nullptr, &ind))
        error("Unknown component name: %s.", name);
      lower = upper = ind;
    }
    // An empty range covers nothing: kept as an interval its bounds would be upside down, and "others" would then
    // miss or repeat components.
    if (lower > upper) continue;
    // Keeps intervals off the sentinels at low - 1 and high + 1, which must stay the first and
    // last pairs.
    if (lower < low || upper > high) error("Index in component association out of bounds.");
    add_component_interval(lower, upper, covered.indices, &covered.size, int(covered.indices.size()));
    for (int64_t ind = lower; ind <= upper; ++ind) {
      // A fresh copy of the position for each index, so the expression is evaluated again for
      // every component: "1 .. 3 => F" evaluates F three times.
      int pos1 = expr_pc;
      assign_component(container, lhs, ind, exp, &pos1);
    }
  }
}

void aggregate_assign_others(value &container, value &lhs, const expression &exp, int *pos,
                             const component_intervals &covered) {
  const int expr_pc = *pos + 1;
  // Walks the gaps between neighbouring intervals. For bounds 1 to 5 with 1 and 2 assigned, the
  // entries are 0,0,1,1,2,2,6,6; the first two gaps are empty and the last gives 3, 4 and 5. The
  // sentinels spare the two ends special treatment.
  for (int i = 0; i < covered.size - 2; i += 2)
    for (int64_t ind = covered.indices[size_t(i) + 1] + 1; ind < covered.indices[size_t(i) + 2]; ++ind) {
      int localpos = expr_pc;
      assign_component(container, lhs, ind, exp, &localpos);
    }
  // Moves *pos past the clause even when there was no gap and the expression was never evaluated.
  ada_evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
}

} // namespace

value_ref_ptr assign_aggregate(value &container0, value &lhs0, const expression &exp, int *pos, noside mode) {
  *pos += 3;
  const int64_t n = count_at(exp, *pos - 2);
  value_ref_ptr container(&container0);
  if (mode != EVAL_NORMAL) {
    // In the other modes nothing is assigned; the associations are only walked so that *pos ends
    // behind the aggregate.
    for (int64_t i = 0; i < n; ++i) ada_evaluate_subexp(nullptr, exp, pos, mode);
    return container;
  }
  container = ada_coerce_ref(*container);
  if (ada_is_direct_array_type(container->type)) container = ada_coerce_to_simple_array(*container);
  value_ref_ptr lhs = ada_coerce_ref(lhs0);
  if (!lhs->modifiable) error("Left operand of assignment is not a modifiable lvalue.");

  int64_t low = 0, high = 0;
  if (ada_is_direct_array_type(lhs->type)) {
    lhs = ada_coerce_to_simple_array(*lhs);
    if (!get_array_bounds(check_typedef(lhs->type), &low, &high)) error("unable to determine array bounds");
  } else if (check_typedef(lhs->type)->code() == TYPE_CODE_STRUCT) {
    low = 0;
    // Record components are numbered from 0 by visible field, so a record without any has high =
    // -1 and every positional component is extra.
    high = num_visible_fields(lhs->type) - 1;
  } else {
    error("Left-hand side must be array or record.");
  }

  component_intervals covered;
  // *pos has already moved past the header, hence the - 3. The size is fixed here because
  // add_component_interval works in place and cannot grow the vector. For (1, 2, others => 0)
  // there are 3 specs, giving 16 entries: 4 for the sentinels and more than the 2 that each spec
  // can use.
  covered.indices.assign(size_t(4 * num_component_specs(exp, *pos - 3) + 4), 0);
  covered.indices[0] = covered.indices[1] = low - 1;
  covered.indices[2] = covered.indices[3] = high + 1;
  covered.size = 4;

  for (int64_t i = 0; i < n; ++i) {
    switch (exp.opcode(*pos)) {
    case OP_CHOICES: aggregate_assign_from_choices(*container, *lhs, exp, pos, covered, low, high); break;
    case OP_POSITIONAL: aggregate_assign_positional(*container, *lhs, exp, pos, covered, low, high); break;
    case OP_OTHERS:
      // The clause fills what is uncovered when it is reached, so it must come after all other
      // associations.
      if (i != n - 1) error("Misplaced 'others' clause");
      aggregate_assign_others(*container, *lhs, exp, pos, covered);
      break;
    default: error("Internal error: bad aggregate clause");
    }
  }
  return container;
}

// Adds [low, high] to sorted, disjoint pairs, merging it with those it overlaps. Sharing an index
// counts as overlap, being adjacent does not, so 1,1 and 2,2 stay separate. Adding 1 to 3 to
// 0,0,1,1,3,3,6,6 leaves 0,0,1,3,6,6 and lowers *size from 8 to 6.
void add_component_interval(int64_t low, int64_t high, std::span<int64_t> indices, int *size, int max_size) {
  int i = 0;
  for (; i < *size; i += 2) {
    if (high >= indices[size_t(i)] && low <= indices[size_t(i) + 1]) {
      int kh = i + 2;
      while (kh < *size && high >= indices[size_t(kh)]) kh += 2;
      if (low < indices[size_t(i)]) indices[size_t(i)] = low;
      // The entry at kh - 1 is the upper bound of the last interval absorbed, which may reach
      // beyond high.
      indices[size_t(i) + 1] = std::max(high, indices[size_t(kh) - 1]);
      // The intervals absorbed go; those after them move down, whole entries at a time.
      std::copy(indices.begin() + kh, indices.begin() + *size, indices.begin() + i + 2);
      *size -= kh - i - 2;
      return;
    }
    // The new interval lies wholly before this one, so i is where it belongs.
    if (high < indices[size_t(i)]) break;
  }
  // Only an insertion needs room; a merge never makes the list longer.
  if (*size + 2 > max_size) error("Internal error: miscounted aggregate components.");
  *size += 2;
  // Runs from the top down so that each entry is moved before its place is overwritten.
  for (int j = *size - 1; j >= i + 2; --j) indices[size_t(j)] = indices[size_t(j) - 2];
  indices[size_t(i)] = low;
  indices[size_t(i) + 1] = high;
}

} // namespace vesk
