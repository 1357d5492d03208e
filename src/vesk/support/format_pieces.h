// The user's printf formats, as the printf commands, dynamic printf and the agent compiler take them: the text is
// split into pieces, each printable by the host's formatter with one argument of the kind it names (or none).
#pragma once

#include "libquarn/format.h"

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

enum argclass : int {
  literal_piece,
  int_arg,
  long_arg,
  long_long_arg,
  ptr_arg,
  string_arg,
  wide_string_arg,
  wide_char_arg,
  double_arg,
  long_double_arg,
  decfloat_arg
};

struct format_piece {
  /// The piece's text: literal text (in which "%%" stands for one "%"), or one conversion.
  std::string string;
  argclass argclass;
  bool operator==(const format_piece &) const = default;
};

/// Parses the format at `text` up to an unescaped double quote or the end, which `text` is left on. Escapes are
/// replaced by their characters; a wide conversion is given as "%s" with its flags, since its argument is printed as
/// a host string. Bad escapes and conversions are errors.
std::vector<format_piece> parse_format_string(const char *&text);

/// Appends the formatted text to `buffer` with the text of every argument XML-escaped. Only "%d %u %x %o %s" and
/// their "l" and "ll" forms are conversions; anything else after "%" stays as it is.
void buffer_xml_vprintf(std::string &buffer, std::string_view format, std::span<const format_argument> arguments);
template <class... Args>
void buffer_xml_printf(std::string &buffer, format_string<Args...> format, const Args &...arguments) {
  buffer_xml_vprintf(buffer, format.text, format_arguments(arguments...));
}

} // namespace vesk
