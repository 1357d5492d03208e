#include "vesk/support/format_pieces.h"

#include "vesk/support/errors.h"
#include "vesk/support/xml_escape.h"

#include <cstring>

using namespace vesk;

namespace {

/// The format's text with its escapes replaced, up to an unescaped double quote or the end.
std::string unescaped_text(const char *&text) {
  std::string out;
  for (; *text != '\0' && *text != '"'; ++text) {
    if (*text != '\\') {
      out += *text;
      continue;
    }
    const char c = *++text;
    switch (c) {
    case '\\': out += '\\'; break;
    case 'a': out += '\a'; break;
    case 'b': out += '\b'; break;
    case 'f': out += '\f'; break;
    case 'n': out += '\n'; break;
    case 'r': out += '\r'; break;
    case 't': out += '\t'; break;
    case 'v': out += '\v'; break;
    case '"': out += '"'; break;
    default:
      // An escape at the very end names no character; it is reported as the end of the text.
      error("Unrecognized escape character \\%c in format string.", c);
    }
  }
  return out;
}

struct conversion_modifiers {
  bool seen_hash = false, seen_zero = false, seen_space = false, seen_plus = false, seen_precision = false;
  bool seen_h = false, seen_l = false, seen_ll = false, seen_big_l = false, seen_big_h = false, seen_big_d = false,
       seen_double_big_d = false;
};

[[noreturn]] void incomplete() { error("Incomplete format specifier at end of format string"); }

/// Reads the conversion at `at` (just behind its "%") and gives its class; `at` is left behind it.
argclass read_conversion(std::string_view text, size_t &at) {
  conversion_modifiers m;
  const auto next = [&]() -> char {
    if (at >= text.size()) incomplete();
    return text[at];
  };
  for (;; ++at) {
    const char c = next();
    if (c == '#')
      m.seen_hash = true;
    else if (c == '0')
      m.seen_zero = true;
    else if (c == ' ')
      m.seen_space = true;
    else if (c == '+')
      m.seen_plus = true;
    else if (c != '-')
      break;
  }
  while (next() >= '0' && next() <= '9') ++at;
  if (next() == '.') {
    m.seen_precision = true;
    ++at;
    while (next() >= '0' && next() <= '9') ++at;
  }
  switch (next()) {
  case 'h':
    m.seen_h = true;
    ++at;
    break;
  case 'l':
    ++at;
    if (next() == 'l') {
      m.seen_ll = true;
      ++at;
    } else {
      m.seen_l = true;
    }
    break;
  case 'L':
    m.seen_big_l = true;
    ++at;
    break;
  case 'H':
    m.seen_big_h = true;
    ++at;
    break;
  case 'D':
    ++at;
    if (next() == 'D') {
      m.seen_double_big_d = true;
      ++at;
    } else {
      m.seen_big_d = true;
    }
    break;
  default: break;
  }
  const char conversion = next();
  bool bad = false;
  argclass kind = literal_piece;
  switch (conversion) {
  case 'u':
    if (m.seen_hash) bad = true;
    [[fallthrough]];
  case 'o':
  case 'x':
  case 'X':
    if (m.seen_space || m.seen_plus) bad = true;
    [[fallthrough]];
  case 'd':
  case 'i':
    kind = m.seen_l ? long_arg : m.seen_ll ? long_long_arg : int_arg;
    if (m.seen_big_l) bad = true;
    break;
  case 'c':
    kind = m.seen_l ? wide_char_arg : int_arg;
    if (m.seen_ll || m.seen_h || m.seen_big_l || m.seen_space || m.seen_plus || m.seen_zero || m.seen_precision)
      bad = true;
    break;
  case 'p':
    kind = ptr_arg;
    if (m.seen_h || m.seen_l || m.seen_ll || m.seen_big_l || m.seen_hash || m.seen_zero || m.seen_space ||
        m.seen_plus || m.seen_precision)
      bad = true;
    break;
  case 's':
    kind = m.seen_l ? wide_string_arg : string_arg;
    if (m.seen_ll || m.seen_h || m.seen_big_l || m.seen_zero || m.seen_space || m.seen_plus) bad = true;
    break;
  case 'e':
  case 'f':
  case 'g':
  case 'E':
  case 'G':
    kind = m.seen_big_h || m.seen_big_d || m.seen_double_big_d ? decfloat_arg
           : m.seen_big_l                                      ? long_double_arg
                                                               : double_arg;
    if (m.seen_h || m.seen_l || m.seen_ll) bad = true;
    break;
  case '*': error("`*' not supported for precision or width in printf");
  case 'n': error("Format specifier `n' not supported in printf");
  default: error("Unrecognized format specifier '%c' in printf", conversion);
  }
  if (bad) error("Inappropriate modifiers to format specifier '%c' in printf", conversion);
  ++at;
  return kind;
}

} // namespace

std::vector<format_piece> vesk::parse_format_string(const char *&text) {
  const std::string format = unescaped_text(text);
  std::vector<format_piece> pieces;
  size_t literal_start = 0;
  for (size_t at = 0; (at = format.find('%', at)) != std::string::npos;) {
    if (at + 1 < format.size() && format[at + 1] == '%') {
      at += 2;
      continue;
    }
    pieces.push_back({format.substr(literal_start, at - literal_start), literal_piece});
    size_t end = at + 1;
    const argclass kind = read_conversion(format, end);
    std::string piece = format.substr(at, end - at);
    if (kind == wide_string_arg || kind == wide_char_arg) {
      // The "l" and the conversion give way to "s": the argument is printed as a host string.
      piece.erase(piece.size() - 2);
      piece += 's';
    }
    pieces.push_back({piece, kind});
    literal_start = at = end;
  }
  pieces.push_back({format.substr(literal_start), literal_piece});
  return pieces;
}

void vesk::buffer_xml_vprintf(std::string &buffer, std::string_view format,
                              std::span<const format_argument> arguments) {
  size_t literal_start = 0, next_argument = 0;
  for (size_t at = 0; (at = format.find('%', at)) != std::string_view::npos;) {
    size_t end = at + 1;
    size_t longs = 0;
    while (longs < 2 && end < format.size() && format[end] == 'l') ++longs, ++end;
    const bool known = end < format.size() && std::strchr(longs == 0 ? "duxos" : "duxo", format[end]) != nullptr;
    if (!known || next_argument >= arguments.size() || (format[end] == 's' && arguments[next_argument].kind != 's')) {
      at = end < format.size() && format[end] == '%' ? end + 1 : end;
      continue;
    }
    buffer.append(format.substr(literal_start, at - literal_start));
    std::string text;
    vformat_to(text, format.substr(at, end + 1 - at), arguments.subspan(next_argument++, 1));
    buffer += xml_escape_text(text);
    literal_start = at = end + 1;
  }
  buffer.append(format.substr(literal_start));
}
