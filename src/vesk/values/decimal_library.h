// The parts of the decimal library that it ships without a header: its interchange formats and the conversions
// between them and its working numbers in the densely packed encoding, which is the one SPARC programs hold.
#pragma once

#include <cstdint>

#define DECNUMDIGITS 34
#include <decnumber/decContext.h>
#include <decnumber/decNumber.h>

namespace vesk::decimal_library {

/// The library's interchange formats: the bytes of the encoding in host byte order.
struct decimal32 {
  uint8_t bytes[4];
};
struct decimal64 {
  uint8_t bytes[8];
};
struct decimal128 {
  uint8_t bytes[16];
};

} // namespace vesk::decimal_library

extern "C" {
decNumber *__dpd32ToNumber(const vesk::decimal_library::decimal32 *, decNumber *);
decNumber *__dpd64ToNumber(const vesk::decimal_library::decimal64 *, decNumber *);
decNumber *__dpd128ToNumber(const vesk::decimal_library::decimal128 *, decNumber *);
vesk::decimal_library::decimal32 *__dpd32FromNumber(vesk::decimal_library::decimal32 *, const decNumber *,
                                                    decContext *);
vesk::decimal_library::decimal64 *__dpd64FromNumber(vesk::decimal_library::decimal64 *, const decNumber *,
                                                    decContext *);
vesk::decimal_library::decimal128 *__dpd128FromNumber(vesk::decimal_library::decimal128 *, const decNumber *,
                                                      decContext *);
}
