// The names of registers. Each reader takes a register from the cursor and gives its number; when it finds none, the
// cursor may have moved.
#pragma once

#include "libquarn/ascii.h"
#include "sorna/source/cursor.h"

#include <optional>

namespace sorna {

inline constexpr unsigned register_count = 32, stack_pointer = 14, link_register = 15, frame_pointer = 30;

/// Decimal digits. A number too large for any register stays too large.
std::optional<unsigned> take_register_number(cursor &in);

/// One or two digits, below 32.
inline std::optional<unsigned> take_short_register_number(cursor &in) {
  if (!ascii::is_digit(in.peek())) return std::nullopt;
  unsigned number = ascii::digit_value(in.take());
  if (ascii::is_digit(in.peek())) number = number * 10 + ascii::digit_value(in.take());
  return number < register_count ? std::optional(number) : std::nullopt;
}

/// What follows the `%` of an integer register.
inline std::optional<unsigned> take_integer_register_name(cursor &in) {
  constexpr unsigned bank_size = 8;
  const auto in_bank = [&](unsigned bank) -> std::optional<unsigned> {
    const char digit = in.peek(1);
    if (!ascii::is_octal_digit(digit)) return std::nullopt;
    in.advance(2);
    return bank * bank_size + static_cast<unsigned>(digit - '0');
  };
  switch (in.peek()) {
  case 'g': return in_bank(0);
  case 'o': return in_bank(1);
  case 'l': return in_bank(2);
  case 'i': return in_bank(3);
  case 's': return in.accept("sp") ? std::optional(stack_pointer) : std::nullopt;
  case 'f': return in.accept("fp") ? std::optional(frame_pointer) : std::nullopt;
  default: in.accept('r'); return take_short_register_number(in);
  }
}

/// These take the `%` too.
inline std::optional<unsigned> take_integer_register(cursor &in) {
  return in.accept('%') ? take_integer_register_name(in) : std::nullopt;
}
std::optional<unsigned> take_privileged_register(cursor &in);
std::optional<unsigned> take_hyperprivileged_register(cursor &in);
std::optional<unsigned> take_named_ancillary_register(cursor &in);

/// The number by which call-frame information knows the register `name`, which has no `%`.
std::optional<unsigned> sparc_regname_to_dw2regnum(std::string_view name, bool allows_v9);

} // namespace sorna
