// Values to host numbers and back, bit-fields, and the fields of struct values. Every operator, cast and printer
// converts through these, so their rules are those of the whole expression language.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/values/value.h"

#include <cstdint>
#include <optional>

namespace vesk {

struct type;

/// The integer the bytes of T hold; a float is truncated toward zero, and one beyond 64 bits gives the nearest bound.
int64_t unpack_long(struct type *t, const uint8_t *bytes);
CORE_ADDR unpack_pointer(struct type *t, const uint8_t *bytes);
struct unpacked_double {
  long double number;
  /// The bytes are not a number of the type's floating format.
  bool invalid;
};
unpacked_double unpack_double(struct type *t, const uint8_t *bytes);

/// The integer type's bound nearest to NUMBER when NUMBER does not fit, else NUMBER truncated toward zero; NaN is 0.
int64_t float_to_integer(long double number, const struct type *integer_type);

/// The bits [8 x embedded offset + bitpos, + bitsize) of the bytes, sign-extended for a signed field type; nothing when
/// they are unavailable in ORIGINAL. A bit size of 0 reads the whole field type.
std::optional<int64_t> unpack_value_bits_as_long(struct type *field_type, const uint8_t *bytes, int embedded_offset,
                                                 int bitpos, int bitsize, const value *original);
std::optional<int64_t> unpack_value_field_as_long(struct type *struct_type, const uint8_t *bytes, int embedded_offset,
                                                  int fieldno, const value *original);
int64_t unpack_field_as_long(struct type *struct_type, const uint8_t *bytes, int fieldno);
value_ref_ptr value_field_bitfield(struct type *struct_type, int fieldno, const uint8_t *bytes, int embedded_offset,
                                   const value &v);

/// Stores a bit-field in place, touching no byte outside it; warns when NUMBER does not fit.
void modify_field(struct type *t, uint8_t *buffer, int64_t number, int bitpos, int bitsize);
void pack_long(uint8_t *buffer, struct type *t, int64_t number);
void pack_unsigned_long(uint8_t *buffer, struct type *t, uint64_t number);

value_ref_ptr value_from_longest(struct type *t, int64_t number);
value_ref_ptr value_from_ulongest(struct type *t, uint64_t number);
value_ref_ptr value_from_pointer(struct type *t, CORE_ADDR address);
value_ref_ptr value_from_double(struct type *t, long double number);
value_ref_ptr value_from_contents(struct type *t, const uint8_t *bytes);
/// A memory value at ADDRESS: lazy without bytes.
value_ref_ptr value_from_contents_and_address(struct type *t, const uint8_t *bytes, CORE_ADDR address);
/// Stores NUMBER in the floating format of T.
void store_typed_floating(uint8_t *buffer, const struct type *t, long double number);

int64_t value_as_long(value &v);
long double value_as_double(value &v);
CORE_ADDR value_as_address(value &v);

/// The referenced object of a reference, as a lazy memory value; any other value unchanged.
value_ref_ptr coerce_ref(value &v);
/// After `coerce_ref`, what an array or a function decays to where that is needed.
value_ref_ptr coerce_array(value &v);

/// Whether the virtual table of an object held in V can be read: through the object's address, which only a value in
/// memory has.
inline bool value_has_virtual_table(const value &v) { return v.lval == lval_memory; }
/// Where base FIELDNO of class T begins within V, whose data of type T starts at byte EMBEDDED_OFFSET of V's contents;
/// nothing for a virtual base of an object whose virtual table cannot be read.
std::optional<int> value_baseclass_offset(value &v, struct type *t, int fieldno, int embedded_offset);

/// Field FIELDNO of a struct value V of type T, whose own data starts OFFSET bytes into V.
value_ref_ptr value_primitive_field(value &v, int offset, int fieldno, struct type *t);
value_ref_ptr value_field(value &v, int fieldno);
/// The sub-object of type T at OFFSET bytes into the object V (after its embedded offset), in V's place: a member
/// that is neither a base class nor a bitfield.
value_ref_ptr value_component(value &v, struct type *t, int offset);
/// Static member FIELDNO of struct type T: at its address, or found by its physical name as a variable or a minimal
/// symbol; an optimized-out value of T when it is neither.
value_ref_ptr value_static_field(struct type *t, int fieldno);

/// Whether a type code packs and unpacks as an integer.
bool is_integral_code(int code);

} // namespace vesk
