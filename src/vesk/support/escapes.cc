#include "vesk/support/escapes.h"

#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/pager.h"

#include "libquarn/ascii.h"

#include <string>

using namespace vesk;

int vesk::parse_escape(const veskarch *arch, const char *&text) {
  if (ascii::is_octal_digit(*text)) return static_cast<int>(ascii::read_octal_escape(text, 3)); // an 8 or a 9 ends it
  int c = static_cast<unsigned char>(*text++);
  switch (c) {
  case '\0': --text; return 0;
  case '\n': return -2;
  case 'a': c = '\a'; break;
  case 'b': c = '\b'; break;
  case 'f': c = '\f'; break;
  case 'n': c = '\n'; break;
  case 'r': c = '\r'; break;
  case 't': c = '\t'; break;
  case 'v': c = '\v'; break;
  default: break;
  }
  const auto host = hooks().target_char_to_host(arch, char(c));
  if (!host)
    error("The escape sequence `\\%c' is equivalent to plain `%c', which has no equivalent\nin the `%s' character set.",
          c, c, hooks().target_charset_name(arch));
  return static_cast<signed char>(*host);
}

void vesk::append_escaped_char(std::string &out, unsigned char c, int quoter) {
  if (c < 32 || (c >= 127 && c < 160) || (c >= 128 && pager().sevenbit_strings)) {
    switch (c) {
    case '\n': out += "\\n"; break;
    case '\b': out += "\\b"; break;
    case '\t': out += "\\t"; break;
    case '\f': out += "\\f"; break;
    case '\r': out += "\\r"; break;
    case 27: out += "\\e"; break;
    case '\a': out += "\\a"; break;
    default: format_to(out, "\\%.3o", unsigned(c)); break;
    }
    return;
  }
  if (c == '\\' || c == quoter) out += '\\';
  out += char(c);
}

namespace {
std::string escaped(std::string_view text, int quoter) {
  std::string out;
  for (const char c : text) append_escaped_char(out, static_cast<unsigned char>(c), quoter);
  return out;
}
} // namespace

void vesk::fputstr_filtered(std::string_view text, int quoter, ui_file &stream) {
  fputs_filtered(escaped(text, quoter), stream);
}

void vesk::fputstr_unfiltered(std::string_view text, int quoter, ui_file &stream) {
  fputs_unfiltered(escaped(text, quoter), stream);
}
