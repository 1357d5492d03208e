// Copying one section: first its shape, and when the whole output has been laid out, its relocations and its bytes.
// Each function answers false after a message.
#pragma once

#include "corvel/trasker/settings.h"
#include "orx/core/handle.h"

namespace corvel {

/// Makes the output section of `input`, with its new name, flags, size and addresses.
[[nodiscard]] bool setup_section(const copy_settings &settings, asection &input, orx &output,
                                 const orx_symbol_table &symbols);

/// Frees the members of each group whose section has been copied as something else than a group.
void dissolve_lost_groups(const orx &input);

[[nodiscard]] bool copy_relocations_in_section(const copy_settings &settings, asection &input,
                                               const orx_symbol_table &symbols);

[[nodiscard]] bool copy_section(const copy_settings &settings, asection &input);

/// Writes `size` bytes of `value` at `offset` of an output section.
[[nodiscard]] bool fill_section(asection &section, orx_size_type offset, orx_size_type size, uint8_t value);

} // namespace corvel
