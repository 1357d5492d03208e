// What the reader and the writer of stabs must agree on.
#pragma once

#include "corvel/debuginfo/model/types.h"

namespace corvel {

/// The size of an int, an enumeration and a pointer.
inline constexpr unsigned stab_int_size = 4;

inline constexpr unsigned decimal = 10;

/// The largest value of `size` bytes, which are 1 to 8.
constexpr uint64_t largest_unsigned(unsigned size) { return UINT64_MAX >> (sizeof(uint64_t) - size) * bits_per_byte; }

/// How the upper bound of an unsigned integer of eight bytes is spelt; "-1" would mean one of four.
inline constexpr std::string_view stab_largest_unsigned = "01777777777777777777777";

/// The digits of the visibilities, in their order.
inline constexpr std::string_view stab_visibility_digits = "210";

/// The letters for a method that is neither const nor volatile, const, volatile, and both.
inline constexpr std::string_view stab_qualifier_letters = "ABCD";

} // namespace corvel
