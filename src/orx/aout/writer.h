// Writing an a.out file: header, text, data, their relocations, symbols and strings, in that order.
#pragma once

#include <optional>

#include "orx/core/types.h"

/// The code under which `section` is stored in `output`, which has been laid out. Nothing, with a report and
/// `orx_error_nonrepresentable_section`, when the format has no place for it.
std::optional<uint8_t> aout_output_section_code(const orx &output, const asection &section);

[[nodiscard]] bool aout_32_set_section_contents(asection &section, byte_view data, ufile_ptr offset);

[[nodiscard]] bool aout_32_sunos4_write_object_contents(orx &file);
