#include "vesk/support/numbers.h"

#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/pager.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

using namespace vesk;

namespace {

/// VALUE cut into at most three groups of DIGITS digits in base GROUP, least significant first, and what is left of
/// WIDTH for the most significant group.
struct digit_groups {
  unsigned long parts[3];
  int count = 0;
  int width;
};

digit_groups split_digits(ULONGEST value, ULONGEST group, int digits, int width) {
  digit_groups g;
  do {
    g.parts[g.count++] = value % group;
    value /= group;
    width -= digits;
  } while (value != 0 && g.count < 3);
  g.width = std::max(width + digits, 0);
  return g;
}

/// Decimal in groups of 9 digits, at most three, the first filled with zeros to what is left of `width`.
std::string decimal2str(std::string_view sign, ULONGEST value, int width) {
  const digit_groups g = split_digits(value, 1000 * 1000 * 1000, 9, width);
  std::string text(sign);
  format_to(text, "%0*lu", g.width, g.parts[g.count - 1]);
  for (int i = g.count - 2; i >= 0; --i) format_to(text, "%09lu", g.parts[i]);
  return text;
}

/// Octal in groups of 10 digits after a "0", at most three; 0 is blank-filled instead.
std::string octal2str(ULONGEST value, int width) {
  const digit_groups g = split_digits(value, ULONGEST{1} << 30, 10, width);
  if (g.count == 1 && g.parts[0] == 0) return format("%*o", g.width, 0);
  std::string text = format("0%0*lo", g.width, g.parts[g.count - 1]);
  for (int i = g.count - 2; i >= 0; --i) format_to(text, "%010lo", g.parts[i]);
  return text;
}

ULONGEST cut_to_address_width(const veskarch *arch, CORE_ADDR address, int &bits) {
  bits = hooks().address_bits(arch);
  if (bits < 64) address &= (ULONGEST{1} << bits) - 1;
  return address;
}

bool is_digit_in_base(unsigned char digit, int base) {
  if (!std::isalnum(digit)) return false;
  if (base <= 10) return std::isdigit(digit) && digit < base + '0';
  return std::isdigit(digit) || std::tolower(digit) < base - 10 + 'a';
}

int digit_to_int(unsigned char c) { return std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10; }

} // namespace

std::string vesk::pulongest(ULONGEST value) { return decimal2str("", value, 0); }

std::string vesk::plongest(LONGEST value) {
  return value < 0 ? decimal2str("-", -ULONGEST(value), 0) : decimal2str("", ULONGEST(value), 0);
}

namespace {

/// VALUE in lower-case hex digits, at least WIDTH of them, filled with zeros on the left, after PREFIX.
std::string hex_digits(std::string_view prefix, ULONGEST value, int width) {
  char digits[16];
  int length = 0;
  do {
    digits[15 - length++] = "0123456789abcdef"[value & 15];
    value >>= 4;
  } while (value != 0);
  const int zeros = std::max(width - length, 0);
  std::string text;
  text.reserve(prefix.size() + size_t(zeros + length));
  text.append(prefix);
  text.append(size_t(zeros), '0');
  text.append(digits + 16 - length, size_t(length));
  return text;
}

} // namespace

std::string vesk::phex(ULONGEST value, int size) {
  switch (size) {
  case 2: return hex_digits("", value & 0xffff, 4);
  case 4: return hex_digits("", value, 8);
  default: return hex_digits("", value, 16);
  }
}

std::string vesk::phex_nz(ULONGEST value, int size) { return hex_digits("", size == 2 ? value & 0xffff : value, 0); }

std::string vesk::hex_string(LONGEST value) { return hex_digits("0x", ULONGEST(value), 0); }

std::string vesk::hex_string_custom(LONGEST value, int width) {
  // The result once had to fit a cell of 50 bytes; callers never ask for more.
  if (width + 2 >= 50) internal_error(__FILE__, __LINE__, "hex_string_custom: insufficient space to store result");
  return hex_digits("0x", ULONGEST(value), width);
}

