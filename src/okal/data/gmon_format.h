// The layouts of profile data files. Numbers have the executable's byte order, and addresses 32 bits.
//
// Tagged: a header, then records in any number and order, each after a tag byte:
//   histogram  low, high, bin count, rate, dimension, its abbreviation, and a 16-bit counter for each bin
//   arc        caller, callee, count
//   blocks     how many, then the address and the count of each
// BSD: low, high, the size of header and bins together, the rest of the header, the bins, then arcs to the end.
#pragma once

#include <cstdint>
#include <string_view>

namespace okal {

inline constexpr std::string_view gmon_cookie = "gmon";
inline constexpr uint32_t gmon_version = 1;
inline constexpr size_t gmon_header_size = 20;
inline constexpr size_t gmon_dimension_size = 15;
inline constexpr size_t gmon_bin_size = 2;

enum gmon_tag : uint8_t { GMON_TAG_TIME_HIST, GMON_TAG_CG_ARC, GMON_TAG_BB_COUNT };

inline constexpr size_t old_bsd_header_size = 12;
/// The 4.4BSD header goes on with this number, the rate and spare bytes.
inline constexpr uint32_t bsd44_version = 0x51879;
inline constexpr size_t bsd44_header_size = 32;

/// The rate of this machine's profiling clock, which the old BSD layout takes for granted; 0 when it is not known.
uint32_t hertz();

} // namespace okal
