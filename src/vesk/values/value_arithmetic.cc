/*
 * Computes the arithmetic, bitwise, comparison, pointer and set-membership operations on debugger
 * values. A binary operation enters at value_binop: scalars go on to scalar_binop, which picks
 * decimal, floating, boolean or integer arithmetic from the operand types, while vectors are taken
 * apart by elementwise and come back to value_binop one element pair at a time. Equality and
 * ordering share compare, which hands integral pairs to value_binop so that both follow the same
 * signedness rules. Pointer arithmetic has its own entry points, which first turn an array into a
 * pointer. Operands that do not fit raise an error instead of giving a result, and no state is
 * kept here between calls.
 */
#include "vesk/values/value_arithmetic.h"

#include "vesk/values/debugger_values.h"

#include "vesk/support/errors.h"
#include "vesk/types/type.h"
#include "vesk/values/casts.h"
#include "vesk/values/decimal_float.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

namespace vesk {
namespace {

bool is_float(const struct type *t) { return t->code() == TYPE_CODE_FLT; }
bool is_integral(const struct type *t) { return is_integral_code(t->code()); }

/// The result type of an integral operation: the first operand's for shifts and powers; else the longer, and on equal
/// lengths the unsigned one, the first on a tie.
struct type *integral_result_type(struct type *original_a, struct type *original_b, exp_opcode op) {
  // Typedefs are resolved only to compare lengths and signs. What is returned is the operand's own
  // type, so a result keeps the typedef its operand was declared with.
  struct type *a = check_typedef(original_a), *b = check_typedef(original_b);
  if (op == BINOP_LSH || op == BINOP_RSH || op == BINOP_EXP) return original_a;
  // Length outranks sign: a 4-byte unsigned with an 8-byte signed gives the signed type, while two
  // 4-byte operands that differ in sign give the unsigned one.
  if (a->length != b->length) return a->length > b->length ? original_a : original_b;
  if (a->is_unsigned()) return original_a;
  return b->is_unsigned() ? original_b : original_a;
}

/// X to the power Y by repeated squaring, wrapping.
uint64_t integer_power(uint64_t x, int64_t y) {
  if (y < 0) {
    if (x == 0) error("Attempt to raise 0 to negative power.");
    return 0;
  }
  uint64_t result = 1;
  // Each set bit of the exponent multiplies in the matching square. For 3 to the power 5 (binary
  // 101) the result becomes 3, x goes through 9 to 81, and 3 * 81 gives 243. The arithmetic is
  // unsigned because overflow there wraps, where signed overflow would be undefined.
  for (uint64_t e = uint64_t(y); e != 0; e >>= 1, x *= x)
    if (e & 1) result *= x;
  return result;
}

/// The operations that read the same on signed and unsigned operands: logic, bits, comparisons and extremes.
template <typename T> T common_operation(T x, T y, exp_opcode op) {
  // T decides how the ordering reads: -1 is less than 1 as int64_t, but as uint64_t it is the
  // largest number and so is not. Comparisons and logic yield 1 or 0 in T. Both integer callers
  // end here for operations they do not handle, so an unknown opcode is refused in one place.
  switch (op) {
  case BINOP_LOGICAL_AND: return x != 0 && y != 0;
  case BINOP_LOGICAL_OR: return x != 0 || y != 0;
  case BINOP_BITWISE_AND: return x & y;
  case BINOP_BITWISE_IOR: return x | y;
  case BINOP_BITWISE_XOR: return x ^ y;
  case BINOP_EQUAL: return x == y;
  case BINOP_NOTEQUAL: return x != y;
  case BINOP_LESS: return x < y;
  case BINOP_GTR: return x > y;
  case BINOP_LEQ: return x <= y;
  case BINOP_GEQ: return x >= y;
  case BINOP_MIN: return std::min(x, y);
  case BINOP_MAX: return std::max(x, y);
  default: error("Invalid binary operation on numbers.");
  }
}

// Computes in 64 bits whatever the operands' length; the caller then stores the result in the
// length of the result type.
int64_t signed_operation(int64_t x, int64_t y, exp_opcode op) {
  // Addition, subtraction, multiplication and left shift run on these unsigned copies, since
  // signed overflow is undefined in C++ and unsigned arithmetic wraps.
  const uint64_t ux = uint64_t(x), uy = uint64_t(y);
  switch (op) {
  case BINOP_ADD: return int64_t(ux + uy);
  case BINOP_SUB: return int64_t(ux - uy);
  case BINOP_MUL: return int64_t(ux * uy);
  case BINOP_DIV:
  case BINOP_INTDIV:
    // The zero test must come before the division, which would otherwise be undefined on the host.
    // The quotient truncates toward zero: -7 / 2 is -3.
    if (y == 0) error("Division by zero");
    // The host cannot divide the most negative number by -1; the quotient wraps to itself.
    return y == -1 ? int64_t(0 - ux) : x / y;
  case BINOP_REM:
    if (y == 0) error("Division by zero");
    // The remainder by -1 is always 0, and is answered without dividing because the most negative
    // number % -1 is undefined in C++. The sign follows the dividend: -7 rem 3 is -1.
    return y == -1 ? 0 : x % y;
  case BINOP_MOD: {
    // Unlike division and remainder, a modulus by zero is not an error: it gives the dividend
    // back.
    if (y == 0) return x;
    // The result takes the sign of the divisor.
    const int64_t r = y == -1 ? 0 : x % y;
    // When the host's remainder and the divisor differ in sign, one divisor is added. For -7 mod
    // 3, r is -1 and becomes 2; for 7 mod -3, r is 1 and becomes -2. A zero remainder needs no
    // correction.
    return r != 0 && (r < 0) != (y < 0) ? int64_t(uint64_t(r) + uy) : r;
  }
  // Only the low six bits of the count are used, because a shift by 64 or more is undefined in
  // C++. A count of 65 therefore shifts by 1.
  case BINOP_LSH: return int64_t(ux << (uy & 63));
  // Shifts the signed x, so the sign is carried down: -8 >> 1 is -4. The unsigned counterpart
  // fills with zeros.
  case BINOP_RSH: return x >> (uy & 63);
  case BINOP_EXP: return int64_t(integer_power(ux, y));
  default: return common_operation(x, y, op);
  }
}

// Used when the result type is unsigned. There is no sign to settle here, so modulus and remainder
// differ only on a zero divisor, where modulus returns x and remainder raises an error.
uint64_t unsigned_operation(uint64_t x, uint64_t y, exp_opcode op) {
  switch (op) {
  case BINOP_ADD: return x + y;
  case BINOP_SUB: return x - y;
  case BINOP_MUL: return x * y;
  case BINOP_DIV:
  case BINOP_INTDIV:
    if (y == 0) error("Division by zero");
    return x / y;
  case BINOP_REM:
    if (y == 0) error("Division by zero");
    return x % y;
  case BINOP_MOD: return y == 0 ? x : x % y;
  case BINOP_LSH: return x << (y & 63);
  case BINOP_RSH: return x >> (y & 63);
  case BINOP_EXP: return integer_power(x, int64_t(y));
  default: return common_operation(x, y, op);
  }
}

// At least one operand must be floating; an integer on the other side is converted by
// value_as_double.
value_ref_ptr float_binop(value &a, value &b, struct type *ta, struct type *tb, exp_opcode op) {
  // The longer floating type wins, and the first operand's on equal lengths. An integer never sets
  // the type: an 8-byte integer plus a 4-byte float gives the 4-byte float.
  struct type *result_type = !is_float(tb) || (is_float(ta) && ta->length >= tb->length) ? a.type : b.type;
  const long double x = value_as_double(a), y = value_as_double(b);
  long double r;
  switch (op) {
  case BINOP_ADD: r = x + y; break;
  case BINOP_SUB: r = x - y; break;
  case BINOP_MUL: r = x * y; break;
  case BINOP_DIV: r = x / y; break;
  case BINOP_EXP:
    // std::pow may report a domain or range failure through errno but does not clear it on
    // success, so a value left by an earlier call would look like a failure here.
    errno = 0;
    r = std::pow(double(x), double(y));
    if (errno != 0) error("Cannot perform exponentiation: %s", std::strerror(errno));
    break;
  // Every comparison with a NaN is false, so if either operand is a NaN the second operand is the
  // result, here and for the maximum.
  case BINOP_MIN: r = x < y ? x : y; break;
  case BINOP_MAX: r = x > y ? x : y; break;
  default: error("Integer-only operation on floating point number.");
  }
  return value_from_double(result_type, r);
}

// Reached when either operand is boolean and neither is floating or decimal. Bitwise and equality
// operations are accepted, everything else is refused, and the result has the first operand's type
// even if only the second is boolean.
value_ref_ptr bool_binop(value &a, value &b, exp_opcode op) {
  const int64_t x = value_as_long(a), y = value_as_long(b);
  int64_t r;
  switch (op) {
  case BINOP_BITWISE_AND: r = x & y; break;
  case BINOP_BITWISE_IOR: r = x | y; break;
  case BINOP_BITWISE_XOR: r = x ^ y; break;
  case BINOP_EQUAL: r = x == y; break;
  case BINOP_NOTEQUAL: r = x != y; break;
  default: error("Invalid operation on booleans.");
  }
  value_ref_ptr result = allocate_value(a.type);
  store_signed_integer(value_contents_raw(*result).data(), check_typedef(a.type)->length, type_byte_order(a.type), r);
  return result;
}

bool is_decimal(const struct type *t) { return t->code() == TYPE_CODE_DECFLOAT; }

/// A decimal operand's bytes: its own, or an integer converted to the other operand's decimal format.
struct decimal_bytes {
  uint8_t bytes[16];
  // Points into `bytes` of the same object once decimal_operands has filled it. A copy of the
  // struct would still refer to the original's bytes, so it is filled in place and passed by
  // reference.
  decimal_operand operand;
};

void decimal_operands(value &a, value &b, decimal_bytes &x, decimal_bytes &y) {
  struct type *ta = check_typedef(a.type), *tb = check_typedef(b.type);
  if (!is_decimal(ta) && !is_decimal(tb)) internal_error(__FILE__, __LINE__, "value_args_as_decimal");
  // No common format is chosen between binary and decimal floating point, so the mix is refused;
  // an integer can go with either.
  if (is_float(ta) || is_float(tb)) error("Mixing decimal floating types with other floating types is not allowed.");
  // Fills one side. An integer takes the length and byte order of the other operand, which must be
  // decimal in that case: the test at the top guarantees it, since at least one of the two is.
  auto one = [](value &v, struct type *t, struct type *other, decimal_bytes &out) {
    if (is_decimal(t)) {
      // The copy is capped at the 16 bytes that the buffer holds.
      std::memcpy(out.bytes, value_contents(v).data(), std::min<size_t>(t->length, 16));
      out.operand = {out.bytes, int(t->length), type_byte_order(t)};
    } else if (is_integral(t)) {
      decimal_from_integral(v, out.bytes, int(other->length), type_byte_order(other));
      out.operand = {out.bytes, int(other->length), type_byte_order(other)};
    } else {
      error("Don't know how to convert from %s to %s.", t->name(), other->name());
    }
  };
  // Each call also passes the opposite type, as the format an integer is to be converted to.
  one(a, ta, tb, x);
  one(b, tb, ta, y);
}

value_ref_ptr decimal_binop_values(value &a, value &b, exp_opcode op) {
  struct type *ta = check_typedef(a.type), *tb = check_typedef(b.type);
  // The same choice as for floating operands: the longer decimal type, the first on a tie, and
  // never the integer's type.
  struct type *result_type = !is_decimal(tb) || (is_decimal(ta) && ta->length >= tb->length) ? a.type : b.type;
  if (op != BINOP_ADD && op != BINOP_SUB && op != BINOP_MUL && op != BINOP_DIV && op != BINOP_EXP)
    error("Operation not valid for decimal floating point number.");
  decimal_bytes x, y;
  decimal_operands(a, b, x, y);
  struct type *resolved = check_typedef(result_type);
  value_ref_ptr result = allocate_value(result_type);
  decimal_binop(op, x.operand, y.operand, value_contents_raw(*result).data(), int(resolved->length),
                type_byte_order(resolved));
  return result;
}

value_ref_ptr scalar_binop(value &original_a, value &original_b, exp_opcode op) {
  // References are followed first, so all the type tests below see the type of the object referred
  // to.
  value_ref_ptr a = coerce_ref(original_a), b = coerce_ref(original_b);
  struct type *ta = check_typedef(a->type), *tb = check_typedef(b->type);
  if ((!is_float(ta) && !is_decimal(ta) && !is_integral(ta)) || (!is_float(tb) && !is_decimal(tb) && !is_integral(tb)))
    error("Argument to arithmetic operation not a number or boolean.");
  // The order of these tests matters. Decimal comes first so that a decimal with a floating
  // operand reaches the error for that mix, and floating comes before boolean so that a boolean
  // plus a float is computed as floating point.
  if (is_decimal(ta) || is_decimal(tb)) return decimal_binop_values(*a, *b, op);
  if (is_float(ta) || is_float(tb)) return float_binop(*a, *b, ta, tb, op);
  if (ta->code() == TYPE_CODE_BOOL || tb->code() == TYPE_CODE_BOOL) return bool_binop(*a, *b, op);

  struct type *result_type = integral_result_type(a->type, b->type, op);
  struct type *resolved = check_typedef(result_type);
  const int64_t x = value_as_long(*a), y = value_as_long(*b);
  // Comparisons too are stored as 1 or 0 in the integral result type, not in a boolean one.
  value_ref_ptr result = allocate_value(result_type);
  uint8_t *bytes = value_contents_raw(*result).data();
  if (resolved->is_unsigned()) {
    // The power's exponent keeps its sign even in unsigned arithmetic.
    const uint64_t r =
        op == BINOP_EXP ? integer_power(uint64_t(x), y) : unsigned_operation(uint64_t(x), uint64_t(y), op);
    store_unsigned_integer(bytes, resolved->length, type_byte_order(resolved), r);
  } else {
    store_signed_integer(bytes, resolved->length, type_byte_order(resolved), signed_operation(x, y, op));
  }
  return result;
}

// An ordinary array lacks the flag and is not a vector, so value_binop sends it down the scalar
// path, where an array is refused.
bool is_vector(const struct type *t) { return t->code() == TYPE_CODE_ARRAY && t->main_type->flag_vector; }

/// The index bounds of an array whose index type is a range with both bounds given.
std::optional<range_bounds> array_bounds(struct type *array) {
  array = check_typedef(array);
  if (array->fields().empty() || array->fields()[0].type == nullptr) return std::nullopt;
  const struct type *index = check_typedef(array->fields()[0].type);
  if (index->code() != TYPE_CODE_RANGE || index->main_type->bounds() == nullptr) return std::nullopt;
  const range_bounds &bounds = *index->main_type->bounds();
  // A bound marked undefined has no usable number. Callers treat the empty answer differently:
  // vector_bounds raises an error, value_subscripted_rvalue goes on without an upper bound, and
  // value_bit_index returns -2.
  if (bounds.low_undefined || bounds.high_undefined) return std::nullopt;
  return bounds;
}

range_bounds vector_bounds(struct type *vector) {
  const std::optional<range_bounds> bounds = array_bounds(vector);
  if (!bounds) error("Could not determine the vector bounds");
  return *bounds;
}

/// Applies OPERATION to every element of the vector V (and of W, when given) into a new vector of V's type.
template <class Operation> value_ref_ptr elementwise(value &v, value *w, Operation operation) {
  const range_bounds bounds = vector_bounds(v.type);
  value_ref_ptr result = allocate_value(v.type);
  const size_t element_length = check_typedef(check_typedef(v.type)->target())->length;
  // The high bound is inclusive: bounds 0 to 3 give four elements. The loop counts from 0 so that
  // i also places the result's bytes, and adds the low bound back when subscripting.
  for (int64_t i = 0; i <= bounds.high - bounds.low; ++i) {
    value_ref_ptr x = value_subscripted_rvalue(v, i + bounds.low, bounds.low);
    value_ref_ptr y = w ? value_subscripted_rvalue(*w, i + bounds.low, bounds.low) : value_ref_ptr();
    value_ref_ptr element = operation(*x, y.get());
    // Each element's result must be at least as long as V's element, since that many bytes are
    // copied from it.
    const auto bytes = value_contents(*element);
    std::copy(bytes.begin(), bytes.begin() + element_length,
              value_contents_raw(*result).begin() + ptrdiff_t(size_t(i) * element_length));
  }
  return result;
}

value_ref_ptr vector_binop(value &a, value &b, exp_opcode op) {
  struct type *ta = check_typedef(a.type), *tb = check_typedef(b.type);
  if (!is_vector(ta) || !is_vector(tb)) error("Vector operations are only supported among vectors");
  const range_bounds bounds_a = vector_bounds(ta), bounds_b = vector_bounds(tb);
  struct type *ea = check_typedef(ta->target()), *eb = check_typedef(tb->target());
  // Both vectors must agree in element kind, length and sign and in bounds, because elementwise
  // indexes the second vector with the first one's bounds and sizes the slots of the result by the
  // first one's elements.
  if (ea->code() != eb->code() || ea->length != eb->length || ea->is_unsigned() != eb->is_unsigned() ||
      bounds_a.low != bounds_b.low || bounds_a.high != bounds_b.high)
    error("Cannot perform operation on vectors with different types");
  return elementwise(a, &b, [op](value &x, value *y) { return value_binop(x, *y, op); });
}

struct type *pointed_to_type(value &pointer) { return check_typedef(check_typedef(pointer.type)->target()); }

} // namespace

value_ref_ptr value_binop(value &a, value &b, exp_opcode op) {
  // Also called for each element pair of a vector operation, where the operands are normally
  // scalars and take the first return.
  const bool vector_a = is_vector(check_typedef(a.type)), vector_b = is_vector(check_typedef(b.type));
  if (!vector_a && !vector_b) return scalar_binop(a, b, op);
  if (vector_a && vector_b) return vector_binop(a, b, op);
  // The scalar side is widened to the vector's type, each element holding the scalar.
  value &scalar = vector_a ? b : a;
  const struct type *scalar_type = check_typedef(scalar.type);
  if (!is_float(scalar_type) && !is_decimal(scalar_type) && !is_integral(scalar_type))
    error("Argument to operation not a number or boolean.");
  value_ref_ptr widened = value_vector_widen(scalar, vector_a ? a.type : b.type);
  // The operands keep their order, since 10 - v is not v - 10.
  return vector_a ? vector_binop(a, *widened, op) : vector_binop(*widened, b, op);
}

value_ref_ptr value_vector_widen(value &scalar, struct type *vector_type) {
  struct type *resolved = check_typedef(vector_type);
  if (!is_vector(resolved)) internal_error(__FILE__, __LINE__, "value_vector_widen of a type that is not a vector");
  const range_bounds bounds = vector_bounds(resolved);
  struct type *element_type = resolved->target();
  value_ref_ptr element = value_cast(element_type, scalar);
  // Only a narrower element can cut bytes off, so the cast is compared with the scalar just in
  // that case. If 300 became 44 in a 1-byte element, the two would differ and the error is raised.
  // At equal or greater length no loss is checked for.
  if (check_typedef(element_type)->length < check_typedef(scalar.type)->length && !value_equal(*element, scalar))
    error("conversion of scalar to vector involves truncation");
  value_ref_ptr result = allocate_value(vector_type);
  const size_t element_length = check_typedef(element_type)->length;
  const auto bytes = value_contents(*element);
  for (int64_t i = 0; i <= bounds.high - bounds.low; ++i)
    std::copy(bytes.begin(), bytes.begin() + ptrdiff_t(element_length),
              value_contents_raw(*result).begin() + ptrdiff_t(size_t(i) * element_length));
  return result;
}

value_ref_ptr value_subscripted_rvalue(value &array, int64_t index, int64_t lower_bound) {
  struct type *array_type = check_typedef(array.type);
  struct type *element_type = array_type->target();
  const int64_t element_length = check_typedef(element_type)->length;
  // Counted from the lower bound, which need not be 0: index 5 of an array starting at 3 is
  // element 2, at byte 8 when elements are 4 bytes long.
  const int64_t relative = index - lower_bound;
  if (relative < INT32_MIN || relative > INT32_MAX) error("Value out of range.");
  const int64_t offset = relative * element_length;
  const std::optional<range_bounds> bounds = array_bounds(array_type);
  // An index below the lower bound is refused for every array, one past the end only when the
  // bounds are known. With four 4-byte elements, relative index 4 gives offset 16, which is not
  // below the length of 16.
  if (index < lower_bound || (bounds && offset >= int64_t(array_type->length))) error("no such vector element");
  // A lazy array in memory skips this block: it is not fetched whole for one element, and without
  // known bounds an index past its length is let through, as for an array declared with no size.
  if (!array.lazy || array.lval != lval_memory) {
    // Without an upper bound the bytes still end where the array's contents do: nothing past them is read.
    if (offset + element_length > int64_t(array_type->length)) error("no such vector element");
    // An array of pieces may lack some of them: the whole is read, and the element is missing only where its own
    // bytes are.
    if (array.lazy) value_fetch_lazy(array);
  }
  return value_component(array, element_type, int(offset));
}

namespace {

/// An operand of pointer arithmetic: an array becomes the pointer to its first element, which needs the array in
/// memory; anything else that is not a pointer is the user's mistake, not ours.
value_ref_ptr pointer_operand(value &original) {
  value_ref_ptr operand = coerce_array(original);
  if (check_typedef(operand->type)->code() == TYPE_CODE_ARRAY) operand = value_coerce_array(*operand);
  if (check_typedef(operand->type)->code() != TYPE_CODE_PTR)
    error("Argument to arithmetic operation not a number or boolean.");
  return operand;
}

} // namespace

value_ref_ptr value_ptradd(value &original, int64_t n) {
  value_ref_ptr pointer = pointer_operand(original);
  struct type *target = pointed_to_type(*pointer);
  // Unsigned on purpose: the multiplication and addition below then wrap. With n = -1 and size 4
  // the product is 2^64 - 4, and adding it moves the address back by 4.
  uint64_t size = target->length;
  if (size == 0) {
    if (target->code() != TYPE_CODE_VOID) {
      const std::string_view name = !target->name().empty() ? target->name() : target->main_type->tag_name;
      if (!name.empty())
        error("Cannot perform pointer math on incomplete type \"%s\", try casting to a known type, or void *.", name);
      error("Cannot perform pointer math on incomplete types, try casting to a known type, or void *.");
    }
    // A void target of length 0 counts as one byte, so adding 3 to a void pointer moves it 3
    // bytes.
    size = 1;
  }
  value_ref_ptr result = value_from_pointer(pointer->type, value_as_address(*pointer) + uint64_t(n) * size);
  set_value_component_location(*result, *pointer);
  return result;
}

int64_t value_ptrdiff(value &original_a, value &original_b) {
  value_ref_ptr a = pointer_operand(original_a), b = pointer_operand(original_b);
  // Kept signed, or the final division would be done unsigned and a negative distance would become
  // a huge number.
  int64_t size = pointed_to_type(*a)->length;
  // Only the lengths of the two targets are compared, not the types themselves.
  if (size != int64_t(pointed_to_type(*b)->length))
    error("First argument of `-' is a pointer and second argument is neither\n"
          "an integer nor a pointer of the same type.");
  if (size == 0) {
    warning("Type size unknown, assuming 1. Try casting to a known type, or void *.");
    size = 1;
  }
  // Subtracted as unsigned so that it wraps, then read as signed: 0x1000 - 0x1010 is -16, which at
  // size 4 gives -4 elements. The division truncates toward zero.
  const int64_t difference = int64_t(uint64_t(value_as_long(*a)) - uint64_t(value_as_long(*b)));
  return difference / size;
}

namespace {

enum class comparison { equal, less };

// Tries the pairings from the most specific to the most general, so the order of the tests is part
// of the result: numbers must be compared by value before the plain comparison of bytes is
// reached.
bool compare(value &original_a, value &original_b, comparison how) {
  value_ref_ptr a = coerce_array(original_a), b = coerce_array(original_b);
  struct type *ta = check_typedef(a->type), *tb = check_typedef(b->type);
  const type_code ca = ta->code(), cb = tb->code();
  if (is_integral(ta) && is_integral(tb))
    return value_as_long(*value_binop(*a, *b, how == comparison::equal ? BINOP_EQUAL : BINOP_LESS)) != 0;
  if ((is_decimal(ta) || is_integral(ta)) && (is_decimal(tb) || is_integral(tb)) &&
      (is_decimal(ta) || is_decimal(tb))) {
    decimal_bytes x, y;
    decimal_operands(*a, *b, x, y);
    const int order = decimal_compare(x.operand, y.operand);
    return how == comparison::equal ? order == 0 : order < 0;
  }
  // By value, not by bytes: 0.0 and -0.0 are equal though their encodings differ, and a NaN is
  // neither equal to nor less than anything. Integral pairs have already been answered above,
  // without a conversion to floating point.
  if ((is_float(ta) || is_integral(ta)) && (is_float(tb) || is_integral(tb))) {
    const long double x = value_as_double(*a), y = value_as_double(*b);
    return how == comparison::equal ? x == y : x < y;
  }
  if (how == comparison::less && ca == TYPE_CODE_PTR && cb == TYPE_CODE_PTR)
    return value_as_address(*a) < value_as_address(*b);
  // A pointer against an integer compares both as addresses, in either operand order.
  if ((ca == TYPE_CODE_PTR && is_integral(tb)) || (is_integral(ta) && cb == TYPE_CODE_PTR)) {
    const CORE_ADDR x = value_as_address(*a), y = value_as_address(*b);
    return how == comparison::equal ? x == y : x < y;
  }
  // Two pointers tested for equality arrive here, as do structures and other types of the same
  // kind and length: they are equal when all their bytes are.
  if (how == comparison::equal && ca == cb && ta->length == tb->length) {
    const auto x = value_contents(*a), y = value_contents(*b);
    return std::equal(x.begin(), x.begin() + ta->length, y.begin());
  }
  if (ca == TYPE_CODE_STRING && cb == TYPE_CODE_STRING)
    return how == comparison::equal ? value_strcmp(*a, *b) == 0 : value_strcmp(*a, *b) < 0;
  if (how == comparison::equal) error("Invalid type combination in equality test.");
  error("Invalid type combination in ordering comparison.");
}

} // namespace

bool value_equal(value &a, value &b) { return compare(a, b, comparison::equal); }
bool value_less(value &a, value &b) { return compare(a, b, comparison::less); }

// Stricter than value_equal: nothing is converted or coerced, and types that do not match in kind
// and length give false, not an error. Because bytes are compared, 0.0 and -0.0 differ here.
bool value_equal_contents(value &a, value &b) {
  struct type *ta = check_typedef(a.type), *tb = check_typedef(b.type);
  if (ta->code() != tb->code() || ta->length != tb->length) return false;
  const auto x = value_contents(a), y = value_contents(b);
  return std::equal(x.begin(), x.begin() + ta->length, y.begin());
}

// Compares bytes as unsigned numbers over the full type lengths, and a zero byte does not end the
// comparison. When one value is a prefix of the other the shorter is less: "ab" against "abc"
// gives -1.
int value_strcmp(value &a, value &b) {
  const size_t length_a = check_typedef(a.type)->length, length_b = check_typedef(b.type)->length;
  const auto x = value_contents(a), y = value_contents(b);
  for (size_t i = 0; i < std::min(length_a, length_b); ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return length_a < length_b ? -1 : length_a > length_b ? 1 : 0;
}

// Returns the member's bit as 0 or 1, -1 when the index lies outside the set, and -2 when the
// bounds are not known. Callers must test for a negative result before using it as a bit.
int value_bit_index(struct type *set_type, const uint8_t *bytes, int64_t index) {
  const std::optional<range_bounds> bounds = array_bounds(set_type);
  if (!bounds) return -2;
  if (index < bounds->low || index > bounds->high) return -1;
  const uint64_t relative = uint64_t(index - bounds->low);
  // The index type may claim more members than the set's bytes hold: those bits are not there to read.
  if (relative / 8 >= check_typedef(set_type)->length) return -1;
  // Bits count from the most significant end of each byte on a big-endian target.
  const unsigned bit = type_byte_order(set_type) == ORX_ENDIAN_BIG ? 7 - relative % 8 : relative % 8;
  // With a low bound of 0, index 10 is in byte 1, at bit 2 on a little-endian target and bit 5 on
  // a big-endian one. The shift binds tighter than the mask, so the bit is moved down first.
  return bytes[relative / 8] >> bit & 1;
}

bool value_in(value &element, value &set) {
  struct type *set_type = check_typedef(set.type), *element_type = check_typedef(element.type);
  if (set_type->code() != TYPE_CODE_SET) error("Second argument of 'IN' has wrong type");
  // A subrange is judged by the type it is a range of, so a subrange of an enumeration is accepted
  // like the enumeration.
  if (element_type->code() == TYPE_CODE_RANGE) element_type = check_typedef(element_type->target());
  switch (element_type->code()) {
  case TYPE_CODE_ENUM:
  case TYPE_CODE_INT:
  case TYPE_CODE_CHAR:
  case TYPE_CODE_BOOL: break;
  default: error("First argument of 'IN' has wrong type");
  }
  const int bit = value_bit_index(set_type, value_contents(set).data(), value_as_long(element));
  // Covers both negative answers, unknown bounds as well as an index outside them. An element
  // outside the set's range is thus an error, not a plain "not a member".
  if (bit < 0) error("First argument of 'IN' not in range");
  return bit == 1;
}

namespace {

// Looks through typedefs and one reference, so a reference to a structure counts as the structure;
// a pointer to one does not.
bool is_class_object(struct type *t) {
  t = check_typedef(t);
  if (t->code() == TYPE_CODE_REF) t = check_typedef(t->target());
  return t->code() == TYPE_CODE_STRUCT;
}

} // namespace

bool binop_types_user_defined_p(exp_opcode op, struct type *a, struct type *b) {
  // Assignment and concatenation are not treated as user-defined even when an operand is a
  // structure.
  if (op == BINOP_ASSIGN || op == BINOP_CONCAT) return false;
  return is_class_object(a) || is_class_object(b);
}

bool binop_user_defined_p(exp_opcode op, const value &a, const value &b) {
  return binop_types_user_defined_p(op, a.type, b.type);
}

// Taking the address is never treated as user-defined, whatever the operand is.
bool unop_user_defined_p(exp_opcode op, const value &v) { return op != UNOP_ADDR && is_class_object(v.type); }

value_ref_ptr value_pos(value &original) {
  value_ref_ptr v = coerce_ref(original);
  struct type *t = check_typedef(v->type);
  if (is_vector(t)) return value_copy(*v);
  if (is_float(t)) return value_from_double(v->type, value_as_double(*v));
  if (is_decimal(t)) return value_from_contents(v->type, value_contents(*v).data());
  if (is_integral(t)) return value_from_longest(v->type, value_as_long(*v));
  error("Argument to positive operation not a number.");
}

value_ref_ptr value_neg(value &original) {
  value_ref_ptr v = coerce_ref(original);
  struct type *t = check_typedef(v->type);
  // Negated directly instead of subtracted from zero, as 0 - 0.0 is 0.0 and would lose the sign of
  // the zero.
  if (is_float(t)) return value_from_double(v->type, -value_as_double(*v));
  if (is_decimal(t)) {
    // The sign is the encoding's first bit, in either byte order.
    value_ref_ptr negated = value_from_contents(v->type, value_contents(*v).data());
    std::span<uint8_t> bytes = value_contents_raw(*negated);
    // That byte is the last one on a little-endian target and the first otherwise. Flipping its
    // top bit leaves the digits and exponent untouched, so no rounding can occur.
    bytes[type_byte_order(t) == ORX_ENDIAN_LITTLE ? t->length - 1 : 0] ^= 0x80;
    return negated;
  }
  if (is_vector(t)) return elementwise(*v, nullptr, [](value &x, value *) { return value_neg(x); });
  // Subtracting from an unsigned zero lets the most negative number wrap to itself, where negating
  // it as signed would be undefined.
  if (is_integral(t)) return value_from_longest(v->type, int64_t(0 - uint64_t(value_as_long(*v))));
  error("Argument to negate operation not a number.");
}

value_ref_ptr value_complement(value &original) {
  value_ref_ptr v = coerce_ref(original);
  // Works for integral operands only: a floating or decimal operand ends in the error below, and
  // so does a vector of them once its elements are visited.
  if (is_integral(check_typedef(v->type))) return value_from_longest(v->type, ~value_as_long(*v));
  if (is_vector(check_typedef(v->type)))
    return elementwise(*v, nullptr, [](value &x, value *) { return value_complement(x); });
  error("Argument to complement operation not an integer, boolean.");
}

bool value_logical_not(value &original) {
  value_ref_ptr v = coerce_array(original);
  struct type *t = check_typedef(v->type);
  // Floating values cannot go through the byte test below: -0.0 has its sign bit set, yet it is
  // zero. Decimals are asked separately for the same reason, as a decimal zero has more than one
  // encoding.
  if (is_float(t)) return value_as_double(*v) == 0;
  if (is_decimal(t)) return decimal_is_zero(value_contents(*v).data(), int(t->length), type_byte_order(t));
  // Everything else, pointers and integers included, is false in the language's sense when all its
  // bytes are zero, which needs no regard for byte order.
  const auto bytes = value_contents(*v);
  return std::all_of(bytes.begin(), bytes.begin() + t->length, [](uint8_t b) { return b == 0; });
}

} // namespace vesk
