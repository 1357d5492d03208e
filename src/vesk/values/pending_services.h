// Services of the values that the parser reads: the input radix and decimal floating-point conversion.
#pragma once

#include "vesk/support/byte_order.h"

#include <cstdint>
#include <string_view>

namespace vesk {

unsigned input_radix();
void decimal_from_string(uint8_t *out, int length, orx_endian order, std::string_view text);

} // namespace vesk
