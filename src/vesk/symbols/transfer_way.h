// Which runs of a conditional transfer a stop at it counts.
#pragma once

#include <cstdint>

namespace vesk {

/// A place that is a conditional branch into the code asked for, which runs also where control does not go there,
/// counts a stop only on the branch's way in: where it is taken, or where it is not taken and goes on past its delay
/// slot. Any other place counts every stop.
enum class transfer_way : uint8_t { either, taken, not_taken };

} // namespace vesk
