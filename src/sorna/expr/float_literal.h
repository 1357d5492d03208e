// Decimal floating-point literals, and their IEEE encodings.
#pragma once

#include "libquarn/bytes.h"
#include "sorna/source/cursor.h"

namespace sorna {

class assembly;

struct float_extent {
  size_t length = 0;
  bool exponent_overflow = false;
};

/// How much of the start of `text` is a floating-point number. Expressions can hold one but never use its value.
float_extent scan_float(std::string_view text);

/// Reads a number and gives its bytes in the format `kind`: 'f', 'd' or 'x'. One that the format cannot hold is
/// reported, and gives the invalid pattern.
byte_vector md_atof(assembly &as, cursor &in, char kind);

} // namespace sorna
