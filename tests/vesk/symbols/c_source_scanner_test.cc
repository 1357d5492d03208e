/*
 * Splits C text into tokens and compares them, with the first fault, against a table of cases. The
 * helper alternates between skipping space and taking a token until none is left, and both steps
 * can report a fault.
 */
#include "vesk/symbols/c_source_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

/// The tokens of `text` with their kinds, and the first fault met.
std::pair<std::vector<std::string>, c_scan_fault> scan(std::string_view text) {
  std::vector<std::string> tokens;
  c_scan_fault fault = c_scan_fault::none;
  for (;;) {
    // Both calls shorten text from the front, which is how the loop moves on. An unterminated
    // comment is reported here, before the missing token ends the loop. Later faults do not
    // replace the first.
    if (const c_scan_fault f = skip_c_space(text); f != c_scan_fault::none && fault == c_scan_fault::none) fault = f;
    const std::optional<c_token> t = next_c_token(text);
    if (!t) return {tokens, fault};
    if (t->fault != c_scan_fault::none && fault == c_scan_fault::none) fault = t->fault;
    const char kind = t->kind == c_token_kind::identifier   ? 'i'
                      : t->kind == c_token_kind::number     ? 'n'
                      : t->kind == c_token_kind::literal    ? 'l'
                      : t->kind == c_token_kind::punctuator ? 'p'
                                                            : 'o';
    // A token with a fault is kept too: "'ab" gives "l:'ab" along with unmatched_quote.
    tokens.push_back(std::string(1, kind) + ":" + std::string(t->text));
  }
}

TEST(c_source_scanner, SplitsTextIntoTokensPastSpaceAndComments) {
  const struct {
    // Operators are taken as long as possible, so ">>=" is one token and "...->" splits into "..."
    // and "->". A prefix such as L or u belongs to its literal.
    const char *text;
    std::vector<std::string> tokens;
    c_scan_fault fault;
  } cases[] = {
      {"a+=0x1fu /* x */ >>= b// c\n.5e+3", {"i:a", "p:+=", "n:0x1fu", "p:>>=", "i:b", "n:.5e+3"}, c_scan_fault::none},
      {"L'x' u\"s\\\"t\" '\\''", {"l:L'x'", "l:u\"s\\\"t\"", "l:'\\''"}, c_scan_fault::none},
      {"...->%:%:@", {"p:...", "p:->", "p:%:%:", "o:@"}, c_scan_fault::none},
      {"f(/* open", {"i:f", "p:("}, c_scan_fault::unterminated_comment},
      {"'ab", {"l:'ab"}, c_scan_fault::unmatched_quote},
      {"\"ab", {"l:\"ab"}, c_scan_fault::unterminated_string},
      // A string with a new line in it runs on to its closing quote; a continued line is no new line.
      {"\"a\nb\" c", {"l:\"a\nb\"", "i:c"}, c_scan_fault::newline_in_string},
      {"\"a\\\nb\" c", {"l:\"a\\\nb\"", "i:c"}, c_scan_fault::none},
      {"'' x", {"l:''", "i:x"}, c_scan_fault::empty_character},
  };
  for (const auto &c : cases) {
    const auto [tokens, fault] = scan(c.text);
    EXPECT_EQ(tokens, c.tokens) << c.text;
    EXPECT_EQ(fault, c.fault) << c.text;
  }
}

} // namespace
} // namespace vesk
