// The names of address spaces, memory barriers, prefetch functions and SPARClet coprocessor registers.
// A name includes its leading `#` or `%`, and its case counts. Of several names for a value, the first is printed.
#pragma once

#include <optional>
#include <string_view>

std::optional<unsigned> sparc_encode_asi(std::string_view name);
std::optional<std::string_view> sparc_decode_asi(unsigned value);

std::optional<unsigned> sparc_encode_membar(std::string_view name);
std::optional<std::string_view> sparc_decode_membar(unsigned value);

std::optional<unsigned> sparc_encode_prefetch(std::string_view name);
std::optional<std::string_view> sparc_decode_prefetch(unsigned value);

std::optional<unsigned> sparc_encode_sparclet_cpreg(std::string_view name);
std::optional<std::string_view> sparc_decode_sparclet_cpreg(unsigned value);
