// The floating-point formats of target machines, and conversion between them and the host's double.
#pragma once

#include "libquarn/bytes.h"

#include <string_view>

/// The functions below read the two mixed orders as big-endian; callers put such values in that order first.
enum floatformat_byteorders : uint8_t {
  floatformat_little,
  floatformat_big,
  floatformat_littlebyte_bigword,
  floatformat_vax
};

/// Whether the mantissa's leading integer bit is stored.
enum floatformat_intbit : uint8_t { floatformat_intbit_yes, floatformat_intbit_no };

/// Positions count from the most significant bit of the whole value.
struct floatformat_field {
  unsigned start;
  unsigned length;
};

struct floatformat;

constexpr bool floatformat_always_valid(const floatformat &, byte_view) { return true; }
/// The integer bit is set exactly when the exponent is not zero.
bool floatformat_i387_ext_is_valid(const floatformat &format, byte_view bytes);
/// The high half is the sum of the two halves, rounded to nearest even.
bool floatformat_ibm_long_double_is_valid(const floatformat &format, byte_view bytes);

struct floatformat {
  floatformat_byteorders byteorder;
  unsigned totalsize; ///< In bits.
  unsigned sign_start;
  floatformat_field exponent;
  int exp_bias;
  unsigned exp_nan; ///< The exponent of infinities and NaNs.
  floatformat_field mantissa;
  floatformat_intbit intbit;
  std::string_view name;
  bool (*is_valid)(const floatformat &, byte_view) = floatformat_always_valid;
  /// For a value that is the sum of two, high half first: the format of each.
  const floatformat *split_half = nullptr;

  constexpr size_t byte_size() const { return totalsize / 8; }
};

// `bytes` must hold at least `format.byte_size()` bytes.
[[nodiscard]] double floatformat_to_double(const floatformat &format, byte_view bytes);
[[nodiscard]] inline bool floatformat_is_valid(const floatformat &format, byte_view bytes) {
  return format.is_valid(format, bytes);
}

/// Truncates what does not fit the mantissa. Too large a value becomes infinity, and negative zero becomes zero.
[[nodiscard]] byte_vector floatformat_from_double(const floatformat &format, double value);

// clang-format off
inline constexpr floatformat floatformat_ieee_half_big = {
    floatformat_big, 16, 0, {1, 5}, 15, 0x1f, {6, 10}, floatformat_intbit_no, "floatformat_ieee_half_big"};
inline constexpr floatformat floatformat_ieee_half_little = {
    floatformat_little, 16, 0, {1, 5}, 15, 0x1f, {6, 10}, floatformat_intbit_no, "floatformat_ieee_half_little"};
inline constexpr floatformat floatformat_ieee_single_big = {
    floatformat_big, 32, 0, {1, 8}, 127, 0xff, {9, 23}, floatformat_intbit_no, "floatformat_ieee_single_big"};
inline constexpr floatformat floatformat_ieee_single_little = {
    floatformat_little, 32, 0, {1, 8}, 127, 0xff, {9, 23}, floatformat_intbit_no, "floatformat_ieee_single_little"};
inline constexpr floatformat floatformat_ieee_double_big = {
    floatformat_big, 64, 0, {1, 11}, 1023, 0x7ff, {12, 52}, floatformat_intbit_no, "floatformat_ieee_double_big"};
inline constexpr floatformat floatformat_ieee_double_little = {
    floatformat_little, 64, 0, {1, 11}, 1023, 0x7ff, {12, 52}, floatformat_intbit_no,
    "floatformat_ieee_double_little"};
inline constexpr floatformat floatformat_ieee_double_littlebyte_bigword = {
    floatformat_littlebyte_bigword, 64, 0, {1, 11}, 1023, 0x7ff, {12, 52}, floatformat_intbit_no,
    "floatformat_ieee_double_littlebyte_bigword"};
