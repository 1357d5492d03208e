// Scanning C source text into its tokens: white space and comments, numbers, character constants and string
// literals, identifiers and punctuators. The macro expander reads what users type with it, and the source listing
// the program's own files.
#pragma once

#include <optional>
#include <string_view>

namespace vesk {

constexpr bool c_is_whitespace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f'; }
constexpr bool c_is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool c_is_identifier_nondigit(int c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/// What is wrong with the text a scan passed over. The scan goes on as far as the text lets it: a comment or a
/// literal that is not closed runs to the end, a string with a new line in it to its closing quote.
enum class c_scan_fault {
  none,
  unterminated_comment,
  unmatched_quote,
  unterminated_string,
  newline_in_string,
  empty_character,
};

enum class c_token_kind { identifier, number, literal, punctuator, other };

struct c_token {
  std::string_view text;
  c_token_kind kind = c_token_kind::other;
  /// The first fault of a literal.
  c_scan_fault fault = c_scan_fault::none;
};

/// Skips the white space and comments at the start of `in`.
c_scan_fault skip_c_space(std::string_view &in);
/// The token at the start of `in`, which takes it off; nothing when `in` is empty. White space and comments are
/// not tokens: skip them first.
std::optional<c_token> next_c_token(std::string_view &in);

} // namespace vesk
