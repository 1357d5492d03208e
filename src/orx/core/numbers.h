// Small helpers for the numbers of object files.
#pragma once

#include <bit>
#include <string_view>

#include "libquarn/number_parsing.h"
#include "orx/core/types.h"

/// The smallest n for which 2 to the n is at least `value`.
constexpr unsigned orx_log2(orx_vma value) { return value < 2 ? 0 : static_cast<unsigned>(std::bit_width(value - 1)); }

/// Reads the address at the start of `text`; base 0 stands for C notation.
inline scanned_number<orx_vma> orx_scan_vma(std::string_view text, unsigned base) { return scan_unsigned(text, base); }