std::string vesk::int_string(LONGEST value, int radix, bool is_signed, int width, bool c_format) {
  switch (radix) {
  case 16: {
    std::string text = width == 0 ? hex_string(value) : hex_string_custom(value, width);
    return c_format ? text : text.substr(2);
  }
  case 10:
    return is_signed && value < 0 ? decimal2str("-", -ULONGEST(value), width) : decimal2str("", ULONGEST(value), width);
  case 8: {
    std::string text = octal2str(ULONGEST(value), width);
    return c_format || value == 0 ? text : text.substr(1);
  }
  default: internal_error(__FILE__, __LINE__, "failed internal consistency check");
  }
}

std::string vesk::core_addr_to_string(CORE_ADDR address) { return "0x" + phex(address, 8); }
std::string vesk::core_addr_to_string_nz(CORE_ADDR address) { return "0x" + phex_nz(address, 8); }

std::string vesk::host_address_to_string(const void *pointer) {
  return "0x" + phex_nz(reinterpret_cast<uintptr_t>(pointer), sizeof pointer);
}

void vesk::vesk_print_host_address(const void *pointer, ui_file &stream) {
  fputs_filtered(host_address_to_string(pointer), stream);
}

std::string vesk::paddress(const veskarch *arch, CORE_ADDR address) {
  int bits;
  return hex_string(LONGEST(cut_to_address_width(arch, address, bits)));
}

std::string vesk::print_core_address(const veskarch *arch, CORE_ADDR address) {
  int bits;
  address = cut_to_address_width(arch, address, bits);
  return hex_string_custom(LONGEST(address), bits <= 32 ? 8 : 16);
}

CORE_ADDR vesk::string_to_core_addr(std::string_view text) {
  CORE_ADDR address = 0;
  if (text.size() >= 2 && text[0] == '0' && std::tolower(uint8_t(text[1])) == 'x') {
    for (const char c : text.substr(2)) {
      if (!std::isxdigit(uint8_t(c))) error("invalid hex \"%s\"", text);
      address = address * 16 + CORE_ADDR(digit_to_int(uint8_t(c)));
    }
    return address;
  }
  for (const char c : text) {
    if (!std::isdigit(uint8_t(c))) error("invalid decimal \"%s\"", text);
    address = address * 10 + CORE_ADDR(c - '0');
  }
  return address;
}

ULONGEST vesk::strtoulst(const char *text, const char **end, int base) {
  size_t i = 0;
  bool minus = false;
  while (std::isspace(uint8_t(text[i]))) ++i;
  if (text[i] == '+') {
    ++i;
  } else if (text[i] == '-') {
    minus = true;
    ++i;
  }
  if ((base == 0 || base == 16) && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    i += 2;
    if (base == 0) base = 16;
  }
  if (base == 0) base = text[i] == '0' ? 8 : 10;
  if (base < 2 || base > 36) {
    errno = EINVAL;
    return 0;
  }
  // The low 56 bits and the bits above them, so that an overflow of 64 bits shows.
  ULONGEST result = 0;
  unsigned high_part = 0;
  for (; is_digit_in_base(uint8_t(text[i]), base); ++i) {
    result = result * ULONGEST(base) + ULONGEST(digit_to_int(uint8_t(text[i])));
    high_part = high_part * unsigned(base) + unsigned(result >> 56);
    result &= (ULONGEST{1} << 56) - 1;
    if (high_part > 0xff) {
      errno = ERANGE;
      result = ~ULONGEST{0};
      high_part = 0;
      minus = false;
      break;
    }
  }
  if (end) *end = text + i;
  result += ULONGEST(high_part) << 56;
  return minus ? -result : result;
}

// The assertions' texts are the conditions as the messages have always given them.
// clang-format off
ULONGEST vesk::align_up(ULONGEST value, int n) {
  vesk_assert(n && (n & (n-1)) == 0);
  return (value + ULONGEST(n) - 1) & -ULONGEST(n);
}

ULONGEST vesk::align_down(ULONGEST value, int n) {
  vesk_assert(n && (n & (n-1)) == 0);
  return value & -ULONGEST(n);
}

LONGEST vesk::vesk_sign_extend(LONGEST value, int bit) {
  vesk_assert(bit >= 1 && bit <= 8 * int (sizeof (LONGEST)));
  const ULONGEST sign = ULONGEST{1} << (bit - 1);
  if ((ULONGEST(value) & sign) == 0) return value;
  return LONGEST((ULONGEST(value) ^ sign) - sign);
}
// clang-format on
