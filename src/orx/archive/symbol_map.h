// The symbol map of an archive, which tells for each global symbol where the member that defines it lies.
//
//   System V   a count, that many member positions, and as many NUL-terminated names; numbers are big-endian, of four
//              bytes in the member "/" and of eight in "/SYM64/".
//   BSD        the size of the entries, the entries (a name's offset and a member position), the size of the names,
//              and the names; numbers have four bytes, in the byte order of the format's headers.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "orx/archive/archive.h"

/// The names are views of `map`. Fails with `orx_error_malformed_archive`.
std::optional<std::vector<carsym>> decode_system_v_map(byte_view map, size_t number_size);

/// The same, but a map that is most likely in the other byte order fails with `orx_error_wrong_format`.
std::optional<std::vector<carsym>> decode_bsd_map(byte_view map, byte_order order);

/// The size of the encoded map, which is even and does not depend on the positions.
orx_size_type encoded_map_size(std::span<const carsym> symbols, archive_style style);

/// `base` is added to each position. Fails with `orx_error_file_truncated` when one then needs over 32 bits.
std::optional<byte_vector> encode_map(std::span<const carsym> symbols, ufile_ptr base, const orx_target &target);
