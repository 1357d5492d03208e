// The small pieces of the trace texts that stubs and trace files exchange: bytes as two lower-case hexadecimal
// digits each, and numbers in hexadecimal without leading zeros. Readers never go past the text they are given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

/// Two lower-case digits per byte.
std::string trace_hex_encode(std::string_view bytes);
/// The bytes of an even number of hexadecimal digits; nothing for any other text.
std::optional<std::string> trace_hex_decode(std::string_view hex);
/// Reads the hexadecimal digits at the front of TEXT (at most 16) and moves past them; nothing, and TEXT unmoved,
/// when there is no digit or the number does not fit 64 bits.
std::optional<uint64_t> trace_read_hex(std::string_view &text);

} // namespace vesk
