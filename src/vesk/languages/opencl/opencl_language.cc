/*
 * Adds OpenCL C to the debugger as a variant of C with vector types. A table of scalar and vector
 * types is built for each architecture, and lookups by element kind and count give operators their
 * result types. The expression evaluator handles assignment, casts, comparisons, logical
 * operators, the conditional and component access itself, and leaves other operators to C.
 * Selecting several distinct components of a vector in memory or another assignable place yields a
 * computed value that reads and writes through to the source. The initializer must run before the
 * type table is asked for.
 */
#include "vesk/languages/opencl/opencl_language.h"

#include "vesk/arch/veskarch.h"
#include "vesk/languages/c/c_language.h"
#include "vesk/languages/c/c_type_print.h"
#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/casts.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/expression.h"
#include "vesk/values/members.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/user_operators.h"
#include "vesk/values/value_arithmetic.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace vesk {

namespace {

// Optional because the key is created only by _initialize_opencl_language; builtin_opencl_type
// dereferences it without a check.
std::optional<veskarch_data_key<std::vector<type *>>> &types_key() {
  static std::optional<veskarch_data_key<std::vector<type *>>> key;
  return key;
}

// A vector is an array type with the vector flag set. An ordinary C array lacks the flag and is
// treated as C treats it. Typedefs are resolved first.
bool is_vector(type *t) {
  type *resolved = check_typedef(t);
  return resolved->code() == TYPE_CODE_ARRAY && resolved->main_type->flag_vector;
}

// Each scalar family takes six slots in a row: the scalar, then its vectors of 2, 3, 4, 8 and 16
// elements. int starts at 24, so int4 is at 24 + 1 + 2 = 27. The starting numbers must agree with
// the enumerators of the primitive types, since both are used to index the table.
std::vector<type *> build_opencl_types(veskarch &arch) {
  std::vector<type *> table(nr_opencl_primitive_types + 1, nullptr);
  const auto add_vectors = [&](int first, type *scalar) {
    table[size_t(first)] = scalar;
    const int counts[] = {2, 3, 4, 8, 16};
    for (int k = 0; k < 5; ++k) {
      type *vector = init_vector_type(scalar, counts[k]);
      // A 3-element vector takes the room of a 4-element one.
      if (counts[k] == 3) vector->length = 4 * scalar->length;
      const std::string name = std::string(scalar->name()) + std::to_string(counts[k]);
      // The type keeps only a view of its name, so the characters are copied to the architecture's
      // obstack, where they outlive the local string.
      char *kept = static_cast<char *>(veskarch_obstack_zalloc(&arch, name.size() + 1));
      std::memcpy(kept, name.data(), name.size());
      vector->main_type->name = std::string_view(kept, name.size());
      table[size_t(first + 1 + k)] = vector;
    }
  };
  veskarch *a = &arch;
  add_vectors(0, arch_integer_type(a, 8, false, "char"));
  add_vectors(6, arch_integer_type(a, 8, true, "uchar"));
  add_vectors(12, arch_integer_type(a, 16, false, "short"));
  add_vectors(18, arch_integer_type(a, 16, true, "ushort"));
  add_vectors(24, arch_integer_type(a, 32, false, "int"));
  add_vectors(30, arch_integer_type(a, 32, true, "uint"));
  add_vectors(36, arch_integer_type(a, 64, false, "long"));
  add_vectors(42, arch_integer_type(a, 64, true, "ulong"));
  add_vectors(48, arch_float_type(a, 16, "half", floatformats_ieee_half));
  add_vectors(54, arch_float_type(a, 32, "float", floatformats_ieee_single));
  add_vectors(60, arch_float_type(a, 64, "double", floatformats_ieee_double));
  const int ptr_bit = veskarch_ptr_bit(a);
  table[opencl_primitive_type_bool] = arch_boolean_type(a, 8, true, "bool");
  table[opencl_primitive_type_unsigned_char] = arch_integer_type(a, 8, true, "unsigned char");
  table[opencl_primitive_type_unsigned_short] = arch_integer_type(a, 16, true, "unsigned short");
  table[opencl_primitive_type_unsigned_int] = arch_integer_type(a, 32, true, "unsigned int");
  table[opencl_primitive_type_unsigned_long] = arch_integer_type(a, 64, true, "unsigned long");
  table[opencl_primitive_type_size_t] = arch_integer_type(a, ptr_bit, true, "size_t");
  table[opencl_primitive_type_ptrdiff_t] = arch_integer_type(a, ptr_bit, false, "ptrdiff_t");
  table[opencl_primitive_type_intptr_t] = arch_integer_type(a, ptr_bit, false, "intptr_t");
  table[opencl_primitive_type_uintptr_t] = arch_integer_type(a, ptr_bit, true, "uintptr_t");
  table[opencl_primitive_type_void] = arch_type(a, TYPE_CODE_VOID, 1, "void");
  return table;
}

bool bounds_of(type *t, int64_t &low, int64_t &high) {
  if (!get_array_bounds(check_typedef(t), &low, &high)) error("Could not determine the vector bounds");
  return true;
}

// Compares kind, size and signedness of the elements, not their names, so typedefs of the same
// element type agree while int and uint do not.
bool same_elements(type *a, type *b) {
  type *ea = check_typedef(check_typedef(a)->target());
  type *eb = check_typedef(check_typedef(b)->target());
  return ea->code() == eb->code() && ea->length == eb->length && ea->is_unsigned() == eb->is_unsigned();
}

// Comparisons and logical operators on vectors give signed integers as wide as the operands'
// elements: two float4 operands give int4, two double2 operands long2.
type *result_vector_type(veskarch *arch, unsigned el_length, int n) {
  type *t = lookup_opencl_vector_type(arch, TYPE_CODE_INT, el_length, false, n);
  if (t == nullptr) error("OpenCL has no vector of %d-byte integers for this operation.", int(el_length));
  return t;
}

// Casts as C does, except that a scalar cast to a vector is first converted to the element type
// and then repeated in each element: 1 cast to float4 becomes four times 1.0. A reference is
// looked through to decide whether the value is a scalar.
value_ref_ptr opencl_value_cast(type *target, value &v) {
  if (target == v.type) return value_ref_ptr(&v);
  type *source = check_typedef(v.type);
  type_code code = source->code();
  if (code == TYPE_CODE_REF) code = check_typedef(coerce_ref(v)->type)->code();
  const bool scalar = code == TYPE_CODE_INT || code == TYPE_CODE_FLT || code == TYPE_CODE_CHAR ||
                      code == TYPE_CODE_BOOL || code == TYPE_CODE_DECFLOAT || code == TYPE_CODE_ENUM ||
                      code == TYPE_CODE_RANGE;
  if (is_vector(target) && scalar) {
    value_ref_ptr element = value_cast(check_typedef(target)->target(), v);
    return value_vector_widen(*element, target);
  }
  return value_cast(target, v);
}

// All orderings are derived from value_less and value_equal, with the operands swapped for
// "greater". "Less or equal" is asked as two questions because it is not the same as "not greater"
// when an operand is a NaN.
bool scalar_relop(value &a, value &b, exp_opcode op) {
  switch (op) {
  case BINOP_EQUAL: return value_equal(a, b);
  case BINOP_NOTEQUAL: return !value_equal(a, b);
  case BINOP_LESS: return value_less(a, b);
  case BINOP_GTR: return value_less(b, a);
  case BINOP_LEQ: return value_less(a, b) || value_equal(a, b);
  case BINOP_GEQ: return value_less(b, a) || value_equal(a, b);
  case BINOP_LOGICAL_AND: return !value_logical_not(a) && !value_logical_not(b);
  case BINOP_LOGICAL_OR: return !value_logical_not(a) || !value_logical_not(b);
  default: error("Attempt to perform an unsupported operation");
  }
}

// Compares element by element and needs the same element type and the same bounds on both sides. A
// scalar operand must already have been widened by the caller.
value_ref_ptr vector_relop(const expression &exp, value &a, value &b, exp_opcode op) {
  if (!is_vector(a.type) || !is_vector(b.type)) error("Vector operations are not supported on scalar types");
  int64_t low1, high1, low2, high2;
  bounds_of(a.type, low1, high1);
  bounds_of(b.type, low2, high2);
  if (!same_elements(a.type, b.type) || low1 != low2 || high1 != high2)
    error("Cannot perform operation on vectors with different types");
  const unsigned el_length = check_typedef(check_typedef(a.type)->target())->length;
  const int n = int(high1 - low1 + 1);
  value_ref_ptr result = allocate_value(result_vector_type(exp.veskarch, el_length, n));
  std::span<uint8_t> bytes = value_contents_writeable(*result);
  for (int i = 0; i < n; ++i) {
    value_ref_ptr x = value_subscript(a, i), y = value_subscript(b, i);
    // A true element has all bits set, which is -1 as a signed integer. {1, 2, 3, 4} < {2, 2, 2,
    // 2} gives {-1, 0, 0, 0}, whereas a scalar comparison gives 1 for true.
    std::memset(bytes.data() + size_t(i) * el_length, scalar_relop(*x, *y, op) ? 0xff : 0, el_length);
  }
  return result;
}

// Two scalars give a plain truth value and two vectors go element by element. In the mixed case
// the scalar is widened to the vector's type.
value_ref_ptr opencl_relop(const expression &exp, value &a, value &b, exp_opcode op) {
  const bool va = is_vector(a.type), vb = is_vector(b.type);
  if (!va && !vb)
    return value_from_longest(language_bool_type(exp.language_defn, exp.veskarch), scalar_relop(a, b, op) ? 1 : 0);
  if (va && vb) return vector_relop(exp, a, b, op);
  value &scalar = va ? b : a;
  value &vector = va ? a : b;
  type *scalar_type = check_typedef(scalar.type);
  if (scalar_type->code() != TYPE_CODE_FLT && !is_integral_type(scalar_type))
    error("Argument to operation not a number or boolean.");
  value_ref_ptr widened = opencl_value_cast(check_typedef(vector.type), scalar);
  // The operands keep their sides, since "less" and "greater" are not symmetric.
  return va ? vector_relop(exp, a, *widened, op) : vector_relop(exp, *widened, b, op);
}

// Follows the result convention of the comparisons: 0 or 1 for a scalar, and for a vector a mask
// with all bits set where the element is zero.
value_ref_ptr opencl_logical_not(const expression &exp, value &v) {
  if (!is_vector(v.type))
    return value_from_longest(language_bool_type(exp.language_defn, exp.veskarch), value_logical_not(v) ? 1 : 0);
  int64_t low, high;
  bounds_of(v.type, low, high);
  const unsigned el_length = check_typedef(check_typedef(v.type)->target())->length;
  const int n = int(high - low + 1);
  value_ref_ptr result = allocate_value(result_vector_type(exp.veskarch, el_length, n));
  std::span<uint8_t> bytes = value_contents_writeable(*result);
  for (int i = 0; i < n; ++i) {
    value_ref_ptr element = value_subscript(v, i);
    std::memset(bytes.data() + size_t(i) * el_length, value_logical_not(*element) ? 0xff : 0, el_length);
  }
  return result;
}

/// The components of a vector value that a computed value stands for.
class lval_closure_opencl final : public lval_closure {
public:
  lval_closure_opencl(std::vector<int> indices, value_ref_ptr source)
      : indices(std::move(indices)), val(std::move(source)) {}
  std::unique_ptr<lval_closure> copy() const override { return std::make_unique<lval_closure_opencl>(indices, val); }
  std::vector<int> indices;
  value_ref_ptr val;
};

// The cast is unchecked, so this may be called only for values created with component_funcs(),
// whose closure is of this class.
const lval_closure_opencl &closure_of(const value &v) {
  return static_cast<const lval_closure_opencl &>(*v.computed_closure);
}

unsigned element_size(const lval_closure_opencl &c) {
  return check_typedef(check_typedef(c.val->type)->target())->length;
}

/// The first component and the number of components of `v`, a whole component value or a part of one.
std::pair<int, int> component_span(const value &v, const lval_closure_opencl &c) {
  const unsigned elsize = element_size(c);
  type *t = check_typedef(v.type);
  int count = 1;
  if (t->code() == TYPE_CODE_ARRAY) {
    int64_t low, high;
    bounds_of(t, low, high);
    count = int(high - low + 1);
  }
  if (v.offset % int(elsize) != 0) internal_error(__FILE__, __LINE__, "%s", "offset % elsize == 0");
  return {v.offset / int(elsize), count};
}

// The callbacks by which the value code reads, writes and checks a component value. They translate
// positions in that value through the closure's indices into positions in the source vector.
class opencl_value_funcs final : public lval_funcs {
public:
  // Gathers the selected elements from the source into the value's own bytes. The number of
  // elements comes from the bounds, so the padding of a 3-element vector is not looked up among
  // the indices.
  void read(value &v) const override {
    const lval_closure_opencl &c = closure_of(v);
    const unsigned elsize = element_size(c);
    auto [first, count] = component_span(v, c);
    if (first + count > int(c.indices.size())) internal_error(__FILE__, __LINE__, "%s", "n <= c->n");
    std::span<const uint8_t> source = value_contents(*c.val);
    std::span<uint8_t> out = value_contents_raw(v);
    for (int j = 0; j < count; ++j)
      std::memcpy(out.data() + size_t(j) * elsize, source.data() + size_t(c.indices[size_t(first + j)]) * elsize,
                  elsize);
  }
  // Scatters the new contents to the selected elements, each by an assignment of its own, so the
  // elements of the source that were not selected are left alone.
  void write(value &target, const value &source) const override {
    const lval_closure_opencl &c = closure_of(target);
    const unsigned elsize = element_size(c);
    auto [first, count] = component_span(target, c);
    // A target wider than the remaining indices is cut short here, whereas read treats the same
    // case as an internal error.
    if (first + count > int(c.indices.size())) count = int(c.indices.size()) - first;
    value_mark mark;
    type *element_type = check_typedef(c.val->type)->target();
    // The source may be another component value, not read yet.
    std::span<const uint8_t> from = value_contents(const_cast<value &>(source));
    for (int j = 0; j < count; ++j) {
      value_ref_ptr piece = allocate_value(element_type);
      std::memcpy(value_contents_raw(*piece).data(), from.data() + size_t(j) * elsize, elsize);
      value_ref_ptr destination = value_subscript(*c.val, c.indices[size_t(first + j)]);
      value_assign(*destination, *piece);
    }
  }
  // The offset and length of the checks are in bits, not bytes, and may cover only parts of
  // components.
  bool check_validity(const value &v, int offset, int length) const override {
    return check_bits(v, offset, length, value_bits_valid);
  }
  bool check_any_valid(const value &v) const override {
    const lval_closure_opencl &c = closure_of(v);
    const int bits = int(element_size(c)) * 8;
    for (int index : c.indices)
      if (value_bits_valid(*c.val, index * bits, bits)) return true;
    return false;
  }
  bool check_synthetic_pointer(const value &v, int offset, int length) const override {
    return check_bits(v, offset, length, value_bits_synthetic_pointer);
  }

private:
  // Splits the bit range at component borders, because neighbours here may lie far apart in the
  // source. With 32-bit elements, offset 16 and length 32 test bits 16 to 31 of component 0 and
  // bits 0 to 15 of component 1. A range past the last component fails, and each piece must pass
  // the test.
  static bool check_bits(const value &v, int offset, int length, bool (*test)(const value &, int, int)) {
    const lval_closure_opencl &c = closure_of(v);
    const int bits = int(element_size(c)) * 8;
    const int first = offset / bits, last = (offset + length - 1) / bits;
    if (last >= int(c.indices.size())) return false;
    for (int k = first; k <= last; ++k) {
      const int start = k == first ? offset % bits : 0;
      const int end = k == last ? (offset + length - 1) % bits + 1 : bits;
      if (!test(*c.val, c.indices[size_t(k)] * bits + start, end - start)) return false;
    }
    return true;
  }
};

const opencl_value_funcs &component_funcs() {
  static const opencl_value_funcs funcs;
  return funcs;
}

// With a repeated component, as in v.xx, two parts of the value would stand for one element, and
// an assignment could not store both. create_value makes such values plain copies.
bool has_dups(const std::vector<int> &indices) {
  for (size_t i = 0; i < indices.size(); ++i)
    for (size_t j = i + 1; j < indices.size(); ++j)
      if (indices[i] == indices[j]) return true;
  return false;
}

// Builds the value for a list of component indices. One index gives the element itself; several
// give a vector of the source's element type that either refers to the source or is a copy of the
// chosen elements.
value_ref_ptr create_value(veskarch *arch, value &val, enum noside noside, const std::vector<int> &indices) {
  type *vector_type = check_typedef(val.type);
  type *element = check_typedef(vector_type->target());
  const int n = int(indices.size());
  if (n == 1) {
    // When only the type is wanted, a zero of the element type answers without fetching the
    // vector.
    if (noside == EVAL_AVOID_SIDE_EFFECTS) return value_zero(element, not_lval);
    return value_subscript(val, indices[0]);
  }
  type *result_type = lookup_opencl_vector_type(arch, element->code(), element->length, element->is_unsigned(), n);
  // An element type that the table does not hold still gets a vector type, though one without an
  // OpenCL name.
  if (result_type == nullptr) result_type = init_vector_type(element, n);
  // The components of a const or volatile vector keep those qualifiers.
  result_type = make_cv_type((vector_type->instance_flags & TYPE_INSTANCE_FLAG_CONST) != 0,
                             (vector_type->instance_flags & TYPE_INSTANCE_FLAG_VOLATILE) != 0, result_type, nullptr);
  if (noside == EVAL_AVOID_SIDE_EFFECTS) return allocate_value(result_type);
  // Only a source that has a place to store to, with no component chosen twice, can stand on the
  // left of an assignment.
  if (val.lval != not_lval && !has_dups(indices))
    return allocate_computed_value(result_type, &component_funcs(),
                                   std::make_unique<lval_closure_opencl>(indices, value_ref_ptr(&val)));
  value_ref_ptr result = allocate_value(result_type);
  std::span<const uint8_t> source = value_contents(val);
  std::span<uint8_t> out = value_contents_raw(*result);
  for (int k = 0; k < n; ++k)
    std::memcpy(out.data() + size_t(k) * element->length, source.data() + size_t(indices[size_t(k)]) * element->length,
                element->length);
  return result;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns the accessor text into element indices. It accepts the four named halves, "s" followed by
// hexadecimal digits, or letters from xyzw. On 16 elements "s0f" gives {0, 15}; on 4 elements "zx"
// gives {2, 0}.
value_ref_ptr opencl_component_ref(const expression &exp, value &val, std::string_view comps, enum noside noside) {
  int64_t low, high;
  bounds_of(val.type, low, high);
  const int src_len = int(high - low + 1);
  if (src_len != 2 && src_len != 3 && src_len != 4 && src_len != 8 && src_len != 16)
    error("Invalid OpenCL vector size");
  // error() does not return, so the code after a call of bad() can count on the condition having
  // been met.
  const auto bad = [&]() -> void { error("Invalid OpenCL vector component accessor %s", std::string(comps)); };
  std::vector<int> indices;
  // A 3-element vector is halved like one of 4 elements, so "hi" gives {2, 3}, where index 3 lies
  // in the padding. For 8 elements "hi" gives 4 to 7 and "odd" gives 1, 3, 5, 7.
  const int half = src_len == 3 ? 2 : src_len / 2;
  if (comps == "lo" || comps == "hi" || comps == "even" || comps == "odd") {
    for (int k = 0; k < half; ++k) {
      if (comps == "lo") indices.push_back(k);
      if (comps == "hi") indices.push_back(half + k);
      if (comps == "even") indices.push_back(2 * k);
      if (comps == "odd") indices.push_back(2 * k + 1);
    }
  } else if (!comps.empty() && (comps[0] == 's' || comps[0] == 'S')) {
    if (comps.size() == 1) bad();
    for (char c : comps.substr(1)) {
      const int index = hex_digit(c);
      // The digit must also lie within the vector: "s4" is refused on 4 elements, just as "w" is
      // below on 3.
      if (index < 0 || index >= src_len) bad();
      indices.push_back(index);
    }
  } else {
    if (comps.empty()) bad();
    for (char c : comps) {
      const int index = c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : c == 'w' ? 3 : -1;
      if (index < 0 || index >= src_len) bad();
      indices.push_back(index);
    }
  }
  const size_t n = indices.size();
  // The result must itself be a scalar or a vector size OpenCL has, so five letters such as
  // "xyzwx" are refused even though each is valid.
  if (n != 1 && n != 2 && n != 3 && n != 4 && n != 8 && n != 16) bad();
  return create_value(exp.veskarch, val, noside, indices);
}

// The value handed back when an expression is only skipped; it carries no result and just gives
// the caller something to hold.
value_ref_ptr int_one(const expression &exp) {
  return value_from_longest(get_builtin_type(exp.veskarch).builtin_int, 1);
}

// Chooses for each element between the two operands, both of which were already evaluated. The
// condition {-1, 0} with {1, 2} and {9, 8} gives {1, 8}.
value_ref_ptr vector_conditional(value &cond, value_ref_ptr second, value_ref_ptr third) {
  // A lone scalar operand is widened to the vector type of the other one. If both are scalars they
  // remain so, and the check that follows refuses them.
  if (is_vector(second->type) || !is_vector(third->type))
    third = opencl_value_cast(second->type, *third);
  else
    second = opencl_value_cast(third->type, *second);
  if (!is_vector(second->type) || !is_vector(third->type))
    error("Cannot select element-wise between two scalars with a vector condition.");
  int64_t lc, hc, l2, h2, l3, h3;
  bounds_of(cond.type, lc, hc);
  bounds_of(second->type, l2, h2);
  bounds_of(third->type, l3, h3);
  if (!same_elements(second->type, third->type) || l2 != l3 || h2 != h3)
    error("Cannot perform operation on vectors with different types");
  // The condition must have as many elements as the operands, but its element type may differ from
  // theirs.
  if (lc != l2 || hc != h2) error("Cannot perform conditional operation on vectors with different sizes");
  value_ref_ptr result = allocate_value(second->type);
  const unsigned elsize = check_typedef(check_typedef(second->type)->target())->length;
  std::span<const uint8_t> a = value_contents(*second), b = value_contents(*third);
  std::span<uint8_t> out = value_contents_raw(*result);
  for (int64_t i = 0; i <= h2 - l2; ++i) {
    value_ref_ptr c = value_subscript(cond, i);
    const uint8_t *from = value_logical_not(*c) ? b.data() : a.data();
    std::memcpy(out.data() + size_t(i) * elsize, from + size_t(i) * elsize, elsize);
  }
  return result;
}

// Evaluates the operators whose meaning differs for vectors. Each case must move *pos past its
// operator and all its operands, even when it skips them, because the enclosing expression goes on
// reading from there.
class opencl_exp_descriptor final : public c_exp_descriptor {
public:
  value_ref_ptr evaluate_exp(type *expect_type, const expression &exp, int *pos, enum noside noside) const override {
    const int pc = *pos;
    const exp_opcode op = exp.opcode(pc);
    switch (op) {
    case BINOP_ASSIGN: {
      ++*pos;
      value_ref_ptr left = evaluate_subexp(nullptr, exp, pos, noside);
      value_ref_ptr right = evaluate_subexp(left->type, exp, pos, noside);
      if (noside == EVAL_SKIP || noside == EVAL_AVOID_SIDE_EFFECTS) return left;
      // The right side takes the left side's type, so a scalar assigned to a vector fills all its
      // elements. A convenience variable is left out, because it takes on the type of what is
      // assigned to it.
      if (left->modifiable && left->lval != lval_internalvar) right = opencl_value_cast(left->type, *right);
      return value_assign(*left, *right);
    }
    case UNOP_CAST: {
      type *target = exp.elts[size_t(pc) + 1].type;
      *pos += 3;
      value_ref_ptr operand = evaluate_subexp(target, exp, pos, noside);
      if (noside == EVAL_SKIP) return int_one(exp);
      return opencl_value_cast(target, *operand);
    }
    case UNOP_CAST_TYPE: {
      ++*pos;
      // The first operand serves only for its type, so it is evaluated without side effects.
      type *target = evaluate_subexp(nullptr, exp, pos, EVAL_AVOID_SIDE_EFFECTS)->type;
      value_ref_ptr operand = evaluate_subexp(target, exp, pos, noside);
      if (noside == EVAL_SKIP) return int_one(exp);
      return opencl_value_cast(target, *operand);
    }
    case BINOP_EQUAL:
    case BINOP_NOTEQUAL:
    case BINOP_LESS:
    case BINOP_GTR:
    case BINOP_LEQ:
    case BINOP_GEQ: {
      ++*pos;
      value_ref_ptr left = evaluate_subexp(nullptr, exp, pos, noside);
      value_ref_ptr right = evaluate_subexp(left->type, exp, pos, noside);
      if (noside == EVAL_SKIP) return int_one(exp);
      return opencl_relop(exp, *left, *right, op);
    }
    case UNOP_LOGICAL_NOT: {
      ++*pos;
      value_ref_ptr operand = evaluate_subexp(nullptr, exp, pos, noside);
      if (noside == EVAL_SKIP) return int_one(exp);
      return opencl_logical_not(exp, *operand);
    }
    case BINOP_LOGICAL_AND:
    case BINOP_LOGICAL_OR: {
      ++*pos;
      value_ref_ptr left = evaluate_subexp(nullptr, exp, pos, noside);
      if (noside == EVAL_SKIP) {
        evaluate_subexp(nullptr, exp, pos, noside);
        return int_one(exp);
      }
      // Whether the right operand is a vector must be known before deciding to short-circuit. It
      // is evaluated once for its type alone, and the position is then set back for the real
      // evaluation.
      const int before_right = *pos;
      value_ref_ptr right_type = evaluate_subexp(nullptr, exp, pos, EVAL_AVOID_SIDE_EFFECTS);
      *pos = before_right;
      // With a vector on either side both operands are evaluated in full, since one element cannot
      // decide the result for the others.
      if (is_vector(left->type) || is_vector(right_type->type)) {
        value_ref_ptr right = evaluate_subexp(nullptr, exp, pos, noside);
        return opencl_relop(exp, *left, *right, op);
      }
      type *bool_type = language_bool_type(exp.language_defn, exp.veskarch);
      const bool left_true = !value_logical_not(*left);
      if ((op == BINOP_LOGICAL_AND && !left_true) || (op == BINOP_LOGICAL_OR && left_true)) {
        // The left operand has settled the result, so the right one is passed over without being
        // run: 0 && f() does not call f.
        evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
        return value_from_longest(bool_type, op == BINOP_LOGICAL_OR ? 1 : 0);
      }
      value_ref_ptr right = evaluate_subexp(nullptr, exp, pos, noside);
      return value_from_longest(bool_type, value_logical_not(*right) ? 0 : 1);
    }
    case TERNOP_COND: {
      ++*pos;
      value_ref_ptr cond = evaluate_subexp(nullptr, exp, pos, noside);
      // A vector condition may need elements of both operands, so both are evaluated. With a
      // scalar condition only the chosen one is, and the other is skipped to move the position
      // past it.
      if (is_vector(cond->type)) {
        value_ref_ptr second = evaluate_subexp(nullptr, exp, pos, noside);
        value_ref_ptr third = evaluate_subexp(nullptr, exp, pos, noside);
        if (noside == EVAL_SKIP) return int_one(exp);
        return vector_conditional(*cond, std::move(second), std::move(third));
      }
      if (noside != EVAL_SKIP && !value_logical_not(*cond)) {
        value_ref_ptr second = evaluate_subexp(nullptr, exp, pos, noside);
        evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
        return second;
      }
      evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
      return evaluate_subexp(nullptr, exp, pos, noside);
    }
    case STRUCTOP_STRUCT: {
      const std::string_view name = expression_text(exp, pc + 1);
      *pos += 2 + text_run_elements(int64_t(name.size()));
      value_ref_ptr operand = evaluate_subexp(nullptr, exp, pos, noside);
      if (noside == EVAL_SKIP) return int_one(exp);
      // On a vector the name after the dot is a component accessor; on anything else it is an
      // ordinary member, as in C.
      if (is_vector(operand->type)) return opencl_component_ref(exp, *operand, name, noside);
      value_ref_ptr member = value_struct_elt(operand, nullptr, name, nullptr, "structure");
      if (noside == EVAL_AVOID_SIDE_EFFECTS) return value_zero(member->type, not_lval);
      return member;
    }
    default: return c_exp_descriptor::evaluate_exp(expect_type, exp, pos, noside);
    }
  }
};

// Differs from C in its evaluator, in how vector types are printed and in its primitive types; the
// rest is inherited.
class opencl_language_defn final : public c_language_defn {
public:
  opencl_language_defn() : c_language_defn("opencl", "OpenCL C", language_opencl) {}
  const exp_descriptor &la_exp_desc() const override {
    static const opencl_exp_descriptor descriptor;
    return descriptor;
  }
  void print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                  const type_print_options &flags) const override {
    if (show > 0) {
      type *resolved = check_typedef(t);
      // Setting show to 0 makes the C printer write the vector's name, such as float4, instead of
      // spelling it out as an array. Vectors without a name are still spelled out.
      if (is_vector(resolved) && !resolved->name().empty()) {
        t = resolved;
        show = 0;
      }
    }
    c_print_type(t, varstring, stream, show, level, flags);
  }
  void language_arch_info(veskarch *arch, struct language_arch_info &info) const override {
    const std::vector<type *> &table = builtin_opencl_type(arch);
    // The table has one slot more than there are primitive types, and that last one is not handed
    // on.
    info.primitive_type_vector.assign(table.begin(), table.begin() + nr_opencl_primitive_types);
    info.string_char_type = table[opencl_primitive_type_char];
    info.bool_type_symbol = "int";
    // Slot 24 is the table's 32-bit int, matching the symbol name given above.
    info.bool_type_default = table[24];
  }
};

} // namespace

