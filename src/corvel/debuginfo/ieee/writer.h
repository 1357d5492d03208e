// Writes a model as IEEE-695 debugging records, for the ".debug" section of an object of that format.
#pragma once

#include "corvel/debuginfo/model/debug_handle.h"
#include "libquarn/bytes.h"

namespace corvel {

/// The contents of the ".debug" section of `output`, whose sections and name the records describe; empty when there is
/// nothing to write. Nothing, after a message, when the model cannot be written.
std::optional<byte_vector> write_ieee_debugging_info(debug_handle &model, const orx &output);

} // namespace corvel
