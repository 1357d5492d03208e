// Builds a model from IEEE-695 debugging records, as an object of that format keeps them in its ".debug" section.
#pragma once

#include "corvel/debuginfo/model/debug_handle.h"
#include "libquarn/bytes.h"

namespace corvel {

/// `file` names the messages, and its architecture and sections give register numbers and section addresses. The
/// first damage is reported and ends the reading with false; what was read before it stays in `model`. Names are
/// copied, so `bytes` need not outlive the model.
[[nodiscard]] bool parse_ieee(debug_handle &model, const orx &file, byte_view bytes);

} // namespace corvel
