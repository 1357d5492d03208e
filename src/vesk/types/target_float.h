// Target floating-point numbers: reading, writing and converting them field by field from a format description, so
// that nothing depends on the host sharing a target's format. Conversions between two formats are exact whenever the
// destination can hold the value, and round to nearest, ties to even, otherwise; subnormals and negative zero
// survive.
#pragma once

#include "libquarn/bytes.h"
#include "libquarn/floatformat.h"

#include <string>

namespace vesk {

struct type;

/// The widest host floating type; what values and arithmetic work in.
using DOUBLEST = long double;

enum float_kind { float_nan, float_infinite, float_zero, float_normal, float_subnormal };

/// The most bytes a format may take.
inline constexpr unsigned FLOATFORMAT_LARGEST_BYTES = 16;

/// The format of a float type: the one its format pair names for its architecture's byte order, else the one its
/// architecture uses for floats of its size. Errors when there is none.
const floatformat *floatformat_from_type(const type *t);

void floatformat_to_doublest(const floatformat *format, byte_view bytes, DOUBLEST &out);
/// Writes `format.byte_size()` bytes.
void floatformat_from_doublest(const floatformat *format, DOUBLEST value, byte_span out);
bool floatformat_is_negative(const floatformat *format, byte_view bytes);
float_kind floatformat_classify(const floatformat *format, byte_view bytes);
/// The mantissa in hexadecimal, or nothing for a format without NaNs.
std::optional<std::string> floatformat_mantissa(const floatformat *format, byte_view bytes);
/// Converts between two formats without passing through a host type; `out` takes `to.byte_size()` bytes.
void floatformat_convert(const floatformat *from, byte_view bytes, const floatformat *to, byte_span out);

DOUBLEST extract_typed_floating(byte_view bytes, const type *t);
/// Fills the type's whole length: bytes beyond the format stay zero.
void store_typed_floating(byte_span bytes, const type *t, DOUBLEST value);
void convert_typed_floating(byte_view from, const type *from_type, byte_span to, const type *to_type);

} // namespace vesk
