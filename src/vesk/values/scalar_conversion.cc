/*
 * Turns the bytes of target values into host integers, floating numbers and addresses, packs such
 * numbers back, and cuts fields, bases and bit-fields out of struct values. Reads meet in
 * `unpack_long` and `unpack_double`, which resolve typedefs and hand over to one another by type
 * code; integers and pointers are written through `pack_long` and `pack_unsigned_long`. Values are
 * fetched before their bytes are converted, while the field functions keep a lazy struct's parts
 * lazy where they can. Those functions share one scheme: `offset` places a value's contents, and
 * `embedded_offset` tells where the object of its type starts within them.
 */
#include "vesk/values/scalar_conversion.h"

#include "libquarn/floatformat.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/class_layout.h"
#include "vesk/types/target_float.h"
#include "vesk/types/type.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/debugger_values.h"
#include "vesk/values/decimal_float.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/variable_reading.h"

#include <cmath>
#include <limits>

namespace vesk {
namespace {

/// The format of a float type's bytes: its own, or the IEEE format of its length, big-endian as the target is.
const floatformat &float_format(const struct type *t) {
  // A format carried by the type wins over its length. Without one, a length other than 4, 8 or 16
  // ends in an error.
  if (t->main_type->type_specific_field == TYPE_SPECIFIC_FLOATFORMAT && t->main_type->type_specific.floatformat)
    return *t->main_type->type_specific.floatformat[0];
  switch (t->length) {
  case 4: return floatformat_ieee_single_big;
  case 8: return floatformat_ieee_double_big;
  case 16: return floatformat_ia64_quad_big;
  default: error("Unexpected type encountered for floating constant.");
  }
}

} // namespace

// `unpack_long`, `pack_long` and `pack_unsigned_long` share this list, so a code added here
// becomes readable and writable at once. Pointers and references are left out because those
// functions convert them as typed addresses in a branch of their own.
bool is_integral_code(int code) {
  switch (code) {
  case TYPE_CODE_ENUM:
  case TYPE_CODE_FLAGS:
  case TYPE_CODE_INT:
  case TYPE_CODE_RANGE:
  case TYPE_CODE_MEMBERPTR:
  case TYPE_CODE_CHAR:
  case TYPE_CODE_BOOL: return true;
  default: return false;
  }
}

// An unsigned result travels in the bits of the int64_t, so a caller must cast it back to uint64_t
// to read numbers from 2^63 up. Without an integer type the bounds are those of a signed 64-bit
// integer.
int64_t float_to_integer(long double number, const struct type *integer_type) {
  // Comparisons with NaN are false, so without this test it would slip past both bounds and reach
  // a cast whose result is undefined.
  if (std::isnan(number)) return 0;
  const unsigned bits =
      integer_type ? std::min(64u, 8 * check_typedef(const_cast<struct type *>(integer_type))->length) : 64;
  const bool is_unsigned = integer_type && check_typedef(const_cast<struct type *>(integer_type))->is_unsigned();
  // For 8 bits the bounds are 0 and 255 when unsigned, -128 and 127 when signed: 300 gives 255 or
  // 127, and -3.7 gives 0 or -3. They are applied before the cast because C++ leaves the
  // conversion of an out-of-range floating number undefined.
  const long double high = is_unsigned ? std::ldexp(1.0L, int(bits)) - 1 : std::ldexp(1.0L, int(bits) - 1) - 1;
  const long double low = is_unsigned ? 0 : -std::ldexp(1.0L, int(bits) - 1);
  if (number >= high) return is_unsigned ? int64_t(uint64_t(high)) : int64_t(high);
  if (number <= low) return int64_t(low);
  number = std::trunc(number);
  return is_unsigned ? int64_t(uint64_t(number)) : int64_t(number);
}

int64_t unpack_long(struct type *t, const uint8_t *bytes) {
  t = check_typedef(t);
  if (t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF) return int64_t(extract_typed_address(bytes, t));
  if (is_integral_code(t->code())) {
    const orx_endian order = type_byte_order(t);
    // The type's signedness decides how a short integer is widened: the single byte 0xff becomes
    // 255 or -1.
    return t->is_unsigned() ? int64_t(extract_unsigned_integer(bytes, t->length, order))
                            : extract_signed_integer(bytes, t->length, order);
  }
  // The `invalid` flag is dropped here, so bytes that are no number of the format read as 0.
  // `value_as_double` is the one that turns them into an error.
  if (t->code() == TYPE_CODE_FLT) return float_to_integer(unpack_double(t, bytes).number, nullptr);
  // A decimal float converts through its value, as a binary one does: (int) 2.5dd is 2.
  if (t->code() == TYPE_CODE_DECFLOAT)
    return float_to_integer(decimal_to_doublest(bytes, int(t->length), type_byte_order(t)), nullptr);
  error("Value can't be converted to integer.");
}

CORE_ADDR unpack_pointer(struct type *t, const uint8_t *bytes) { return CORE_ADDR(unpack_long(t, bytes)); }

unpacked_double unpack_double(struct type *t, const uint8_t *bytes) {
  t = check_typedef(t);
  if (t->code() == TYPE_CODE_FLT) {
    const floatformat &format = float_format(t);
    // Validity is judged on the bytes the format covers, which can be fewer than the type's
    // length, and before any number is extracted from them.
    const byte_view view(bytes, format.byte_size());
    if (!floatformat_is_valid(format, view)) return {0, true};
    return {extract_typed_floating(byte_view(bytes, t->length), t), false};
  }
  if (t->code() == TYPE_CODE_DECFLOAT) return {decimal_to_doublest(bytes, int(t->length), type_byte_order(t)), false};
  // This cannot recurse without end: `unpack_long` comes back here for TYPE_CODE_FLT alone, which
  // has been dealt with above.
  const int64_t number = unpack_long(t, bytes);
  // The bits must be read as unsigned again before widening: 64 set bits are 2^64 - 1 for an
  // unsigned type and -1 for a signed one.
  return {t->is_unsigned() ? (long double)uint64_t(number) : (long double)number, false};
}

// T must already be free of typedefs, since its length is read as it stands. The `byte_span`
// argument selects the other overload, so this does not call itself.
void store_typed_floating(uint8_t *buffer, const struct type *t, long double number) {
  // Through the format's fields, rounded to nearest: not through a host double, which would round twice or cut.
  vesk::store_typed_floating(byte_span(buffer, t->length), t, number);
}

namespace {

// A bit position of 10 and a size of 3 move one byte on and leave bit 2 of a one-byte read; the
// shift is then 2 on a little-endian target and 8 - 2 - 3 = 3 on a big-endian one.
int64_t unpack_bits(struct type *field_type, const uint8_t *bytes, int embedded_offset, int bitpos, int bitsize) {
  field_type = check_typedef(field_type);
  bytes += embedded_offset + bitpos / 8;
  if (bitsize == 0) return unpack_long(field_type, bytes);
  const size_t length = size_t(bitpos % 8 + bitsize + 7) / 8;
  const orx_endian order = type_byte_order(field_type);
  // Bits are numbered from the most significant end on a big-endian target.
  const int shift = order == ORX_ENDIAN_BIG ? int(8 * length) - bitpos % 8 - bitsize : bitpos % 8;
  uint64_t number = extract_unsigned_integer(bytes, length, order) >> shift;
  // A shift by 64 would be undefined, and a full-width field needs neither mask nor sign. For a
  // signed 3-bit field, 101 has its top bit set and is filled up with ones to give -3.
  if (bitsize < 64) {
    number &= (uint64_t(1) << bitsize) - 1;
    if (!field_type->is_unsigned() && (number & (uint64_t(1) << (bitsize - 1))) != 0) number |= ~uint64_t(0) << bitsize;
  }
  return int64_t(number);
}

} // namespace

std::optional<int64_t> unpack_value_bits_as_long(struct type *field_type, const uint8_t *bytes, int embedded_offset,
                                                 int bitpos, int bitsize, const value *original) {
  // ORIGINAL is the value whose contents BYTES are: the same offsets index both, one for
  // availability and the other for the data.
  if (original == nullptr) internal_error(__FILE__, __LINE__, "original_value != NULL");
  if (!value_bits_available(*original, 8 * embedded_offset + bitpos, bitsize)) return std::nullopt;
  return unpack_bits(field_type, bytes, embedded_offset, bitpos, bitsize);
}

std::optional<int64_t> unpack_value_field_as_long(struct type *struct_type, const uint8_t *bytes, int embedded_offset,
                                                  int fieldno, const value *original) {
  if (original == nullptr) internal_error(__FILE__, __LINE__, "val != NULL");
  const field &f = check_typedef(struct_type)->fields()[size_t(fieldno)];
  return unpack_value_bits_as_long(f.type, bytes, embedded_offset, f.loc.bitpos, int(f.bitsize), original);
}

// No value is passed, so availability is not looked at; a caller that has the value uses
// `unpack_value_field_as_long`.
int64_t unpack_field_as_long(struct type *struct_type, const uint8_t *bytes, int fieldno) {
  const field &f = check_typedef(struct_type)->fields()[size_t(fieldno)];
  return unpack_bits(f.type, bytes, 0, f.loc.bitpos, int(f.bitsize));
}

value_ref_ptr value_field_bitfield(struct type *struct_type, int fieldno, const uint8_t *bytes, int embedded_offset,
                                   const value &v) {
  const field &f = check_typedef(struct_type)->fields()[size_t(fieldno)];
  // The result is a full-width value of the field's type holding the widened number, with no bit
  // position and no location set on it. One unavailable bit makes the whole of it unavailable.
  value_ref_ptr result = allocate_value(f.type);
  if (const std::optional<int64_t> number =
          unpack_value_field_as_long(struct_type, bytes, embedded_offset, fieldno, &v))
    pack_long(value_contents_raw(*result).data(), f.type, *number);
  else
    mark_value_bytes_unavailable(*result, 0, int(check_typedef(f.type)->length));
  return result;
}

// Both readings of the field are accepted: 3 bits take -4 to 7 without a warning. For -2, setting
// the low two bits gives all ones, so it is cut to 110; -5 fails that test, draws the warning and
// is stored as 011.
void modify_field(struct type *t, uint8_t *buffer, int64_t number, int bitpos, int bitsize) {
  const uint64_t mask = bitsize >= 64 ? ~uint64_t(0) : (uint64_t(1) << bitsize) - 1;
  uint64_t v = uint64_t(number);
  // A negative number that fits has every bit above the field's top bit set.
  if (bitsize > 0 && bitsize < 64 && (v | (mask >> 1)) == ~uint64_t(0)) v &= mask;
  if ((v & ~mask) != 0) {
    warning("Value does not fit in %d bits.", bitsize);
    v &= mask;
  }
  buffer += bitpos / 8;
  bitpos %= 8;
  const size_t length = size_t(bitpos + bitsize + 7) / 8;
  const orx_endian order = type_byte_order(t);
  // The smallest run of bytes that covers the field is read, changed and written back, which keeps
  // the neighbouring bits. Storing 2 in bits 2 to 4 of a little-endian 0xff clears 0x1c and sets
  // 0x08, giving 0xeb.
  uint64_t word = extract_unsigned_integer(buffer, length, order);
  const int shift = order == ORX_ENDIAN_BIG ? int(8 * length) - bitpos - bitsize : bitpos;
  word = (word & ~(mask << shift)) | v << shift;
  store_unsigned_integer(buffer, length, order, word);
}

// The inverse of `unpack_long` for integers and addresses. Floats are refused, not converted: they
// go through `value_from_double`.
void pack_long(uint8_t *buffer, struct type *t, int64_t number) {
  t = check_typedef(t);
  if (is_integral_code(t->code()))
    store_signed_integer(buffer, t->length, type_byte_order(t), number);
  else if (t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF)
    store_typed_address(buffer, t, CORE_ADDR(number));
  else
    error("Unexpected type (%d) encountered for integer constant.", int(t->code()));
}

void pack_unsigned_long(uint8_t *buffer, struct type *t, uint64_t number) {
  t = check_typedef(t);
  if (is_integral_code(t->code()))
    store_unsigned_integer(buffer, t->length, type_byte_order(t), number);
  else if (t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF)
    store_typed_address(buffer, t, CORE_ADDR(number));
  else
    error("Unexpected type (%d) encountered for unsigned integer constant.", int(t->code()));
}

value_ref_ptr value_from_longest(struct type *t, int64_t number) {
  value_ref_ptr v = allocate_value(t);
  pack_long(value_contents_raw(*v).data(), t, number);
  return v;
}

value_ref_ptr value_from_ulongest(struct type *t, uint64_t number) {
  value_ref_ptr v = allocate_value(t);
  pack_unsigned_long(value_contents_raw(*v).data(), t, number);
  return v;
}

// The type's code is not checked here, so the caller must pass one that holds an address.
value_ref_ptr value_from_pointer(struct type *t, CORE_ADDR address) {
  value_ref_ptr v = allocate_value(t);
  store_typed_address(value_contents_raw(*v).data(), check_typedef(t), address);
  return v;
}

value_ref_ptr value_from_double(struct type *t, long double number) {
  struct type *resolved = check_typedef(t);
  // The resolved type serves for both the check and the store, since `store_typed_floating` does
  // not look through typedefs; the value itself is allocated with T as given.
  if (resolved->code() != TYPE_CODE_FLT) error("Unexpected type encountered for floating constant.");
  value_ref_ptr v = allocate_value(t);
  store_typed_floating(value_contents_raw(*v).data(), resolved, number);
  return v;
}

// BYTES must hold at least the resolved type's length. They are copied, so the caller's buffer may
// go away afterwards.
value_ref_ptr value_from_contents(struct type *t, const uint8_t *bytes) {
  value_ref_ptr v = allocate_value(t);
  std::copy(bytes, bytes + check_typedef(t)->length, value_contents_raw(*v).begin());
  return v;
}

value_ref_ptr value_from_contents_and_address(struct type *t, const uint8_t *bytes, CORE_ADDR address) {
  value_ref_ptr v = bytes ? value_from_contents(t, bytes) : allocate_value_lazy(t);
  v->lval = lval_memory;
  v->address = address;
  return v;
}

int64_t value_as_long(value &v) {
  // Decaying first means that a reference gives the number it refers to, and a C-style array gives
  // its address.
  value_ref_ptr decayed = coerce_array(v);
  return unpack_long(decayed->type, value_contents(*decayed).data());
}

// Nothing is coerced here, so a reference would give its address as a number; callers follow
// references first.
long double value_as_double(value &v) {
  const unpacked_double d = unpack_double(v.type, value_contents(v).data());
  if (d.invalid) error("Invalid floating value found in program.");
  return d.number;
}

CORE_ADDR value_as_address(value &v) {
  const type_code code = check_typedef(v.type)->code();
  // A function's contents are its code, not a pointer, so the answer is where the value itself
  // lies.
  if (code == TYPE_CODE_FUNC || code == TYPE_CODE_METHOD) return value_address(v);
  value_ref_ptr decayed = coerce_array(v);
  return CORE_ADDR(unpack_long(decayed->type, value_contents(*decayed).data()));
}

value_ref_ptr coerce_ref(value &v) {
  // A computed value may know its referent without an address in memory. When its hook answers
  // null, the general path below is taken.
  if (v.lval == lval_computed && v.computed_funcs && check_typedef(v.type)->code() == TYPE_CODE_REF)
    if (value *answer = v.computed_funcs->coerce_ref(v)) return value_ref_ptr(answer);
  struct type *t = check_typedef(v.type);
  if (t->code() != TYPE_CODE_REF) return value_ref_ptr(&v);
  const CORE_ADDR address = unpack_pointer(v.type, value_contents(v).data());
  // The object is made with the enclosing type's target and then narrowed to the declared target
  // at `pointed_to_offset`, so the whole object around a base stays reachable.
  struct type *target = check_typedef(v.enclosing_type)->target();
  value_ref_ptr referenced = value_from_contents_and_address(target, nullptr, address);
  referenced->type = t->target();
  referenced->embedded_offset = v.pointed_to_offset;
  return referenced;
}

// Arrays decay to pointers through the debugger-built values of the expression evaluator; values alone do not.
value_ref_ptr coerce_array(value &v) {
  // References go first, so that a reference to an array or a function decays as well.
  value_ref_ptr decayed = coerce_ref(v);
  struct type *t = check_typedef(decayed->type);
  // No current language counts as C-style. Vectors stay whole in every language, while functions
  // decay in every language.
  const bool c_style = current_language() == nullptr || current_language()->c_style_arrays;
  if (t->code() == TYPE_CODE_ARRAY && !t->main_type->flag_vector && c_style) return value_coerce_array(*decayed);
  if (t->code() == TYPE_CODE_FUNC) return value_coerce_function(*decayed);
  return decayed;
}

std::optional<int> value_baseclass_offset(value &v, struct type *t, int fieldno, int embedded_offset) {
  t = check_typedef(t);
  // A non-virtual base has a fixed place in the class; a virtual one depends on the object, so its
  // offset has to be found through the virtual table.
  if (!base_is_virtual(t, fieldno)) return t->fields()[size_t(fieldno)].loc.bitpos / 8;
  if (!value_has_virtual_table(v)) return std::nullopt;
  const std::span<const uint8_t> contents = value_contents_for_printing(v);
  return baseclass_offset(t, fieldno, byte_view(contents.data(), contents.size()), embedded_offset, value_address(v));
}

// Bit-fields, bases and other members part ways here: a bit-field stays tied to its parent, a base
// keeps the enclosing object's contents, and anything else is cut out by `value_component`.
value_ref_ptr value_primitive_field(value &v, int offset, int fieldno, struct type *t) {
  t = check_typedef(t);
  const field &f = t->fields()[size_t(fieldno)];
  struct type *field_type = f.type;
  const size_t field_length = check_typedef(field_type)->length;
  value_ref_ptr result;
  if (f.bitsize != 0) {
    // A parent kept in part (pieces of it optimized out) gives each bit-field the bits of its own.
    if (value_entirely_optimized_out(v)) {
      result = allocate_optimized_out_value(field_type);
    } else {
      // In a 32-bit container, position 37 and size 3 give bit 5 at byte 4. Position 30 and size 5
      // would cross its end, so the read starts at byte 3 with bit 6.
      const int size = int(f.bitsize), position = f.loc.bitpos;
      const int container = int(8 * field_length);
      result = allocate_value_lazy(field_type);
      result->bitsize = size;
      // One aligned read of the container when the field lies within it.
      result->bitpos =
          position % container + size <= container && field_length <= 8 ? position % container : position % 8;
      result->offset = v.embedded_offset + offset + (position - result->bitpos) / 8;
      result->parent = value_ref_ptr(&v);
      if (!v.lazy) value_fetch_lazy(*result);
    }
  } else if (fieldno < n_baseclasses(t)) {
    // A base subobject keeps the whole enclosing object: its own virtual bases lie there, outside the base. A
    // register or computed object is fetched first, since neither can be read later as a lazy value whose
    // enclosing type is not its type.
    if ((v.lval == lval_register || v.lval == lval_computed) && v.lazy) value_fetch_lazy(v);
    std::optional<int> found_offset;
    if (!value_entirely_optimized_out(v)) found_offset = value_baseclass_offset(v, t, fieldno, v.embedded_offset);
    // An unreadable virtual table ends the same way as a wholly optimized-out object: the base is
    // reported as optimized out.
    if (!found_offset) {
      result = allocate_optimized_out_value(field_type);
    } else {
      const int base_offset = *found_offset;
      struct type *whole = v.enclosing_type;
      if (v.lazy) {
        result = allocate_value_lazy(whole);
      } else {
        result = allocate_value(whole);
        value_contents_copy_raw(*result, 0, v, 0, int(check_typedef(whole)->length));
        // A partly missing object does not spoil the base: it is marked only when bits of its own
        // are missing.
        result->optimized_out = v.optimized_out && !value_bits_valid(v, 8 * (offset + v.embedded_offset + base_offset),
                                                                     int(8 * field_length));
      }
      result->type = field_type;
      // The contents still begin where the enclosing object does, so `offset` stays and
      // `embedded_offset` moves: with V's at 16, OFFSET 0 and the base at 8, it becomes 24.
      result->offset = v.offset;
      result->embedded_offset = offset + v.embedded_offset + base_offset;
    }
  } else {
    // Returns directly, because `value_component` sets the location, register and frame itself.
    return value_component(v, field_type, offset + f.loc.bitpos / 8);
  }
  set_value_component_location(*result, v);
  result->regnum = v.regnum;
  result->frame_id_of_register = v.frame_id_of_register;
  return result;
}

value_ref_ptr value_component(value &v, struct type *t, int offset) {
  value_ref_ptr result;
  // An object made of pieces can lack some of them: the part keeps the bytes that were there, and the pieces
  // tell, by its place in the object, which of its bits are missing.
  if (value_entirely_optimized_out(v)) {
    result = allocate_optimized_out_value(t);
  } else if (v.lazy) {
    result = allocate_value_lazy(t);
  } else {
    result = allocate_value(t);
    const int length = int(check_typedef(t)->length);
    value_contents_copy_raw(*result, result->embedded_offset, v, v.embedded_offset + offset, length);
    result->optimized_out = v.optimized_out && !value_bits_valid(v, 8 * (v.embedded_offset + offset), 8 * length);
  }
  // Here the contents begin at the member, so all three distances go into `offset`: 4, 12 and 8
  // give 24.
  result->offset = v.offset + offset + v.embedded_offset;
  set_value_component_location(*result, v);
  result->regnum = v.regnum;
  result->frame_id_of_register = v.frame_id_of_register;
  return result;
}

value_ref_ptr value_field(value &v, int fieldno) { return value_primitive_field(v, 0, fieldno, v.type); }

value_ref_ptr value_static_field(struct type *t, int fieldno) {
  const field &f = check_typedef(t)->fields()[size_t(fieldno)];
  switch (f.loc_kind) {
  case FIELD_LOC_KIND_PHYSADDR: return value_from_contents_and_address(f.type, nullptr, f.loc.physaddr);
  case FIELD_LOC_KIND_PHYSNAME: {
    const std::string_view name = f.loc.physname ? std::string_view(f.loc.physname) : std::string_view();
    // A full symbol comes first and is read without a frame. A minimal symbol supplies just an
    // address, so the field's declared type is put on it.
    if (const symbol *sym = lookup_symbol(name, nullptr, VAR_DOMAIN, nullptr))
      return default_read_var_value(*sym, nullptr);
    if (const bound_minimal_symbol found = lookup_minimal_symbol(name))
      return value_from_contents_and_address(f.type, nullptr, found.address());
    // Neither a variable nor a symbol: the member was optimized away, and the class stands for it.
    return allocate_optimized_out_value(t);
  }
  default: internal_error(__FILE__, __LINE__, "unexpected field location kind");
  }
}

} // namespace vesk
