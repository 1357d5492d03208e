// Compressed debugging sections: "ZLIB", the uncompressed size as eight big-endian bytes, then zlib streams.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "orx/core/types.h"

/// Whether the stored bytes of `section` begin with the compression header.
bool orx_is_section_compressed(asection &section);

/// Makes a compressed input section appear with its uncompressed size; it is inflated when it is read.
[[nodiscard]] bool orx_init_section_decompress_status(asection &section);

/// Makes a plain input section appear compressed.
[[nodiscard]] bool orx_init_section_compress_status(asection &section);

/// Makes the compressed form of `data` the contents of `section`.
[[nodiscard]] bool orx_compress_section_contents(asection &section, byte_view data);

/// For a format's reader to call on each section it has made: compresses or decompresses a ".debug_" or ".zdebug_"
/// section, and renames it, as the flags of its handle ask. Reports a failure.
[[nodiscard]] bool orx_apply_section_compression(asection &section);

/// The header and one zlib stream for `data`; nothing, with `orx_error_bad_value`, when zlib fails.
std::optional<byte_vector> orx_deflate(byte_view data);

/// Inflates `stored`, header included. Fails with `orx_error_bad_value` unless that fills `buffer` exactly.
[[nodiscard]] bool orx_inflate(byte_view stored, byte_span buffer);
