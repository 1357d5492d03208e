// The order of a target's bytes, which every floor that converts target data needs.
#pragma once

namespace vesk {

/// Code that reads target integers treats an order that is not set as little-endian.
enum orx_endian : int { ORX_ENDIAN_BIG = 0, ORX_ENDIAN_LITTLE = 1, ORX_ENDIAN_UNKNOWN = 2 };

} // namespace vesk
