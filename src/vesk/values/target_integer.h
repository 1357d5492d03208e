// Integers and addresses in target bytes: conversions between a byte order and the host's 64-bit numbers.
#pragma once

#include "vesk/support/byte_order.h"
#include "vesk/support/core_addr.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vesk {

struct type;

/// The widest integer the debugger computes with, in bytes.
inline constexpr size_t max_integer_length = 8;

/// Sign-extended from the most significant byte; more than 8 bytes is an error, 0 bytes give 0.
int64_t extract_signed_integer(const uint8_t *bytes, size_t length, orx_endian order);
uint64_t extract_unsigned_integer(const uint8_t *bytes, size_t length, orx_endian order);
/// For LENGTH above 8: the value when every byte beyond the low 8 is zero.
std::optional<uint64_t> extract_long_unsigned_integer(const uint8_t *bytes, size_t length, orx_endian order);
/// The low LENGTH bytes; bytes beyond the eighth receive the sign (signed) or zero (unsigned).
void store_signed_integer(uint8_t *buffer, size_t length, orx_endian order, int64_t number);
void store_unsigned_integer(uint8_t *buffer, size_t length, orx_endian order, uint64_t number);

/// The byte order of a type's target. Every architecture this debugger knows is big-endian SPARC.
orx_endian type_byte_order(const type *t);

/// The address that the bytes of a pointer or reference type hold.
CORE_ADDR extract_typed_address(const uint8_t *bytes, const type *t);
void store_typed_address(uint8_t *buffer, const type *t, CORE_ADDR address);

} // namespace vesk
