// Shows a model as text. False when it holds a type that cannot be written out.
#pragma once

#include "corvel/debuginfo/model/debug_handle.h"
#include "libquarn/demangle/demangle.h"
#include "orx/core/symbol.h"

namespace corvel {

/// As declarations in a language like C, with addresses, positions and lines in comments.
[[nodiscard]] bool print_debugging_info(output_stream &out, debug_handle &model);

/// As a tags file in the extended ctags format. The lines of functions are looked up in `file`.
[[nodiscard]] bool print_debugging_tags(output_stream &out, debug_handle &model, orx &file,
                                        std::span<asymbol *const> symbols, demangling_styles style);

} // namespace corvel
