/*
 * Converts values between types for C-style casts, `reinterpret_cast` and `dynamic_cast`.
 * `value_cast` is the centre: it strips references, decays arrays and functions, then picks a
 * conversion by the type codes of both sides, handing classes to `value_cast_structs`, pointers of
 * equal size to `value_cast_pointers` and complex targets to `cast_to_complex`. The other two
 * casts check their own rules first and then let `value_cast` produce the result. Class casts find
 * base classes by name and use run-time type information to go from a base to the class derived
 * from it.
 */
#include "vesk/values/casts.h"

#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/decimal_float.h"
#include "vesk/values/members.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_services.h"

#include <cstring>

namespace vesk {
namespace {

// Booleans and characters are not listed: `value_cast` turns their codes into `TYPE_CODE_INT`
// before it asks.
bool is_scalar_code(type_code code) {
  return code == TYPE_CODE_INT || code == TYPE_CODE_FLT || code == TYPE_CODE_DECFLOAT || code == TYPE_CODE_ENUM ||
         code == TYPE_CODE_RANGE;
}

/// A copy of V seen as T: the same bits.
value_ref_ptr retyped_copy(value &v, struct type *t) {
  // Works on a copy so that V keeps its type. The enclosing type and the pointed-to offset are
  // reset as well, since they described the value under its old type.
  value_ref_ptr copy = value_copy(v);
  copy->type = t;
  set_value_enclosing_type(*copy, t);
  copy->pointed_to_offset = 0;
  return copy;
}

value_ref_ptr cast_to_complex(struct type *t, value &v) {
  struct type *part = t->target();
  struct type *source = check_typedef(v.type);
  if (source->code() == TYPE_CODE_COMPLEX) {
    struct type *source_part = source->target();
    // The parts are split by the source's own part length, not the target's: for a source with
    // 4-byte parts the imaginary part starts at byte 4, even when T has 8-byte parts.
    // `value_literal_complex` then converts each part.
    const int half = int(check_typedef(source_part)->length);
    const std::span<const uint8_t> bytes = value_contents(v);
    value_ref_ptr re = value_from_contents(source_part, bytes.data());
    value_ref_ptr im = value_from_contents(source_part, bytes.data() + half);
    return value_literal_complex(*re, *im, t);
  }
  // The code of the type as written: a typedef of a number is not a number here.
  const type_code code = v.type->code();
  if (code == TYPE_CODE_FLT || code == TYPE_CODE_INT) {
    value_ref_ptr zero = value_zero(part, not_lval);
    return value_literal_complex(v, *zero, t);
  }
  // Any code but plain integer or floating ends here, so a boolean, an enum or a decimal float is
  // refused as well.
  error("cannot cast non-number to complex");
}

/// The base sub-objects of class DESIRED within SEARCH, counted up to 2; the first found is RESULT. With a range,
/// only bases whose address lies in [range_start, range_start + range length) count.
int dynamic_cast_check(struct type *desired, value &object, int embedded_offset, CORE_ADDR address, struct type *search,
                       bool only_public, const CORE_ADDR *range_start, unsigned range_length, value_ref_ptr &result) {
  // Callers use RESULT only when the count is exactly 1, which means that the cast is unambiguous.
  // The search can therefore stop once a second match is known.
  int found = 0;
  search = check_typedef(search);
  const cplus_struct_type &cplus = *search->main_type->type_specific.cplus_stuff;
  const std::span<const uint8_t> contents = value_contents_for_printing(object);
  for (int i = 0; i < cplus.n_baseclasses && found < 2; ++i) {
    if (only_public) {
      // One bit for each base class: base 10 is bit 2 of byte 1. A vector too short to hold the
      // bit reads as clear, so that base counts as public.
      auto bit = [&](const std::vector<uint8_t> &bits) {
        return size_t(i / 8) < bits.size() && (bits[size_t(i / 8)] >> (i % 8)) & 1;
      };
      if (bit(cplus.private_field_bits) || bit(cplus.protected_field_bits)) continue;
    }
    struct type *base = check_typedef(search->fields()[size_t(i)].type);
    const int offset =
        baseclass_offset(search, i, byte_view(contents.data(), contents.size()), embedded_offset, address);
    // ADDRESS stays that of the whole object through the recursion, while the embedded offset
    // grows. With ADDRESS 0x1000, an embedded offset of 8 and a base 16 bytes further in, the base
    // is at 0x1018.
    const CORE_ADDR base_address = address + CORE_ADDR(embedded_offset + offset);
    if (class_types_same_p(desired, base)) {
      // The range is half open: from 0x1000 with length 16, a base at 0x1008 counts and one at
      // 0x1010 does not.
      if (range_start && !(base_address >= *range_start && base_address < *range_start + range_length)) continue;
      if (++found == 1) result = value_at_lazy(base, base_address);
    } else {
      found += dynamic_cast_check(desired, object, embedded_offset + offset, address, base, only_public, range_start,
                                  range_length, result);
    }
  }
  return found;
}

} // namespace

// T must be a complex type, as its target gives the type of both parts. Each part is cast to that
// type first, so the two copies have equal length: with 8-byte parts the real one fills bytes 0 to
// 7 and the imaginary one bytes 8 to 15.
value_ref_ptr value_literal_complex(value &real, value &imaginary, struct type *t) {
  struct type *part = t->target();
  value_ref_ptr v = allocate_value(t);
  value_ref_ptr re = value_cast(part, real), im = value_cast(part, imaginary);
  const size_t half = check_typedef(part)->length;
  std::span<uint8_t> contents = value_contents_raw(*v);
  std::memcpy(contents.data(), value_contents(*re).data(), half);
  std::memcpy(contents.data() + half, value_contents(*im).data(), half);
  return v;
}

// Tries an upcast, then a downcast guided by the run-time type, then one guided by the static
// layout alone. An empty result is not an error: it means that the classes have the same name or
// that no relation was found, and the caller falls back to another conversion.
value_ref_ptr value_cast_structs(struct type *t_arg, value &v) {
  struct type *t = check_typedef(t_arg), *v_type = check_typedef(v.type);
  if (t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION)
    internal_error(__FILE__, __LINE__, "Precondition is that type is of STRUCT or UNION kind.");
  if (v_type->code() != TYPE_CODE_STRUCT && v_type->code() != TYPE_CODE_UNION)
    internal_error(__FILE__, __LINE__, "Precondition is that value is of STRUCT or UNION kind");
  if (!t->name().empty() && !v_type->name().empty() && t->name() == v_type->name()) return {};
  if (!t->name().empty()) {
    // Upcast: T is looked for by name among the bases of V's class, which needs no run-time type.
    if (value_ref_ptr base = search_struct_field(t->name(), v, 0, v_type, true)) return base;
  }
  if (!v_type->name().empty()) {
    const value_cplus_abi::rtti rtti = cplus_abi().value_rtti_type(v);
    // With a run-time type, the whole object is located first. It is the answer if T names its
    // class; otherwise the base looked up in it is the one named like V's static class.
    if (rtti.type) {
      value_ref_ptr full = value_full_object(v, rtti.type, rtti.full, rtti.top, rtti.using_enclosing);
      value_ref_ptr real = value_at_lazy(rtti.type, value_address(*full));
      if (!t->name().empty() && t->name() == check_typedef(rtti.type)->name()) return real;
      if (value_ref_ptr base = search_struct_field(v_type->name(), *real, 0, check_typedef(rtti.type), true))
        return base;
    }
    // Downcast without help from run-time types: a zero value of T shows where V's class lies
    // inside T. If that base is at offset 16 and V is at 0x2010, the T object is read from 0x2000.
    value_ref_ptr zero = value_zero(t, not_lval);
    if (value_ref_ptr base = search_struct_field(v_type->name(), *zero, 0, t, true)) {
      const CORE_ADDR base_address = value_address(*base) + CORE_ADDR(base->embedded_offset);
      return value_at(t_arg, value_address(v) - base_address);
    }
  }
  return {};
}

// Casting between related classes may move the address, so the object is followed, cast as a class
// and its address taken again. A null pointer skips this and stays null; with a base at offset 8
// it could otherwise come out as 8. SUBCLASS_CHECK true waives that null test.
value_ref_ptr value_cast_pointers(struct type *t, value &pointer, bool subclass_check) {
  struct type *t1 = check_typedef(t), *t2 = check_typedef(pointer.type);
  struct type *target1 = check_typedef(t1->target()), *target2 = check_typedef(t2->target());
  // A reference always refers to an object; only a pointer can be null.
  if (target1->code() == TYPE_CODE_STRUCT && target2->code() == TYPE_CODE_STRUCT &&
      (subclass_check || t2->code() == TYPE_CODE_REF || value_as_long(pointer) != 0)) {
    value_ref_ptr object = t2->code() == TYPE_CODE_REF ? coerce_ref(pointer) : value_ind(pointer);
    if (check_typedef(object->type)->code() != TYPE_CODE_STRUCT)
      internal_error(__FILE__, __LINE__, "Why did coercion fail?");
    if (value_ref_ptr cast = value_cast_structs(target1, *object)) {
      value_ref_ptr address = value_addr(*cast);
      // The address was made from the class with typedefs stripped; the result must carry the type
      // that the caller asked for.
      address->type = t;
      return address;
    }
  }
  // Reached for null pointers, for targets that are not both structs and for classes without a
  // relation: the address bits stay as they are.
  return retyped_copy(pointer, t);
}

// The order of the tests matters: references go first, arrays of open length are handled before
// the operand decays, and numeric conversions come before the fallbacks that compare lengths. When
// the type is already T, the argument itself is returned and not a copy.
value_ref_ptr value_cast(struct type *t, value &arg) {
  if (arg.type == t) return value_ref_ptr(&arg);
  if (check_typedef(t)->code() == TYPE_CODE_REF) {
    struct type *referenced = check_typedef(check_typedef(t)->target());
    value_ref_ptr cast = value_cast(referenced, arg);
    return value_ref(*cast);
  }
  if (check_typedef(arg.type)->code() == TYPE_CODE_REF) {
    value_ref_ptr object = coerce_ref(arg);
    return value_cast(t, *object);
  }
  // T loses its typedefs from here on for the tests, while DECLARED keeps the type as written for
  // the result.
  struct type *declared = t;
  t = check_typedef(t);
  const type_code code1_raw = t->code();
  value_ref_ptr v = coerce_ref(arg);
  struct type *t2 = check_typedef(v->type);

  if (code1_raw == TYPE_CODE_ARRAY) {
    struct type *element = t->target();
    int64_t low, high;
    // A type's length keeps 32 bits: an array whose elements do not fit in it would be cut to its low bits.
    const range_bounds *given = t->fields().empty() ? nullptr : t->fields()[0].type->main_type->bounds();
    if (given && !given->high_undefined && get_discrete_bounds(t->fields()[0].type, low, high) >= 0 && high >= low &&
        (__int128(high) - low + 1) * check_typedef(element)->length != t->length)
      error("Array of %s elements is too large.", plongest(high - low + 1));
    const unsigned element_length = check_typedef(element)->length;
    const range_bounds *bounds = t->fields().empty() ? nullptr : t->fields()[0].type->main_type->bounds();
    // An array type without an upper bound takes its count from the operand: 16 bytes cast to an
    // array of 4-byte elements with lower bound 0 gives bounds 0 to 3. The zero element length is
    // excluded because the count is a quotient.
    if (element_length > 0 && bounds && bounds->high_undefined) {
      struct type *range = t->fields()[0].type;
      int64_t low = 0, high = 0;
      if (get_discrete_bounds(range, low, high) < 0) low = 0, high = 0;
      const int64_t n = t2->length / element_length;
      if (t2->length % element_length != 0) warning("array element type size does not divide object size in cast");
      v->type =
          lookup_array_over(element, range->target() ? range->target() : range, low, n + low - 1, TYPE_CODE_ARRAY);
      return v;
    }
  }

  // In languages with C-style arrays the operand becomes a pointer to its first element, as in C.
  // Vectors are exempt and keep their contents for the size checks below. T2 must be read again
  // afterwards, since the operand's type may have changed.
  if (current_language() && current_language()->c_style_arrays && t2->code() == TYPE_CODE_ARRAY &&
      !t2->main_type->flag_vector)
    v = value_coerce_array(*v);
  if (t2->code() == TYPE_CODE_FUNC) v = value_coerce_function(*v);
  t2 = check_typedef(v->type);
  type_code code2 = t2->code();

  if (code1_raw == TYPE_CODE_COMPLEX) return cast_to_complex(t, *v);

  type_code code1 = code1_raw;
  bool convert_to_boolean = false;
  // Booleans and characters share the integer paths below; the flag remembers that the number must
  // end as 0 or 1.
  if (code1 == TYPE_CODE_BOOL) code1 = TYPE_CODE_INT, convert_to_boolean = true;
  if (code1 == TYPE_CODE_CHAR) code1 = TYPE_CODE_INT;
  if (code2 == TYPE_CODE_BOOL || code2 == TYPE_CODE_CHAR) code2 = TYPE_CODE_INT;
  const bool scalar = is_scalar_code(code2);

  if ((code1 == TYPE_CODE_STRUCT || code1 == TYPE_CODE_UNION) &&
      (code2 == TYPE_CODE_STRUCT || code2 == TYPE_CODE_UNION) && !t->name().empty()) {
    // An empty result is no failure yet: the length comparison and the re-read from memory at the
    // end can still serve.
    if (value_ref_ptr cast = value_cast_structs(declared, *v)) return cast;
  }
  if (code1 == TYPE_CODE_FLT && scalar) return value_from_double(declared, value_as_double(*v));
  if (code1 == TYPE_CODE_DECFLOAT && scalar) {
    // Each encoder writes T's length in bytes in T's byte order, so T may not be longer than 16
    // bytes.
    uint8_t bytes[16];
    const orx_endian order = type_byte_order(t);
    if (code2 == TYPE_CODE_FLT)
      decimal_from_floating(*v, bytes, int(t->length), order);
    else if (code2 == TYPE_CODE_DECFLOAT)
      decimal_convert({value_contents(*v).data(), int(t2->length), type_byte_order(t2)}, bytes, int(t->length), order);
    else
      decimal_from_integral(*v, bytes, int(t->length), order);
    return value_from_decfloat(declared, bytes);
  }
  if ((code1 == TYPE_CODE_INT || code1 == TYPE_CODE_ENUM || code1 == TYPE_CODE_RANGE) &&
      (scalar || code2 == TYPE_CODE_PTR || code2 == TYPE_CODE_MEMBERPTR)) {
    int64_t number;
    // The address is read unsigned: the 4-byte pointer 0x80000000 becomes 2147483648, not a
    // negative number.
    if (code2 == TYPE_CODE_PTR)
      number = int64_t(extract_unsigned_integer(value_contents(*v).data(), t2->length, type_byte_order(t2)));
    else if ((code2 == TYPE_CODE_FLT || code2 == TYPE_CODE_DECFLOAT) && !convert_to_boolean)
      // A float that the integer type cannot hold gives the type's nearest bound, not the low bits of
      // the widest integer's.
      number = float_to_integer(value_as_double(*v), t);
    else
      number = value_as_long(*v);
    // Must come before the number is stored: 256 has a zero low byte, and a one-byte boolean would
    // otherwise get 0 for it.
    if (convert_to_boolean) number = number != 0;
    return value_from_longest(declared, number);
  }
  if (code1 == TYPE_CODE_PTR && (code2 == TYPE_CODE_INT || code2 == TYPE_CODE_ENUM || code2 == TYPE_CODE_RANGE)) {
    const int64_t number = value_as_long(*v);
    // The warning concerns numbers that do not fit an address. With 32 address bits the limit is
    // 4294967296, so -1 passes silently. At 64 bits the test is skipped, as the shift would exceed
    // what `int64_t` can hold.
    const unsigned width = get_type_layout(get_type_arch(t2)).addr_bit;
    if (width < 64) {
      const int64_t limit = int64_t(1) << width;
      if (number >= limit || number <= -limit) warning("value truncated");
    }
    return value_from_longest(declared, number);
  }
  // Of the integers, only zero converts to a method pointer here, as the null one. Its
  // representation is left to the C++ ABI.
  if (code1 == TYPE_CODE_METHODPTR && code2 == TYPE_CODE_INT && value_as_long(*v) == 0) {
    value_ref_ptr result = allocate_value(declared);
    cplus_abi().make_method_ptr(declared, value_contents_writeable(*result).data(), 0, false);
    return result;
  }
  // The null pointer to a data member is -1, because 0 is the valid offset of a first member.
  if (code1 == TYPE_CODE_MEMBERPTR && code2 == TYPE_CODE_INT && value_as_long(*v) == 0)
    return value_from_longest(declared, -1);
  // Vectors convert by keeping their bits, so both sides must have the same length. Without these
  // two checks a vector in memory would reach the re-read below and take in bytes beyond its end
  // or lose some.
  if (code1 == TYPE_CODE_ARRAY && t->main_type->flag_vector && code2 == TYPE_CODE_ARRAY && t2->main_type->flag_vector &&
      t->length != t2->length)
    error("Cannot convert between vector values of different sizes");
  if (code1 == TYPE_CODE_ARRAY && t->main_type->flag_vector && scalar && t->length != t2->length)
    error("can only cast scalar to vector of same size");
  if (code1 == TYPE_CODE_VOID) return value_zero(declared, not_lval);
  // Equal lengths: pointers may need their address adjusted for a base class, anything else left
  // keeps its bits under the new type.
  if (t->length == t2->length) {
    if (code1 == TYPE_CODE_PTR && code2 == TYPE_CODE_PTR) return value_cast_pointers(declared, *v, false);
    return retyped_copy(*v, declared);
  }
  // Lengths differ, but a value in memory can be read again at its address as the new type. A
  // value without such a place has no further bytes to offer, hence the error.
  if (v->lval == lval_memory) return value_at_lazy(declared, value_address(*v));
  error("Invalid cast.");
}

// Checks which pairs of kinds are allowed and leaves the work to `value_cast`. A reference target
// is treated as a pointer: the operand's address is cast to a pointer to the referenced type, and
// the object found there is referred to again.
value_ref_ptr value_reinterpret_cast(struct type *t, value &arg) {
  value_ref_ptr v = coerce_array(arg);
  struct type *real_type = check_typedef(t), *dest_type = t;
  bool is_reference = false;
  if (real_type->code() == TYPE_CODE_REF) {
    is_reference = true;
    v = value_addr(*v);
    dest_type = lookup_pointer_type(real_type->target());
    real_type = check_typedef(dest_type);
  }
  const type_code dest = real_type->code(), source = v->type->code();
  const auto pointerish = [](type_code c) {
    return c == TYPE_CODE_PTR || c == TYPE_CODE_METHODPTR || c == TYPE_CODE_MEMBERPTR;
  };
  // Integers go to and from the three pointer kinds, and each pointer kind goes to itself. Integer
  // to integer is refused, as is a data pointer to a member pointer.
  const bool allowed = (dest == TYPE_CODE_PTR && source == TYPE_CODE_INT) ||
                       (dest == TYPE_CODE_INT && source == TYPE_CODE_PTR) ||
                       ((dest == TYPE_CODE_METHODPTR || dest == TYPE_CODE_MEMBERPTR) && source == TYPE_CODE_INT) ||
                       (dest == TYPE_CODE_INT && (source == TYPE_CODE_METHODPTR || source == TYPE_CODE_MEMBERPTR)) ||
                       (dest == source && pointerish(dest));
  if (!allowed) error("Invalid reinterpret_cast");
  value_ref_ptr result = value_cast(dest_type, *v);
  if (is_reference) {
    value_ref_ptr object = value_ind(*result);
    value_ref_ptr reference = value_ref(*object);
    result = value_cast(t, *reference);
  }
  return result;
}

// Follows the order of the C++ rules: same class, unique base, `void *`, then a search of the
// whole object by its run-time type. The early cases need no run-time type, so they also work for
// classes without virtual functions.
value_ref_ptr value_dynamic_cast(struct type *t, value &original) {
  struct type *resolved = check_typedef(t);
  const bool is_reference = resolved->code() == TYPE_CODE_REF;
  if (resolved->code() != TYPE_CODE_PTR && !is_reference)
    error("Argument to dynamic_cast must be a pointer or reference type");
  struct type *class_type = check_typedef(resolved->target());
  if (resolved->target()->code() != TYPE_CODE_VOID && class_type->code() != TYPE_CODE_STRUCT)
    error("Argument to dynamic_cast must be pointer to class or `void *'");

  // An operand of reference type stands for the object or pointer that it refers to.
  value_ref_ptr operand = coerce_ref(original);
  value_ref_ptr arg = operand;
  struct type *arg_type = check_typedef(arg->type);
  if (resolved->code() == TYPE_CODE_PTR) {
    if (arg_type->code() != TYPE_CODE_PTR && !(arg_type->code() == TYPE_CODE_INT && value_as_long(*arg) == 0))
      error("Argument to dynamic_cast does not have pointer type");
    if (arg_type->code() == TYPE_CODE_PTR) {
      arg_type = check_typedef(arg_type->target());
      if (arg_type->code() != TYPE_CODE_STRUCT) error("Argument to dynamic_cast does not have pointer to class type");
    }
    // Null gives null before anything is dereferenced; an integer operand gets past the test above
    // only when it is zero, so it ends here too.
    if (value_as_long(*arg) == 0) return value_zero(t, not_lval);
    arg = value_ind(*arg);
  } else if (arg_type->code() != TYPE_CODE_STRUCT) {
    error("Argument to dynamic_cast does not have class type");
  } else {
    // The reference refers to the object where it lies: one held in registers has no place to refer to, nor an
    // address at which its virtual table is found.
    value_addr(*arg);
  }

  // Cast the operand, not the object that a pointer points to: read as a pointer, the object would give its first
  // word, its virtual-table pointer.
  if (class_types_same_p(class_type, arg_type)) return value_cast(t, *operand);
  // Upcast: a base that occurs twice in the object has no single address to give, so it is an
  // error and not a null result.
  if (is_ancestor(class_type, arg_type)) {
    const std::span<const uint8_t> contents = value_contents_for_printing(*arg);
    if (is_unique_ancestor(class_type, arg_type, byte_view(contents.data(), contents.size()), arg->embedded_offset,
                           value_address(*arg)))
      return value_cast(t, *operand);
    error("Ambiguous dynamic_cast");
  }
  const value_cplus_abi::rtti rtti = cplus_abi().value_rtti_type(*arg);
  if (rtti.type == nullptr) error("Couldn't determine value's most derived type for dynamic_cast");
  CORE_ADDR address = value_address(*arg);
  // When the value is only part of the object, the address moves to the start of the whole one.
  // The offset to the top counts from the enclosing object if that was used, otherwise from the
  // embedded part, whose own offset is then added.
  if (!rtti.full) address += CORE_ADDR(rtti.top + (rtti.using_enclosing ? 0 : arg->embedded_offset));
  // A pointer to the whole object, not one read from its first word.
  if (resolved->target()->code() == TYPE_CODE_VOID) return value_from_pointer(t, address);

  // The whole object of its run-time type: its bases are walked from there. Read as T, a reference destination
  // would take the object's first word for the address that it refers to.
  value_ref_ptr tem = value_at_lazy(rtti.type, address);
  value_ref_ptr result;
  // Both searches yield an object, while T is a pointer or a reference, so its address or a
  // reference to it is what gets cast.
  auto finish = [&](value_ref_ptr &found) {
    value_ref_ptr taken = is_reference ? value_ref(*found) : value_addr(*found);
    return value_cast(t, *taken);
  };
  // Downcast: the operand's class must be a public base of the target. If the run-time class is
  // the target itself, the whole object is the answer; otherwise a single match within the range
  // is needed.
  if (is_public_ancestor(arg_type, class_type)) {
    if (class_types_same_p(rtti.type, class_type)) return finish(tem);
    const CORE_ADDR start = address;
    if (dynamic_cast_check(class_type, *tem, tem->embedded_offset, value_address(*tem), rtti.type, false, &start,
                           arg_type->length, result) == 1)
      return finish(result);
  }
  // The first search may have left an object here even though its count was not 1.
  result = {};
  // Cast across the hierarchy: the operand's class must be a public base of the run-time class,
  // and the target must occur exactly once when private and protected bases are passed over.
  if (is_public_ancestor(arg_type, rtti.type) &&
      dynamic_cast_check(class_type, *tem, tem->embedded_offset, value_address(*tem), rtti.type, true, nullptr, 0,
                         result) == 1)
    return finish(result);
  // A failed cast is a null pointer for pointers; a reference cannot be null, so it raises an
  // error, as C++ throws an exception there.
  if (!is_reference) return value_zero(t, not_lval);
  error("dynamic_cast failed");
}

} // namespace vesk
