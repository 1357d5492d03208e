// Writes a model as stabs.
#pragma once

#include "corvel/debuginfo/model/debug_handle.h"
#include "corvel/debuginfo/stabs/entry_table.h"

namespace corvel {

/// All of `model` as one unit, which is named after the output file. Nothing, after a message, when a type cannot be
/// written.
std::optional<stab_sections> write_stabs_in_sections_debugging_info(debug_handle &model, std::string_view filename,
                                                                    byte_order order);

} // namespace corvel
