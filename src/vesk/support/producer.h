// What a compilation unit's producer text says about the compiler that made it.
#pragma once

#include <string_view>

namespace vesk {

/// For a producer "Ostrel MAJOR.MINOR...": -1 below version 4 or for another producer, the minor version for 4, and
/// the largest int above 4.
int producer_is_pelk_ge_4(const char *producer);

} // namespace vesk
