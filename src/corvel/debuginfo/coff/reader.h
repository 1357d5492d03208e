// Builds a model from the debugging information that COFF keeps in its symbol table.
#pragma once

#include "corvel/debuginfo/model/debug_handle.h"
#include "orx/core/symbol.h"

namespace corvel {

/// `symbols` is the whole table of a COFF file, in its order. False after a message.
[[nodiscard]] bool parse_coff(std::span<asymbol *const> symbols, debug_handle &model);

} // namespace corvel
