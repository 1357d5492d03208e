// Ada arrays: the two descriptor forms of arrays whose bounds are known only at run time (thick pointers, a record
// of a data pointer and a bounds pointer; thin pointers, whose bounds lie just before the data), ordinary arrays made
// from them, and the questions every Ada array is asked: dimensions, element and index types, bounds.
#include "vesk/languages/ada/ada_language.h"
#include "vesk/languages/ada/ada_names.h"
#include "vesk/languages/ada/ada_types.h"
#include "vesk/languages/ada/ada_values.h"
#include "vesk/support/errors.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_lookup.h"
#include "vesk/values/casts.h"
#include "vesk/values/members.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_format.h"

#include <array>
#include <string>

namespace vesk {

namespace {

/// The names of the bound fields of a bounds record: low and high of each of at most 8 dimensions.
constexpr std::array<std::string_view, 16> bound_name = {"LB0", "UB0", "LB1", "UB1", "LB2", "UB2", "LB3", "UB3",
                                                         "LB4", "UB4", "LB5", "UB5", "LB6", "UB6", "LB7", "UB7"};

// Null is accepted and gives false, so the result of desc_base_type can be passed straight in.
bool is_struct(const type *t) { return t != nullptr && t->code() == TYPE_CODE_STRUCT; }

/// The type of the named component of a record, or null; the record is not resolved further.
type *component_type(type *t, std::string_view name) {
  // Unions are searched as well as records. The type's own code is tested, so a typedef gives null
  // here; callers strip typedefs first.
  if (t == nullptr || (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION)) return nullptr;
  return lookup_struct_elt_type(t, name, true);
}

/// The named component of a record value (or of the record a pointer value points to); `missing` is the error
/// when there is none.
value_ref_ptr named_component(value &v, std::string_view name, const char *missing) {
  value_ref_ptr object(&v);
  type *t = check_typedef(object->type);
  // One level of pointer is followed, which lets desc_one_bound take either a bounds record or the
  // pointer to it that desc_bounds returns.
  if (t->code() == TYPE_CODE_PTR) {
    object = value_ind(*object);
    t = check_typedef(object->type);
  }
  if (t->code() != TYPE_CODE_STRUCT) error("%s", missing);
  const int index = ada_get_field_index(t, name, true);
  if (index < 0) error("%s", missing);
  return value_field(*object, index);
}

// An array type keeps its index range as the type of field 0. Typedefs are not resolved, so the
// argument must be the array type itself.
type *index_range(type *array) { return array->fields().empty() ? nullptr : array->fields()[0].type; }

} // namespace

// Strips typedefs and then at most one pointer or reference, so a descriptor record, a pointer to
// it and a reference to it all lead to the same record. A pointer to a pointer still yields the
// inner pointer. Null in gives null out.
type *desc_base_type(type *t) {
  if (t == nullptr) return nullptr;
  // The result of ada_check_typedef may still be a typedef, a case ada_get_decoded_value tests
  // for, so the loop below removes whatever layers remain.
  t = ada_check_typedef(t);
  while (t != nullptr && t->code() == TYPE_CODE_TYPEDEF) t = t->target();
  if (t != nullptr && (t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF)) return ada_check_typedef(t->target());
  return t;
}

// Decided by the name of the base type alone. Both the thin pointer and the record it points to
// therefore qualify, which is why functions that have already stripped the pointer can still ask
// this question.
bool is_thin_pntr(type *t) {
  const std::string_view name = ada_type_name(desc_base_type(t));
  return is_suffix(name, "___XUT") || is_suffix(name, "___XUT___XVE");
}

// The P_BOUNDS component is what marks a thick pointer. P_ARRAY is not looked at here, so
// desc_data_target_type and ada_is_array_descriptor_type have to check the data part for
// themselves.
bool is_thick_pntr(type *t) {
  t = desc_base_type(t);
  return is_struct(t) && component_type(t, "P_BOUNDS") != nullptr;
}

// Prefers the parallel "___XVE" type as the layout to read. If there is none, the base type itself
// serves, so the result is null only when there is no base type.
type *thin_descriptor_type(type *t) {
  type *base = desc_base_type(t);
  if (base == nullptr) return nullptr;
  if (is_suffix(ada_type_name(base), "___XVE")) return base;
  type *alt = ada_find_parallel_type(base, "___XVE");
  return alt != nullptr ? alt : base;
}

// Yields the bounds record type itself for both forms: a thin descriptor holds the record directly
// in BOUNDS, while P_BOUNDS of a thick pointer is a pointer whose target must be taken. Null means
// that no bounds were found.
type *desc_bounds_type(type *t) {
  t = desc_base_type(t);
  if (t == nullptr) return nullptr;
  if (is_thin_pntr(t)) {
    type *descriptor = thin_descriptor_type(t);
    return descriptor != nullptr ? ada_check_typedef(component_type(descriptor, "BOUNDS")) : nullptr;
  }
  if (is_struct(t)) {
    type *r = component_type(t, "P_BOUNDS");
    if (r != nullptr) return ada_check_typedef(ada_check_typedef(r)->target());
  }
  return nullptr;
}

type *desc_data_target_type(type *t) {
  t = desc_base_type(t);
  if (t == nullptr) return nullptr;
  if (is_thin_pntr(t)) {
    type *descriptor = thin_descriptor_type(t);
    // The data of a thin descriptor is found by position, as field 1 after the bounds, and not by
    // name. Hence the demand for at least two fields.
    if (descriptor == nullptr || descriptor->fields().size() < 2) return nullptr;
    return desc_base_type(descriptor->fields()[1].type);
  }
  if (is_thick_pntr(t)) {
    type *data = ada_check_typedef(component_type(t, "P_ARRAY"));
    // P_ARRAY has to be a pointer; anything else falls through to null, and the type is then not
    // accepted as an array descriptor.
    if (data != nullptr && data->code() == TYPE_CODE_PTR) return ada_check_typedef(data->target());
  }
  return nullptr;
}

int desc_bound_bitsize(type *bounds_type, int i, int which) {
  // Dimensions count from 1, and `which` is 0 for the low and 1 for the high bound. For i = 2 and
  // which = 1 the index is 2 * 2 + 1 - 2 = 3, the field named "UB1". With i = 0 the sum is
  // negative and becomes a huge size_t, so the next test returns 0.
  const size_t n = size_t(2 * i + which - 2);
  if (n >= bounds_type->fields().size()) return 0;
  const field &f = bounds_type->fields()[n];
  // An explicit bit size wins; without one the field fills its whole type, so a 4-byte bound gives
  // 32 bits.
  if (f.bitsize > 0) return int(f.bitsize);
  return 8 * int(ada_check_typedef(f.type)->length);
}

// Stricter than the thin and thick tests: the data type must really be an array and the bounds
// record must hold at least one low and high pair. The functions that convert descriptors rely on
// this test before they read any part.
bool ada_is_array_descriptor_type(type *t) {
  if (t == nullptr) return false;
  t = ada_check_typedef(t);
  type *data = desc_data_target_type(t);
  type *bounds = desc_bounds_type(t);
  return t != nullptr && data != nullptr && data->code() == TYPE_CODE_ARRAY && bounds != nullptr &&
         bounds->fields().size() >= 2;
}

// True for a record that has one of the descriptor's components but fails the full test above.
// Neither typedefs nor pointers are stripped for the component lookup, so the record type itself
// must be passed.
bool ada_is_bogus_array_descriptor(type *t) {
  return is_struct(t) && (component_type(t, "P_BOUNDS") != nullptr || component_type(t, "P_ARRAY") != nullptr) &&
         !ada_is_array_descriptor_type(t);
}

// Accepts an array or a pointer to one. Callers that need the array itself must still remove the
// pointer, as ada_array_bound_from_type does.
bool ada_is_simple_array_type(type *t) {
  t = ada_check_typedef(t);
  if (t == nullptr) return false;
  if (t->code() == TYPE_CODE_ARRAY) return true;
  if (t->code() != TYPE_CODE_PTR) return false;
  type *target = ada_check_typedef(t->target());
  return target != nullptr && target->code() == TYPE_CODE_ARRAY;
}

// A pointer to an ordinary array does not count here, but a pointer to a descriptor does, because
// the descriptor test looks through one pointer.
bool ada_is_direct_array_type(type *t) {
  t = ada_check_typedef(t);
  return t != nullptr && (t->code() == TYPE_CODE_ARRAY || ada_is_array_descriptor_type(t));
}

// Peels any number of pointers and references before asking. A thin pointer survives this, since
// the record it points to is also recognised as a descriptor.
bool ada_is_array_type(type *t) {
  while (t != nullptr && (t->code() == TYPE_CODE_REF || t->code() == TYPE_CODE_PTR)) t = ada_check_typedef(t->target());
  return ada_is_direct_array_type(t);
}

int ada_array_arity(type *t) {
  if (t == nullptr) return 0;
  t = desc_base_type(t);
  if (t == nullptr) return 0;
  if (is_struct(t)) {
    type *bounds = desc_bounds_type(t);
    // Each dimension has two fields in the bounds record, so four fields make two dimensions.
    return bounds != nullptr ? int(bounds->fields().size()) / 2 : 0;
  }
  int arity = 0;
  // Bounded, since a type whose target is itself (from corrupt debugging information) would never end.
  while (t != nullptr && t->code() == TYPE_CODE_ARRAY && arity < 10000) {
    // An ordinary array of several dimensions is a chain of arrays, one for each dimension; an
    // array whose elements are arrays is counted the same way.
    ++arity;
    t = ada_check_typedef(t->target());
  }
  return arity;
}

// Strips n dimensions, or all of them when n is negative. If n is larger than the number of
// dimensions, both branches stop at the element type instead of failing. Null means that t is not
// an array.
type *ada_array_element_type(type *t, int n) {
  t = desc_base_type(t);
  if (t == nullptr) return nullptr;
  if (is_struct(t)) {
    type *p_array = desc_data_target_type(t);
    const int arity = ada_array_arity(t);
    if (arity == 0) return nullptr;
    // With n = 0 the loop below does not run and the data array type is returned whole, matching
    // the n = 0 case for ordinary arrays.
    if (n < 0 || n > arity) n = arity;
    for (int k = n; k > 0 && p_array != nullptr; --k) p_array = ada_check_typedef(p_array->target());
    return p_array;
  }
  if (t->code() == TYPE_CODE_ARRAY) {
    if (n == 0) return t;
    // A negative count strips every level; bounded against a type that is its own target.
    for (int steps = 0; steps < 10000; ++steps) {
      t = t->target();
      // The null test has to come before check_typedef. When n is 1, the target just taken is the
      // answer even if it is an array: for three nested levels, n = 2 returns the innermost array.
      // A negative n is only lowered further, so it can't stop here.
      if (t == nullptr || n == 1) break;
      if (check_typedef(t)->code() != TYPE_CODE_ARRAY) break;
      t = check_typedef(t);
      --n;
    }
    return t;
  }
  return nullptr;
}

type *ada_index_type(type *t, int n, std::string_view name) {
  t = desc_base_type(t);
  // Dimensions count from 1. A type that is no array has arity 0, so it is refused here for every
  // n.
  if (n < 1 || n > ada_array_arity(t)) error("invalid dimension number to '%s", name);
  if (ada_is_simple_array_type(t)) {
    for (int i = 1; i < n; ++i) t = t->target();
    type *range = index_range(t);
    // The answer is the type the range was made from, not the range. An undefined type is treated
    // like a missing one, and the caller gets null.
    type *result = range != nullptr ? range->target() : nullptr;
    if (result == nullptr || result->code() == TYPE_CODE_UNDEF) return nullptr;
    return result;
  }
  type *bounds = desc_bounds_type(t);
  if (is_struct(bounds)) {
    // A descriptor has no index range to ask, so the type of its low bound field stands in. Field
    // names count from 0: dimension 2 reads bound_name[2], which is "LB1".
    type *low = component_type(bounds, bound_name[size_t(2 * n - 2)]);
    if (low != nullptr) return low;
  }
  error("attempt to take bound of something that is not an array");
}

// The fields of an index descriptor carry the names of the range types they stand for. Each field
// is given the type of that name, changing the descriptor in place, so later calls find the work
// done.
void ada_fixup_array_indexes_type(type *index_desc_type) {
  if (index_desc_type == nullptr) return;
  vesk_assert_as(!index_desc_type->fields().empty(), "ada_fixup_array_indexes_type",
                 "TYPE_NFIELDS (index_desc_type) > 0");
  // Done already when field 0's type bears field 0's name.
  const field &first = index_desc_type->fields()[0];
  if (first.type != nullptr && !first.type->name().empty() && first.type->name() == first.name) return;
  for (field &f : index_desc_type->main_type->fields) {
    type *raw = ada_check_typedef(ada_find_parallel_type_with_name(index_desc_type, f.name));
    // A field whose named type can't be found keeps the type it had.
    if (raw != nullptr) f.type = raw;
  }
}

namespace {

/// The "___XA" index descriptor of an array type, fixed up; null when it has none.
type *index_descriptor(type *t) {
  type *descriptor = ada_find_parallel_type(t, "___XA");
  // A null descriptor is accepted by the fix-up, so an array without one needs no test here.
  ada_fixup_array_indexes_type(descriptor);
  return descriptor;
}

} // namespace

int64_t ada_array_bound_from_type(type *t, int n, int which) {
  vesk_assert_as(which == 0 || which == 1, "ada_array_bound_from_type", "which == 0 || which == 1");
  if (ada_is_constrained_packed_array_type(t)) t = decode_constrained_packed_array_type(t);
  // A type that is no array answers 0 for the low and -1 for the high bound, which together form
  // an empty range. A missing index type below gets the same answer.
  if (t == nullptr || !ada_is_simple_array_type(t)) return which == 0 ? 0 : -1;
  if (t->code() == TYPE_CODE_PTR) t = t->target();
  type *descriptor = index_descriptor(t);
  type *index;
  // The descriptor is preferred when it covers dimension n. A negative n turns into a huge size_t
  // and fails the second comparison.
  if (descriptor != nullptr && size_t(n) >= 1 && size_t(n) <= descriptor->fields().size()) {
    // No record value is passed, so a bound that depends on a discriminant can't be read;
    // to_fixed_range_type then returns the raw type, and that type's own bounds are used.
    index = to_fixed_range_type(descriptor->fields()[size_t(n - 1)].type, nullptr);
  } else {
    type *level = check_typedef(t);
    // Dimension n lies n - 1 targets down the chain of arrays, so n = 1 uses the outermost one.
    for (int i = 1; i < n && level != nullptr && level->target() != nullptr; ++i)
      level = check_typedef(level->target());
    index = level != nullptr ? index_range(level) : nullptr;
  }
  if (index == nullptr) return which == 0 ? 0 : -1;
  return which == 0 ? ada_discrete_type_low_bound(index) : ada_discrete_type_high_bound(index);
}

// Works from the type alone, so a descriptor gives its data array without the run-time bounds.
// Where those are needed, ada_type_of_array reads them from a value. Types that are neither packed
// nor descriptors come back unchanged.
type *ada_coerce_to_simple_array_type(type *t) {
  if (ada_is_constrained_packed_array_type(t)) return decode_constrained_packed_array_type(t);
  if (ada_is_array_descriptor_type(t)) return ada_check_typedef(desc_data_target_type(t));
  return t;
}

type *ada_get_decoded_type(type *t) {
  t = to_static_fixed_type(t);
  if (ada_is_constrained_packed_array_type(t)) t = decode_constrained_packed_array_type(t);
  return t;
}

// Gives a pointer to the bounds record for either descriptor form, and a null result when the
// value is not a descriptor. The pointer may itself be zero for a null array, which
// ada_type_of_array checks before following it.
value_ref_ptr desc_bounds(value &arr) {
  type *t = ada_check_typedef(arr.type);
  if (is_thin_pntr(t)) {
    type *bounds_type = desc_bounds_type(thin_descriptor_type(t));
    if (bounds_type == nullptr) error("Bad OMBRIN array descriptor");
    // The bounds record lies in memory just before the data.
    const CORE_ADDR data = t->code() == TYPE_CODE_PTR ? CORE_ADDR(value_as_long(arr)) : value_address(arr);
    // With a 16-byte bounds record and data at 0x1010, the bounds start at 0x1000. The data
    // address is the pointer's value for a thin pointer, or the object's own address when the
    // record itself was given.
    return value_from_pointer(lookup_pointer_type(bounds_type), data - bounds_type->length);
  }
  if (is_thick_pntr(t)) {
    value_ref_ptr p_bounds = named_component(arr, "P_BOUNDS", "Bad OMBRIN array descriptor");
    type *p_bounds_type = ada_check_typedef(p_bounds->type);
    if (p_bounds_type->code() != TYPE_CODE_PTR) error("Bad OMBRIN array descriptor");
    type *target = p_bounds_type->target();
    // A stub has no fields to read, so the pointer is retyped to the resolved record before anyone
    // looks for a bound in it.
    if (target != nullptr && target->main_type->flag_stub)
      return value_cast(lookup_pointer_type(ada_check_typedef(target)), *p_bounds);
    return p_bounds;
  }
  return {};
}

value_ref_ptr desc_one_bound(value &bounds, int i, int which) {
  // Must come before the lookup, since bound_name has entries for 8 dimensions only. For i = 3 and
  // which = 0 the index is 4, "LB2".
  if (i < 1 || i > 8) error("Bad OMBRIN array descriptor bounds");
  return named_component(bounds, bound_name[size_t(2 * i + which - 2)], "Bad OMBRIN array descriptor bounds");
}

value_ref_ptr desc_data(value &arr) {
  type *t = arr.type;
  if (is_thin_pntr(t)) {
    // A thin pointer already holds the address of the data, so only its type has to change;
    // nothing is read from the target.
    type *data_pointer = lookup_pointer_type(desc_data_target_type(t));
    if (ada_check_typedef(t)->code() == TYPE_CODE_PTR) {
      value_ref_ptr copy = value_copy(arr);
      return value_cast(data_pointer, *copy);
    }
    // Here the value is the object and not a pointer to it, so its own address is the address of
    // the data.
    return value_from_pointer(data_pointer, value_address(arr));
  }
  if (is_thick_pntr(t)) {
    return named_component(arr, "P_ARRAY", "Bad OMBRIN array descriptor");
  }
  return {};
}

int64_t ada_array_bound(value &arr, int n, int which) {
  value_ref_ptr current(&arr);
  // Bounded: decoding a packed array never yields another packed array, but corrupt types must not loop.
  for (int steps = 0; steps < 100 && ada_is_constrained_packed_array_type(current->type); ++steps)
    current = decode_constrained_packed_array(*current);
  // Ordinary arrays are answered from their type. Only a descriptor goes on to read its bounds
  // from the value.
  if (ada_is_simple_array_type(current->type)) return ada_array_bound_from_type(current->type, n, which);
  value_ref_ptr bounds = desc_bounds(*current);
  if (!bounds) error("Bad OMBRIN array descriptor");
  value_ref_ptr bound = desc_one_bound(*bounds, n, which);
  return value_as_long(*bound);
}

// With `bounds` set, builds an array type with the actual bounds of a descriptor and returns a
// pointer to it, or null when the bounds pointer is zero. Without it, returns the bare data array
// type. A value that is not a descriptor just gets its own type, decoded if packed.
type *ada_type_of_array(value &arr, bool bounds) {
  if (ada_is_constrained_packed_array_type(arr.type)) return decode_constrained_packed_array_type(arr.type);
  if (!ada_is_array_descriptor_type(arr.type)) return arr.type;
  if (!bounds) {
    type *array_type = ada_check_typedef(desc_data_target_type(arr.type));
    if (ada_is_unconstrained_packed_array_type(arr.type) && !array_type->fields().empty())
      array_type->main_type->fields[0].bitsize = uint32_t(decode_packed_array_bitsize(arr.type));
    return array_type;
  }
  type *elt_type = ada_array_element_type(arr.type, -1);
  const int arity = ada_array_arity(arr.type);
  // This returns the descriptor's type rather than a pointer to an array;
  // ada_coerce_to_simple_array_ptr turns that case into an error.
  if (elt_type == nullptr || arity == 0) return ada_check_typedef(arr.type);
  value_ref_ptr bounds_pointer = desc_bounds(arr);
  if (!bounds_pointer || value_as_long(*bounds_pointer) == 0) return nullptr;
  value_ref_ptr bounds_record = value_ind(*bounds_pointer);
  if (arity > 8) error("Bad OMBRIN array descriptor bounds");
  const bool packed = ada_is_unconstrained_packed_array_type(arr.type);
  const long packed_bits = packed ? decode_packed_array_bitsize(arr.type) : 0;
  // The true size, which the 32-bit length of a type cannot always hold; a descriptor read from the program may
  // claim any bounds.
  uint64_t size = ada_check_typedef(elt_type)->length;
  // Runs from the last dimension to the first, because each new array wraps the one made before
  // it. For 1..3 by 1..4 of 4-byte elements, k = 2 makes a 16-byte row and k = 1 makes the 48-byte
  // whole.
  for (int k = arity; k > 0; --k) {
    type *range = alloc_type_copy(arr.type);
    type *array = alloc_type_copy(arr.type);
    value_ref_ptr low = desc_one_bound(*bounds_record, k, 0);
    value_ref_ptr high = desc_one_bound(*bounds_record, k, 1);
    const int64_t lo = longest_to_int(value_as_long(*low)), hi = longest_to_int(value_as_long(*high));
    create_range_type(range, low->type, lo, hi);
    elt_type = create_array_type(array, elt_type, range);
    // A high bound below the low one, such as 1..0, means no elements and not a negative count.
    const uint64_t count = hi < lo ? 0 : uint64_t(hi - lo + 1);
    // Dividing first detects overflow before the multiplication; the size then sticks at the
    // maximum so that the final check refuses it. The zero test also keeps the division from
    // dividing by zero.
    size = count == 0 ? 0 : (size > UINT64_MAX / count ? UINT64_MAX : size * count);
    if (packed) {
      elt_type->main_type->fields[0].bitsize = uint32_t(packed_bits);
      // Bits are rounded up to whole bytes: ten elements of 3 bits need 30 bits, and (30 + 7) / 8
      // gives 4.
      if (hi > lo) elt_type->length = uint32_t((uint64_t(packed_bits) * count + 7) / 8);
    }
  }
  // Packed arrays are left out because `size` counts unpacked elements and so does not describe
  // them.
  if (!packed && size > UINT32_MAX) error("object size is larger than varsize-limit");
  return lookup_pointer_type(elt_type);
}

// Joins the two halves of a descriptor: the type comes from its bounds and the address from its
// data. A null array gives a null result, which callers must test. A value that is neither a
// descriptor nor packed is returned as it is, so the result need not be a pointer.
value_ref_ptr ada_coerce_to_simple_array_ptr(value &arr) {
  if (ada_is_array_descriptor_type(arr.type)) {
    type *array_pointer = ada_type_of_array(arr, true);
    if (array_pointer == nullptr) return {};
    // A descriptor whose data type has fewer dimensions than its bounds record describes no array.
    if (array_pointer->code() != TYPE_CODE_PTR) error("Bad OMBRIN array descriptor");
    value_ref_ptr data = desc_data(arr);
    if (!data) error("Bad OMBRIN array descriptor");
    value_ref_ptr copy = value_copy(*data);
    return value_cast(array_pointer, *copy);
  }
  if (ada_is_constrained_packed_array_type(arr.type)) return decode_constrained_packed_array(arr);
  return value_ref_ptr(&arr);
}

value_ref_ptr ada_coerce_to_simple_array(value &arr) {
  if (ada_is_array_descriptor_type(arr.type)) {
    value_ref_ptr pointer = ada_coerce_to_simple_array_ptr(arr);
    if (!pointer) error("Bounds unavailable for null array pointer.");
    // Checked before value_ind, since the length comes from bounds found in the program and may be
    // far too large to fetch.
    if (check_typedef(pointer->type->target())->length > unsigned(varsize_limit()))
      error("object size is larger than varsize-limit");
    return value_ind(*pointer);
  }
  if (ada_is_constrained_packed_array_type(arr.type)) return decode_constrained_packed_array(arr);
  return value_ref_ptr(&arr);
}

value_ref_ptr ada_get_decoded_value(value &v) {
  type *t = ada_check_typedef(v.type);
  if (ada_is_array_descriptor_type(t) || (ada_is_constrained_packed_array_type(t) && t->code() != TYPE_CODE_PTR)) {
    // A type that is still a typedef here stands for an access to the array, so it decodes to a
    // pointer; any other descriptor decodes to the array itself.
    if (t->code() == TYPE_CODE_TYPEDEF) return ada_coerce_to_simple_array_ptr(v);
    return ada_coerce_to_simple_array(v);
  }
  return ada_to_fixed_value(v);
}

value_ref_ptr empty_array(type *arr_type, int64_t low) {
  type *arr_type0 = ada_check_typedef(arr_type);
  type *index = index_range(arr_type0);
  // Uses the base of the index type where there is one, because low - 1 may lie outside the
  // subtype: for low = 1 the range is 1..0, and 0 is no value of an index subtype that starts at
  // 1.
  type *index_base = index != nullptr && index->target() != nullptr ? index->target() : index;
  type *elt = ada_array_element_type(arr_type0, 1);
  return allocate_value(lookup_array_over(elt, index_base, low, low - 1, TYPE_CODE_ARRAY));
}

} // namespace vesk
