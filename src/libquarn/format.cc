#include "libquarn/format.h"

#include "libquarn/bytes.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

/// The digits of a number in some base.
class digit_string {
public:
  digit_string(uint64_t value, int base) {
    size_ = std::to_chars(buffer_.data(), buffer_.data() + buffer_.size(), value, base).ptr - buffer_.data();
  }
  void make_upper_case() {
    for (char &c : std::span(buffer_).first(size_))
      if (c >= 'a') c -= 'a' - 'A';
  }
  std::string_view text() const { return {buffer_.data(), size_}; }

private:
  std::array<char, 24> buffer_;
  size_t size_;
};

size_t shortfall(int wanted, size_t present) { return wanted > 0 && size_t(wanted) > present ? wanted - present : 0; }

/// Appends the prefix, the zeros and the body, padded with blanks to the directive's width.
void append_field(std::string &out, const format_directive &directive, std::string_view body,
                  std::string_view prefix = {}, size_t zeros = 0) {
  const size_t blanks = shortfall(directive.width, prefix.size() + zeros + body.size());
  if (blanks != 0 && !directive.left) out.append(blanks, ' ');
  if (!prefix.empty()) out += prefix;
  if (zeros != 0) out.append(zeros, '0');
  out += body;
  if (blanks != 0 && directive.left) out.append(blanks, ' ');
}

void append_integer(std::string &out, const format_directive &directive, const format_argument &argument) {
  const char conversion = directive.conversion;
  uint64_t value = argument.integer & (UINT64_MAX >> (64 - argument.integer_bits));
  std::string_view prefix;
  int base = 10;
  if (conversion == 'd' || conversion == 'i') {
    const int64_t signed_value = sign_extend(value, argument.integer_bits);
    if (signed_value < 0) value = -static_cast<uint64_t>(signed_value);
    prefix = signed_value < 0 ? "-" : directive.plus ? "+" : directive.blank ? " " : "";
  } else if (conversion == 'o') {
    base = 8;
  } else if (conversion != 'u') {
    base = 16;
    if (directive.alternate && value != 0) prefix = conversion == 'x' ? "0x" : "0X";
  }

  digit_string digits(value, base);
  if (conversion == 'X') digits.make_upper_case();
  const std::string_view body = value == 0 && directive.precision == 0 ? "" : digits.text();
  size_t zeros = shortfall(directive.precision, body.size());
  if (directive.zero && !directive.left && directive.precision < 0)
    zeros = shortfall(directive.width, prefix.size() + body.size());
  if (base == 8 && directive.alternate && zeros == 0 && body != "0") zeros = 1;
  append_field(out, directive, body, prefix, zeros);
}

/// The C library rounds and spells floating-point numbers.
void append_floating(std::string &out, const format_directive &directive, double value) {
  std::string format = "%";
  if (directive.left) format += '-';
  if (directive.zero) format += '0';
  if (directive.plus) format += '+';
  if (directive.blank) format += ' ';
  if (directive.alternate) format += '#';
  format += "*.*";
  format += directive.conversion;

  const int width = std::max(directive.width, 0);
  const size_t size = std::snprintf(nullptr, 0, format.c_str(), width, directive.precision, value);
  out.resize(out.size() + size);
  std::snprintf(out.data() + out.size() - size, size + 1, format.c_str(), width, directive.precision, value);
}

void append_text(std::string &out, const format_directive &directive, std::string_view text) {
  append_field(out, directive, directive.precision < 0 ? text : text.substr(0, directive.precision));
}

void append_argument(std::string &out, const format_directive &directive, const format_argument &argument) {
  if (argument.append) {
    std::string text;
    argument.append(text, argument.object);
    append_text(out, directive, text);
  } else if (directive.conversion == 's') {
    append_text(out, directive, argument.text);
  } else if (directive.conversion == 'c') {
    const char c = static_cast<char>(argument.integer);
    append_field(out, directive, {&c, 1});
  } else if (argument.kind == 'd') {
    append_integer(out, directive, argument);
  } else {
    append_floating(out, directive, argument.floating);
  }
}

/// Formats one directive with arguments from the front of `arguments`; false when they do not fit it.
bool append_directive(std::string &out, format_directive directive, std::span<const format_argument> &arguments) {
  const auto take = [&](char kind) -> const format_argument * {
    if (arguments.empty() || arguments[0].kind != kind) return nullptr;
    const format_argument *first = arguments.data();
    arguments = arguments.subspan(1);
    return first;
  };
  if (directive.width == format_directive::from_argument) {
    const format_argument *width = take('d');
    if (!width) return false;
    directive.left |= static_cast<int>(width->integer) < 0;
    directive.width = std::abs(static_cast<int>(width->integer));
  }
  if (directive.precision == format_directive::from_argument) {
    const format_argument *precision = take('d');
    if (!precision) return false;
    directive.precision = static_cast<int>(precision->integer);
  }
  const format_argument *argument = take(directive.argument_kind());
  if (argument) append_argument(out, directive, *argument);
  return argument != nullptr;
}

} // namespace

void vformat_to(std::string &out, std::string_view format, std::span<const format_argument> arguments) {
  for (size_t percent = 0; (percent = format.find('%')) != std::string_view::npos;) {
    out += format.substr(0, percent);
    const std::string_view start = format.substr(percent);
    format = start.substr(1);
    const auto directive = format_directive::take(format);
    if (directive.conversion == '%')
      out += '%';
    else if (!append_directive(out, directive, arguments))
      out += start.substr(0, start.size() - format.size());
  }
  out += format;
}

void append_hex(std::string &out, uint64_t value, int digits) {
  std::array<char, 16> buffer;
  if (size_t(digits) > buffer.size() && digits > 0) out.append(digits - buffer.size(), '0');
  size_t start = buffer.size();
  do {
    buffer[--start] = "0123456789abcdef"[value & 0xf];
    value >>= 4;
  } while (start > 0 && (--digits > 0 || value != 0));
  out.append(buffer.data() + start, buffer.size() - start);
}

void append_decimal(std::string &out, int64_t value) {
  if (value < 0) out += '-';
  out += digit_string(value < 0 ? -static_cast<uint64_t>(value) : value, 10).text();
}
