// Copying one object or core file into an output that has just been opened.
#pragma once

#include "corvel/trasker/settings.h"
#include "orx/core/handle.h"

namespace corvel {

enum class copy_outcome {
  copied,  ///< The output is ready to be closed, which must happen while the input is still open.
  refused, ///< The input is nothing that the output's format can take.
  failed,
};

/// Any outcome but the first comes after a message.
[[nodiscard]] copy_outcome copy_object(const copy_settings &settings, orx &input, orx &output);

} // namespace corvel