const std::vector<type *> &builtin_opencl_type(veskarch *arch) { return *types_key()->get(arch); }

// Searches the architecture's table for a vector with exactly this element kind, size, signedness
// and count. A count OpenCL lacks is an error, while a valid count with an element type the table
// lacks gives null, which callers must check.
type *lookup_opencl_vector_type(veskarch *arch, type_code code, unsigned el_length, bool flag_unsigned, int n) {
  if (n != 2 && n != 3 && n != 4 && n != 8 && n != 16) error("Invalid OpenCL vector size: %d", n);
  const unsigned length = el_length * unsigned(n == 3 ? 4 : n);
  const std::vector<type *> &table = builtin_opencl_type(arch);
  for (int i = 0; i < nr_opencl_primitive_types; ++i) {
    type *t = table[size_t(i)];
    if (t == nullptr || !is_vector(t)) continue;
    int64_t low, high;
    if (!get_array_bounds(t, &low, &high)) continue;
    type *element = check_typedef(t->target());
    // int3 and int4 both have a length of 16 bytes, so the count from the bounds is compared as
    // well.
    if (element->code() == code && element->is_unsigned() == flag_unsigned && element->length == el_length &&
        t->length == length && high - low + 1 == n)
      return t;
  }
  return nullptr;
}

void _initialize_opencl_language() {
  // The key must exist before the language is used, because language_arch_info asks for the type
  // table through it.
  types_key().emplace(veskarch_data_key<std::vector<type *>>::post(build_opencl_types));
  static const opencl_language_defn language;
  add_language(language);
}

} // namespace vesk
