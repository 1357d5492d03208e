// Numbers and addresses as text, and back. Each result is a string of its own, so any number of them can be used
// together.
#pragma once

#include "vesk/support/core_addr.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

class ui_file;
class veskarch;

std::string pulongest(ULONGEST value);
/// "-" and the magnitude for a negative value.
std::string plongest(LONGEST value);
/// Zero-filled hexadecimal of a value of `size` bytes: 4 digits for 2, 8 for 4 (more when the value needs them), 16
/// otherwise.
std::string phex(ULONGEST value, int size);
/// The same without leading zeros.
std::string phex_nz(ULONGEST value, int size);
std::string hex_string(LONGEST value);
/// "0x" and at least `width` digits, filled with zeros.
std::string hex_string_custom(LONGEST value, int width);
/// Radix 8, 10 or 16, filled to `width` digits; with `c_format` hexadecimal has "0x" and octal "0" before it.
std::string int_string(LONGEST value, int radix, bool is_signed, int width, bool c_format);
/// "0x" and 16 digits.
std::string core_addr_to_string(CORE_ADDR address);
std::string core_addr_to_string_nz(CORE_ADDR address);
std::string host_address_to_string(const void *pointer);
/// The same for a function, whose address does not convert to `const void *` of itself.
template <class Result, class... Parameters> std::string host_address_to_string(Result (*function)(Parameters...)) {
  return host_address_to_string(reinterpret_cast<const void *>(function));
}
/// The address cut to the architecture's width, in hexadecimal without leading zeros.
std::string paddress(const veskarch *arch, CORE_ADDR address);
/// The address cut to the architecture's width, with 8 digits for 32-bit addresses and 16 for wider ones.
std::string print_core_address(const veskarch *arch, CORE_ADDR address);

/// Prints `host_address_to_string` of the pointer through the pager.
void vesk_print_host_address(const void *pointer, ui_file &stream);

/// Hexadecimal after "0x", else decimal; an error names the text when a character does not belong.
CORE_ADDR string_to_core_addr(std::string_view text);
/// Like `strtoull`, for a 64-bit value whatever the host: leading blanks, a sign, a "0x" for bases 0 and 16. Too
/// large a value gives all ones and ERANGE; a base outside 2..36 gives 0 and EINVAL, and leaves `end` alone.
ULONGEST strtoulst(const char *text, const char **end, int base);

/// `value` brought up or down to a multiple of `n`, a power of two.
ULONGEST align_up(ULONGEST value, int n);
ULONGEST align_down(ULONGEST value, int n);
/// Sign-extends `value` from bit `bit` - 1, for `bit` from 1 to 64.
LONGEST vesk_sign_extend(LONGEST value, int bit);

} // namespace vesk
