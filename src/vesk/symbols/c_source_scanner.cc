/*
 * Splits C source text into tokens, with the caller's view as the only position: each call removes
 * what it consumed from the front. skip_c_space should run before next_c_token, which does not
 * skip white space or comments itself. Malformed literals and comments are reported as faults
 * rather than stopping the scan.
 */
#include "vesk/symbols/c_source_scanner.h"

namespace vesk {
namespace {

// Needs non-empty input. It follows C's preprocessing numbers, which are looser than valid
// constants: "1e-5+2" gives 4, because a sign belongs to the number only straight after e, E, p or
// P.
size_t number_length(std::string_view in) {
  if (!(c_is_digit(in[0]) || (in.size() > 1 && in[0] == '.' && c_is_digit(in[1])))) return 0;
  size_t at = 1;
  while (at < in.size()) {
    const char c = in[at];
    if ((c == 'e' || c == 'E' || c == 'p' || c == 'P') && at + 1 < in.size() &&
        (in[at + 1] == '+' || in[at + 1] == '-'))
      at += 2;
    else if (c_is_digit(c) || c_is_identifier_nondigit(c) || c == '.')
      ++at;
    else
      break;
  }
  return at;
}

/// The length of a character constant or string literal that starts here, 0 when none does, and its first fault.
size_t literal_length(std::string_view in, c_scan_fault &fault) {
  size_t at = 0;
  if (!in.empty() && (in[0] == 'L' || in[0] == 'u' || in[0] == 'U') && in.size() > 1 && (in[1] == '\'' || in[1] == '"'))
    at = 1;
  if (at >= in.size() || (in[at] != '\'' && in[at] != '"')) return 0;
  const char quote = in[at++];
  const auto note = [&](c_scan_fault f) {
    // Later faults do not replace the first, so a string with a newline that also never ends
    // reports the newline.
    if (fault == c_scan_fault::none) fault = f;
  };
  int characters = 0;
  for (;;) {
    if (at >= in.size()) {
      note(quote == '\'' ? c_scan_fault::unmatched_quote : c_scan_fault::unterminated_string);
      return at;
    }
    const char c = in[at];
    if (c == quote) break;
    if (c == '\n' && quote == '"') note(c_scan_fault::newline_in_string);
    if (c == '\\') {
      if (at + 1 >= in.size()) {
        ++at;
        continue;
      }
      const bool continued = in[at + 1] == '\n';
      at += 2;
      // An escaped newline joins two lines and adds no character, so a constant holding nothing
      // else still counts as empty.
      if (!continued) ++characters;
      continue;
    }
    ++at;
    ++characters;
  }
  if (quote == '\'' && characters == 0) note(c_scan_fault::empty_character);
  return at + 1;
}

// The first match wins, so a longer punctuator must stand before its own prefixes: with "<" ahead
// of "<<=", the latter would split into three tokens.
constexpr std::string_view punctuators[] = {
    "[", "]",  "(", ")",  "{",  "}",  "?",   ";",  ",",  "~",  "...", ".",    "->",  "--", "-=", "-",  "++", "+=",
    "+", "*=", "*", "!=", "!",  "&&", "&=",  "&",  "/=", "/",  "%>",  "%:%:", "%:",  "%=", "%",  "^=", "^",  "##",
    "#", ":>", ":", "||", "|=", "|",  "<<=", "<<", "<=", "<:", "<%",  "<",    ">>=", ">>", ">=", ">",  "==", "="};

} // namespace

c_scan_fault skip_c_space(std::string_view &in) {
  for (;;) {
    if (!in.empty() && c_is_whitespace(in[0])) {
      in.remove_prefix(1);
    } else if (in.starts_with("/*")) {
      const size_t end = in.find("*/", 2);
      if (end == std::string_view::npos) {
        in.remove_prefix(in.size());
        return c_scan_fault::unterminated_comment;
      }
      in.remove_prefix(end + 2);
    } else if (in.starts_with("//")) {
      const size_t end = in.find('\n');
      in.remove_prefix(end == std::string_view::npos ? in.size() : end);
    } else {
      return c_scan_fault::none;
    }
  }
}

std::optional<c_token> next_c_token(std::string_view &in) {
  if (in.empty()) return std::nullopt;
  c_token t;
  size_t length = number_length(in);
  if (length) t.kind = c_token_kind::number;
  // Literals are tried before identifiers; otherwise the prefix in L"x" would become a token of
  // its own.
  if (!length && (length = literal_length(in, t.fault))) t.kind = c_token_kind::literal;
  if (!length && c_is_identifier_nondigit(in[0])) {
    length = 1;
    while (length < in.size() && (c_is_identifier_nondigit(in[length]) || c_is_digit(in[length]))) ++length;
    t.kind = c_token_kind::identifier;
  }
  if (!length)
    for (std::string_view p : punctuators)
      if (in.starts_with(p)) {
        length = p.size();
        t.kind = c_token_kind::punctuator;
        break;
      }
  // An unrecognized character becomes a token of length 1, so every call on non-empty input makes
  // progress.
  if (!length) length = 1;
  t.text = in.substr(0, length);
  in.remove_prefix(length);
  return t;
}

} // namespace vesk
