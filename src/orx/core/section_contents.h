// Reading and writing the bytes of a section. On failure the library's error code tells why.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "orx/core/section.h"
#include "orx/core/types.h"

/// How many bytes can be read from `section`: for an input that a link has edited, its size before that.
orx_size_type orx_get_section_limit(const asection &section);

/// The size of a buffer for all of them; nothing, with the error set, when no file vouches for that many.
[[nodiscard]] std::optional<orx_size_type> orx_get_section_buffer_size(asection &section);

/// All the bytes of `section`, decompressed when its handle asks for that, valid as long as the handle. Nothing is
/// copied when they can be read in place, so this is the call to prefer.
[[nodiscard]] std::optional<byte_view> orx_get_full_section_contents(asection &section);

/// Copies the same bytes to the start of `buffer`, which must hold `orx_get_section_limit` of them.
[[nodiscard]] bool orx_get_full_section_contents(asection &section, byte_span buffer);

/// The same bytes in a buffer of the caller's own.
[[nodiscard]] std::optional<byte_vector> orx_malloc_and_get_section(asection &section);

/// Fills `buffer` with the stored bytes from `offset` on. A section without contents reads as zeros.
[[nodiscard]] bool orx_get_section_contents(asection &section, byte_span buffer, ufile_ptr offset = 0);

/// Writes `data` at `offset` of an output section. After the first write no section can be made or resized.
[[nodiscard]] bool orx_set_section_contents(asection &section, byte_view data, ufile_ptr offset = 0);

/// Makes `contents`, which must live as long as they are used, what later reads of `section` return.
void orx_cache_section_contents(asection &section, byte_span contents);
