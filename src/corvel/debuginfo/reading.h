// Finds the debugging information of an object, in whichever of the older formats it is, and reads it into a model.
#pragma once

#include "corvel/debuginfo/model/debug_handle.h"
#include "orx/core/symbol.h"

namespace corvel {

enum class debug_read_result : uint8_t {
  complete,
  absent,
  damaged, ///< This has been reported, and the model is of no use.
};

/// `symbols` is the symbol table of `file`, which must stay open as long as `model` is used. With `no_messages`, an
/// object without such information is not worth a word.
[[nodiscard]] debug_read_result read_debugging_info(debug_handle &model, orx &file, std::span<asymbol *const> symbols,
                                                    bool no_messages);

} // namespace corvel
