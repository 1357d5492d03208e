/*
 * Builds the escaped copy byte by byte; since each input byte is looked at once, the inserted
 * ampersands are not escaped again.
 */
#include "vesk/support/xml_escape.h"

std::string vesk::xml_escape_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) switch (c) {
    case '"': out += "&quot;"; break;
    case '\'': out += "&apos;"; break;
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    default: out += c;
    }
  return out;
}