inline constexpr floatformat floatformat_vax_f = {
    floatformat_vax, 32, 0, {1, 8}, 129, 0, {9, 23}, floatformat_intbit_no, "floatformat_vax_f"};
inline constexpr floatformat floatformat_vax_d = {
    floatformat_vax, 64, 0, {1, 8}, 129, 0, {9, 55}, floatformat_intbit_no, "floatformat_vax_d"};
inline constexpr floatformat floatformat_vax_g = {
    floatformat_vax, 64, 0, {1, 11}, 1025, 0, {12, 52}, floatformat_intbit_no, "floatformat_vax_g"};
inline constexpr floatformat floatformat_i387_ext = {
    floatformat_little, 80, 0, {1, 15}, 16383, 0x7fff, {16, 64}, floatformat_intbit_yes,
    "floatformat_i387_ext", floatformat_i387_ext_is_valid};
inline constexpr floatformat floatformat_m68881_ext = {
    floatformat_big, 96, 0, {1, 15}, 16383, 0x7fff, {32, 64}, floatformat_intbit_yes, "floatformat_m68881_ext"};
inline constexpr floatformat floatformat_i960_ext = {
    floatformat_little, 96, 16, {17, 15}, 16383, 0x7fff, {32, 64}, floatformat_intbit_yes, "floatformat_i960_ext"};
inline constexpr floatformat floatformat_m88110_ext = {
    floatformat_big, 80, 0, {1, 15}, 16383, 0x7fff, {16, 64}, floatformat_intbit_yes, "floatformat_m88110_ext"};
inline constexpr floatformat floatformat_m88110_harris_ext = {
    floatformat_big, 128, 0, {1, 11}, 1023, 0x7ff, {12, 52}, floatformat_intbit_no, "floatformat_m88110_ext_harris"};
inline constexpr floatformat floatformat_arm_ext_big = {
    floatformat_big, 96, 0, {17, 15}, 16383, 0x7fff, {32, 64}, floatformat_intbit_yes, "floatformat_arm_ext_big"};
inline constexpr floatformat floatformat_arm_ext_littlebyte_bigword = {
    floatformat_littlebyte_bigword, 96, 0, {17, 15}, 16383, 0x7fff, {32, 64}, floatformat_intbit_yes,
    "floatformat_arm_ext_littlebyte_bigword"};
inline constexpr floatformat floatformat_ia64_spill_big = {
    floatformat_big, 128, 0, {1, 17}, 65535, 0x1ffff, {18, 64}, floatformat_intbit_yes, "floatformat_ia64_spill_big"};
inline constexpr floatformat floatformat_ia64_spill_little = {
    floatformat_little, 128, 0, {1, 17}, 65535, 0x1ffff, {18, 64}, floatformat_intbit_yes,
    "floatformat_ia64_spill_little"};
inline constexpr floatformat floatformat_ia64_quad_big = {
    floatformat_big, 128, 0, {1, 15}, 16383, 0x7fff, {16, 112}, floatformat_intbit_no, "floatformat_ia64_quad_big"};
inline constexpr floatformat floatformat_ia64_quad_little = {
    floatformat_little, 128, 0, {1, 15}, 16383, 0x7fff, {16, 112}, floatformat_intbit_no,
    "floatformat_ia64_quad_little"};
inline constexpr floatformat floatformat_ibm_long_double_big = {
    floatformat_big, 128, 0, {1, 11}, 1023, 0x7ff, {12, 52}, floatformat_intbit_no,
    "floatformat_ibm_long_double_big", floatformat_ibm_long_double_is_valid, &floatformat_ieee_double_big};
inline constexpr floatformat floatformat_ibm_long_double_little = {
    floatformat_little, 128, 0, {1, 11}, 1023, 0x7ff, {12, 52}, floatformat_intbit_no,
    "floatformat_ibm_long_double_little", floatformat_ibm_long_double_is_valid, &floatformat_ieee_double_little};
// clang-format on
